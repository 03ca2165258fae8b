#pragma once
// Sound through SDL2_mixer. Files are found through FileUtils (the assets
// folder); a file that is missing or cannot be decoded is logged once and
// skipped, and counts as a sound that ran out at once.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

class SdlAudioBackend : public bw::AudioBackend {
public:
    // Opens the audio device; nullptr (with a log line) when there is none.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;

    void playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

    Finished pollFinished() override;
    void shutdown() override;

private:
    SdlAudioBackend() = default;
    bool ensureOpen();
    void closeDevice();
    // Moves the channels the mixer finished into finished_ (by engine id).
    void collectFinishedChannels();
    Mix_Chunk* chunkFor(const std::string& file);
    // The full path, or empty after one log line for a missing file.
    std::string pathFor(const std::string& file);
    static void onChannelFinished(int channel);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    bool musicOnce_ = false;    // played once and not stopped: may run out
    bool musicMissing_ = false; // asked for once, but there is nothing to play
    float effectsVolume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, unsigned> channelOwner_;  // mixer channel -> engine id
    std::map<unsigned, int> channelOf_;     // engine id -> mixer channel
    std::map<unsigned, float> gainOf_;
    std::vector<unsigned> finished_;
    std::set<std::string> reported_;
};
