// Music and effects: ids, pause and resume, what reports "playing", sounds
// running out with engine time, and what reaches the backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/base/reset.h"
#include "support/engine_test.h"

namespace {

using bw::AudioEngine;
using Kind = AudioEngine::CallKind;
using Music = AudioEngine::MusicState;

// Records what the engine asks of its device. The record outlives the test
// body: the reset after it still talks to the backend.
class RecordingBackend : public bw::AudioBackend {
public:
    // Shares ownership of the list with the test, so calls made after the test's own pointer is
    // gone still have a place to go.
    explicit RecordingBackend(std::shared_ptr<std::vector<std::string>> calls) : calls_(std::move(calls)) {}
    void playMusic(const std::string& file, bool loop) override { add("playMusic " + file + (loop ? " loop" : "")); }
    void pauseMusic() override { add("pauseMusic"); }
    void resumeMusic() override { add("resumeMusic"); }
    void stopMusic() override { add("stopMusic"); }
    // Volume changes are left out of the record, so the expected call lists need not mention them.
    void setMusicVolume(float) override {}
    void playEffect(unsigned id, const std::string& file, bool, float, float, float) override {
        add("playEffect " + std::to_string(id) + " " + file);
    }
    void pauseEffect(unsigned id) override { add("pauseEffect " + std::to_string(id)); }
    void resumeEffect(unsigned id) override { add("resumeEffect " + std::to_string(id)); }
    void stopEffect(unsigned id) override { add("stopEffect " + std::to_string(id)); }
    void setEffectsVolume(float) override {}
    Finished pollFinished() override {
        Finished f;
        // The swap leaves the list empty, so each finished id is reported to the engine once.
        f.effects.swap(finishing);
        return f;
    }
    void shutdown() override { add("shutdown"); }

    // Filled by a test to play the part of a device whose sounds have run out; emptied by the next
    // pollFinished().
    std::vector<unsigned> finishing;

private:
    void add(const std::string& call) { calls_->push_back(call); }
    std::shared_ptr<std::vector<std::string>> calls_;
};

class AudioEngineTest : public bw::test::EngineTest {
protected:
    // Looked up on each use, so no test keeps an engine pointer across a reset.
    AudioEngine* audio() { return AudioEngine::getInstance(); }
    // Keeps the order of playingEffects(), and tests compare the result with the ids in the order
    // they were started.
    std::vector<unsigned> liveIds() {
        std::vector<unsigned> ids;
        for (const auto& e : audio()->playingEffects()) ids.push_back(e.id);
        return ids;
    }
};

// Between the plays, ids are freed in each of four ways: a single stop, a stop of all, running
// out, and end(). None of these may bring an old id back, since a caller that still holds one
// could then stop somebody else's sound.
TEST_F(AudioEngineTest, EffectIdsAreNeverReused) {
    std::vector<unsigned> seen;
    auto play = [&](const char* file, bool loop = false) {
        unsigned id = audio()->playEffect(file, loop);
        EXPECT_NE(id, 0u);
        // Counted before the id is added to the list, so a new id does not match itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), id), 0) << "id " << id << " given twice";
        seen.push_back(id);
        return id;
    };
    unsigned a = play("tap.mp3");
    play("stir.mp3", true);
    audio()->stopEffect(a);
    play("tap.mp3");
    audio()->stopAllEffects();
    play("tap.mp3");
    bw::test::tickSeconds(2);  // the one-shot effects run out
    play("tap.mp3");
    audio()->end();
    play("tap.mp3");
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(AudioEngineTest, StoppingZeroUnknownFinishedOrStoppedIdsDoesNothing) {
    audio()->getHeadlessBackend()->setLength("short.mp3", 0.5);
    unsigned finished = audio()->playEffect("short.mp3");
    unsigned stopped = audio()->playEffect("tap.mp3");
    audio()->stopEffect(stopped);
    unsigned loop = audio()->playEffect("fry.mp3", true);
    unsigned other = audio()->playEffect("long.mp3");
    audio()->getHeadlessBackend()->setLength("long.mp3", -1);
    // Longer than the 0.5 s of short.mp3, so that its id is one that ended by itself, while
    // stopped is one that was ended by a call.
    bw::test::tickSeconds(0.75);
    ASSERT_EQ(audio()->findEffect(finished), nullptr) << "short.mp3 has run out";

    // After each id the live list must be unchanged, which covers the stop, and the looping effect
    // must not be paused, which covers a pause that falls on the wrong sound.
    for (unsigned id : {0u, 999999u, finished, stopped}) {
        SCOPED_TRACE(id);
        audio()->stopEffect(id);
        audio()->pauseEffect(id);
        audio()->resumeEffect(id);
        EXPECT_EQ(liveIds(), (std::vector<unsigned>{loop, other}));
        EXPECT_FALSE(audio()->findEffect(loop)->paused);
    }
}

TEST_F(AudioEngineTest, PausedMusicReportsPlayingAndStoppedMusicDoesNot) {
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and get the engine
        // as their argument.
        void (*act)(AudioEngine*);
        Music state;
        bool playing;
    };
    // The steps run in order on one engine and each starts from the state the previous one left,
    // so moving a row changes what the later rows test. "Playing" here means started and not
    // stopped: it stays true while paused, and a resume cannot revive stopped music.
    const std::vector<Step> steps = {
        {"never started", [](AudioEngine*) {}, Music::kStopped, false},
        {"pause before any play", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, Music::kStopped, false},
        {"resume before any play", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, Music::kStopped, false},
        {"play looped", [](AudioEngine* a) { a->playBackgroundMusic("bg.mp3", true); }, Music::kPlaying, true},
        {"pause", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, Music::kPaused, true},
        {"pause again", [](AudioEngine* a) { a->pauseBackgroundMusic(); }, Music::kPaused, true},
        {"resume", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, Music::kPlaying, true},
        {"stop", [](AudioEngine* a) { a->stopBackgroundMusic(); }, Music::kStopped, false},
        {"resume after stop", [](AudioEngine* a) { a->resumeBackgroundMusic(); }, Music::kStopped, false},
        {"play, pause, end", [](AudioEngine* a) {
             a->playBackgroundMusic("bg.mp3", true);
             a->pauseBackgroundMusic();
             // Called while the music is paused, to show that end() clears that state as well.
             a->end();
         }, Music::kStopped, false},
    };
    for (const auto& step : steps) {
        step.act(audio());
        EXPECT_EQ(audio()->getMusicState(), step.state) << step.what;
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), step.playing) << step.what;
    }
}

