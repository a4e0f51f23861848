/*
 * Simulates playback with a table of live voices and a log of calls. Play adds a voice carrying
 * its clip's length, update counts that time down and removes the voice at zero, and stop removes
 * it early. Operations on a voice that is gone change nothing and are not logged, so the log holds
 * only calls that had an effect on a voice, plus plays and master volume changes.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <SDL.h>

namespace tv {
namespace {

// The length of a WAV file from its header; 0 for anything SDL cannot parse.
float wavLength(const AudioClip& clip) {
    SDL_AudioSpec audioSpec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(clip.file.string().c_str(), &audioSpec, &buf, &len)) return 0;
    // Only the byte count is needed, so the samples are freed at once. For 16-bit mono at 22050
    // Hz, 44100 bytes at 2 bytes a frame give 1 second.
    SDL_FreeWAV(buf);
    const int frameBytes = int(SDL_AUDIO_BITSIZE(audioSpec.format) / 8) * audioSpec.channels;
    return frameBytes > 0 && audioSpec.freq > 0 ? float(len) / float(frameBytes) / float(audioSpec.freq) : 0;
}

}  // namespace

// Succeeds even when the file cannot be parsed. The length is then 0, and a voice that does not
// loop ends at the next update.
bool RecordingAudioBackend::load(AudioClip& clip) {
    clip.length = wavLength(clip);
    clip.handle = this;  // nothing to keep; a non-null handle marks the clip as loaded
    clip.owner = this;
    return true;
}

void RecordingAudioBackend::unload(AudioClip& clip) {
    clip.handle = nullptr;
    clip.owner = nullptr;
}

VoiceId RecordingAudioBackend::play(AudioClip& clip, float volume, bool loop) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip.path, volume, loop, false, clip.length};
    calls_.push_back(AudioCall{AudioCall::Op::Play, clip.path, volume, loop, id});
    return id;
}

// Takes the clip's path from the live voice, so it must run while the voice is still in the table.
void RecordingAudioBackend::record(AudioCall::Op op, VoiceId voice, float volume, bool loop) {
    auto it = voices_.find(voice);
    calls_.push_back(
        AudioCall{op, it == voices_.end() ? std::string() : it->second.clip, volume, loop, voice});
}

void RecordingAudioBackend::setVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    record(AudioCall::Op::Volume, voice, volume, it->second.loop);
}

void RecordingAudioBackend::pause(VoiceId voice) {
    auto it = voices_.find(voice);
    // Pausing a paused voice is not logged again; resume treats a running voice the same way.
    if (it == voices_.end() || it->second.paused) return;
    it->second.paused = true;
    record(AudioCall::Op::Pause, voice, it->second.volume, it->second.loop);
}

void RecordingAudioBackend::resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    record(AudioCall::Op::Resume, voice, it->second.volume, it->second.loop);
}

void RecordingAudioBackend::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Logged before the erase, which would lose the path and volume.
    record(AudioCall::Op::Stop, voice, it->second.volume, it->second.loop);
    voices_.erase(it);
}

bool RecordingAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

bool RecordingAudioBackend::isPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.paused;
}

void RecordingAudioBackend::setMasterVolume(float volume) {
    master_ = volume;
    calls_.push_back(AudioCall{AudioCall::Op::Master, "", volume, false, 0});
}

void RecordingAudioBackend::update(float seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Looping and paused voices do not use up time. A 1-second voice updated by 0.4 is left
        // with 0.6, then 0.2, and ends on the third update.
        if (!v.loop && !v.paused) v.remaining -= seconds;
        // erase returns the following entry, which keeps the iteration valid.
        it = (!v.loop && v.remaining <= 0) ? voices_.erase(it) : std::next(it);
    }
}

std::vector<AudioCall> RecordingAudioBackend::plays() const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_) {
        if (c.op == AudioCall::Op::Play) out.push_back(c);
    }
    return out;
}

float RecordingAudioBackend::voiceVolume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? -1.0f : it->second.volume;
}

int RecordingAudioBackend::activeVoices() const {
    return int(voices_.size());
}

}  // namespace tv
