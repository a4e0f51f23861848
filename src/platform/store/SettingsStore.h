#pragma once
// The persistent key/value store: 32-bit integers and strings by key. A key never written reads
// 0 or "". Kept as a JSON file in the user's data folder and written atomically (temporary file,
// flush, rename) at the end of every frame that changed something.
#include "platform/core/World.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

enum class StoredType { Int, String };

// The kind of value the game keeps under a key; nullopt for a key it does not store.
using StoredKeyTypes = std::function<std::optional<StoredType>(std::string_view key)>;

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";
    // Larger files are not read (nor written): nothing the game stores comes near it.
    static constexpr size_t kMaxFileSize = 1 << 20;
    // Values deeper than this stop the reading; the game's file is two levels deep.
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxStringSize = 64 * 1024;

    // $XDG_DATA_HOME/tarvek-front, ~/.local/share/tarvek-front, or tarvek-front-data in the
    // working folder; empty (and logged) when there is none of them.
    static std::filesystem::path defaultDir();
    // Loads dir/settings.json. A file that cannot be read is moved aside (its name is logged) and
    // the store starts empty; the folder is created when missing. With `types`, values of a kind
    // the key does not hold are dropped, or recovered where that is certain, and a copy of the file
    // as it was is kept first; writes of a key outside `types` or of the wrong kind are refused.
    // Returns false if the file was damaged as a whole or could not be kept aside.
    static bool open(const std::filesystem::path& dir, StoredKeyTypes types = {});
    // A store that never touches the disk (tests of game code).
    static void openInMemory();
    static std::filesystem::path file();

    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    // False (and logged) for a write the store refuses.
    static bool SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    // Refuses text that is not UTF-8 or longer than kMaxStringSize.
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file if anything changed since the last save. False if writing failed (logged
    // once until a save succeeds again). Never throws.
    static bool Save();
    static bool dirty();
};

// True for well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsUtf8(std::string_view text);

// Makes the store durable at the end of each frame.
class StoreSystem final : public System {
public:
    void endFrame(World&) override { SettingsStore::Save(); }
};

}  // namespace tv
