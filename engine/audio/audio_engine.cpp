/*
 * Keeps the logical state of one music channel and a list of effects, and turns requests into
 * backend calls. A play, pause, resume or stop request is recorded in the history, and
 * collectFinished polls the backend so that sounds that have run out leave the state before the
 * request is judged against it. The queries for music state and effects poll too, so even they can
 * change the state. Volumes and the id counter live here rather than in the backend, so they
 * outlast a change of backend.
 */
#include "engine/audio/audio_engine.h"

#include <algorithm>

#include "engine/audio/headless_audio_backend.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace bw {
namespace {

float clampTo(float value, float lo, float hi) {
    // NaN becomes the low end rather than passing through.
    if (!(value >= lo)) return lo;
    return value > hi ? hi : value;
}

}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<HeadlessAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: the application delegate, itself a static, ends the
    // audio from its destructor at exit, possibly after this would be gone.
    static AudioEngine& instance = *new AudioEngine();
    // The initialiser of a function-local static runs once, so the reset hook is registered a
    // single time however often getInstance is called.
    static const bool hooked = [] {
        registerResetHook(50, &AudioEngine::resetForTests);
        return true;
    }();
    (void)hooked;
    return &instance;
}

void AudioEngine::resetForTests() {
    AudioEngine* audio = getInstance();
    audio->backend_->stopMusic();
    // The old backend is told to stop each effect while effects_ still holds the ids; clearing the
    // list first would leave nothing to loop over.
    for (const auto& channel : audio->effects_) audio->backend_->stopEffect(channel.id);
    audio->backend_->shutdown();
    audio->backend_ = std::make_unique<HeadlessAudioBackend>();
    audio->history_.clear();
    audio->effects_.clear();
    audio->nextId_ = 1;
    audio->music_ = MusicState::kStopped;
    audio->musicFile_.clear();
    audio->musicLoop_ = false;
    audio->musicVolume_ = 1.0f;
    audio->effectsVolume_ = 1.0f;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_->stopMusic();
    for (const auto& channel : effects_) backend_->stopEffect(channel.id);
    backend_->shutdown();
    effects_.clear();
    music_ = MusicState::kStopped;
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
    // A new backend knows nothing of volumes set earlier, so both are passed on. history_ and
    // nextId_ are left alone: ids handed out under the old backend simply become unknown.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
}

HeadlessAudioBackend* AudioEngine::getHeadlessBackend() const {
    return dynamic_cast<HeadlessAudioBackend*>(backend_.get());
}

void AudioEngine::collectFinished() {
    AudioBackend::Finished finished = backend_->pollFinished();
    // A report of finished music counts only for a track played once that is still playing or
    // paused here; for a looping track it is ignored.
    if (finished.music && music_ != MusicState::kStopped && !musicLoop_) music_ = MusicState::kStopped;
    for (unsigned id : finished.effects) {
        auto it = findChannel(id);
        if (it != effects_.end()) effects_.erase(it);
    }
}

