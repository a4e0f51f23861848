#pragma once
// Every key the game keeps in the settings store, with the kind of value it holds. The store is
// opened with this table, so a value of the wrong kind is caught when it is read, set from the
// command line or written.
#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct StoredKey {
    std::string_view name;
    StoredType type;
};

// Keys written as a prefix and a number: "Slot1" … "Slot10".
struct StoredKeyRange {
    std::string_view prefix;
    int first;
    int last;
    StoredType type;
};

// The keys with a fixed name; the troop items' names (ints: 1 once owned) come from the unit table.
std::span<const StoredKey> storedKeyNames();
std::span<const StoredKeyRange> storedKeyRanges();
// The kind of value under `key`; nullopt for a key the game does not store.
std::optional<StoredType> storedKeyType(std::string_view key);
// Every key name, ranges and item names spelled out, in the table's order.
std::vector<std::string> allStoredKeys();
// The known key a mistyped one most likely meant; empty when none is close.
std::string nearestStoredKey(std::string_view key);

// Why `KEY=VALUE` cannot be stored (empty when it can): an unknown key, or a value of the wrong kind.
std::string checkStoredSetting(std::string_view key, std::string_view value);
// Writes a setting that checkStoredSetting accepts; false (and logged) otherwise.
bool applyStoredSetting(std::string_view key, std::string_view value);

// The value under `key` as --set would write it: an int in decimal, or the text.
std::string storedSettingText(std::string_view key);

// Opens the game's store in `dir` with the table's types.
bool openGameStore(const std::filesystem::path& dir);

}  // namespace tv
