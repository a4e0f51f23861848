#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

constexpr int kChannels = 64;
constexpr int kChannelBits = 8;  // a voice id is (serial << 8) | channel

int toMixVolume(float v) {
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->channels_.assign(kChannels, 0);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::load(AudioClip& clip) {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.string().c_str());
    if (!chunk) return false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0) {
        const int frameBytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        clip.length = float(chunk->alen) / float(frameBytes) / float(freq);
    }
    clip.handle = chunk;
    clip.owner = this;
    return true;
}

void MixerAudioBackend::unload(AudioClip& clip) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.handle);
    if (chunk) {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(chunk);
    }
    clip.handle = nullptr;
    clip.owner = nullptr;
}

VoiceId MixerAudioBackend::play(AudioClip& clip, float volume, bool loop) {
    auto* chunk = static_cast<Mix_Chunk*>(clip.handle);
    if (!chunk) return 0;
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: the sound is dropped
    Mix_Volume(ch, toMixVolume(volume));
    const VoiceId id = (++serial_ << kChannelBits) | VoiceId(ch);
    channels_[size_t(ch)] = id;
    return id;
}

int MixerAudioBackend::channelOf(VoiceId voice) const {
    const int ch = int(voice & ((1u << kChannelBits) - 1));
    if (voice == 0 || ch >= kChannels || channels_[size_t(ch)] != voice) return -1;
    return ch;
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
    if (const int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, toMixVolume(volume));
}

void MixerAudioBackend::pause(VoiceId voice) {
    if (const int ch = channelOf(voice); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::resume(VoiceId voice) {
    if (const int ch = channelOf(voice); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::stop(VoiceId voice) {
    if (const int ch = channelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channels_[size_t(ch)] = 0;
    }
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

bool MixerAudioBackend::isPaused(VoiceId voice) const {
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && Mix_Paused(ch);
}

void MixerAudioBackend::setMasterVolume(float volume) {
    Mix_MasterVolume(toMixVolume(volume));
}

}  // namespace tv