std::vector<AudioEngine::EffectChannel>::iterator AudioEngine::findChannel(unsigned id) {
    return std::find_if(effects_.begin(), effects_.end(), [id](const EffectChannel& c) { return c.id == id; });
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    Call call(CallKind::kPlayMusic, file);
    call.loop = loop;
    record(call);
    // Polling before musicFile_ and musicLoop_ change makes a pending end count against the old
    // track, not the one about to start.
    collectFinished();
    if (file.empty()) {
        log("AudioEngine: playBackgroundMusic with an empty file name");
        return;
    }
    if (music_ != MusicState::kStopped) backend_->stopMusic();
    musicFile_ = file;
    musicLoop_ = loop;
    music_ = MusicState::kPlaying;
    backend_->playMusic(file, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    record(Call(CallKind::kPauseMusic, musicFile_));
    // If the track has just run out, this poll sets kStopped, and the pause below then does
    // nothing instead of marking a finished track as paused.
    collectFinished();
    if (music_ != MusicState::kPlaying) return;
    music_ = MusicState::kPaused;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    record(Call(CallKind::kResumeMusic, musicFile_));
    collectFinished();
    if (music_ != MusicState::kPaused) return;
    music_ = MusicState::kPlaying;
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    record(Call(CallKind::kStopMusic, musicFile_));
    collectFinished();
    if (music_ == MusicState::kStopped) return;
    music_ = MusicState::kStopped;
    backend_->stopMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() { return getMusicState() != MusicState::kStopped; }

AudioEngine::MusicState AudioEngine::getMusicState() {
    collectFinished();
    return music_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    Call call(CallKind::kMusicVolume);
    call.volume = volume;
    record(call);
    musicVolume_ = clampTo(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Call call(CallKind::kPlayEffect, file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    // Recording waits until the id is known, so the history entry carries the returned id. An
    // empty file name is still recorded, with id 0.
    collectFinished();
    if (file.empty()) {
        record(call);
        log("AudioEngine: playEffect with an empty file name");
        return 0;
    }
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // after 2^32 - 1 effects
    call.id = id;
    record(call);
    EffectChannel channel;
    channel.id = id;
    channel.file = file;
    channel.loop = loop;
    // The channel and the backend get clamped values while the recorded call keeps the raw ones: a
    // pitch of 3 is 3 in the history but plays at 2.
    channel.pitch = clampTo(pitch, 0.5f, 2.0f);
    channel.pan = clampTo(pan, -1.0f, 1.0f);
    channel.gain = clampTo(gain, 0.0f, 1.0f);
    effects_.push_back(channel);
    backend_->playEffect(id, file, loop, channel.pitch, channel.pan, channel.gain);
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    Call call(CallKind::kPauseEffect);
    call.id = id;
    // Polling must come before findChannel, because collectFinished may erase from effects_ and so
    // invalidate an iterator found earlier.
    collectFinished();
    auto it = findChannel(id);
    if (it != effects_.end()) call.file = it->file;
    record(call);
    if (it == effects_.end() || it->paused) return;
    it->paused = true;
    backend_->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    Call call(CallKind::kResumeEffect);
    call.id = id;
    collectFinished();
    auto it = findChannel(id);
    if (it != effects_.end()) call.file = it->file;
    record(call);
    if (it == effects_.end() || !it->paused) return;
    it->paused = false;
    backend_->resumeEffect(id);
}

void AudioEngine::stopEffect(unsigned id) {
    Call call(CallKind::kStopEffect);
    call.id = id;
    collectFinished();
    auto it = findChannel(id);
    if (it != effects_.end()) call.file = it->file;
    record(call);
    if (it == effects_.end()) return;
    // Erasing invalidates the iterator, so the backend call below uses the id parameter, which is
    // a separate copy.
    effects_.erase(it);
    backend_->stopEffect(id);
}

void AudioEngine::pauseAllEffects() {
    record(Call(CallKind::kPauseAllEffects));
    collectFinished();
    for (auto& channel : effects_) {
        if (channel.paused) continue;
        channel.paused = true;
        backend_->pauseEffect(channel.id);
    }
}

void AudioEngine::resumeAllEffects() {
    record(Call(CallKind::kResumeAllEffects));
    collectFinished();
    for (auto& channel : effects_) {
        if (!channel.paused) continue;
        channel.paused = false;
        backend_->resumeEffect(channel.id);
    }
}

void AudioEngine::stopAllEffects() {
    record(Call(CallKind::kStopAllEffects));
    collectFinished();
    std::vector<EffectChannel> stopped;
    // The swap empties effects_ before the backend is called, so the engine already counts the
    // effects as gone while the local list supplies their ids.
    stopped.swap(effects_);
    for (const auto& channel : stopped) backend_->stopEffect(channel.id);
}

void AudioEngine::setEffectsVolume(float volume) {
    Call call(CallKind::kEffectsVolume);
    call.volume = volume;
    record(call);
    effectsVolume_ = clampTo(volume, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
}

// Does not poll first, since everything is dropped anyway. Sounds are stopped before shutdown, as
// AudioBackend requires, and the history, volumes and nextId_ are kept.
void AudioEngine::end() {
    record(Call(CallKind::kEnd));
    if (music_ != MusicState::kStopped) backend_->stopMusic();
    music_ = MusicState::kStopped;
    std::vector<EffectChannel> stopped;
    stopped.swap(effects_);
    for (const auto& channel : stopped) backend_->stopEffect(channel.id);
    backend_->shutdown();
}

std::vector<std::string> AudioEngine::filesOf(CallKind kind) const {
    std::vector<std::string> files;
    for (const auto& call : history_)
        if (call.kind == kind) files.push_back(call.file);
    return files;
}

std::vector<AudioEngine::EffectChannel> AudioEngine::playingEffects() {
    collectFinished();
    return effects_;
}

// The pointer refers into effects_, so it holds only until an effect is added or removed. Any
// later call that polls may do that, even a query such as getMusicState; copy what must last
// longer.
const AudioEngine::EffectChannel* AudioEngine::findEffect(unsigned id) {
    collectFinished();
    auto it = findChannel(id);
    return it == effects_.end() ? nullptr : &*it;
}

}  // namespace bw
