/*
 * Plays music and effects through SDL_mixer and tells the engine which sounds have ended. The
 * engine names effects by id while the mixer works with channels, and the maps between them are
 * kept on the engine thread. The mixer's callback only appends channel numbers to a locked list,
 * which is turned into ids before the next effect starts and at each poll. The device opens on
 * demand, so a play or volume call after a shutdown opens it again. Decoded effects stay cached
 * until the device closes.
 */
#include "host/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace {

// The number of effects that can sound at once. When all channels are busy, a new effect gets none
// and is reported as finished.
constexpr int kChannels = 32;

// Filled on the mixer's thread, emptied on the engine thread.
std::mutex finishedLock;
std::vector<int> finishedChannels;

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64. The clamp matters below zero too: SDL_mixer
// takes a negative volume as a query and changes nothing.
int mixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// SDL_mixer forbids calling its functions from this callback, so it only notes the channel.
// Halting a channel also runs it, on the halting thread, so finishedLock must not be held around a
// halt.
void SdlAudioBackend::onChannelFinished(int channel) {
    std::lock_guard<std::mutex> guard(finishedLock);
    finishedChannels.push_back(channel);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    if (!backend->ensureOpen()) return nullptr;
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() { closeDevice(); }

// Does nothing when already open. A failure leaves open_ false, so the next sound or volume call
// tries again; the steps taken so far are undone to keep SDL's subsystem count balanced.
bool SdlAudioBackend::ensureOpen() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        bw::log("Audio: no audio device (%s); running silently", SDL_GetError());
        return false;
    }
    // The result is not checked: a file whose decoder is absent fails when it is loaded and is
    // logged there.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        bw::log("Audio: cannot open the audio device (%s); running silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(&SdlAudioBackend::onChannelFinished);
    open_ = true;
    return true;
}

void SdlAudioBackend::closeDevice() {
    if (!open_) return;
    // Playback stops before the data it reads from is freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_ChannelFinished(nullptr);
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    // Entries for files that failed to load are null, which Mix_FreeChunk ignores.
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    // The halts above reported their channels. Left in the list, those numbers could end effects
    // started after a reopening.
    std::lock_guard<std::mutex> guard(finishedLock);
    finishedChannels.clear();
}

std::string SdlAudioBackend::pathFor(const std::string& file) {
    std::string path = bw::FileUtils::getInstance()->fullPathForFilename(file);
    // insert says true only for a new name, which limits the log to one line per file. Decoding
    // failures share the same set.
    if (path.empty() && reported_.insert(file).second) bw::log("Audio: sound \"%s\" is missing; skipped", file.c_str());
    return path;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string path = pathFor(file);
    if (!path.empty()) {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk && reported_.insert(file).second)
            bw::log("Audio: sound \"%s\" cannot be played (%s); skipped", file.c_str(), Mix_GetError());
    }
    chunks_[file] = chunk;  // a failure is remembered too
    return chunk;
}

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    stopMusic();
    if (!ensureOpen()) return;
    const std::string path = pathFor(file);
    if (!path.empty()) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_ && reported_.insert(file).second)
            bw::log("Audio: music \"%s\" cannot be played (%s); skipped", file.c_str(), Mix_GetError());
    }
    // For music a loop count of 1 plays once and -1 plays without end. If only the start fails,
    // music_ stays loaded until the next stopMusic or the closing of the device.
    if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        musicMissing_ = !loop;  // a track played once is over at once
        return;
    }
    musicOnce_ = !loop;
}

void SdlAudioBackend::pauseMusic() {
    if (open_ && music_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (open_ && music_) Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    // Cleared before the early return, so a stopped track is not reported as having run out.
    musicOnce_ = false;
    musicMissing_ = false;
    if (!open_ || !music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    if (ensureOpen()) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioBackend::collectFinishedChannels() {
    std::vector<int> channels;
    {
        // The swap keeps the lock short; the mixer's thread does not wait while the maps are
        // updated.
        std::lock_guard<std::mutex> guard(finishedLock);
        channels.swap(finishedChannels);
    }
    for (int channel : channels) {
        auto owner = channelOwner_.find(channel);
        // A channel without an owner was halted by stopEffect, which had already forgotten it.
        if (owner == channelOwner_.end()) continue;
        finished_.push_back(owner->second);
        channelOf_.erase(owner->second);
        gainOf_.erase(owner->second);
        channelOwner_.erase(owner);
    }
}

void SdlAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float /*pitch*/, float pan,
                                 float gain) {
    // Channels that ended before this play may be handed out again below.
    collectFinishedChannels();
    Mix_Chunk* chunk = ensureOpen() ? chunkFor(file) : nullptr;
    // Here the loop count means repeats, so 0 plays once, unlike Mix_PlayMusic.
    const int channel = chunk ? Mix_PlayChannel(-1, chunk, loop ? -1 : 0) : -1;
    if (channel < 0) {
        finished_.push_back(id);  // nothing sounds: over at once
        return;
    }
    channelOwner_[channel] = id;
    channelOf_[id] = channel;
    gainOf_[id] = gain;
    Mix_Volume(channel, mixerVolume(gain * effectsVolume_));
    // Equal-power pan; SDL_mixer has no pitch, so the pitch is ignored.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * float(M_PI) / 4;
    // Pan 0 gives an angle of 45 degrees and 180 on both sides; pan -1 gives 254 left and 0 right.
    // The squares of the two sides keep a constant sum, so loudness holds as a sound moves across.
    Mix_SetPanning(channel, Uint8(std::lround(std::cos(angle) * 254)), Uint8(std::lround(std::sin(angle) * 254)));
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    auto it = channelOf_.find(id);
    if (it != channelOf_.end()) Mix_Pause(it->second);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    auto it = channelOf_.find(id);
    if (it != channelOf_.end()) Mix_Resume(it->second);
}

// An effect stopped here does not turn up in pollFinished, since its channel no longer has an
// owner. An unknown or already collected id is ignored.
void SdlAudioBackend::stopEffect(unsigned id) {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return;
    const int channel = it->second;
    // Forget it first: the halt reports the channel as finished.
    channelOwner_.erase(channel);
    gainOf_.erase(id);
    channelOf_.erase(it);
    Mix_HaltChannel(channel);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // gainOf_ holds each effect's own gain without the overall volume, so turning the volume to 0
    // and back restores the balance between effects.
    for (const auto& entry : channelOf_) Mix_Volume(entry.second, mixerVolume(gainOf_[entry.first] * effectsVolume_));
}

bw::AudioBackend::Finished SdlAudioBackend::pollFinished() {
    collectFinishedChannels();
    Finished finished;
    // Hands the list over and leaves finished_ empty, so an ending is reported once.
    finished.effects.swap(finished_);
    if (musicMissing_) {
        finished.music = true;
        musicMissing_ = false;
    } else if (musicOnce_ && open_ && !Mix_PlayingMusic()) {
        // Mix_PlayingMusic stays true while paused.
        finished.music = true;
        musicOnce_ = false;
    }
    return finished;
}

// The maps are emptied before the device closes, so sounds cut off here are not reported as
// finished.
void SdlAudioBackend::shutdown() {
    channelOwner_.clear();
    channelOf_.clear();
    gainOf_.clear();
    finished_.clear();
    musicOnce_ = musicMissing_ = false;
    closeDevice();
}
