#pragma once
// Resource paths ("Prefabs/Supports/Tanks/tank_type3", "Sounds/AllSounds/expbomb") mapped to files
// under the assets folder, matched without regard to case. Prefabs load once into hidden asset
// objects that Instantiate copies.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class GameObject;

class Assets {
public:
    // The assets folder; the default is the build's source tree, overridden by TV_ASSETS or --assets.
    static void setRoot(const std::filesystem::path& dir);
    static const std::filesystem::path& root();

    // The file for `resourcePath` plus one of `extensions` (".svg", ".png"...), first extension
    // first; nothing if absent.
    static std::optional<std::filesystem::path> resolve(std::string_view resourcePath,
                                                        std::initializer_list<std::string_view> extensions);
    // Every resource path whose file ends with `extension`, under `folder` ("" for all).
    static std::vector<std::string> list(std::string_view folder, std::string_view extension);

    // The prefab's asset root (inactive to lookups, never updated); null when there is no such
    // prefab or it is malformed (reported in the log with the file and the JSON pointer).
    static GameObject* LoadPrefab(std::string_view resourcePath);
    // The same, but a malformed file throws DataError (the asset checker and tests use this).
    static GameObject* LoadPrefabStrict(std::string_view resourcePath);
    // Forgets cached prefabs and rescans the folder (tests that write assets use this).
    static void reload();

    // Limits on data files: nothing the game ships comes near them, and past them a damaged or
    // hostile file would exhaust memory or the stack.
    static constexpr std::uintmax_t kMaxFileSize = 16u << 20;
    static constexpr int kMaxDepth = 64;             // arrays and objects inside each other
    static constexpr size_t kMaxPrefabNesting = 16;  // prefabs instancing prefabs

    // Parses a JSON file: a regular file of at most kMaxFileSize, nested at most kMaxDepth deep.
    // DataError names the file (and where it can, the place) on any fault.
    static nlohmann::json readJson(const std::filesystem::path& file);
    // The same for text already read; `file` names it in errors.
    static nlohmann::json parseJson(std::string_view text, const std::string& file);
};

}  // namespace tv
