#pragma once
// The remote switches' answer: a small flat JSON object. Read here, and only here, from text that
// came over the network, so it is checked before anything of it is used: size, nesting, the type
// of each known key. Unknown keys and values of the wrong type are left out, each with a note.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct RemoteSwitches {
    static constexpr size_t kMaxAnswerSize = 16 * 1024;
    static constexpr int kMaxDepth = 4;  // the answer is flat; a little room for what may come
    static constexpr size_t kMaxStringSize = 64;

    // A key missing from the answer is nullopt here and reads its default.
    std::optional<std::string> doubleButtonType;
    std::optional<bool> useRewardedGetItem;
    std::optional<int> useMobileNotification;
    // Known keys that came with a value of the wrong type: not used, and not replaced by defaults.
    std::vector<std::string> rejected;
    // One line per key left out, for the log.
    std::vector<std::string> notes;

    bool isRejected(std::string_view key) const;
    // The typed reads of the service's SDK: the value, or the default when the key is missing.
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    int GetInt(std::string_view key, int fallback) const;
};

struct RemoteAnswer {
    bool ok = false;
    std::string error;  // why the whole answer was refused
    RemoteSwitches switches;
};

RemoteAnswer parseRemoteAnswer(std::string_view body);

}  // namespace tv
