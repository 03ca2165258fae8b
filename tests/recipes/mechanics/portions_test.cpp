// The egg crack and the spoon transfer into a pot, with the baked egg's
// second step values and on a tall screen with three portions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/menu_item.h"
#include "recipes/mechanics/mechanics_fixture.h"

namespace {

// Drives the egg crack and the spoon transfer with simulated touches, then ticks the clock and
// checks positions, visibility, sounds, bursts and input at set moments. openPortions builds both
// mechanics into one step and leaves its sprites in sprites_, where the tests read them; the
// sub-step it is given decides which mechanic answers, 1 for the eggs and 2 for the spoon. The
// tests run once for each entry of kCases, so the expected values are written in terms of the
// portion count. Checks often come in pairs just before and just after a change, so the order and
// length of the ticks matter.
struct PortionCase {
    const char* name;
    float width, height;
    // Must be 2 or 3: the tests take dish egg 1, and openPortions indexes arrays of three points
    // with it.
    int portions;
};

const PortionCase kCases[] = {
    {"BakedEgg", 768, 1024, 2},
    {"ThreeOnTallScreen", 720, 1280, 3},
};

// The pot, the egg dish and the cheese bowl of the baked egg's second step.
struct PortionSprites {
    bw::Sprite* pot = nullptr;
    bw::Sprite* dish = nullptr;
    std::vector<bw::Sprite*> dishEggs;
    bw::Sprite* freeEgg = nullptr;
    std::vector<bw::Sprite*> whites;
    bw::Sprite* bowl = nullptr;
    bw::Sprite* bowlContent = nullptr;
    bw::Sprite* spoon = nullptr;
    bw::Sprite* spoonContent = nullptr;
    std::vector<bw::Sprite*> potLayers;
    // Raised by the last egg and by the end of the spoon transfer alike; a test opens one
    // sub-step, so the two do not mix.
    int handOvers = 0;
};

class PortionTest : public MechanicsTest, public ::testing::WithParamInterface<PortionCase> {
protected:
    void SetUp() override {
        MechanicsTest::SetUp();
        // Set before a step is opened, so that the step is built for the case's screen.
        setVisibleSize(GetParam().width, GetParam().height);
        sprites_ = PortionSprites();
    }

    static bw::Sprite* sprite(bw::Node* parent, const char* image, const bw::Vec2& at, int z = 0) {
        auto* s = bw::Sprite::create(image);
        s->setPosition(at);
        parent->addChild(s, z);
        return s;
    }

