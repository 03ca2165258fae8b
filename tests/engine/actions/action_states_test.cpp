// Every interval action's state half-way and at its end, on the exact tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/fade.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/actions/spawn.h"
#include "engine/actions/speed.h"
#include "engine/actions/tint.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"
#include "test_actions.h"

namespace bw {
namespace {

// The parts of a node that actions change.
struct Look {
    // Relies on Vec2's default value as the starting point: cases such as JumpTo keep it and then
    // expect x to run from 0 to 100.
    Vec2 position;
    float scaleX = 1, scaleY = 1, rotation = 0;
    // Held as an int and narrowed to a byte in applyLook, so a case has to stay within 0 to 255 or
    // the value set would differ from the one expected.
    int opacity = 255;
    Color3B color = Color3B::white();
};

// Reads back every field of Look, not just the one under test, so a move that also disturbed
// rotation or colour would fail its case.
Look lookOf(const Node* n) {
    Look l;
    l.position = n->getPosition();
    l.scaleX = n->getScaleX();
    l.scaleY = n->getScaleY();
    l.rotation = n->getRotation();
    l.opacity = n->getOpacity();
    l.color = n->getColor();
    return l;
}

// The inverse of lookOf. A field added to Look has to be added to both, and to the two compare
// functions, or it goes unchecked.
void applyLook(Node* n, const Look& l) {
    n->setPosition(l.position);
    n->setScaleX(l.scaleX);
    n->setScaleY(l.scaleY);
    n->setRotation(l.rotation);
    n->setOpacity(std::uint8_t(l.opacity));
    n->setColor(l.color);
}

// One row of the table. The three Look callbacks edit a look in place and name only what differs;
// whatever they leave alone is expected to keep its starting value.
struct StateCase {
    std::string name;
    std::function<void(Look&)> start;
    // A factory rather than a ready action, because the table is built before a fixture is set up;
    // the action is created inside the running test.
    std::function<Action*()> make;
    // Even in every row, so that ticks / 2 is the true middle of the action.
    int ticks;  // duration in 1/60 s steps
    // Edits a copy of the start look, not of the default one; "ScaleToXY" therefore sets scaleX
    // alone and scaleY stays at 0.9375.
    std::function<void(Look&)> half;
    std::function<void(Look&)> end;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of a dump of the struct's bytes.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// For the half-way state, where interpolation rounds. Bytes may be off by one: a fade from 255 to
// 0 is at 127.5 in the middle, so with 128 expected, 127 passes too.
void expectNear(const Look& got, const Look& want) {
    EXPECT_NEAR(got.position.x, want.position.x, 0.05f);
    EXPECT_NEAR(got.position.y, want.position.y, 0.05f);
    EXPECT_NEAR(got.scaleX, want.scaleX, 1e-3f);
    EXPECT_NEAR(got.scaleY, want.scaleY, 1e-3f);
    EXPECT_NEAR(got.rotation, want.rotation, 0.05f);
    EXPECT_LE(std::abs(got.opacity - want.opacity), 1);
    EXPECT_LE(std::abs(got.color.r - want.color.r), 1);
    EXPECT_LE(std::abs(got.color.g - want.color.g), 1);
    EXPECT_LE(std::abs(got.color.b - want.color.b), 1);
}

// For the end state. Floats are compared with plain equality, so an action has to land on its
// target itself; a sum of steps that stops a rounding error short fails, which "MoveToInexactEnd"
// provokes with 0.3f and 100.9f.
void expectExact(const Look& got, const Look& want) {
    EXPECT_EQ(got.position.x, want.position.x);
    EXPECT_EQ(got.position.y, want.position.y);
    EXPECT_EQ(got.scaleX, want.scaleX);
    EXPECT_EQ(got.scaleY, want.scaleY);
    EXPECT_EQ(got.rotation, want.rotation);
    EXPECT_EQ(got.opacity, want.opacity);
    EXPECT_EQ(got.color, want.color);
}

// As a start it means the default look; as a half or end state it means "the same as at the
// start".
const auto kSame = [](Look&) {};

std::vector<StateCase> stateCases() {
    // Some middles are less obvious. Two hops have just landed once, so y is only half of 20.
    // Rotating from 350 to 10 passes 180, not the 20-degree short cut. Tinting blue 250 by 20
    // reaches 260 at half time and is held at 255. ScaleBy multiplies: 2 times 3 ends at 6 and
    // passes 4.
    return {
        {"MoveTo", [](Look& l) { l.position = {10, 20}; }, [] { return MoveTo::create(1, {110, -80}); }, 60,
         [](Look& l) { l.position = {60, -30}; }, [](Look& l) { l.position = {110, -80}; }},
        {"MoveToInexactEnd", [](Look& l) { l.position = {0.1f, 0.7f}; },
         [] { return MoveTo::create(0.5f, {0.3f, 100.9f}); }, 30, [](Look& l) { l.position = {0.2f, 50.8f}; },
         [](Look& l) { l.position = {0.3f, 100.9f}; }},
        {"MoveBy", [](Look& l) { l.position = {100, 200}; }, [] { return MoveBy::create(2, {300, -100}); }, 120,
         [](Look& l) { l.position = {250, 150}; }, [](Look& l) { l.position = {400, 100}; }},
        {"JumpTo", kSame, [] { return JumpTo::create(0.5f, {100, 0}, 150, 1); }, 30,
         [](Look& l) { l.position = {50, 150}; }, [](Look& l) { l.position = {100, 0}; }},
        {"JumpByInPlace", [](Look& l) { l.position = {40, 40}; },
         [] { return JumpBy::create(1, {0, 0}, 3, 1); }, 60, [](Look& l) { l.position = {40, 43}; },
         [](Look& l) { l.position = {40, 40}; }},
        {"JumpByTwoHops", kSame, [] { return JumpBy::create(1, {100, 20}, 10, 2); }, 60,
         [](Look& l) { l.position = {50, 10}; }, [](Look& l) { l.position = {100, 20}; }},
        {"ScaleToUniform", kSame, [] { return ScaleTo::create(1, 2); }, 60,
         [](Look& l) { l.scaleX = l.scaleY = 1.5f; }, [](Look& l) { l.scaleX = l.scaleY = 2; }},
        {"ScaleToXY", [](Look& l) { l.scaleX = l.scaleY = 0.9375f; },
         [] { return ScaleTo::create(0.2f, 1.1f * 0.9375f, 0.9375f); }, 12,
         [](Look& l) { l.scaleX = 1.05f * 0.9375f; }, [](Look& l) { l.scaleX = 1.1f * 0.9375f; }},
        {"ScaleToZero", kSame, [] { return ScaleTo::create(2, 0); }, 120,
         [](Look& l) { l.scaleX = l.scaleY = 0.5f; }, [](Look& l) { l.scaleX = l.scaleY = 0; }},
        {"ScaleBy", [](Look& l) { l.scaleX = 2; l.scaleY = 4; }, [] { return ScaleBy::create(1, 3, 0.5f); }, 60,
         [](Look& l) { l.scaleX = 4; l.scaleY = 3; }, [](Look& l) { l.scaleX = 6; l.scaleY = 2; }},
        {"RotateToFullTurnBack", kSame, [] { return RotateTo::create(1, -360); }, 60,
         [](Look& l) { l.rotation = -180; }, [](Look& l) { l.rotation = -360; }},
        {"RotateToTheLongWay", [](Look& l) { l.rotation = 350; }, [] { return RotateTo::create(1, 10); }, 60,
         [](Look& l) { l.rotation = 180; }, [](Look& l) { l.rotation = 10; }},
        {"RotateBy", [](Look& l) { l.rotation = 10; }, [] { return RotateBy::create(0.5f, 360); }, 30,
         [](Look& l) { l.rotation = 190; }, [](Look& l) { l.rotation = 370; }},
        {"FadeTo", kSame, [] { return FadeTo::create(0.2f, 225); }, 12, [](Look& l) { l.opacity = 240; },
         [](Look& l) { l.opacity = 225; }},
        {"FadeIn", [](Look& l) { l.opacity = 0; }, [] { return FadeIn::create(2.5f); }, 150,
         [](Look& l) { l.opacity = 128; }, [](Look& l) { l.opacity = 255; }},
        {"FadeOut", kSame, [] { return FadeOut::create(2); }, 120, [](Look& l) { l.opacity = 128; },
         [](Look& l) { l.opacity = 0; }},
        {"TintTo", kSame, [] { return TintTo::create(1, Color3B(0, 100, 255)); }, 60,
         [](Look& l) { l.color = Color3B(128, 178, 255); }, [](Look& l) { l.color = Color3B(0, 100, 255); }},
        {"TintByClamps", [](Look& l) { l.color = Color3B(200, 200, 250); },
         [] { return TintBy::create(1, -100, 50, 20); }, 60, [](Look& l) { l.color = Color3B(150, 225, 255); },
         [](Look& l) { l.color = Color3B(100, 250, 255); }},
        {"DelayChangesNothing", [](Look& l) { l.position = {5, 5}; }, [] { return DelayTime::create(0.5f); }, 30,
         kSame, kSame},
        {"SequenceOfMoves", kSame,
         [] { return Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100}), nullptr); },
         60, [](Look& l) { l.position = {100, 0}; }, [](Look& l) { l.position = {100, 100}; }},
        {"SequenceWithDelays", kSame,
         [] {
             // 12 + 60 + 12 ticks make 84. Tick 42 is 30 ticks into the scaling, so 1 to 3 stands
             // at 2.
             return Sequence::create(DelayTime::create(0.2f), ScaleTo::create(1, 3), DelayTime::create(0.2f), nullptr);
         },
         84, [](Look& l) { l.scaleX = l.scaleY = 2; }, [](Look& l) { l.scaleX = l.scaleY = 3; }},
        {"SpawnOfMoveAndFade", kSame,
         [] { return Spawn::create(MoveTo::create(1, {100, 0}), FadeTo::create(0.5f, 0), nullptr); }, 60,
         [](Look& l) {
             l.position = {50, 0};
             // The fade takes 30 ticks and has just finished at half time, while the spawn runs on
             // until its longer child, the move, is done.
             l.opacity = 0;
         },
         [](Look& l) {
             l.position = {100, 0};
             l.opacity = 0;
         }},
        {"RepeatTwice", kSame, [] { return Repeat::create(MoveBy::create(0.5f, {10, 0}), 2); }, 60,
         [](Look& l) { l.position = {10, 0}; }, [](Look& l) { l.position = {20, 0}; }},
        {"RepeatOfScaleSteps", kSame,
         [] {
             // A cycle is 30 ticks, three make 90. Tick 45 is 15 ticks into the second cycle,
             // where the first scale step has just reached 2; the last step returns to 1, hence
             // kSame as the end.
             return Repeat::create(Sequence::create(ScaleTo::create(0.25f, 2), ScaleTo::create(0.25f, 1), nullptr), 3);
         },
         90, [](Look& l) { l.scaleX = l.scaleY = 2; }, kSame},
        {"EaseBackInOutMove", [](Look& l) { l.position = {100, 1325}; },
         [] { return EaseBackInOut::create(MoveBy::create(1, {0, -1125})); }, 60,
         [](Look& l) { l.position = {100, 762.5f}; }, [](Look& l) { l.position = {100, 200}; }},
        {"SpeedDoubles", kSame, [] { return Speed::create(MoveBy::create(2, {100, 0}), 2); }, 60,
         [](Look& l) { l.position = {50, 0}; }, [](Look& l) { l.position = {100, 0}; }},
    };
}

