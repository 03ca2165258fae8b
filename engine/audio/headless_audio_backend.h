#pragma once
// The silent backend used by default and in tests. A sound played once runs
// out after a nominal length of engine time (1 s for effects, 60 s for music
// unless a file is given its own length); looping sounds never run out, and
// time spent paused does not count. The clock is the director's total engine
// time, so sounds end as the tests tick the director; a test can set its own
// clock.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/audio_backend.h"

namespace bw {

class HeadlessAudioBackend : public AudioBackend {
public:
    static constexpr double kDefaultEffectSeconds = 1.0;
    static constexpr double kDefaultMusicSeconds = 60.0;

    HeadlessAudioBackend();

    // Engine seconds; defaults to the director's total time.
    void setClock(std::function<double()> clock);
    // Nominal length of one file; a negative length never runs out.
    void setLength(const std::string& file, double seconds);

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float) override {}

    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float) override {}

    Finished pollFinished() override;
    void shutdown() override;

private:
    // Engine time left to play, counted from `since` while not paused.
    struct Timer {
        double remaining = 0;
        double since = 0;
        bool paused = false;
        bool endless = false;
    };
    Timer start(const std::string& file, bool loop, double defaultSeconds) const;
    void pause(Timer& timer) const;
    void resume(Timer& timer) const;
    bool expired(const Timer& timer) const;

    std::function<double()> clock_;
    std::map<std::string, double> lengths_;
    std::map<unsigned, Timer> effects_;
    bool musicOn_ = false;
    Timer music_;
};

}  // namespace bw
