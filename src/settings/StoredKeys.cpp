/*
 * Decides which keys the settings store accepts and which kind of value each one holds, and turns
 * text settings into typed writes. The central step is storedKeyType, which looks through the
 * fixed names, then the numbered ranges, then the item names of the unit table. A setting given as
 * text goes through checkStoredSetting, which returns a reason or an empty string, and is written
 * by applyStoredSetting only when there is no reason against it. The store is opened with the same
 * lookup, so a new key needs just its table entry. The tables are constant and nothing here keeps
 * state between calls.
 */
#include "settings/StoredKeys.h"

#include "platform/core/Log.h"
#include "settings/table/Units.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tv {
namespace {

using enum StoredType;

// "ActiveLevel" comes before "LastLevel": it is the one a mistyped "Level" usually means.
constexpr StoredKey kKeys[] = {
    // Profile and progress
    {"PlayerName", String},
    {"PlayerFlag", String},
    {"PlayerRank", Int},
    {"PlayerExp", Int},
    {"ActiveLevel", Int},
    {"LastLevel", Int},
    {"NewItem", Int},
    {"FinishNewItem", Int},
    {"TutorialStep", Int},
    // Battle set-up
    {"VSMode", Int},
    {"VSEnemy", String},
    {"EnemyFlagNo", Int},
    {"VSMapNo", Int},
    {"MissionNo", Int},
    {"IsLast", Int},
    {"MapNo", Int},
    {"GroundNo", Int},
    // Preferences and application
    {"SoundOff", Int},
    {"CameraOff", Int},
    {"VersionNo", String},
    {"LastScene", String},
    // Services
    {"DoubleButtonType", String},
    {"useRewardedGetItem", Int},
    {"useMobileNotification", Int},
    {"NotifShowed", Int},
    {"Rated", Int},
    {"RewardType", Int},
    // 1: play without a connection (no probe, no remote switches)
    {"OfflineMode", Int},
    // Developer: the battle's panel rehearsal, removed as soon as it is read
    {"DevRehearsal", String},
};

// Both bounds are inclusive, so 1 and 10 stand for ten keys, and a number outside them makes the
// key unknown.
constexpr StoredKeyRange kRanges[] = {
    {"Slot", 1, 10, String},
    {"EnemySlot", 1, 10, String},
};

// Only ASCII letters change; the bytes of a multi-byte character pass through as they are,
// whatever the locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// The number of single-character inserts, deletions and replacements that turn `a` into `b`. One
// row is enough: after round i, row[j] is the distance between the first i characters of `a` and
// the first j of `b`. "slt" to "slot" gives 1.
size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous round's value at j - 1, which the loop overwrites before the next
        // column needs it.
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            // In order: drop a character of `a`, insert one of `b`, or pair the two at no cost
            // when they are equal and at cost 1 when not.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// For messages: control bytes and bytes past ASCII written as \xNN, long text cut.
std::string shown(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < 60; ++i) {
        // Plain char may be signed, and a byte past ASCII would then be negative and come out
        // wrong in hexadecimal.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c >= 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += char(c);
    }
    if (s.size() > 60) out += "…";
    return out;
}

// A decimal whole number with at most one sign; nullopt for anything else or past 32 bits.
std::optional<int32_t> parseInt(std::string_view v) {
    // `digits` is what from_chars reads and `body` is what must be all digits. from_chars takes a
    // minus but no plus, so a plus is cut from both and a minus from `body` only. "+-5" fails
    // because its minus is still in `body`.
    std::string_view digits = v;
    std::string_view body = digits;
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        body = digits;
    } else if (digits.starts_with('-')) {
        body.remove_prefix(1);
    }
    if (body.empty() || body.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int32_t n = 0;
    // The minus is parsed together with the digits, so -2147483648 is accepted while 2147483648 is
    // out of range and gives nullopt.
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || p != digits.data() + digits.size()) return std::nullopt;
    return n;
}

}  // namespace

std::span<const StoredKey> storedKeyNames() {
    return kKeys;
}
std::span<const StoredKeyRange> storedKeyRanges() {
    return kRanges;
}

