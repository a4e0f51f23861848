#pragma once
// The campaign's numbering: 200 levels on 20 maps, levels 101 to 200 against a country each,
// free mode beyond.
#include <string>

namespace tv::campaign {

inline constexpr int kLevels = 200;
inline constexpr int kMaps = 20;
inline constexpr int kLevelsPerMap = 10;

// The map of a level: ten levels a map, limited to 1..20 (0 or less is map 1, free mode map 20).
int missionNoOf(int level);
// The enemy country of a versus level (101..200); empty for any other level.
std::string versusEnemyOf(int level);
// "VSMode" of a level played from the missions: 0 campaign, 2 versus, 1 free mode.
int vsModeOf(int level);

}  // namespace tv::campaign
