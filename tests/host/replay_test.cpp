#include "host/replay.h"

#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/scene.h"
#include "host/game_loop.h"
#include "support/engine_test.h"

namespace {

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
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_EQ(script.events[0].kind, ReplayEvent::Kind::kDown);
    EXPECT_EQ(script.events[0].point, bw::Vec2(384, 512));
    EXPECT_EQ(script.events[1].kind, ReplayEvent::Kind::kMove);
    EXPECT_EQ(script.events[2].kind, ReplayEvent::Kind::kUp);
    EXPECT_EQ(script.events[3].key, bw::KeyCode::kMenu);  // equal times keep the file's order
    EXPECT_EQ(script.events[4].key, bw::KeyCode::kBack);
    EXPECT_EQ(script.events[4].line, 2);
}

TEST(ReplayParseTest, RefusesBadLinesNamingThem) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"soon down 1 1", "line 1: \"soon\" is not a time"},
        {"-1 down 1 1", "is not a time"},
        {"0.5 key back\n1 tap 3 4", "line 2: expected down, move, up or key"},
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
    bool operator==(const Seen& o) const { return tick == o.tick && what == o.what && at == o.at; }
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "tick " << s.tick << " " << s.what << " (" << s.at.x << ", " << s.at.y << ")";
}

class ReplayRunTest : public bw::test::EngineTest {};

TEST_F(ReplayRunTest, TouchesAndKeysReachTheSceneOnTheTicksTheyName) {
    bw::Director* director = bw::Director::getInstance();
    director->setVisibleSize(kVisible);
    bw::Scene* scene = runEmptyScene();
    std::vector<Seen> seen;
    auto now = [director] { return director->getFrameCount(); };
    auto* touches = bw::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](bw::Touch* t, bw::Event*) {
        seen.push_back({now(), "began", t->getLocation()});
        return true;
    };
    touches->onTouchMoved = [&](bw::Touch* t, bw::Event*) { seen.push_back({now(), "moved", t->getLocation()}); };
    touches->onTouchEnded = [&](bw::Touch* t, bw::Event*) { seen.push_back({now(), "ended", t->getLocation()}); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = bw::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](bw::KeyCode key, bw::Event*) {
        seen.push_back({now(), key == bw::KeyCode::kBack ? "back" : "other", bw::Vec2()});
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    ASSERT_EQ(director->getFrameCount(), 0u);  // as at launch

    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parseReplay("0.50 down 384 512\n0.60 move 390 520\n0.70 up 390 520\n2.00 key back\n", kVisible,
                            script, error));
    GameLoop loop{ReplayPlayer(script)};
    ASSERT_TRUE(runHeadless(loop, 2.5, ""));

    const std::vector<Seen> expected = {
        {30, "began", bw::Vec2(384, 512)},
        {36, "moved", bw::Vec2(390, 504)},
        {42, "ended", bw::Vec2(390, 504)},
        {120, "back", bw::Vec2()},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(director->getFrameCount(), 150u);
}

TEST_F(ReplayRunTest, TheHeadlessRunStopsWhenTheDirectorEnds) {
    bw::Director* director = bw::Director::getInstance();
    bw::Scene* scene = runEmptyScene();
    scene->scheduleOnce([director](float) { director->end(); }, 1.0f, "end");
    GameLoop loop;
    ASSERT_TRUE(runHeadless(loop, 30, ""));
    EXPECT_TRUE(loop.ended());
    EXPECT_LT(director->getTotalTime(), 1.2);
}

}  // namespace