    void openPortions(int subStep) {
        // The callbacks below keep this reference after openPortions returns, so it must name the
        // fixture's member and not a local.
        PortionSprites& p = sprites_;
        openReady([&p, subStep](MechanicsTestStep& s) {
            const int n = GetParam().portions;
            s.subStep = subStep;
            p.pot = sprite(&s, "BE2_pot_back.png", s.S(383.001617f, 413.162659f));
            p.pot->setScale(s.scaleX, s.scaleY);
            const bw::Size potSize = p.pot->getContentSize();
            p.dish = sprite(&s, "BE2_dish.png", s.S(625.602356f, 557.924438f));
            p.dish->setScale(s.scaleX, s.scaleY);
            // Points in the dish's own space, unlike the step points made by s.S; dishEggAt
            // converts them for touches.
            const bw::Vec2 eggPlaces[] = {{178.919495f, 78.47699f}, {68.101868f, 72.486816f}, {123, 150}};
            EggCrackDef eggs;
            SpoonTransferDef spoonDef;
            for (int i = 0; i < n; ++i) {
                bw::Sprite* egg = sprite(p.dish, "Level_1MoveEgg.png", eggPlaces[i], 1);
                egg->setScale(0.7f);
                p.dishEggs.push_back(egg);
                // The two images alternate, so a third portion (i = 2, 2 % 2 = 0) shows the first
                // one again.
                bw::Sprite* white = sprite(p.pot, i % 2 ? "BE2_egg_white_2.png" : "BE2_egg_white_1.png",
                                           {potSize.width / 2, potSize.height / 2});
                white->setVisible(false);
                p.whites.push_back(white);
                bw::Sprite* layer = sprite(p.pot, i % 2 ? "BE2_pot_paneer2.png" : "BE2_pot_paneer1.png",
                                           {potSize.width / 2, potSize.height / 2});
                layer->setVisible(false);
                p.potLayers.push_back(layer);
            }
            // A child of the step and not of the dish, so its position can be compared directly
            // with touch points.
            p.freeEgg = sprite(&s, "Level_1MoveEgg.png", s.S(625.602356f, 557.924438f));
            p.freeEgg->setScale(s.scaleX, s.scaleY);
            p.freeEgg->setVisible(false);

            const DesignPoint shakes[] = {atS(216.276047f, 393.195526f), atS(591.658203f, 355.257965f), atS(300, 380)};
            const DesignPoint cracks[] = {atS(305.129822f, 488.039429f), atS(496.814362f, 471.067383f), atS(400, 480)};
            eggs.eggDish = p.dish;
            eggs.dishEggs = p.dishEggs;
            eggs.freeEgg = p.freeEgg;
            eggs.vessel = p.pot;
            // Entry i belongs to the i-th egg cracked, not to dish egg i; the player may take the
            // dish eggs in another order.
            for (int i = 0; i < n; ++i) eggs.eggs.push_back({shakes[i], cracks[i], p.whites[i], nullptr});
            // Set after the loop, when back() is the last portion: eggs[1] with two portions,
            // eggs[2] with three.
            eggs.eggs.back().after = [&p] { ++p.handOvers; };
            s.addEggCrack(eggs);

            p.bowl = sprite(&s, "BE2_bowl_back.png", s.S(625.602356f, 557.924438f));
            p.bowl->setScale(s.scaleX, s.scaleY);
            p.bowlContent = sprite(p.bowl, "BE2_bowl_middle.png", {130, 100}, 1);
            p.spoon = sprite(&s, "BE2_spoon_1.png", s.S(712.459412f, 708.676331f));
            p.spoon->setScale(s.scaleX, s.scaleY);
            // Puts the spoon's position near the upper right of its image, so a touch at
            // getPosition() lands there.
            p.spoon->setAnchorPoint({0.9f, 0.9f});
            p.spoonContent = sprite(p.spoon, "BE2_spoon_2.png", {41.060791f, 28.573914f}, 1);
            p.spoonContent->setVisible(false);
            spoonDef.spoon = p.spoon;
            spoonDef.spoonContent = p.spoonContent;
            spoonDef.bowlContent = p.bowlContent;
            spoonDef.vessel = p.pot;
            const DesignPoint drops[] = {atS(505.799561f, 657.760132f), atS(495.815948f, 690.771667f), atS(500, 670)};
            for (int i = 0; i < n; ++i) spoonDef.spoonfuls.push_back({drops[i], p.potLayers[i], nullptr});
            spoonDef.handOver = [&p] { ++p.handOvers; };
            s.addSpoonTransfer(spoonDef);
        });
        // Opening the step may have played sounds; the counts in the tests start from here.
        clearSounds();
    }

    bw::Vec2 dishEggAt(int i) const {
        return sprites_.dish->convertToWorldSpace(sprites_.dishEggs[static_cast<std::size_t>(i)]->getPosition());
    }
    bw::Rect zone() const { return step->at(rectS(387, 438, 50, 50)); }
    // Takes dish egg i and carries it onto the pot: t = 0 at the drop.
    bool dropEgg(int i) {
        touchDown(dishEggAt(i));
        // False tells the caller's ASSERT_TRUE that the touch took no egg.
        if (!step->isDragging) return false;
        return dragInto(sprites_.freeEgg, zone()) || true;
    }

