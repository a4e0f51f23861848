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
        EXPECT_EQ(SideFromTag(SideTag(side)), side);
        EXPECT_EQ(SideOfHomeFlag(HomeFlagTag(side)), side);
        EXPECT_NE(Opposite(side), side);
        EXPECT_EQ(Opposite(Opposite(side)), side);
        EXPECT_TRUE(has(tags, SideTag(side))) << SideTag(side);
        EXPECT_TRUE(has(tags, HomeFlagTag(side))) << HomeFlagTag(side);
        for (SideLayerFamily family :
             {SideLayerFamily::Soldier, SideLayerFamily::Bullet, SideLayerFamily::BaseBlock}) {
            const std::string_view layer = SideLayer(family, side);
            EXPECT_TRUE(has(layers, layer)) << layer;
            EXPECT_NE(layer, SideLayer(family, Opposite(side)));
        }
    }
}

TEST(Side, OtherTextsNameNoSide) {
    // A flag's owner before the map sets it, a home flag's tag read as a unit's, and near misses.
    for (const char* text : {"null", "", "leftflag", "Left", "left ", "none"}) {
        EXPECT_EQ(SideFromTag(text), Side::None) << '"' << text << '"';
    }
    for (const char* text : {"left", "flag", "rightflag2", ""}) {
        EXPECT_EQ(SideOfHomeFlag(text), Side::None) << '"' << text << '"';
    }
    EXPECT_EQ(Opposite(Side::None), Side::None);
    EXPECT_EQ(SideTag(Side::None), "null");
}

}  // namespace
}  // namespace tv