std::optional<StoredType> storedKeyType(std::string_view key) {
    for (const StoredKey& k : kKeys) {
        if (k.name == key) return k.type;
    }
    for (const StoredKeyRange& r : kRanges) {
        if (!key.starts_with(r.prefix)) continue;
        const std::string_view num = key.substr(r.prefix.size());
        // Exactly as the game spells them: "Slot1", never "Slot01" or "Slot+1".
        if (num.empty() || num[0] == '0' || num.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        int n = 0;
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), n);
        // "Slot10" passes and "Slot11" does not; a number too long for an int sets `ec` and is
        // refused as well.
        if (ec == std::errc() && p == num.data() + num.size() && n >= r.first && n <= r.last) return r.type;
    }
    if (findItem(key)) return Int;
    return std::nullopt;
}

std::vector<std::string> allStoredKeys() {
    std::vector<std::string> out;
    for (const StoredKey& k : kKeys) out.emplace_back(k.name);
    for (const StoredKeyRange& r : kRanges) {
        for (int n = r.first; n <= r.last; ++n) out.push_back(std::string(r.prefix) + std::to_string(n));
    }
    // Units without an item name are skipped: an empty key would count as contained in every text
    // that nearestStoredKey looks up.
    for (const UnitRow& row : unitRows()) {
        if (!row.itemName.empty()) out.emplace_back(row.itemName);
    }
    return out;
}

// The lowest score wins: 0 for a match that ignores case, 1 when one name contains the other,
// otherwise 1 plus the edit distance. "PlayrName" is one insert away from "PlayerName" and scores
// 2.
std::string nearestStoredKey(std::string_view key) {
    const std::string want = lower(key);
    if (want.empty()) return {};
    std::string best;
    size_t bestScore = std::numeric_limits<size_t>::max();
    for (const std::string& name : allStoredKeys()) {
        const std::string have = lower(name);
        size_t score = 0;
        if (have == want) {
            score = 0;
        } else if (have.find(want) != std::string::npos || want.find(have) != std::string::npos) {
            score = 1;
        } else {
            const size_t d = editDistance(want, have);
            // Further than a third of the name is a different word, not a slip.
            if (d > std::max<size_t>(2, want.size() / 3)) continue;
            score = 1 + d;
        }
        // Strictly less, so on a tie the earlier key stays; this is what makes the order of the
        // table matter.
        if (score < bestScore) {
            bestScore = score;
            best = name;
        }
    }
    return best;
}

std::string checkStoredSetting(std::string_view key, std::string_view value) {
    const std::optional<StoredType> type = storedKeyType(key);
    if (!type) {
        const std::string near = nearestStoredKey(key);
        return fmt::format("\"{}\" is not a key the game stores{}", shown(key),
                           near.empty() ? std::string() : fmt::format("; did you mean \"{}\"?", near));
    }
    if (*type == Int) {
        if (parseInt(value)) return {};
        return fmt::format("\"{}\" holds a whole number from {} to {}, not \"{}\"", key,
                           std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                           shown(value));
    }
    // The limit counts bytes, not characters, and a text of exactly the maximum size is accepted.
    if (!IsUtf8(value)) return fmt::format("the text for \"{}\" is not UTF-8: \"{}\"", key, shown(value));
    if (value.size() > SettingsStore::kMaxStringSize) {
        return fmt::format("the text for \"{}\" is {} bytes long, more than {}", key, value.size(),
                           SettingsStore::kMaxStringSize);
    }
    return {};
}

bool applyStoredSetting(std::string_view key, std::string_view value) {
    if (const std::string why = checkStoredSetting(key, value); !why.empty()) {
        log::error("settings", "{}", why);
        return false;
    }
    // The dereference relies on the check above having parsed the same value for the same key.
    if (storedKeyType(key) == Int) return SettingsStore::SetInt(key, *parseInt(value));
    return SettingsStore::SetString(key, value);
}

std::string storedSettingText(std::string_view key) {
    // An unknown key has no type, so it is not equal to Int and is read as text.
    if (storedKeyType(key) == Int) return std::to_string(SettingsStore::GetInt(key));
    return SettingsStore::GetString(key);
}

bool openGameStore(const std::filesystem::path& dir) {
    return SettingsStore::open(dir, storedKeyType);
}

}  // namespace tv
