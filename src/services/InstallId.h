#pragma once
// An anonymous id of this installation: a random UUID (version 4) kept in the data folder, sent
// to the remote switches' service so that it can tell installs apart. It names no one.
#include <filesystem>
#include <string>

namespace tv {

class InstallId {
public:
    InstallId() = delete;
    static constexpr const char* kFileName = "install-id";

    // The id kept in `dir`, made (and written) the first time; a damaged file is replaced.
    // With an empty `dir` an id for this run only.
    static std::string get(const std::filesystem::path& dir);
    static std::string makeUuid();
    static bool isUuid(std::string_view s);
};

}  // namespace tv
