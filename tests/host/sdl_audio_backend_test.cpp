// The SDL2_mixer backend on SDL's silent "dummy" device, which plays in real
// time, so sounds really run out.
#include "host/sdl_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a tone.
void writeWav(const fs::path& file, double seconds) {
    // The header below describes the data exactly: one channel and two bytes a sample, so 22050
    // samples a second make 44100 bytes a second. At 0.05 seconds the count is cut from 1102.5 to
    // 1102 samples.
    const int rate = 22050;
    const int samples = int(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the machine's own byte order, which gives the little-endian fields of a
    // WAV on a little-endian host.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of header and the samples. For 1102
    // samples that is 36 + 2204 = 2240.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A step of 0.1 radians gives about 63 samples a wave, roughly 351 Hz, and the peak of 6000
    // stays well inside 16 bits.
    for (int i = 0; i < samples; ++i) u16(std::uint16_t(std::int16_t(6000 * std::sin(i * 0.1))));
}

class SdlAudioBackendTest : public bw::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("brimwhisk-audio-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeWav(dir / "short.wav", 0.05);
        writeWav(dir / "tune.wav", 0.05);
        bw::FileUtils::getInstance()->setSearchPaths({dir.string() + "/"});
        // The driver name and the search path are set by now: open() needs the first, and the
        // tests play files by bare name through the second.
        backend = SdlAudioBackend::open();
        if (!backend) GTEST_SKIP() << "no dummy audio device";
    }
    void TearDown() override {
        // The pointer is null after a skip in SetUp(), since gtest still runs TearDown(), and also
        // once a test has moved the backend into the engine.
        if (backend) backend->shutdown();
        backend.reset();
        fs::remove_all(dir);
        EngineTest::TearDown();
    }

    // Polls until `done` holds, for at most ten seconds of real time: the
    // device plays in real time, and a loaded machine may run it late.
    template <class Done>
    bool pollUntil(std::vector<unsigned>& finishedEffects, bool& musicFinished, Done done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            // The effect and the music may end in different polls, so the results are gathered
            // over the whole loop instead of being read from the last poll.
            auto finished = backend->pollFinished();
            finishedEffects.insert(finishedEffects.end(), finished.effects.begin(), finished.effects.end());
            musicFinished = musicFinished || finished.music;
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    fs::path dir;
    std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, SoundsPlayedOnceRunOutLoopsAndStoppedOnesDoNot) {
    backend->playEffect(1, "short.wav", false, 1, 0, 1);
    backend->playEffect(2, "short.wav", true, 1, 0.5f, 1);
    backend->playEffect(3, "short.wav", true, 1, -1, 1);
    backend->stopEffect(3);
    backend->playMusic("tune.wav", false);
    std::vector<unsigned> finished;
    bool music = false;
    // Waiting for the effect and the music together gives the looping effect 2 time to pass its
    // own end several polls long; the exact list below then shows that neither it nor the stopped
    // effect 3 was reported.
    EXPECT_TRUE(pollUntil(finished, music, [&] { return !finished.empty() && music; }));
    EXPECT_EQ(finished, std::vector<unsigned>{1});
    // A paused loop neither ends nor is lost.
    backend->pauseEffect(2);
    backend->resumeEffect(2);
    // This is twice the length of the 0.05-second file, so an effect that had lost its loop on
    // resuming would have run out by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(backend->pollFinished().effects.empty());
}

TEST_F(SdlAudioBackendTest, MissingFilesAreLoggedOnceAndEndAtOnce) {
    bw::startLogCapture();
    backend->playEffect(1, "missing.mp3", false, 1, 0, 1);
    backend->playEffect(2, "missing.mp3", true, 1, 0, 1);
    backend->playMusic("missing_music.mp3", false);
    // A single poll without any wait must already report both effects, even the one asked to loop,
    // and the music.
    auto finished = backend->pollFinished();
    EXPECT_EQ(finished.effects, (std::vector<unsigned>{1, 2}));
    EXPECT_TRUE(finished.music);
    int lines = 0;
    // Each comparison adds 0 or 1. The quotes in the searched text keep the line about
    // "missing_music.mp3" out of the count, so two plays of one missing file must leave a single
    // line.
    for (const auto& line : bw::capturedLog()) lines += line.find("\"missing.mp3\" is missing") != std::string::npos;
    EXPECT_EQ(lines, 1);
    bw::stopLogCapture();
}

TEST_F(SdlAudioBackendTest, TheEngineKeepsPlayingThroughIt) {
    auto* audio = bw::AudioEngine::getInstance();
    // Ownership passes to the engine here, so the fixture's pointer is null from now on and its
    // TearDown() shuts nothing down.
    audio->setBackend(std::move(backend));
    const unsigned id = audio->playEffect("short.wav");
    audio->playBackgroundMusic("tune.wav", true);
    // Ends as soon as the engine forgets the effect, and after about ten seconds at the latest.
    for (int i = 0; i < 1000 && audio->findEffect(id); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(audio->findEffect(id), nullptr);  // ran out
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());  // looping
    // The engine stops and gives up the backend before TearDown() deletes the folder with the
    // sound files.
    audio->end();
    audio->setBackend(nullptr);
}

class NoAudioDeviceTest : public bw::test::EngineTest {};

// The host then keeps the engine's headless backend: the game runs silently.
TEST_F(NoAudioDeviceTest, OpeningGivesNothingAndSaysSo) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv() may invalidate the pointer from getenv(); later
    // `before` is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    bw::startLogCapture();
    EXPECT_EQ(SdlAudioBackend::open(), nullptr);
    int lines = 0;
    for (const auto& line : bw::capturedLog()) lines += line.find("running silently") != std::string::npos;
    EXPECT_EQ(lines, 1);
    bw::stopLogCapture();
    if (before) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
