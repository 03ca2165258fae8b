// Misplays of the batter step's dip and lift, each followed by the rest of
// the step.
#include <cmath>
#include <functional>

#include "engine/scene/menu_item.h"
#include "recipes/honey_chilli_egg/honey_chilli_fixture.h"

namespace {

// Plays wrong moves in the dipping and lifting stages of the batter step and checks that the step
// can still be completed. The test body opens the step, pours the oil and, for a lift row, fries
// all the pieces before it calls the row's function. That function drives the fixture through a
// reference, which is why the touch helpers are made public here. It leaves its result in the
// scene, and the closing call finishes the step from there.
class Level3_1Test : public HoneyChilliTest {
public:
    // The hand's protected parts, for the rows of the table.
    using GameTest::tick;
    using GameTest::touchDown;
    using GameTest::touchMove;
    using GameTest::touchUp;

    Level3_1* open() { return openBatter(); }
    // Another name for the inherited pointer, not a copy, so a scene assigned to batter later is
    // seen here too.
    Level3_1*& scene = batter;

    // A touch on an item let go a moment ago, while it jumps home, takes
    // nothing.
    void touchAgainWhileItJumpsHome(bw::Sprite* item) {
        // Without a running jump the touch would meet an item at rest, which may be taken, and the
        // check would prove nothing.
        ASSERT_GT(item->getNumberOfRunningActions(), 0);
        touchDown(centreOf(item));
        EXPECT_FALSE(scene->isDragging);
        touchUp(centreOf(item));
    }
};

// kDip starts with the oil in and the pieces still on the plate, kLift with all of them fried in
// the pan.
enum class Stage { kDip, kLift };

struct Misplay {
    const char* name;
    Stage stage;
    // A plain function of the fixture, so a row can use its helpers without being a member. An
    // ASSERT inside ends the row, not the test.
    std::function<void(Level3_1Test&)> play;  // the misplay and what it must leave
};

const Misplay kMisplays[] = {
    {"UndippedPieceOnThePanDoesNothingAndGoesBackToThePlate", Stage::kDip,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         // The drag is expected to fail: an undipped piece does not end it over the pan. The last
         // argument leaves the finger down, so the row can check the drag and release it itself.
         EXPECT_FALSE(t.dragFromTo(t.onPlate(2), t.mid(rectS(215, 435, 150, 150)), [s] { return !s->isDragging; },
                                   false));
         EXPECT_TRUE(s->isDragging);
         t.touchUp(t.mid(rectS(215, 435, 150, 150)));
         t.tick(0.8f);
         EXPECT_FALSE(t.piece()->isVisible());
         EXPECT_TRUE(s->eggPieces[2]->isVisible());
         // The tag is one more than the number of pieces fried, so 1 means that the pan is still
         // empty.
         EXPECT_EQ(s->panPieces[1]->getTag(), 1);
         EXPECT_TRUE(t.pointerNear(s->plateSprite->getPosition() + bw::Vec2(0, 100 * s->scaleY)));
     }},
    {"ATouchOnThePlateWhileThePieceJumpsBackTakesNothing", Stage::kDip,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         t.touchDown(t.onPlate(1));
         t.touchMove(t.onPlate(1) + bw::Vec2(-80, -80));
         t.touchUp(t.onPlate(1) + bw::Vec2(-80, -80));
         t.tick(0.2f);
         t.touchDown(t.onPlate(3));
         EXPECT_FALSE(s->isDragging);
         // A piece that is taken vanishes from the plate, so a visible third piece shows that the
         // touch was refused.
         EXPECT_TRUE(s->eggPieces[3]->isVisible());
         t.touchUp(t.onPlate(3));
         t.tick(0.8f);
         EXPECT_TRUE(s->eggPieces[1]->isVisible());
     }},
    {"AnEmptyPlaceOnThePlateTakesNothing", Stage::kDip,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         // Piece 1 is dipped and fried first, so that its place on the plate is really empty when
         // it is touched.
         ASSERT_TRUE(t.dipPiece(1));
         t.tick(2.5f);
         ASSERT_TRUE(t.fryPiece());
         t.tick(0.9f);
         ASSERT_TRUE(t.waitReady(t.piece()));
         const bw::Vec2 empty = t.onPlate(1) + bw::Vec2(40 * s->scaleMin, 60 * s->scaleMin);
         t.touchDown(empty);
         EXPECT_FALSE(s->isDragging);
         EXPECT_FALSE(s->eggPieces[1]->isVisible());
         t.touchUp(empty);
     }},
    {"ADippedPieceLetGoGoesBackIntoTheBowlStillDipped", Stage::kDip,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         ASSERT_TRUE(t.dipPiece(4));
         t.tick(2.5f);
         ASSERT_TRUE(t.waitReady(t.piece()));
         const bw::Vec2 inBowl = t.piece()->getPosition();
         t.touchDown(t.centreOf(t.piece()));
         EXPECT_TRUE(t.pointerNear(s->S(247, 531)));
         // Back over the dip rectangle, then let go away from the pan.
         t.touchMove(t.mid(rectS(602, 503, 50, 50)));
         // An undipped piece ends its drag over this rectangle. A dipped one must pass over it and
         // stay in the hand.
         EXPECT_TRUE(s->isDragging);
         t.touchMove(s->S(400, 850));
         t.touchUp(s->S(400, 850));
         t.tick(0.2f);
         t.touchAgainWhileItJumpsHome(t.piece());
         t.tick(0.6f);
         // Once dipped, the piece has the bowl as its home, not the plate it came from.
         EXPECT_EQ(t.piece()->getPosition(), inBowl);
         EXPECT_TRUE(t.piece()->isVisible());
         EXPECT_TRUE(s->isDipped);
         // Sounds are cleared just before the row is played, so this count covers the misplay
         // alone.
         EXPECT_EQ(t.played("Tick.mp3"), 0);
         EXPECT_TRUE(t.pointerNear(s->batterBowl->getPosition() + bw::Vec2(0, 100 * s->scaleY)));
     }},
    {"PiecesTakenInAnyOrderFillThePanPlacesInTurn", Stage::kDip,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         // Plate piece 3 where no lower-numbered piece lies over it.
         const bw::Vec2 third = s->plateSprite->convertToWorldSpace(bw::Vec2(166.5f, 20));
         ASSERT_TRUE(t.dragFromTo(third, t.mid(rectS(602, 503, 50, 50)), [s] { return !s->isDragging; }));
         t.tick(2.5f);
         ASSERT_TRUE(t.fryPiece());
         t.tick(0.9f);
         // Pan places fill in order of frying: plate piece 3, fried first, lands in place 1, and
         // place 3 stays empty.
         EXPECT_TRUE(s->panPieces[1]->isVisible());
         EXPECT_FALSE(s->panPieces[3]->isVisible());
         EXPECT_FALSE(s->eggPieces[3]->isVisible());
         EXPECT_TRUE(s->eggPieces[1]->isVisible());
     }},
    {"ALoadedSpatulaLetGoKeepsItsPieceAndPointsAtThePlateWhenTakenAgain", Stage::kLift,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         // The drag stops as soon as the spatula is loaded, with the finger still down, so the
         // next move carries the piece away.
         ASSERT_TRUE(t.dragFromTo(t.centreOf(t.spatula()), t.liftFinger(4), [s] { return s->isSpatulaLoaded; },
                                  false));
         EXPECT_FALSE(s->panPieces[4]->isVisible());
         t.touchMove(s->S(150, 700));
         t.touchUp(s->S(150, 700));
         t.tick(1.0f);
         EXPECT_EQ(t.spatula()->getPosition(), s->S(89, 827));
         EXPECT_TRUE(s->isSpatulaLoaded);
         EXPECT_TRUE(s->spatulaContent->isVisible());
         EXPECT_TRUE(t.pointerNear(s->S(201, 850)));
         t.touchDown(t.centreOf(t.spatula()));
         EXPECT_TRUE(t.pointerNear(s->plateSprite->getPosition() + bw::Vec2(0, 100 * s->scaleY)));
         // Over the pan again it lifts nothing more.
         t.touchMove(t.liftFinger(1));
         // The spatula holds one piece at a time, so piece 1 must stay in the pan while piece 4 is
         // on the blade.
         EXPECT_TRUE(s->panPieces[1]->isVisible());
         t.touchUp(t.liftFinger(1));
         t.tick(1.0f);
         // The count rises when a piece is unloaded, not when it is lifted, so it is still 0 with
         // a loaded spatula.
         EXPECT_EQ(s->liftCount, 0);
     }},
    {"TheSpatulaJumpingHomeCannotBeTaken", Stage::kLift,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         t.touchDown(t.centreOf(t.spatula()));
         t.touchMove(s->S(150, 700));
         t.touchUp(s->S(150, 700));
         t.tick(0.2f);
         t.touchAgainWhileItJumpsHome(t.spatula());
         t.tick(1.0f);
         EXPECT_EQ(t.spatula()->getPosition(), s->S(89, 827));
     }},
    {"AnEmptySpatulaOverThePlateUnloadsNothing", Stage::kLift,
     [](Level3_1Test& t) {
         Level3_1* s = t.scene;
         // The point is 100 to the left of the plate because the blade lies to the right of the
         // finger.
         const bw::Vec2 plate = s->plateSprite->getPosition() + bw::Vec2(-100, 0);
         // The condition is never met, so the drag runs its full path, and its result is of no
         // interest. The finger stays down for the checks that follow.
         t.dragFromTo(t.centreOf(t.spatula()), plate, [] { return false; }, false);
         EXPECT_TRUE(s->isDragging);
         EXPECT_EQ(s->liftCount, 0);
         t.touchUp(plate);
         t.tick(1.0f);
         EXPECT_FALSE(s->eggPieces[1]->isVisible());
     }},
};

class Level3_1MisplayTest : public Level3_1Test, public ::testing::WithParamInterface<Misplay> {};

TEST_P(Level3_1MisplayTest, TheStepGoesOnAfterIt) {
    open();
    oilIn();
    // Frying needs the oil in the pan, so this has to come after oilIn.
    if (GetParam().stage == Stage::kLift) fryAll();
    clearSounds();
    GetParam().play(*this);
    // Rows leave different amounts done, from no piece fried to one already in the pan or on the
    // spatula, so the ending has to go on from the scene's state.
    finish();
}

INSTANTIATE_TEST_SUITE_P(DipAndLift, Level3_1MisplayTest, ::testing::ValuesIn(kMisplays),
                         [](const ::testing::TestParamInfo<Misplay>& info) { return std::string(info.param.name); });

}  // namespace