    // The pointer hint stands (bobbing by up to 10) at the point.
    ::testing::AssertionResult pointerAt(const bw::Vec2& p) const {
        bw::Sprite* hand = step->hintHands[1];
        const bw::Vec2 at = hand->getPosition();
        // x must match but for rounding, while y may be off by the bob of 10 plus the same 0.01.
        if (hand->isVisible() && std::abs(at.x - p.x) < 0.01f && std::abs(at.y - p.y) <= 10.01f) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "pointer " << (hand->isVisible() ? "at " : "hidden at ") << at.x
                                             << "," << at.y << ", not at " << p.x << "," << p.y;
    }

    PortionSprites sprites_;
};

TEST_P(PortionTest, AnEggTakenFromTheDishFollowsTheFinger) {
    openPortions(1);
    PortionSprites& p = sprites_;
    EXPECT_EQ(p.freeEgg->getTag(), 0);
    touchDown(dishEggAt(1));
    ASSERT_TRUE(step->isDragging);
    EXPECT_TRUE(p.freeEgg->isVisible());
    EXPECT_FALSE(p.dishEggs[1]->isVisible());
    EXPECT_TRUE(p.dishEggs[0]->isVisible());
    EXPECT_EQ(p.freeEgg->getPosition(), dishEggAt(1));
    // Home is the centre of the dish and not the egg's own place in it, which is where a missed
    // egg jumps to.
    EXPECT_EQ(step->itemHome, p.dish->getPosition());
    EXPECT_EQ(played("playSound.mp3"), 0);
    // The pointer stands 100 design units above the pot's centre: 413.162659 + 100 = 513.162659.
    EXPECT_TRUE(pointerAt(step->S(383.001617f, 513.162659f)));
    touchMove(bw::Vec2(300, 800));
    EXPECT_EQ(p.freeEgg->getPosition(), bw::Vec2(300, 800));
}

TEST_P(PortionTest, AMissedEggJumpsBackToTheDishCentre) {
    openPortions(1);
    PortionSprites& p = sprites_;
    touchDown(dishEggAt(0));
    touchMove(bw::Vec2(200, 800));
    touchUp(bw::Vec2(200, 800));
    EXPECT_FALSE(step->isDragging);
    // Input stays on during the jump, so the refused touch below is the mechanic's own doing and
    // not a matter of touches being off.
    EXPECT_TRUE(inputOn());
    // During the jump a touch on the dish takes nothing.
    touchDown(dishEggAt(1));
    EXPECT_FALSE(step->isDragging);
    touchUp(dishEggAt(1));
    tick(0.5f);
    EXPECT_EQ(p.freeEgg->getPosition(), p.dish->getPosition());
    EXPECT_FALSE(p.freeEgg->isVisible());
    EXPECT_TRUE(p.dishEggs[0]->isVisible());
    // Full opacity means the egg can be taken again; a used one is left at 254.
    EXPECT_EQ(p.dishEggs[0]->getOpacity(), 255);
    tick(0.1f);
    EXPECT_TRUE(step->hintHands[1]->isVisible());
    EXPECT_TRUE(pointerAt(step->S(625.602356f, 657.924438f)));
}

TEST_P(PortionTest, EachEggCracksAtItsOwnPointsWhicheverDishEggWasTaken) {
    openPortions(1);
    PortionSprites& p = sprites_;
    const int n = GetParam().portions;
    // The last dish egg first: it cracks as the first egg.
    ASSERT_TRUE(dropEgg(n - 1));
    EXPECT_FALSE(inputOn());
    // The tag moves on by 10 at the drop, before the crack has played.
    EXPECT_EQ(p.freeEgg->getTag(), 10);
    EXPECT_EQ(p.dishEggs[static_cast<std::size_t>(n - 1)]->getOpacity(), 254);
    EXPECT_EQ(image(p.freeEgg), "Level_1CF_screen1_egg_ani1.png");
    tick(0.5f);
    EXPECT_EQ(p.freeEgg->getPosition(), step->S(216.276047f, 393.195526f));
    // Two shakes: down 20, up 20 * scaleY.
    tick(1.2f);
    // Each shake goes down 20 unscaled and up 20 * scaleY, so the egg drifts by the difference.
    // With a scaleY of 1.25, two shakes would leave it 2 * (25 - 20) = 10 higher.
    EXPECT_NEAR(p.freeEgg->getPositionY(), step->S(0, 393.195526f).y + 2 * (20 * step->scaleY - 20), 0.01);
    tick(0.5f);  // t = 2.2: the crack
    EXPECT_EQ(p.freeEgg->getPosition(), step->S(305.129822f, 488.039429f));
    EXPECT_EQ(played("crack_egg.mp3"), 1);
    // From here c counts the seconds since t = 2.2. The checks at 0.55 and 0.65 bracket the moment
    // when the egg gives way to the white.
    tick(0.55f);
    EXPECT_TRUE(p.freeEgg->isVisible());
    EXPECT_FALSE(p.whites[0]->isVisible());
    tick(0.1f);  // c = 0.65
    EXPECT_FALSE(p.freeEgg->isVisible());
    EXPECT_TRUE(p.whites[0]->isVisible());
    EXPECT_EQ(bursts(), 0);
    tick(0.2f);  // c = 0.85
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burstPositions().back(), p.pot->getPosition());
    tick(0.9f);  // c = 1.75
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_TRUE(pointerAt(step->S(625.602356f, 657.924438f)));
    tick(0.1f);
    EXPECT_TRUE(inputOn());

