/*
 * Checks the conversion between Side values and the texts used for tags, home flags and layers.
 * The texts are also looked up in ProjectSettings.json, so renaming one in only one of the two
 * places fails here. Texts that name no side must come back as Side::None.
 */
#include "settings/Side.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tv {
namespace {

// A missing file or key makes the JSON library throw, which fails the test instead of comparing
// against an empty list.
std::vector<std::string> projectList(const char* key) {
    std::ifstream in(std::filesystem::path(TV_ASSETS_DIR_FOR_TESTS) / "ProjectSettings.json");
    return nlohmann::json::parse(in).at(key).get<std::vector<std::string>>();
}

bool has(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Side, TextsRoundTripAndAreTheProjectsTagsAndLayers) {
    const std::vector<std::string> tags = projectList("tags");
    const std::vector<std::string> layers = projectList("layers");
    for (Side side : {Side::Left, Side::Right}) {
        EXPECT_EQ(sideFromTag(sideTag(side)), side);
        EXPECT_EQ(sideOfHomeFlag(homeFlagTag(side)), side);
        EXPECT_NE(opposite(side), side);
        EXPECT_EQ(opposite(opposite(side)), side);
        EXPECT_TRUE(has(tags, sideTag(side))) << sideTag(side);
        EXPECT_TRUE(has(tags, homeFlagTag(side))) << homeFlagTag(side);
        for (SideLayerFamily family :
             {SideLayerFamily::Soldier, SideLayerFamily::Bullet, SideLayerFamily::BaseBlock}) {
            const std::string_view layer = sideLayer(family, side);
            EXPECT_TRUE(has(layers, layer)) << layer;
            // Units of the two sides must never share a layer within one family.
            EXPECT_NE(layer, sideLayer(family, opposite(side)));
        }
    }
}

TEST(Side, OtherTextsNameNoSide) {
    // A flag's owner before the map sets it, a home flag's tag read as a unit's, and near misses.
    for (const char* text : {"null", "", "leftflag", "Left", "left ", "none"}) {
        EXPECT_EQ(sideFromTag(text), Side::None) << '"' << text << '"';
    }
    for (const char* text : {"left", "flag", "rightflag2", ""}) {
        EXPECT_EQ(sideOfHomeFlag(text), Side::None) << '"' << text << '"';
    }
    EXPECT_EQ(opposite(Side::None), Side::None);
    // This text is also the first one in the list above, so None survives the trip through its tag
    // as well.
    EXPECT_EQ(sideTag(Side::None), "null");
}

}  // namespace
}  // namespace tv
