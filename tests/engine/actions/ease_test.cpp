// The easing curves: fixed points of ease back in-out, and the end points
// and reverses of every curve.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/actions/ease.h"
#include "engine/actions/move.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/engine_test.h"
#include "test_actions.h"

namespace bw {
namespace {

TEST(EaseCurveTest, BackInOutAtKnownPoints) {
    // Overshoot 1.70158 * 1.525: the curve dips below 0, crosses 0.5 at the
    // middle, overshoots 1 and lands on it; it is point-symmetric about 0.5.
    struct Point {
        float t, value;
    };
    // The outer points come in pairs that add up to 1, such as -0.0375185 at 0.1 and 1.0375185 at
    // 0.9. With k = 1.70158 * 1.525 = 2.5949095, the value at 0.1 is 0.2 * 0.2 * ((k + 1) * 0.2 -
    // k) / 2 = -0.0375185.
    const Point points[] = {{0, 0},           {0.1f, -0.0375185f}, {0.25f, -0.0996818f}, {0.5f, 0.5f},
                            {0.75f, 1.0996818f}, {0.9f, 1.0375185f},  {1, 1}};
    for (const Point& p : points) EXPECT_NEAR(easing::backInOut(p.t), p.value, 1e-5f) << "t = " << p.t;
    // The ends are compared without a tolerance, since an action that eases to nearly 1 would
    // leave its target slightly off.
    EXPECT_EQ(easing::backInOut(1), 1.0f);
    EXPECT_EQ(easing::backInOut(0), 0.0f);
    // Adding 0.05f repeatedly gathers rounding error, so the loop may not hit 1 exactly; the
    // checks above cover the ends.
    for (float t = 0; t <= 1; t += 0.05f) EXPECT_NEAR(easing::backInOut(t) + easing::backInOut(1 - t), 1, 1e-5f);
}

TEST(EaseCurveTest, BackInAndOutMirrorEachOther) {
    for (float t = 0; t <= 1; t += 0.05f) EXPECT_NEAR(easing::backOut(t), 1 - easing::backIn(1 - t), 1e-5f);
    // Pins the curve itself, as the mirror check alone would pass for other pairs: 0.25 * (2.70158
    // * 0.5 - 1.70158) = -0.0876975.
    EXPECT_NEAR(easing::backIn(0.5f), -0.0876975f, 1e-5f);
}

struct EaseCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::function<ActionEase*(ActionInterval*)> make;
    float mid;  // eased value at t = 0.5
};

// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseActionTest : public test::NodeOnStageTest, public ::testing::WithParamInterface<EaseCase> {};

// The move is 1000 long and lasts 60 ticks, so x after 30 ticks is the eased middle times 1000:
// 250 for In, and about -87.7 for BackIn, which first pulls away from its goal.
TEST_P(EaseActionTest, BendsTheMiddleAndLandsExactly) {
    const EaseCase& c = GetParam();
    Node* node = node_;
    node->runAction(c.make(MoveBy::create(1, {1000, 0})));
    test::tickFrames(30);
    EXPECT_NEAR(node->getPositionX(), c.mid * 1000, 0.1f);
    test::tickFrames(30);
    EXPECT_EQ(node->getPositionX(), 1000);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // The reverse undoes the move and also lands exactly.
    Node* back = Node::create();
    scene_->addChild(back);
    back->setPosition(1000, 0);
    // This action is never run, so no node keeps it alive; the RefPtr holds it through the 60
    // ticks until clone() is called.
    RefPtr<ActionEase> forward(c.make(MoveBy::create(1, {1000, 0})));
    auto* reversed = forward->reverse();
    ASSERT_NE(reversed, nullptr);
    back->runAction(reversed);
    test::tickFrames(60);
    EXPECT_EQ(back->getPositionX(), 0);

    // A clone is independent of the original.
    ActionEase* copy = forward->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDuration(), 1);
    // Asks the copy's curve directly, without running it, so a clone that lost its rate or curve
    // type shows up here.
    EXPECT_NEAR(copy->ease(0.5f), c.mid, 1e-5f);
}

// The middles follow from each curve at 0.5: In is 0.5 squared, Out is the square root of 0.5,
// SineIn is 1 - cos(45°) = 0.2928932. Values above 1 belong to curves that overshoot before they
// land.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseActionTest,
    ::testing::Values(EaseCase{"BackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.5f},
                      EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0876975f},
                      EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
                      EaseCase{"In", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
                      EaseCase{"Out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.7071068f},
                      EaseCase{"InOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
                      EaseCase{"SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.2928932f},
                      EaseCase{"SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.7071068f},
                      EaseCase{"SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
                      EaseCase{"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.015625f},
                      EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bw