    // Counts in crack order while the dish eggs go last, first, second: with three portions the
    // first drop took dish egg 2, and these take 0 and 1.
    for (int egg = 1; egg < n; ++egg) {
        ASSERT_TRUE(dropEgg(egg - 1));
        // The last egg does not raise the tag. With two portions it stays 10; with three it goes
        // 10, 20, 20.
        EXPECT_EQ(p.freeEgg->getTag(), 10 * std::min(egg + 1, n - 1));
        // Covers a whole crack: 2.2 s to the crack and 1.95 s until input is back make 4.15 s.
        tick(4.2f);
        EXPECT_TRUE(p.whites[static_cast<std::size_t>(egg)]->isVisible()) << egg;
    }
    EXPECT_EQ(p.handOvers, 1);
    // Every dish egg used: nothing to take.
    step->TouchStatus(true);
    for (int i = 0; i < n; ++i) {
        touchDown(dishEggAt(i));
        // Input was switched on by hand above, so it is the used eggs that refuse the touch.
        EXPECT_FALSE(step->isDragging);
        touchUp(dishEggAt(i));
    }
}

TEST_P(PortionTest, TheSpoonLoadsOnceAndTipsItsLoadIntoThePot) {
    openPortions(2);
    PortionSprites& p = sprites_;
    // Scale and height before the first grab, the base from which the size of one spoonful is
    // measured.
    const float scale = p.bowlContent->getScale();
    const float y = p.bowlContent->getPositionY();
    const bw::Vec2 home = p.spoon->getPosition();
    EXPECT_EQ(p.spoon->getTag(), 0);
    touchDown(home);
    ASSERT_TRUE(step->isDragging);
    EXPECT_EQ(p.spoon->getPosition(), home);  // it jumps at the first move
    EXPECT_TRUE(p.spoonContent->isVisible());
    EXPECT_FLOAT_EQ(p.bowlContent->getScale(), scale - 0.018f);
    EXPECT_FLOAT_EQ(p.bowlContent->getPositionY(), y - 2);
    EXPECT_TRUE(pointerAt(step->S(383.001617f, 513.162659f)));
    // A miss: the spoon jumps home loaded; the next grab takes nothing more.
    touchMove(bw::Vec2(650, 900));
    EXPECT_EQ(p.spoon->getPosition(), bw::Vec2(650, 900));
    touchUp(bw::Vec2(650, 900));
    // Mended: while it jumps home the spoon cannot be taken (its home would
    // become a point in mid-air).
    tick(0.2f);
    touchDown(p.spoon->getPosition());
    EXPECT_FALSE(step->isDragging);
    touchUp(p.spoon->getPosition());
    tick(0.4f);
    EXPECT_EQ(p.spoon->getPosition(), home);
    EXPECT_TRUE(p.spoonContent->isVisible());
    touchDown(home);
    // Still one step of 0.018 below the start: a spoon that came home loaded does not empty the
    // bowl further.
    EXPECT_FLOAT_EQ(p.bowlContent->getScale(), scale - 0.018f);

    // Goes on with the drag begun by the touch above; there is no new touchDown.
    ASSERT_TRUE(dragInto(p.spoon, zone()));
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(p.spoon->getTag(), 10);
    tick(0.5f);
    EXPECT_EQ(p.spoon->getPosition(), step->S(505.799561f, 657.760132f));
    tick(0.2f);
    EXPECT_LT(p.spoon->getRotation(), 0);
    // Still hidden at t = 0.7 with the spoon already tilted; the layer shows by t = 0.85, when the
    // spoon is upright again.
    EXPECT_FALSE(p.potLayers[0]->isVisible());
    tick(0.15f);  // t = 0.85
    EXPECT_TRUE(p.potLayers[0]->isVisible());
    EXPECT_EQ(played("whoo_came.mp3"), 1);
    EXPECT_FALSE(p.spoonContent->isVisible());
    // The load is back at its starting point on the spoon, ready to be shown by the next grab.
    EXPECT_EQ(p.spoonContent->getPosition(), bw::Vec2(41.060791f, 28.573914f));
    EXPECT_FLOAT_EQ(p.spoon->getRotation(), 0);
    tick(0.5f);
    EXPECT_EQ(p.spoon->getPosition(), home);
    tick(0.1f);  // t = 1.45
    EXPECT_TRUE(pointerAt(step->S(624.604004f, 683.717407f)));
    EXPECT_FALSE(inputOn());
    tick(0.1f);
    EXPECT_TRUE(inputOn());
    // No praise yet, as every case has at least one more spoonful to come.
    EXPECT_EQ(bursts(), 0);
}

