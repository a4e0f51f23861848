/*
 * Derives everything from the level number alone, with no stored state: the map, the versus
 * country and the mode. The three functions share the limits in the header, so levels above 200
 * are treated alike as free mode.
 */
#include "progression/Campaign.h"

#include <algorithm>
#include <array>

namespace tv::campaign {

namespace {

// Three levels a country from 101 on; the last country holds four (197 to 200).
constexpr std::array<const char*, 33> kVersusCountries = {"Argentina",
                                                          "South_Africa",
                                                          "Norway",
                                                          "Mexico",
                                                          "Malaysia",
                                                          "Netherlands",
                                                          "Sweden",
                                                          "UAE",
                                                          "Thailand",
                                                          "Indonesia",
                                                          "Vietnam",
                                                          "Taiwan",
                                                          "Poland",
                                                          "North_Korea",
                                                          "Spain",
                                                          "Canada",
                                                          "Brazil",
                                                          "Australia",
                                                          "Iran",
                                                          "Ukraine",
                                                          "Saudi_Arabia",
                                                          "Israel",
                                                          "Italy",
                                                          "Turkey",
                                                          "Germany",
                                                          "Japan",
                                                          "South_Korea",
                                                          "France",
                                                          "United_Kingdom",
                                                          "India",
                                                          "China",
                                                          "Russian_Federation",
                                                          "United_States_of_America"};

}  // namespace

// Integer division rounded up, so that a map's tenth level stays on that map: level 10 gives 19 /
// 10 = 1, level 11 gives 20 / 10 = 2 and level 200 gives 209 / 10 = 20.
int missionNoOf(int level) {
    if (level <= 0) return 1;
    if (level > kLevels) return kMaps;
    return (level + kLevelsPerMap - 1) / kLevelsPerMap;
}

// Levels 101 to 103 give index 0 and 197 to 199 give index 32, the last entry. Level 200 would
// give 99 / 3 = 33, one past the end, so the index is limited to 32. The order of the table is
// therefore the order of the opponents, and moving an entry changes which levels it belongs to.
std::string versusEnemyOf(int level) {
    if (level < 101 || level > kLevels) return {};
    const size_t index = std::min<size_t>(size_t(level - 101) / 3, kVersusCountries.size() - 1);
    return kVersusCountries[index];
}

// The upper limit is tested first, because a level above 200 is also above 100 and would otherwise
// count as versus. Level 100 gives 0, 101 and 200 give 2, and 201 gives 1.
int vsModeOf(int level) {
    if (level > kLevels) return 1;
    return level > 100 ? 2 : 0;
}

}  // namespace tv::campaign
