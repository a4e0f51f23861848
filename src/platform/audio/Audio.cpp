/*
 * Holds the one active sound backend, the clip cache and the master volume behind static
 * functions. LoadClip only finds the file and hands out a shared clip; prepare later has the
 * current backend load it. Loaded data belongs to the backend in the clip's owner field, so live
 * clips are unloaded before a backend is replaced. A recording backend is there from the start and
 * stands in when no other is given, so the backend pointer is not null between calls.
 */
#include "platform/audio/Audio.h"

#include "platform/assets/Assets.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace tv {
namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    float master = 1;
    uint64_t backendNumber = 1;                 // counts the backends set, so a clip's failure names one
    std::map<std::string, AudioClipPtr> clips;  // by lower-case resource path
    std::set<std::string> missing;              // reported once
    // Every clip handed out, also those the cache has forgotten but assets still hold: their
    // decoded data goes with the backend that made it.
    std::vector<std::weak_ptr<AudioClip>> issued;

    // Clips held by assets may outlive this state at exit; they must not call a backend then.
    ~AudioState() {
        // The destructor's body runs before the members are destroyed, so the backend still exists
        // for these calls.
        for (const auto& w : issued) {
            if (AudioClipPtr clip = w.lock(); clip && clip->owner) clip->owner->unload(*clip);
        }
    }
};

AudioState& audio() {
    static AudioState s;
    return s;
}

void releaseClips() {
    auto& issued = audio().issued;
    // Drops entries of clips that are already gone, which keeps the list from growing with each
    // change of backend.
    std::erase_if(issued, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    for (const auto& w : issued) {
        if (AudioClipPtr clip = w.lock(); clip && clip->owner) clip->owner->unload(*clip);
    }
}

}  // namespace

AudioClip::~AudioClip() {
    if (owner) owner->unload(*this);
}

AudioBackend& Audio::backend() {
    return *audio().backend;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& s = audio();
    // Must come before the old backend is replaced below, as the clips' owner pointers lead to it.
    releaseClips();
    ++s.backendNumber;
    s.backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // The volume is kept here and passed on, so it survives a change of backend.
    s.backend->setMasterVolume(s.master);
}

void Audio::openDevice() {
    std::string error;
    if (auto mixer = MixerAudioBackend::open(error)) {
        setBackend(std::move(mixer));
        return;
    }
    log::warn("audio", "no audio device ({}); the game runs silent", error);
    setBackend(std::make_unique<RecordingAudioBackend>());
}

void Audio::openHeadless() {
    setBackend(std::make_unique<RecordingAudioBackend>());
}

RecordingAudioBackend* Audio::recorder() {
    // Null while another kind of backend, such as the mixer, is active.
    return dynamic_cast<RecordingAudioBackend*>(audio().backend.get());
}

AudioClipPtr Audio::LoadClip(std::string_view resourcePath) {
    AudioState& s = audio();
    const std::string key = asciiLower(resourcePath);
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
    auto file = Assets::resolve(resourcePath, {".wav", ".ogg"});
    if (!file) {
        // The set only limits the log: the file is looked up on each call, so a sound that appears
        // after an asset reload is found.
        if (s.missing.insert(key).second) log::error("audio", "no sound '{}'", resourcePath);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->path = std::string(resourcePath);
    clip->file = *file;
    std::string stem = file->filename().string();
    // Cuts at the first dot: "expbomb.wav" gives "expbomb", and "a.b.ogg" gives "a".
    clip->name = stem.substr(0, stem.find('.'));
    s.clips.emplace(key, clip);
    s.issued.push_back(clip);
    return clip;
}

bool Audio::prepare(AudioClip& clip) {
    AudioBackend& b = backend();
    if (clip.owner == &b && clip.handle) return true;
    const uint64_t number = audio().backendNumber;
    // A failed load is not tried again until the backend changes. A number is compared because a
    // new backend could be allocated at the address of an old one.
    if (clip.failedWith == number) return false;
    if (clip.owner) clip.owner->unload(clip);
    if (b.load(clip)) return true;
    clip.failedWith = number;
    log::error("audio", "cannot read the sound '{}' ({})", clip.path, clip.file.string());
    return false;
}

void Audio::setMasterVolume(float volume) {
    AudioState& s = audio();
    // Out-of-range values are clamped: 1.5 becomes 1 and -0.2 becomes 0.
    s.master = std::clamp(volume, 0.0f, 1.0f);
    s.backend->setMasterVolume(s.master);
}

float Audio::masterVolume() {
    return audio().master;
}

void Audio::shutdown() {
    AudioState& s = audio();
    // Clips held elsewhere outlive the cleared cache, so their data is unloaded while the old
    // backend still exists.
    releaseClips();
    s.clips.clear();
    s.missing.clear();
    s.master = 1;
    ++s.backendNumber;
    s.backend = std::make_unique<RecordingAudioBackend>();
}

void Audio::endOfProcess() {
    audio().backend->leaveToProcessEnd();
}

void FieldTraits<AudioClipPtr>::read(AudioClipPtr& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw ValueError("expected a sound's resource path");
    const std::string path = j.get<std::string>();
    // Checked first so that a missing sound is an error at this field; LoadClip alone would log it
    // and return null.
    if (!Assets::resolve(path, {".wav", ".ogg"})) throw ValueError("no sound '" + path + "'");
    v = Audio::LoadClip(path);
}

}  // namespace tv