TEST_P(PortionTest, TheLastSpoonfulPraisesAndHandsOver) {
    openPortions(2);
    PortionSprites& p = sprites_;
    const int n = GetParam().portions;
    const float scale = p.bowlContent->getScale();
    for (int i = 0; i < n; ++i) {
        // Works from the second round on because the spoon is home by t = 1.35 and input is back
        // by t = 1.55.
        touchDown(p.spoon->getPosition());
        ASSERT_TRUE(dragInto(p.spoon, zone()));
        tick(0.85f);
        EXPECT_TRUE(p.potLayers[static_cast<std::size_t>(i)]->isVisible());
        EXPECT_EQ(bursts(), i + 1 == n ? 1 : 0);
        tick(0.5f);
        // Holds in the last round too: the hand-over falls between t = 1.35 and t = 1.55.
        EXPECT_EQ(p.handOvers, 0);
        tick(0.2f);  // t = 1.55
        // After the last spoonful input stays off, whereas each earlier one gives it back.
        EXPECT_EQ(inputOn(), i + 1 < n);
    }
    EXPECT_EQ(p.handOvers, 1);
    EXPECT_EQ(burstPositions().back(), p.pot->getPosition());
    // One step for each grab, 0.054 in all with three portions. The tolerance allows for rounding
    // over the repeated subtractions.
    EXPECT_NEAR(p.bowlContent->getScale(), scale - 0.018f * n, 1e-5);
}

// The case name becomes the test's suffix, so googletest needs it to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Values, PortionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PortionCase>& info) { return std::string(info.param.name); });

}  // namespace
