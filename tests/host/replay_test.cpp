/*
 * Follows a replay script from its text to the scene that receives it. The parse tests check how
 * parseReplay orders events and words its refusals, and the file test does the same for
 * loadReplayFile. The run tests put recording listeners on an empty scene, play a script through a
 * GameLoop with runHeadless and compare everything recorded with a table of ticks and positions.
 */
#include "host/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/scene.h"
#include "host/game_loop.h"
#include "support/engine_test.h"

namespace {

// The height shows in the expected positions: a script measures y from the top and the engine from
// the bottom, so a script's 520 arrives as 1024 - 520 = 504 and its 200 as 824.
const bw::Size kVisible(768, 1024);

TEST(ReplayParseTest, ReadsTouchesAndKeysInTimeOrder) {
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parseReplay("# a tap, then the back key\n"
                            "2.00 key back\n"
                            "\n"
                            "0.50 down 384 512\n"
                            "0.60 move 390 520   # drag\n"
                            "0.70 up 390 520\n"
                            "0.70 key menu\n",
                            kVisible, script, error))
        << error;
    // Seven lines give five events, as the comment line and the blank line yield none.
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_EQ(script.events[0].kind, ReplayEvent::Kind::kDown);
    EXPECT_EQ(script.events[0].point, bw::Vec2(384, 512));
    EXPECT_EQ(script.events[1].kind, ReplayEvent::Kind::kMove);
    EXPECT_EQ(script.events[2].kind, ReplayEvent::Kind::kUp);
    EXPECT_EQ(script.events[3].key, bw::KeyCode::kMenu);  // equal times keep the file's order
    EXPECT_EQ(script.events[4].key, bw::KeyCode::kBack);
    EXPECT_EQ(script.events[4].line, 2);
}

// Besides wrong fields, the table covers how the refused text is quoted: control bytes appear as
// escapes such as \x1B, so they do not reach the terminal raw. With two byte order marks the first
// is skipped and the second is taken as part of the time, which is then refused.
TEST(ReplayParseTest, RefusesBadLinesNamingThem) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"soon down 1 1", "line 1: \"soon\" is not a time"},
        {"-1 down 1 1", "is not a time"},
        {"0.5 key back\n1 tap 3 4", "line 2: expected down, move, up, cancel or key"},
        {"\x1b]0;owned\x07 down 1 1", "line 1: \"\\x1B]0;owned\\x07\" is not a time"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "0.5 key back", "\"\\xEF\\xBB\\xBF0.5\" is not a time"},
        {"0.5 cancel 1", "expected \"TIME cancel X Y\""},
        {"0.5 down 1", "expected \"TIME down X Y\""},
        {"0.5 down 1 2 3", "expected \"TIME down X Y\""},
        {"0.5 move x 2", "expected \"TIME move X Y\""},
        {"0.5 up 800 10", "outside the visible size 768x1024"},
        {"0.5 down 10 -1", "outside the visible size"},
        {"0.5 key home", "expected \"TIME key back\""},
        {"0.5 key", "expected \"TIME key back\""},
    };
    for (const auto& c : cases) {
        ReplayScript script;
        std::string error;
        EXPECT_FALSE(parseReplay(c.text, kVisible, script, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " said: " << error;
        EXPECT_TRUE(script.events.empty());
    }
}

TEST(ReplayParseTest, SkipsAByteOrderMarkAtTheStart) {
    ReplayScript script;
    std::string error;
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // "0" of the time would become part of \xBF.
    ASSERT_TRUE(parseReplay("\xEF\xBB\xBF" "0.5 key back\n", kVisible, script, error)) << error;
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].key, bw::KeyCode::kBack);
}

// Files that cannot be read are refused as bad lines are, saying why.
TEST(ReplayFileTest, RefusesAFileThatCannotBeRead) {
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/bw_replay_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Begins with a valid line and is then stretched one byte past kMaxReadBytes, so its size is
    // the reason for the refusal and not its first line.
    const std::string overCap = dir + "/huge.txt";
    {
        std::ofstream(overCap) << "0.5 key back\n";
    }
    // Sparse: no disk space taken.
    ASSERT_EQ(::truncate(overCap.c_str(), off_t(bw::FileUtils::kMaxReadBytes) + 1), 0);
    const struct {
        std::string path;
        const char* says;
    } cases[] = {
        {dir + "/missing.txt", "it does not exist"},
        {dir, "not a regular file"},
        {overCap, "larger than"},
    };
    for (const auto& c : cases) {
        ReplayScript script;
        // Puts an event in beforehand, so the empty check below proves that a failed load clears
        // what the script held.
        script.events.push_back(ReplayEvent());
        std::string error;
        EXPECT_FALSE(loadReplayFile(c.path, kVisible, script, error)) << c.path;
        EXPECT_NE(error.find("the replay file " + c.path + " cannot be read: " + c.says), std::string::npos)
            << c.path << " said: " << error;
        EXPECT_TRUE(script.events.empty());
    }
    std::filesystem::remove_all(dir);
}

