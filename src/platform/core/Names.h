#pragma once
// Object names as the game tests them: copies carry "(Clone)", and many checks look for a fragment
// of a unit's name ("soldier_type", "vehicle").
#include <string>
#include <string_view>

namespace tv {

inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The name without every "(Clone)" that spawning added ("tank_type3(Clone)" → "tank_type3").
inline std::string withoutClone(std::string_view name) {
    std::string out(name);
    constexpr std::string_view clone = "(Clone)";
    for (size_t at = out.find(clone); at != std::string::npos; at = out.find(clone))
        out.erase(at, clone.size());
    return out;
}

}  // namespace tv
