#pragma once
// A log of what happened in a run, one JSON object per line, for the battle simulator and tests:
//   {"t":12.345,"event":"death","name":"soldier_type1(Clone)","side":"left","x":3.5,"y":-2.1,...}
// Numbers are rounded so the same seed and inputs give the same file, line for line.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class GameObject;

class EventLog {
public:
    // Starts writing to `file` (replacing it); false if it cannot be opened (logged).
    static bool open(const std::filesystem::path& file);
    // Keeps the lines in memory instead (tests read them with lines()).
    static void openInMemory();
    static void close();
    static bool enabled();

    // Writes one line: the game time, the event, and for `subject` its name, tag as "side" and
    // world x and y; then the `extra` fields in the order given.
    static void write(std::string_view event, const GameObject* subject,
                      const nlohmann::ordered_json& extra = {});
    static std::vector<std::string> lines();
};

}  // namespace tv
