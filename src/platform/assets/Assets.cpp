/*
 * Finds asset files by path without regard to case and keeps the prefabs built from them, all in
 * one shared Store. The first lookup scans the folder into an index, and later lookups use that
 * index alone, so a file added afterwards is unseen until reload. Loading a prefab goes from the
 * cache to the index, then through the size and depth limits of the JSON reader to PrefabLoader.
 * That loader calls back in here for nested prefabs, and the stack of names in the Store links
 * those recursive calls.
 */
#include "platform/assets/Assets.h"

#include "platform/assets/PrefabLoader.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

namespace tv {
namespace {

struct Store {
    std::filesystem::path root;
    bool scanned = false;
    std::map<std::string, std::filesystem::path> files;  // lower-case relative path with extension
    std::map<std::string, std::unique_ptr<AssetTree>> prefabs;
    std::vector<std::string> loading;  // prefabs being built, to catch a prefab that contains itself
    std::set<std::string> missing;     // reported once each: units ask for theirs every spawn
    std::set<std::string> broken;      // failed to build; reported once, not parsed again
};

Store& store() {
    static Store s = [] {
        Store x;
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("TV_ASSETS"); env && *env) {
            x.root = env;
        } else {
            x.root = TV_DEFAULT_ASSETS_DIR;
        }
        return x;
    }();
    return s;
}

// The iterator's paths start with the root as given, so the relative path is lexical; resolving
// every folder of every file (std::filesystem::relative) was most of a headless start's system calls.
std::string relativeToRoot(const std::filesystem::path& file, const std::filesystem::path& root) {
    std::string rel = file.lexically_relative(root).generic_string();
    // An empty result or one starting with ".." means the two paths do not line up as written, so
    // the file system is asked after all. If that fails too, the result is an empty string.
    if (rel.empty() || rel.starts_with("..")) {
        std::error_code ec;
        rel = std::filesystem::relative(file, root, ec).generic_string();
    }
    return rel;
}

void scan() {
    Store& s = store();
    if (s.scanned) return;
    // Set before the walk, so a folder that does not exist is reported once and not at every
    // lookup until the next reload.
    s.scanned = true;
    s.files.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(s.root, ec)) {
        log::error("assets", "assets folder '{}' not found", s.root.string());
        return;
    }
    for (auto it = std::filesystem::recursive_directory_iterator(s.root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        // emplace keeps the first entry: of two files whose paths differ only in case, the one the
        // directory walk meets first is used.
        s.files.emplace(asciiLower(relativeToRoot(it->path(), s.root)), it->path());
    }
}

// With strict, a malformed file throws; without it, the outermost call logs the fault and returns
// null. A file that does not exist gives null either way.
GameObject* loadPrefab(std::string_view resourcePath, bool strict) {
    Store& s = store();
    const std::string key = asciiLower(resourcePath);
    // A prefab enters this cache only when it is fully built, so one that contains itself is not
    // found here and goes on to the check of the loading stack.
    if (auto it = s.prefabs.find(key); it != s.prefabs.end()) return it->second->roots.front();
    // Strict callers skip this shortcut: they parse the file again to get the error with its
    // place.
    if (!strict && s.broken.contains(key)) return nullptr;
    auto file = Assets::resolve(resourcePath, {".prefab.json"});
    if (!file) {
        if (!strict && s.missing.insert(key).second) {
            log::warn("assets", "no prefab '{}' in '{}': skipped", resourcePath, s.root.string());
        }
        return nullptr;
    }
    // If A holds B and B holds A, the stack is A, B when A is asked for again, and the load stops
    // here instead of recursing without end.
    if (std::find(s.loading.begin(), s.loading.end(), key) != s.loading.end()) {
        throw DataError(file->string(), "", "the prefab contains itself");
    }
    // The stack counts the prefabs still being built, so with 16 on it the seventeenth level is
    // refused.
    if (s.loading.size() >= Assets::kMaxPrefabNesting) {
        throw DataError(file->string(), "",
                        fmt::format("prefabs nested more than {} deep", Assets::kMaxPrefabNesting));
    }
    s.loading.push_back(key);
    try {
        auto tree = PrefabLoader::buildPrefab(Assets::readJson(*file), file->string());
        s.loading.pop_back();
        // Taken before the tree is moved into the cache; the move hands over ownership but leaves
        // the objects where they are, so the pointer stays good.
        GameObject* root = tree->roots.front();
        s.prefabs.emplace(key, std::move(tree));
        return root;
    } catch (const DataError& e) {
        // Without this pop, a later load of the same prefab would be taken for one that contains
        // itself.
        s.loading.pop_back();
        // While an outer prefab is still being built the error goes on to it, so that one fails as
        // well. Only a call that leaves the stack empty records the prefab as broken.
        if (strict || !s.loading.empty()) throw;
        s.broken.insert(key);
        log::error("assets", "{}", e.what());
        return nullptr;
    }
}

}  // namespace

