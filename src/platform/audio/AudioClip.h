#pragma once
// A sound by resource path ("Sounds/AllSounds/expbomb"). Clips are shared and cached by path;
// the backend keeps its decoded samples in `handle`.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tv {

class AudioBackend;

class AudioClip {
public:
    std::string name;  // the file's name without folders and extension
    std::string path;  // the resource path it was loaded by
    std::filesystem::path file;
    float length = 0;  // seconds; 0 when the backend could not tell

    // Backend data, owned by `owner`, which frees it when the clip or the backend goes away.
    void* handle = nullptr;
    AudioBackend* owner = nullptr;
    // The backend (by its number in the run) that could not decode the file: it is not tried
    // again on every play.
    uint64_t failedWith = 0;

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace tv
