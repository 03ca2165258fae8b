/*
 * Simulates playback with timers instead of sound: start sets how long a file lasts, pause and
 * resume keep the remaining time right, and expired compares it with the clock. Nothing ends by
 * itself; a sound that has run out stays listed until pollFinished reports and removes it.
 */
#include "engine/audio/headless_audio_backend.h"

#include "engine/director/director.h"

namespace bw {

HeadlessAudioBackend::HeadlessAudioBackend()
    : clock_([] { return Director::getInstance()->getTotalTime(); }) {}

void HeadlessAudioBackend::setClock(std::function<double()> clock) { clock_ = std::move(clock); }

void HeadlessAudioBackend::setLength(const std::string& file, double seconds) { lengths_[file] = seconds; }

HeadlessAudioBackend::Timer HeadlessAudioBackend::start(const std::string& file, bool loop,
                                                        double defaultSeconds) const {
    Timer timer;
    auto it = lengths_.find(file);
    timer.remaining = it != lengths_.end() ? it->second : defaultSeconds;
    // A looping sound ignores its length. A length of exactly 0 is not endless: it counts as run
    // out at the next poll.
    timer.endless = loop || timer.remaining < 0;
    timer.since = clock_();
    return timer;
}

void HeadlessAudioBackend::pause(Timer& timer) const {
    if (timer.paused) return;
    // Banks the time played so far. With 1.0 s left, started at 10.0 and paused at 10.4, remaining
    // becomes 0.6; resumed at 20.0, the sound runs out at 20.6.
    timer.remaining -= clock_() - timer.since;
    timer.paused = true;
}

void HeadlessAudioBackend::resume(Timer& timer) const {
    if (!timer.paused) return;
    timer.since = clock_();
    timer.paused = false;
}

bool HeadlessAudioBackend::expired(const Timer& timer) const {
    if (timer.endless) return false;
    double left = timer.paused ? timer.remaining : timer.remaining - (clock_() - timer.since);
    return left <= 0;
}

void HeadlessAudioBackend::playMusic(const std::string& file, bool loop) {
    music_ = start(file, loop, kDefaultMusicSeconds);
    musicOn_ = true;
}

void HeadlessAudioBackend::pauseMusic() {
    if (musicOn_) pause(music_);
}

void HeadlessAudioBackend::resumeMusic() {
    if (musicOn_) resume(music_);
}

void HeadlessAudioBackend::stopMusic() { musicOn_ = false; }

void HeadlessAudioBackend::playEffect(unsigned id, const std::string& file, bool loop, float, float, float) {
    effects_[id] = start(file, loop, kDefaultEffectSeconds);
}

void HeadlessAudioBackend::pauseEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it != effects_.end()) pause(it->second);
}

void HeadlessAudioBackend::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it != effects_.end()) resume(it->second);
}

void HeadlessAudioBackend::stopEffect(unsigned id) { effects_.erase(id); }

AudioBackend::Finished HeadlessAudioBackend::pollFinished() {
    Finished finished;
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (expired(it->second)) {
            finished.effects.push_back(it->first);
            // erase returns the next element, which keeps the loop valid, and removal means each
            // end is reported once.
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    // Paused music is reported as well if its time was already used up when it was paused.
    // Clearing musicOn_ prevents a second report.
    if (musicOn_ && expired(music_)) {
        finished.music = true;
        musicOn_ = false;
    }
    return finished;
}

void HeadlessAudioBackend::shutdown() {
    effects_.clear();
    musicOn_ = false;
}

}  // namespace bw
