/*
 * Makes a temporary folder, fills it with files on request and deletes it with the object.
 */
#include "support/TestWorld.h"

#include <unistd.h>
#include <fstream>
#include <random>

namespace tv::test {

TempDir::TempDir() {
    // The process id and a random number keep parallel test runs apart.
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("tv-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& content) const {
    const auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

}  // namespace tv::test