// Sixty ticks make a second, a time between two ticks goes to the later one, and the first tick is
// 1: 0.51 s is 30.6 ticks and gives 31, while 0 gives 1.
TEST(ReplayParseTest, TimesNameTicks) {
    EXPECT_EQ(replayTickFor(0), 1u);
    EXPECT_EQ(replayTickFor(0.001), 1u);
    EXPECT_EQ(replayTickFor(1.0 / 60), 1u);
    EXPECT_EQ(replayTickFor(0.5), 30u);
    EXPECT_EQ(replayTickFor(0.51), 31u);
    EXPECT_EQ(replayTickFor(2.0), 120u);
}

// What a test scene's listeners saw, with the tick it arrived on.
struct Seen {
    unsigned long tick;
    std::string what;
    bw::Vec2 at;  // engine coordinates
    // Needed by EXPECT_EQ to compare the recorded list with the expected one.
    bool operator==(const Seen& o) const { return tick == o.tick && what == o.what && at == o.at; }
};

// GoogleTest prints through this when the lists differ.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "tick " << s.tick << " " << s.what << " (" << s.at.x << ", " << s.at.y << ")";
}

struct ReplayRun {
    // Becomes part of the test's name, so it must be unique in the table and keep to letters,
    // digits and underscores.
    const char* name;
    const char* script;
    std::vector<Seen> expected;
};

void PrintTo(const ReplayRun& run, std::ostream* os) { *os << run.name; }

// The plain TEST_F at the end shares this fixture and must not call GetParam, which has a value
// only in a TEST_P.
class ReplayRunTest : public bw::test::EngineTest, public ::testing::WithParamInterface<ReplayRun> {};

// Scripts run headless for 2.5 s; what the scene saw, tick by tick.
const ReplayRun kRuns[] = {
    {"TouchesAndKeys",
     "0.50 down 384 512\n0.60 move 390 520\n0.70 up 390 520\n2.00 key back\n",
     {{30, "began", bw::Vec2(384, 512)},
      {36, "moved", bw::Vec2(390, 504)},
      {42, "ended", bw::Vec2(390, 504)},
      {120, "back", bw::Vec2()}}},
    // The first touch ends (where the second begins) before the second.
    {"ASecondDownEndsTheFirstTouch",
     "0.50 down 384 512\n0.60 down 100 200\n0.70 up 110 200\n",
     {{30, "began", bw::Vec2(384, 512)},
      {36, "ended", bw::Vec2(100, 824)},
      {36, "began", bw::Vec2(100, 824)},
      {42, "ended", bw::Vec2(110, 824)}}},
    {"ACancelTakesTheTouchAway",
     "0.50 down 384 512\n0.60 cancel 390 520\n0.70 move 400 520\n0.80 up 400 520\n",
     {{30, "began", bw::Vec2(384, 512)}, {36, "cancelled", bw::Vec2(390, 504)}}},
};

TEST_P(ReplayRunTest, TouchesAndKeysReachTheSceneOnTheTicksTheyName) {
    bw::Director* director = bw::Director::getInstance();
    director->setVisibleSize(kVisible);
    bw::Scene* scene = runEmptyScene();
    std::vector<Seen> seen;
    // Read while a listener runs, so it gives the tick in progress: an event at 0.50 s is recorded
    // with 30.
    auto now = [director] { return director->getFrameCount(); };
    auto* touches = bw::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](bw::Touch* t, bw::Event*) {
        seen.push_back({now(), "began", t->getLocation()});
        return true;
    };
    touches->onTouchMoved = [&](bw::Touch* t, bw::Event*) { seen.push_back({now(), "moved", t->getLocation()}); };
    touches->onTouchEnded = [&](bw::Touch* t, bw::Event*) { seen.push_back({now(), "ended", t->getLocation()}); };
    touches->onTouchCancelled = [&](bw::Touch* t, bw::Event*) {
        seen.push_back({now(), "cancelled", t->getLocation()});
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = bw::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](bw::KeyCode key, bw::Event*) {
        // Keys have no position; the default Vec2 matches the one in the table.
        seen.push_back({now(), key == bw::KeyCode::kBack ? "back" : "other", bw::Vec2()});
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    // The expected ticks are absolute, so a count that had already moved would shift them all.
    ASSERT_EQ(director->getFrameCount(), 0u);  // as at launch

    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parseReplay(GetParam().script, kVisible, script, error)) << error;
    // The braces matter: with parentheses this line would declare a function taking a ReplayPlayer
    // named script.
    GameLoop loop{ReplayPlayer(script)};
    ASSERT_TRUE(runHeadless(loop, 2.5, ""));

    // Compares whole lists, so an extra event fails too, such as a move arriving after the cancel.
    EXPECT_EQ(seen, GetParam().expected);
    // 2.5 s at 60 ticks a second is 150; the run goes on to its full length after the script's
    // last event.
    EXPECT_EQ(director->getFrameCount(), 150u);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<ReplayRun>& info) { return std::string(info.param.name); });

TEST_F(ReplayRunTest, TheHeadlessRunStopsWhenTheDirectorEnds) {
    bw::Director* director = bw::Director::getInstance();
    bw::Scene* scene = runEmptyScene();
    // Ends the director after one second of a run allowed thirty, so a total time below 1.2 shows
    // that the loop stopped because of it.
    scene->scheduleOnce([director](float) { director->end(); }, 1.0f, "end");
    GameLoop loop;
    ASSERT_TRUE(runHeadless(loop, 30, ""));
    EXPECT_TRUE(loop.ended());
    EXPECT_LT(director->getTotalTime(), 1.2);
}

}  // namespace