// The foreground handler's logic: resume what is still "playing", else
// start again; only one track start is made for paused music.
TEST_F(AudioEngineTest, BackgroundAndForegroundResumeTheMusicAndLeaveEffectsPaused) {
    audio()->playBackgroundMusic("bg.mp3", true);
    unsigned stir = audio()->playEffect("stir.mp3", true);
    // Background.
    audio()->pauseBackgroundMusic();
    audio()->pauseAllEffects();
    bw::test::tickSeconds(3);
    // Foreground.
    if (audio()->isBackgroundMusicPlaying())
        audio()->resumeBackgroundMusic();
    else
        audio()->playBackgroundMusic("bg.mp3", true);

    EXPECT_EQ(audio()->getMusicState(), Music::kPlaying);
    // One start in the history proves that the resume branch was taken; a restart would list
    // bg.mp3 twice.
    EXPECT_EQ(audio()->filesOf(Kind::kPlayMusic), (std::vector<std::string>{"bg.mp3"}));
    ASSERT_NE(audio()->findEffect(stir), nullptr);
    // Resuming the music must not touch the effects, which wait for their own resume call.
    EXPECT_TRUE(audio()->findEffect(stir)->paused);
}

// Sounds age by ticked time. The first tap is gone at 1.25 s. The paused one had played 0.5 s, so
// after its resume it stands at 0.9 s and is alive, then at 1.1 s and is gone. The jingle of 2 s
// still plays at 1.25 s and has ended by 2.85 s.
TEST_F(AudioEngineTest, OneShotSoundsRunOutWithEngineTimeButNotWhilePaused) {
    auto* backend = audio()->getHeadlessBackend();
    ASSERT_NE(backend, nullptr);
    // Set before the play call, so the jingle starts with its length already known.
    backend->setLength("jingle.mp3", 2.0);
    audio()->playBackgroundMusic("jingle.mp3", false);
    unsigned tap = audio()->playEffect("tap.mp3");  // default length, 1 s
    unsigned pausedTap = audio()->playEffect("tap.mp3");
    unsigned loop = audio()->playEffect("fry.mp3", true);
    bw::test::tickSeconds(0.5);
    audio()->pauseEffect(pausedTap);

    bw::test::tickSeconds(0.75);
    EXPECT_EQ(audio()->findEffect(tap), nullptr);
    EXPECT_NE(audio()->findEffect(pausedTap), nullptr) << "paused time does not count";
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->resumeEffect(pausedTap);
    bw::test::tickSeconds(0.4);
    EXPECT_NE(audio()->findEffect(pausedTap), nullptr);
    bw::test::tickSeconds(0.2);
    EXPECT_EQ(audio()->findEffect(pausedTap), nullptr);

    bw::test::tickSeconds(1.0);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying()) << "music played once has ended";
    // A looping sound has no end of its own, so it must outlast any amount of time.
    bw::test::tickSeconds(60);
    EXPECT_EQ(liveIds(), (std::vector<unsigned>{loop}));
}