void Assets::setRoot(const std::filesystem::path& dir) {
    store().root = dir;
    reload();
}

const std::filesystem::path& Assets::root() {
    return store().root;
}

std::optional<std::filesystem::path> Assets::resolve(std::string_view resourcePath,
                                                     std::initializer_list<std::string_view> extensions) {
    scan();
    const Store& s = store();
    const std::string base = asciiLower(resourcePath);
    for (std::string_view ext : extensions) {
        auto it = s.files.find(base + asciiLower(ext));
        if (it != s.files.end()) return it->second;
    }
    return std::nullopt;
}

std::vector<std::string> Assets::list(std::string_view folder, std::string_view extension) {
    scan();
    std::vector<std::string> out;
    const std::string prefix = asciiLower(folder);
    const std::string ext = asciiLower(extension);
    const auto& s = store();
    for (const auto& [key, path] : s.files) {
        if (key.size() < ext.size() || key.compare(key.size() - ext.size(), ext.size(), ext) != 0) continue;
        if (!prefix.empty() && key.compare(0, prefix.size(), prefix) != 0) continue;
        // Matching uses the lower-case key, but the result is cut from the real path and keeps its
        // case: "Prefabs/Tank.prefab.json" with ".prefab.json" gives "Prefabs/Tank".
        const std::string rel = relativeToRoot(path, s.root);
        out.push_back(rel.substr(0, rel.size() - ext.size()));
    }
    return out;
}

GameObject* Assets::LoadPrefab(std::string_view resourcePath) {
    return loadPrefab(resourcePath, false);
}

GameObject* Assets::LoadPrefabStrict(std::string_view resourcePath) {
    return loadPrefab(resourcePath, true);
}

void Assets::reload() {
    Store& s = store();
    s.scanned = false;
    s.files.clear();
    // Destroys the cached trees, so pointers that LoadPrefab returned earlier must not be used
    // after this. The folder itself is scanned again only at the next lookup.
    s.prefabs.clear();
    s.missing.clear();
    s.broken.clear();
}

nlohmann::json Assets::readJson(const std::filesystem::path& file) {
    // A FIFO would block and /dev/zero never ends: only regular files, and only of a sane size.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw DataError(file.string(), "", "not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw DataError(file.string(), "", "cannot be read: " + ec.message());
    if (size > kMaxFileSize)
        throw DataError(file.string(), "",
                        fmt::format("{} bytes, more than the {} a data file may have", size, kMaxFileSize));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file.string(), "", "cannot be read");
    std::string text(size_t(size), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // The file may have shrunk since it was measured; cutting to what was read keeps trailing zero
    // bytes out of the parser.
    text.resize(size_t(in.gcount()));
    return parseJson(text, file.string());
}

nlohmann::json Assets::parseJson(std::string_view text, const std::string& file) {
    // Stops at the first value nested too deep, before the tree (and its recursive teardown) grows.
    const nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json&) {
        // The parser gives the outermost value depth 0, so 64 containers inside each other have
        // depths 0 to 63 and pass, and the 65th throws.
        if (depth >= kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                   event == nlohmann::json::parse_event_t::array_start)) {
            throw DataError(file, "", fmt::format("nested more than {} deep", kMaxDepth));
        }
        // Returning false would make the parser drop the value silently.
        return true;
    };
    try {
        return nlohmann::json::parse(text, limit);
    } catch (const nlohmann::json::exception& e) {
        // parse_error for syntax, out_of_range for a number past a double ("1e400").
        throw DataError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace tv
