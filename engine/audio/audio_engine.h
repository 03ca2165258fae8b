#pragma once
// Background music and sound effects, on the engine thread.
//
// Music is one channel: stopped, playing or paused. isBackgroundMusicPlaying()
// is true while music is playing *or paused*, and false once it has been
// stopped, has run to its end (played once) or was never started; so the
// foreground handler resumes paused music instead of starting it again.
//
// Every effect gets a new id (1, 2, 3, ...; never reused, 0 means "none").
// Stopping, pausing or resuming 0, an unknown id or an effect that has
// finished does nothing. resumeAllEffects() resumes every paused effect.
//
// The sound itself is made by an AudioBackend: the silent
// HeadlessAudioBackend by default (its non-looping sounds run out after a
// nominal length of engine time), SDL2_mixer in the desktop host. Every call
// is recorded in history() whatever the backend, for tests.
#include <memory>
#include <string>
#include <vector>

namespace bw {

class AudioBackend;
class HeadlessAudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Replaces what is playing.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // 0 to 1; kept across tracks.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    // pitch 0.5 to 2, pan -1 (left) to 1 (right), gain 0 to 1; values outside
    // are clamped. Returns the effect's id, or 0 for an empty file name.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Stops every sound and releases the backend's device (the app is
    // closing). Later plays open it again; ids keep counting.
    void end();

    // The host plugs its device in here; nullptr restores the headless one.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }
    // The default backend, or nullptr while another one is plugged in.
    HeadlessAudioBackend* getHeadlessBackend() const;

    // ---- Observation, for tests ----
    enum class CallKind {
        kPlayMusic,
        kPauseMusic,
        kResumeMusic,
        kStopMusic,
        kMusicVolume,
        kPlayEffect,
        kPauseEffect,
        kResumeEffect,
        kStopEffect,
        kPauseAllEffects,
        kResumeAllEffects,
        kStopAllEffects,
        kEffectsVolume,
        kEnd,
    };
    struct Call {
        explicit Call(CallKind k, std::string f = std::string()) : kind(k), file(std::move(f)) {}
        CallKind kind;
        std::string file;  // play calls
        unsigned id = 0;   // effect calls: the id given or returned
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;  // playEffect, as passed
        float volume = 0;                    // volume calls, as passed
    };
    const std::vector<Call>& history() const { return history_; }
    void clearHistory() { history_.clear(); }
    // Files of the history's calls of one kind, in order.
    std::vector<std::string> filesOf(CallKind kind) const;

    struct EffectChannel {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        bool paused = false;
        float pitch = 1, pan = 0, gain = 1;  // clamped
    };
    // Effects that have not been stopped or run out (paused ones included),
    // oldest first.
    std::vector<EffectChannel> playingEffects();
    // nullptr when the id is not alive.
    const EffectChannel* findEffect(unsigned id);

    enum class MusicState { kStopped, kPlaying, kPaused };
    MusicState getMusicState();
    // The last track asked for; empty when none was.
    const std::string& getMusicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoop_; }

    // Test support: stops everything, forgets the history and the ids and
    // restores the headless backend. Registered as a reset hook.
    static void resetForTests();

    ~AudioEngine();

private:
    AudioEngine();
    // Takes in what the backend says has run out.
    void collectFinished();
    void record(Call call) { history_.push_back(std::move(call)); }
    std::vector<EffectChannel>::iterator findChannel(unsigned id);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Call> history_;
    std::vector<EffectChannel> effects_;
    unsigned nextId_ = 1;
    MusicState music_ = MusicState::kStopped;
    std::string musicFile_;
    bool musicLoop_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace bw
