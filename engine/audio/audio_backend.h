#pragma once
// What the audio engine asks of a sound device. The engine keeps the logical
// state (ids, paused flags, the call record); a backend only makes sound and
// says when a sound has run out. The desktop host plugs in an SDL2_mixer
// backend; the default is the silent HeadlessAudioBackend.
//
// All calls come from the engine thread. A backend that learns about the end
// of a sound on another thread keeps that under its own lock until it is
// polled.
#include <string>
#include <vector>

namespace bw {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Music: one channel. Volume 0 to 1.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Effects, by the engine's id (never reused). pitch > 0, pan -1 to 1,
    // gain 0 to 1, already clamped by the engine.
    virtual void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Sounds that ran out since the last poll: effect ids, and whether music
    // played once has reached its end. Looping sounds never run out.
    struct Finished {
        std::vector<unsigned> effects;
        bool music = false;
    };
    virtual Finished pollFinished() = 0;

    // Releases the device; the engine stops every sound before calling it.
    // A later play opens it again.
    virtual void shutdown() = 0;
};

}  // namespace bw
