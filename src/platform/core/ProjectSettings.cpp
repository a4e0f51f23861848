/*
 * Holds one process-wide copy of the project settings: layer names, tags and the whole JSON they
 * came from. Loading builds a complete new copy and swaps it in at the end, and the lookups read
 * whichever copy is current. The layer list keeps 32 entries throughout, with an empty string for
 * an unused slot.
 */
#include "platform/core/ProjectSettings.h"

#include "platform/core/Reflection.h"

#include <nlohmann/json.hpp>

namespace tv {
namespace {

struct Data {  // NOLINT(bugprone-exception-escape): flags the implicit move of a json value, which does not
               // throw
    std::vector<std::string> layers;
    std::vector<std::string> tags;
    nlohmann::json raw;
};

Data& data() {
    static Data d = [] {
        Data x;
        x.layers.assign(ProjectSettings::kMaxLayers, "");
        x.layers[0] = "Default";
        x.raw = nlohmann::json::object();
        return x;
    }();
    return d;
}

}  // namespace

void ProjectSettings::reset() {
    Data& d = data();
    d.layers.assign(kMaxLayers, "");
    d.layers[0] = "Default";
    d.tags.clear();
    d.raw = nlohmann::json::object();
}

// Works on `next` and replaces the shared data only in the last step, so a throw at a bad entry
// leaves the earlier settings in force.
void ProjectSettings::load(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw DataError(file, "", "expected an object");
    Data next;
    next.layers.assign(kMaxLayers, "");
    next.layers[0] = "Default";
    if (j.contains("layers")) {
        const auto& layers = j["layers"];
        if (!layers.is_array() || layers.size() > kMaxLayers)
            throw DataError(file, "/layers", "expected an array of at most 32 layer names");
        for (size_t i = 0; i < layers.size(); ++i) {
            if (!layers[i].is_string())
                throw DataError(file, "/layers/" + std::to_string(i), "expected a string");
            // The position in the array is the layer index, so a file's first entry replaces
            // "Default" and an empty string keeps a slot unused.
            next.layers[i] = layers[i].get<std::string>();
        }
    }
    if (j.contains("tags")) {
        const auto& tags = j["tags"];
        if (!tags.is_array()) throw DataError(file, "/tags", "expected an array of tag names");
        for (size_t i = 0; i < tags.size(); ++i) {
            if (!tags[i].is_string())
                throw DataError(file, "/tags/" + std::to_string(i), "expected a string");
            next.tags.push_back(tags[i].get<std::string>());
        }
    }
    next.raw = j;
    data() = std::move(next);
}

int ProjectSettings::layerIndex(std::string_view name) {
    const auto& l = data().layers;
    for (int i = 0; i < int(l.size()); ++i) {
        // Without the test for empty, looking up "" would return the first unused slot instead of
        // -1.
        if (!l[i].empty() && l[i] == name) return i;
    }
    return -1;
}

const std::string& ProjectSettings::layerName(int index) {
    static const std::string none;
    const auto& l = data().layers;
    return index >= 0 && index < int(l.size()) ? l[index] : none;
}

const std::vector<std::string>& ProjectSettings::layers() {
    return data().layers;
}
const std::vector<std::string>& ProjectSettings::tags() {
    return data().tags;
}

const nlohmann::json& ProjectSettings::section(std::string_view name) {
    static const nlohmann::json null;
    // The result refers into the stored JSON, so a later load or reset invalidates it.
    const auto& raw = data().raw;
    auto it = raw.find(name);
    return it == raw.end() ? null : *it;
}

}  // namespace tv
