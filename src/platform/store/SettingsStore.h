#pragma once
// The persistent key/value store: 32-bit integers and strings by key. A key never written reads
// 0 or "". Kept as a JSON file in the user's data folder and written atomically (temporary file,
// flush, rename) at the end of every frame that changed something.
#include "platform/core/World.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // $XDG_DATA_HOME/tarvek-front, or ~/.local/share/tarvek-front.
    static std::filesystem::path defaultDir();
    // Loads dir/settings.json. A file that cannot be read is moved aside (its name is logged) and
    // the store starts empty; the folder is created when missing. Returns false if it was damaged.
    static bool open(const std::filesystem::path& dir);
    // A store that never touches the disk (tests of game code).
    static void openInMemory();
    static std::filesystem::path file();

    static int32_t GetInt(std::string_view key, int32_t fallback = 0);
    static void SetInt(std::string_view key, int32_t value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file if anything changed since the last save. False if writing failed (logged).
    static bool Save();
    static bool dirty();
};

// Makes the store durable at the end of each frame.
class StoreSystem final : public System {
public:
    void endFrame(World&) override { SettingsStore::Save(); }
};

}  // namespace tv
