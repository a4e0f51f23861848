#pragma once
// Helpers for tests that run a small world headless.
#include "platform/core/World.h"

#include <filesystem>
#include <string>

namespace tv::test {

inline void stepFrames(World& w, int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) w.step(dt);
}

// Steps until `seconds` of game time have passed (or `maxFrames` frames, when paused).
inline void stepSeconds(World& w, double seconds, float dt = 1.0f / 60.0f, int maxFrames = 100000) {
    const double end = w.clock().time + seconds;
    for (int i = 0; i < maxFrames && w.clock().time < end - 1e-9; ++i) w.step(dt);
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

}  // namespace tv::test
