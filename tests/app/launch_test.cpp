// Launch, surface attributes, lifecycle handlers and the native entry.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "app/app_delegate.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/gl_view.h"
#include "engine/storage/user_default.h"
#include "support/game_test.h"

namespace {

// Runs the delegate's launch and lifecycle handlers in the test process and checks what they leave
// in shared state: the settings store, the scale and orientation globals, the director and the
// audio engine. A test gets its delegate from launch(), which makes a new held delegate and runs
// its start handler, and then calls further handlers on it directly. Settings carry over from one
// launch() to the next, so two calls in a test stand for two runs of the app by one player.
class LaunchTest : public GameTest {
protected:
    void TearDown() override {
        // Goes before the base teardown, so the delegate ends while the state that the base
        // fixture manages is still in place.
        destroyAppDelegate();
        GameTest::TearDown();
    }
    AppDelegate* launch() {
        createAppDelegate();
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(heldAppDelegate()->applicationDidFinishLaunching());
        return heldAppDelegate();
    }
    bw::UserDefault* store() { return bw::UserDefault::getInstance(); }
};

TEST_F(LaunchTest, FirstLaunchWritesTheDefaultsAndNothingElse) {
    launch();
    EXPECT_TRUE(store()->getBoolForKey(settings::kIsFirstTime));
    EXPECT_TRUE(store()->getBoolForKey(settings::kIsSound));
    EXPECT_EQ(store()->getIntegerForKey(settings::kPosterTurnIndex), 1);
    EXPECT_TRUE(isAdActive);

    // On disk: the three defaults and the 101 reward keys, no other key.
    ASSERT_TRUE(store()->flush());
    // Reads the file itself and not the store, so that the count below also covers keys that no
    // getter asks for.
    std::ifstream file(store()->filePath());
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rapidjson::Document saved;
    saved.Parse(text.c_str());
    ASSERT_TRUE(saved.IsObject()) << text;
    // With 101 reward keys this is 3 + 101 = 104 members; one stray key makes it 105 and fails.
    EXPECT_EQ(saved.MemberCount(), 3u + settings::kPlayVideoItems);
}

// Counts the settings file's writes in a folder: each lands by a rename.
class SettingsWrites {
public:
    // Non-blocking, so that the read in count() fails once the queue is empty and ends its loop; a
    // blocking read would hang there.
    explicit SettingsWrites(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Watches for renames into the folder, so the writing of a file under another name before
        // its rename adds nothing. Events from before this call are not reported, so the object
        // has to exist before the launch under test.
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO);
    }
    ~SettingsWrites() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool watching() const { return fd_ >= 0; }
    // Drains the queued events and returns the total since construction, not since the last call.
    // Callers that want one launch's share subtract an earlier total.
    int count() {
        // Aligned for inotify_event because the bytes are read through a pointer to that type.
        alignas(inotify_event) char buffer[64 * 1024];
        // One read can return several events, so the inner loop walks the filled part of the
        // buffer and the outer one reads until nothing is left.
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                if (event->len > 0 && std::strcmp(event->name, bw::UserDefault::kFileName) == 0) ++count_;
                // Events vary in size: len is the length of the name field with its padding, or 0
                // without a name. A 16-byte header with a 16-byte name field moves the pointer by
                // 32.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// The defaults and the cleared reward keys go to disk in one write, not
// one (with its sync) per key.
TEST_F(LaunchTest, ALaunchWritesTheSettingsFileAtMostOnce) {
    SettingsWrites writes(writableDir);
    ASSERT_TRUE(writes.watching());
    launch();
    EXPECT_EQ(writes.count(), 1) << "first launch";
    // Gives the next launch two reward keys to clear, so that it has a change to write.
    store()->setBoolForKey(settings::playVideoKey(1).c_str(), true);
    store()->setBoolForKey(settings::playVideoKey(7).c_str(), true);
    // Taken after the two setters, so that a write of their own would fall into the base and not
    // be charged to the launch.
    const int before = writes.count();
    launch();
    EXPECT_EQ(writes.count() - before, 1) << "a launch after two rewards";
    launch();
    // Still measured from the same base: a difference that stays at 1 means the third launch added
    // no write.
    EXPECT_EQ(writes.count() - before, 1) << "a launch that changes nothing writes nothing";
}

TEST_F(LaunchTest, SecondLaunchKeepsThePlayersChoices) {
    launch();
    // Both values differ from the first launch's defaults, true and 1, so a launch that wrote the
    // defaults again would show.
    store()->setBoolForKey(settings::kIsSound, false);
    store()->setIntegerForKey(settings::kPosterTurnIndex, 4);
    store()->flush();
    launch();
    EXPECT_FALSE(store()->getBoolForKey(settings::kIsSound));
    EXPECT_EQ(store()->getIntegerForKey(settings::kPosterTurnIndex), 4);
}

TEST_F(LaunchTest, EveryLaunchClearsTheHundredAndOneRewardKeys) {
    // The bound is inclusive: indices 0 to 100 make 101 keys.
    for (int i = 0; i <= 100; ++i) store()->setBoolForKey(settings::playVideoKey(i).c_str(), true);
    store()->setBoolForKey(settings::kVideoAdd, true);
    // One index past the cleared range. It would be lost to a loop that runs one too far or to
    // clearing by key prefix.
    store()->setBoolForKey("V4VC_PlayVideo101", true);
    launch();
    for (int i = 0; i <= 100; ++i) EXPECT_FALSE(store()->getBoolForKey(settings::playVideoKey(i).c_str())) << i;
    EXPECT_TRUE(store()->getBoolForKey(settings::kVideoAdd));
    EXPECT_TRUE(store()->getBoolForKey("V4VC_PlayVideo101"));
}

TEST_F(LaunchTest, ScalesAndOrientationFollowTheVisibleSize) {
    // The x scale is width / 768 and the y scale height / 1024, with the smaller one kept as the
    // third. 720 x 1280 gives 0.9375 and 1.25, so 0.9375. A square counts as portrait: 800 x 800
    // expects orientation 2.
    const struct {
        float w, h;
        float sx, sy, smin;
        int orientation;
        const char* logLine;
    } cases[] = {
        {720, 1280, 0.9375f, 1.25f, 0.9375f, 2, "Portrait"},
        {1024, 768, 1024.0f / 768, 0.75f, 0.75f, 1, "Landscape"},
        {800, 800, 800.0f / 768, 800.0f / 1024, 800.0f / 1024, 2, "Portrait"},
        {768, 1024, 1, 1, 1, 2, "Portrait"},
    };
    for (const auto& c : cases) {
        // Has to precede the launch, which works the scales out from this size.
        setVisibleSize(c.w, c.h);
        bw::startLogCapture();
        launch();
        EXPECT_TRUE(bw::logContains(c.logLine)) << c.w << "x" << c.h;
        bw::stopLogCapture();
        EXPECT_FLOAT_EQ(GolbalscaleX, c.sx);
        EXPECT_FLOAT_EQ(GolbalscaleY, c.sy);
        EXPECT_FLOAT_EQ(GolbalScal, c.smin);
        EXPECT_EQ(deviceOrientation, c.orientation);
    }
}

TEST_F(LaunchTest, LaunchSetsUpTheDirector) {
    auto* director = bw::Director::getInstance();
    // Switched on first, so that finding it off afterwards is the launch's doing. The null check
    // on the view serves the same end.
    director->setDisplayStats(true);
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    launch();
    EXPECT_NE(director->getOpenGLView(), nullptr);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_FLOAT_EQ(static_cast<float>(director->getAnimationInterval()), 0.016666668f);
    EXPECT_EQ(director->getProjection(), bw::Director::Projection::k2D);
}

TEST_F(LaunchTest, SurfaceAttributesAreRgba8Depth24Stencil8WithoutMultisampling) {
    // Depth, stencil and multisampling start from values other than the expected ones, so the
    // checks cannot pass on what was there before.
    bw::GLContextAttrs other;
    other.depthBits = 16;
    other.stencilBits = 0;
    other.multisamplingCount = 4;
    bw::GLView::setGLContextAttrs(other);
    createAppDelegate();
    heldAppDelegate()->initGLContextAttrs();
    const bw::GLContextAttrs attrs = bw::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(LaunchTest, BackgroundStopsTheLoopAndPausesMusicAndEffects) {
    AppDelegate* app = launch();
    auto* audio = bw::AudioEngine::getInstance();
    audio->playBackgroundMusic("bg.mp3", true);
    // A looping effect does not run out by itself, so silence after the call comes from the
    // handler.
    audio->playEffect("stir_1.mp3", true);
    app->applicationDidEnterBackground();
    EXPECT_FALSE(bw::Director::getInstance()->isAnimating());
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(soundingEffectCount(), 0u);
}

TEST_F(LaunchTest, ForegroundWithSoundOnResumesOrRestartsTheMusicButNotTheEffects) {
    AppDelegate* app = launch();
    auto* audio = bw::AudioEngine::getInstance();
    audio->clearHistory();  // the loading scene's own start of the music
    // Counts starts and not playback, which tells a resume (count unchanged) from a restart (one
    // more).
    const auto musicStarts = [audio] { return audio->filesOf(bw::AudioEngine::CallKind::kPlayMusic).size(); };
    audio->playBackgroundMusic("bg.mp3", true);
    audio->playEffect("stir_1.mp3", true);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(bw::Director::getInstance()->isAnimating());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(musicStarts(), 1u);               // resumed where it was
    EXPECT_EQ(soundingEffectCount(), 0u);       // the stir loop stays paused

    audio->stopBackgroundMusic();  // no longer reported as playing
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(musicStarts(), 2u);  // started again from the beginning
    EXPECT_EQ(musicFile(), "bg.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
}

TEST_F(LaunchTest, ForegroundWithSoundOffKeepsTheMusicPaused) {
    AppDelegate* app = launch();
    // Changed after the launch, so the foreground handler has to go by the setting as it stands
    // when it runs.
    store()->setBoolForKey(settings::kIsSound, false);
    auto* audio = bw::AudioEngine::getInstance();
    audio->playBackgroundMusic("bg.mp3", true);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(bw::Director::getInstance()->isAnimating());
    EXPECT_FALSE(musicPlaying());
}

TEST_F(LaunchTest, NativeEntryReplacesTheHeldDelegate) {
    createAppDelegate();
    AppDelegate* first = heldAppDelegate();
    EXPECT_EQ(bw::Application::getInstance(), first);
    createAppDelegate();
    // The new pointer is not compared with first: if the old object has been freed, the new one
    // may get the same address.
    EXPECT_NE(heldAppDelegate(), nullptr);
    EXPECT_EQ(bw::Application::getInstance(), heldAppDelegate());
}

TEST_F(LaunchTest, DestroyingTheDelegateEndsTheAudioModule) {
    launch();
    bw::AudioEngine::getInstance()->playBackgroundMusic("bg.mp3", true);
    // The teardown calls this once more, so it has to cope with no delegate being held.
    destroyAppDelegate();
    EXPECT_FALSE(musicPlaying());
}

}  // namespace
