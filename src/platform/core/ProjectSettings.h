#pragma once
// Project-wide settings read from assets/ProjectSettings.json: layer names, tags and the raw
// sections other modules read (the physics reads its collision matrix from "physics").
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class ProjectSettings {
public:
    static constexpr int kMaxLayers = 32;

    // Throws DataError naming `file` when the content is malformed.
    static void load(const nlohmann::json& j, const std::string& file);
    static void reset();  // the built-in "Default" layer only

    static int layerIndex(std::string_view name);    // -1 if unknown
    static const std::string& layerName(int index);  // "" if unused
    static const std::vector<std::string>& layers();
    static const std::vector<std::string>& tags();
    static const nlohmann::json& section(std::string_view name);  // null json if absent
};

}  // namespace tv
