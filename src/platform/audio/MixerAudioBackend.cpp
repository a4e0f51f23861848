/*
 * Plays clips on a fixed set of mixer channels and maps voice ids to them. A clip's handle points
 * to a Sound, which holds either decoded samples or a running decode. Playing a finished Sound
 * takes a channel at once; otherwise the voice goes into the waiting list, and update moves it to
 * a channel once settle has collected the decode. The controls and queries therefore look in both
 * the waiting list and the channel table. A Sound must be settled before it is deleted, because
 * the decoding list holds plain pointers to it.
 */
#include "platform/audio/MixerAudioBackend.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <system_error>

namespace tv {
namespace {

constexpr int kChannels = 64;
// Every sound of the game is made at 22050 Hz (tools/sounds): mixing at their own rate spares
// converting each one as it loads (75 ms for the menu's music at 44.1 kHz) and half the memory
// of its samples; the device converts the one mixed stream if it runs at another rate. 512
// frames keep the 23 ms buffer that 1024 frames gave at 44.1 kHz.
constexpr int kMixRate = 22050;
constexpr int kMixFrames = 512;

// Scales to the mixer's 0 to 128 range: 0.5 gives 64, while 1.5 would give 192 and is capped at
// 128.
int toMixVolume(float v) {
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, 2, kMixFrames) != 0) {
        error = Mix_GetError();
        // Undoes the subsystem start above, so a failed open leaves no audio reference held.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    // One entry per channel, 0 meaning no voice; start and channelOf index this table by channel
    // number without growing it.
    b->channels_.assign(kChannels, 0);
    return b;
}

// A clip's decoded samples, or the decode that will make them.
struct MixerAudioBackend::Sound {
    AudioClip* clip = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::future<Mix_Chunk*> decoding;  // valid until collected
    bool failed = false;
};

MixerAudioBackend::~MixerAudioBackend() {
    // A decode still running reads the mixer's format: it ends before the device closes.
    for (Sound* s : decoding_) {
        if (s->decoding.valid()) {
            // The result has not been handed to its Sound yet, so the samples are freed here.
            if (Mix_Chunk* c = s->decoding.get()) Mix_FreeChunk(c);
        }
    }
    Mix_HaltChannel(-1);
    if (leftOpen_) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::leaveToProcessEnd() {
    // -1 addresses every channel.
    Mix_HaltChannel(-1);
    waiting_.clear();
    // Makes the destructor return before it closes the device; running decodes are still waited
    // for there.
    leftOpen_ = true;
}

namespace {

// Divides bytes by frame size and rate, using the opened device's format because loaded chunks are
// converted to it. At 22050 Hz in 16-bit stereo a frame is 4 bytes, so 88200 bytes are 22050
// frames, or 1 second.
float lengthOf(const Mix_Chunk& chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0) return 0;
    const int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return frameBytes > 0 ? float(chunk.alen) / float(frameBytes) / float(freq) : 0;
}

}  // namespace

// Success means different things by size. A small file is decoded here and a bad one returns
// false; a file of 262144 bytes or more returns true as soon as its worker starts, and a decoding
// error only shows when settle collects it. Until then clip.length is not set.
bool MixerAudioBackend::load(AudioClip& clip) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(clip.file, ec);
    if (ec) return false;
    auto sound = std::make_unique<Sound>();
    sound->clip = &clip;
#ifdef __EMSCRIPTEN__
    constexpr bool kThreads = false;  // the browser build has none
#else
    constexpr bool kThreads = true;
#endif
    const bool ahead = kThreads && bytes >= kDecodeAheadBytes;
    if (ahead) {
        try {
            // SDL_mixer's loading only reads the device's format, which stays as it is while open.
            sound->decoding = std::async(std::launch::async,
                                         [file = clip.file.string()] { return Mix_LoadWAV(file.c_str()); });
            decoding_.push_back(sound.get());
        } catch (const std::system_error&) {
            sound->decoding = {};  // no thread to be had: decoded here instead
        }
    }
    if (!sound->decoding.valid()) {
        sound->chunk = Mix_LoadWAV(clip.file.string().c_str());
        if (!sound->chunk) return false;
        clip.length = lengthOf(*sound->chunk);
    }
    // Ownership passes to the clip's handle; unload casts it back and deletes it.
    clip.handle = sound.release();
    clip.owner = this;
    return true;
}