TEST_F(AudioEngineTest, PauseAllAndResumeAllCoverEveryLiveEffect) {
    unsigned a = audio()->playEffect("a.mp3", true);
    unsigned b = audio()->playEffect("b.mp3", true);
    // One effect is already paused when all are paused. resumeAllEffects() does not remember that
    // and resumes it with the others.
    audio()->pauseEffect(b);
    audio()->pauseAllEffects();
    for (const auto& e : audio()->playingEffects()) EXPECT_TRUE(e.paused) << e.id;
    audio()->resumeAllEffects();
    for (const auto& e : audio()->playingEffects()) EXPECT_FALSE(e.paused) << e.id;
    audio()->stopAllEffects();
    EXPECT_TRUE(audio()->playingEffects().empty());
    EXPECT_EQ(audio()->findEffect(a), nullptr);
}

TEST_F(AudioEngineTest, TheHistoryRecordsEachCallAsMadeAndChannelsHoldClampedValues) {
    // The values are pitch, pan and gain, each outside its range. The history keeps them as
    // passed, while the live channel gets limited ones: 5 becomes 2, -3 becomes -1 and 2 becomes
    // 1.
    unsigned id = audio()->playEffect("pour.mp3", true, 5.0f, -3.0f, 2.0f);
    audio()->stopEffect(id);
    audio()->setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);

    const auto& history = audio()->history();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].kind, Kind::kPlayEffect);
    EXPECT_EQ(history[0].file, "pour.mp3");
    EXPECT_EQ(history[0].id, id);
    EXPECT_TRUE(history[0].loop);
    EXPECT_EQ(history[0].pitch, 5.0f);
    EXPECT_EQ(history[1].kind, Kind::kStopEffect);
    // stopEffect() is given only an id, so the file name in its record has to come from the effect
    // that was still live.
    EXPECT_EQ(history[1].file, "pour.mp3");
    // The record keeps the 1.5 that was asked for, although the volume in force is 1.
    EXPECT_EQ(history[2].volume, 1.5f);

    // Played again because the first effect was stopped, and only a live one has a channel to look
    // at.
    unsigned clamped = audio()->playEffect("pour.mp3", false, 5.0f, -3.0f, 2.0f);
    const auto* channel = audio()->findEffect(clamped);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->pitch, 2.0f);
    EXPECT_EQ(channel->pan, -1.0f);
    EXPECT_EQ(channel->gain, 1.0f);
    EXPECT_EQ(audio()->playEffect(""), 0u);
}

TEST_F(AudioEngineTest, OnlyLiveSoundsReachTheBackend) {
    auto record = std::make_shared<std::vector<std::string>>();
    const std::vector<std::string>& calls = *record;
    auto backend = std::make_unique<RecordingBackend>(record);
    // Taken before the move, which hands ownership to the engine; it is valid only while the
    // engine keeps this backend.
    RecordingBackend* device = backend.get();
    audio()->setBackend(std::move(backend));
    EXPECT_EQ(audio()->getHeadlessBackend(), nullptr);

    unsigned a = audio()->playEffect("a.mp3");
    unsigned b = audio()->playEffect("b.mp3");
    audio()->stopEffect(0);
    // Larger than both ids in use, so it cannot name a live effect.
    audio()->stopEffect(a + b + 100);
    // No tick runs before the stop below, so stopEffect() itself has to notice that the sound is
    // over. The expected list therefore has no stop for this id.
    device->finishing.push_back(a);  // the device says a.mp3 has run out
    audio()->stopEffect(a);
    audio()->pauseBackgroundMusic();  // nothing is playing
    audio()->playBackgroundMusic("bg.mp3", true);
    // Replacing a track stops the old one first, which is the first "stopMusic" in the list; the
    // second comes from end().
    audio()->playBackgroundMusic("title.mp3", true);
    audio()->end();

    const std::string sa = std::to_string(a), sb = std::to_string(b);
    // Compares the whole list, so extra calls fail too: the stops of unknown ids and the pause
    // without music must leave no trace. At the end the music stops first, then the one live
    // effect, then the device shuts down.
    EXPECT_EQ(calls, (std::vector<std::string>{"playEffect " + sa + " a.mp3", "playEffect " + sb + " b.mp3",
                                               "playMusic bg.mp3 loop", "stopMusic", "playMusic title.mp3 loop",
                                               "stopMusic", "stopEffect " + sb, "shutdown"}));
}

TEST_F(AudioEngineTest, AResetGivesAFreshEngine) {
    audio()->playBackgroundMusic("bg.mp3", true);
    audio()->playEffect("a.mp3", true);
    // The engine is left without a device while sounds are live, and the reset has to cope with
    // that.
    audio()->setBackend(nullptr);
    bw::resetEngineForTests();
    EXPECT_TRUE(audio()->history().empty());
    EXPECT_TRUE(audio()->playingEffects().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // A reset starts the ids at 1 again, whereas after end() they go on from where they were.
    EXPECT_EQ(audio()->playEffect("a.mp3"), 1u);
}

}  // namespace