class ActionStateTest : public test::NodeOnStageTest, public ::testing::WithParamInterface<StateCase> {};

// Runs one row in three stretches: to the middle, to one tick before the end, and over the last
// tick. A 12-tick action gets 6, 5 and 1.
TEST_P(ActionStateTest, HalfWayAndExactEnd) {
    const StateCase& c = GetParam();
    Node* node = node_;
    Look start;
    c.start(start);
    // Has to come before runAction, so that relative and absolute actions alike set out from this
    // look.
    applyLook(node, start);
    node->runAction(c.make());

    test::tickFrames(c.ticks / 2);
    Look half = start;
    c.half(half);
    {
        // Lives in its own block so that the label is gone before the end checks.
        SCOPED_TRACE("half-way");
        expectNear(lookOf(node), half);
    }

    // Subtracting the first half instead of halving twice keeps the total right for an odd tick
    // count as well.
    test::tickFrames(c.ticks - c.ticks / 2 - 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended a tick early";
    test::tickFrames(1);
    // The finished action must leave the running count within its last tick, not in the one after.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "did not end on its last tick";
    Look end = start;
    c.end(end);
    SCOPED_TRACE("end");
    expectExact(lookOf(node), end);
}

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, ActionStateTest, ::testing::ValuesIn(stateCases()),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bw