// True means nothing is pending, not that decoding succeeded: callers check chunk or failed
// afterwards. With wait set it blocks until the worker is done.
bool MixerAudioBackend::settle(Sound& sound, bool wait) {
    if (!sound.decoding.valid()) return true;
    // A wait of zero seconds only polls, so a frame is not held up by a long decode.
    if (!wait && sound.decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // get() leaves the future invalid, so later calls return at the first line and the result is
    // collected once.
    sound.chunk = sound.decoding.get();
    std::erase(decoding_, &sound);
    if (sound.chunk) {
        sound.clip->length = lengthOf(*sound.chunk);
    } else {
        sound.failed = true;
        log::error("audio", "cannot read the sound '{}' ({})", sound.clip->path, sound.clip->file.string());
    }
    return true;
}

void MixerAudioBackend::unload(AudioClip& clip) {
    auto* sound = static_cast<Sound*>(clip.handle);
    if (sound) {
        // Waits for a running decode, since its result and the entry in decoding_ both have to be
        // dealt with before the Sound is deleted.
        settle(*sound, true);
        std::erase_if(waiting_, [sound](const Waiting& w) { return w.sound == sound; });
        if (sound->chunk) {
            for (int ch = 0; ch < kChannels; ++ch) {
                // Channels holding these samples are halted before the memory is freed, or the
                // mixer could read it afterwards.
                if (Mix_GetChunk(ch) == sound->chunk) Mix_HaltChannel(ch);
            }
            Mix_FreeChunk(sound->chunk);
        }
        delete sound;
    }
    clip.handle = nullptr;
    clip.owner = nullptr;
}

VoiceId MixerAudioBackend::start(Sound& sound, VoiceId voice, float volume, bool loop, bool paused) {
    // The first -1 takes any free channel; as loop count, -1 repeats without end and 0 plays once.
    const int ch = Mix_PlayChannel(-1, sound.chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: the sound is dropped
    Mix_Volume(ch, toMixVolume(volume));
    if (paused) Mix_Pause(ch);
    // Overwrites the id of the voice that had this channel before, so that ended voice is no
    // longer found.
    channels_[size_t(ch)] = voice;
    return voice;
}

VoiceId MixerAudioBackend::play(AudioClip& clip, float volume, bool loop) {
    auto* sound = static_cast<Sound*>(clip.handle);
    if (!sound) return 0;
    // Collects the decode if it is ready, so the voice can start now instead of at the next
    // update.
    settle(*sound, false);
    if (sound->failed) return 0;
    // Incremented before use, so the first id is 1 and 0 stays free to mean no voice.
    const VoiceId voice = ++serial_;
    if (sound->chunk) return start(*sound, voice, volume, loop, false);
    waiting_.push_back({voice, sound, volume, loop, false});
    return voice;
}

void MixerAudioBackend::update(float) {
    for (size_t i = 0; i < waiting_.size();) {
        // A copy, because the entry is erased before its voice is started. After erasing, i stays
        // put, as the next entry has moved into its place.
        Waiting w = waiting_[i];
        if (!settle(*w.sound, false)) {
            ++i;
            continue;
        }
        waiting_.erase(waiting_.begin() + ptrdiff_t(i));
        // A sound that failed to decode has no chunk: its voice is dropped silently, settle having
        // logged the error.
        if (w.sound->chunk) start(*w.sound, w.voice, w.volume, w.loop, w.paused);
    }
}

// A match does not prove the voice still sounds: the id stays in the table after the sound ends by
// itself, which is why the queries also ask the mixer.
int MixerAudioBackend::channelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (channels_[size_t(ch)] == voice) return ch;
    }
    return -1;
}

MixerAudioBackend::Waiting* MixerAudioBackend::waitingOf(VoiceId voice) {
    for (Waiting& w : waiting_) {
        if (w.voice == voice) return &w;
    }
    return nullptr;
}

const MixerAudioBackend::Waiting* MixerAudioBackend::waitingOf(VoiceId voice) const {
    return const_cast<MixerAudioBackend*>(this)->waitingOf(voice);
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
    if (Waiting* w = waitingOf(voice)) w->volume = volume;
    if (const int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixVolume(volume));
}

void MixerAudioBackend::pause(VoiceId voice) {
    if (Waiting* w = waitingOf(voice)) w->paused = true;
    if (const int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::resume(VoiceId voice) {
    if (Waiting* w = waitingOf(voice)) w->paused = false;
    if (const int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::stop(VoiceId voice) {
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    if (const int ch = channelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        // Without this the stopped id would still lead to the channel.
        channels_[size_t(ch)] = 0;
    }
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
    if (const Waiting* w = waitingOf(voice)) return !w->paused;
    const int ch = channelOf(voice);
    // The mixer counts a paused channel as playing, so the pause state has to be tested
    // separately.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

bool MixerAudioBackend::isPaused(VoiceId voice) const {
    if (const Waiting* w = waitingOf(voice)) return w->paused;
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

void MixerAudioBackend::setMasterVolume(float volume) {
    Mix_MasterVolume(toMixVolume(volume));
}

}  // namespace tv
