// The bowl drop and the lid cover on a small stove step: one row per user
// of the mechanics (the butter that melts, a paste shown at once, five eggs
// that slide out one after another, the chained form of the egg mixture's
// bowls), and the two ways a lid leaves.
#include <gtest/gtest.h>

#include "recipes/mechanics/bowl_drop.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/pan_step.h"

namespace {

// One row drives both sides of the test: bowlOf and dropOf build the bowl from it, and the test
// body works out its expected times from the same numbers.
struct BowlCase {
    const char* name;
    int children;         // content children of the bowl
    float dropSize;       // W of the pan drop zone
    bool chained;         // the egg mixture's form
    bool melts;           // a lump and a pool instead of a layer shown
    bool markUsed;
    float glide;
    float slideSeconds;   // the first (or only) content's slide
    // Child i slides for slideSeconds + i * slideStagger, so the five eggs take 0.2, 0.25, 0.3,
    // 0.35 and 0.4 s, all starting when the glide ends.
    float slideStagger;   // added per further child
    const char* sound;    // at the end of each child's slide
    // Counted from the end of the glide, not of the slides. For the eggs 0.4 s is just the last
    // egg's slide, so the hand-over falls at 0.5 + 0.4 = 0.9 s.
    float queueDelay;
    int exitSide;
    int nextParkSide;
};

// The order matters: MissingTheSmallZoneIsNoDrop takes the paste row by its index, 2.
const BowlCase kBowlCases[] = {
    {"ToastButter", 1, 100, false, true, true, 0.5f, 0.5f, 0, "", 2.5f, 4, 2},
    {"PuffButter", 1, 100, false, true, true, 0.5f, 0.5f, 0, "", 2.5f, 4, 4},
    {"GingerGarlicPaste", 1, 100, false, false, true, 0.5f, 0.5f, 0, "", 0.5f, 4, 4},
    {"CurryEggs", 5, 100, false, false, true, 0.5f, 0.2f, 0.05f, "whoo_came.mp3", 0.4f, 4, 4},
    {"MixtureBowl", 1, 50, true, false, false, 0.3f, 1.0f, 0, "", 0, 2, 2},
};

// The vectors and counters are public because the free functions bowlOf and dropOf fill them
// through a reference to the test. Entry i of contents and of panEggs belongs to child i.
class BowlDropTest : public MechanicsTest, public ::testing::WithParamInterface<BowlCase> {
protected:
    // Ticks on to `t` seconds after the drop; false when that has passed.
    bool at(float t) {
        // The clock only goes forward. A time already passed leaves it alone and gives false, so a
        // caller can skip a check that would come too late.
        if (t < elapsed_) return false;
        tick(t - elapsed_);
        elapsed_ = t;
        return true;
    }
    // Index 1 is the first ingredient queued, here the bowl, and index 2 is the item that follows
    // it.
    bw::Sprite* item(int i) const { return step->items[static_cast<std::size_t>(i)]; }

public:
    std::vector<bw::Sprite*> contents;
    std::vector<bw::Sprite*> panEggs;
    int chainHandOvers = 0;
    int extras = 0;
    float elapsed_ = 0;
};

// The row is captured by copy but the test by reference, because build records the children in it;
// the test must therefore be alive whenever the maker or build runs.
ItemMaker bowlOf(const BowlCase& c, BowlDropTest& test) {
    return [c, &test](MechanicsTestStep& s) {
        ItemDef def = defaultItemDef();
        def.image = "SP2_small_bowl.png";
        def.exitSide = c.exitSide;
        // The chained form has its own zone with the size written out, so dropSize is read for the
        // other rows only.
        if (c.chained) {
            def.dropZone = rectS(377, 413, 50, 50);
        } else {
            def.dropZone = rectS(243.231674f, 400.184021f, c.dropSize, c.dropSize);
        }
        // The lump must be pushed before the pool: dropOf and the test take them as layers[0] and
        // layers[1]. The lump gets its full scale at once and is hidden by visibility, while the
        // pool stays at scale zero until it spreads.
        if (c.melts) {
            bw::Sprite* lump = s.addPanLayer("CT_screen3_butter.png", PanLayerStart::kScaleZero, false);
            lump->setScale(s.scaleMin);
            lump->setVisible(false);
            s.layers.push_back(lump);
            s.layers.push_back(s.addPanLayer("CT_screen3_butter_liquid.png", PanLayerStart::kScaleZero, false));
        } else if (c.children == 1) {
            // The layer is made opaque but invisible, so that showing it at once needs nothing but
            // its visibility. The chained row gets this layer too, since dropOf names layers[0]
            // for every single-child row that doesn't melt.
            bw::Sprite* paste = s.addPanLayer("EP_screen1_paste.png", PanLayerStart::kTransparent, false);
            paste->setOpacity(255);
            paste->setVisible(false);
            s.layers.push_back(paste);
        }
        // Children are recorded in the order they are added, which gives slide i the right content
        // and the right pan egg later on.
        def.build = [c, &test](bw::Sprite* bowl) {
            for (int i = 0; i < c.children; ++i) {
                auto* egg = bw::Sprite::create("ME_screen1_egg.png");
                egg->setPosition(bw::Vec2(20.0f + 10.0f * static_cast<float>(i), 30));
                bowl->addChild(egg, 1);
                test.contents.push_back(egg);
            }
        };
        // Each egg has a hidden twin in the pan, shown when that egg's slide ends. These go to
        // panEggs rather than to the step's layers.
        if (c.children > 1) {
            for (int i = 0; i < c.children; ++i) {
                bw::Sprite* panEgg = s.addPanLayer("ME_screen1_egg.png", PanLayerStart::kTransparent, false);
                panEgg->setOpacity(255);
                panEgg->setVisible(false);
                test.panEggs.push_back(panEgg);
            }
        }
        // The slides name the children, which exist only once the item is
        // built: the item's use is set after addItem (dropOf).
        def.use = CustomDrop{};
        return def;
    };
}

// The bowl drop's definition for the case, naming the built children.
BowlDropDef dropOf(const BowlCase& c, BowlDropTest& test, MechanicsTestStep& s) {
    // This reads s.layers, test.contents and test.panEggs by index, so it may only be called once
    // buildPanStep has run the maker and built the bowl.
    BowlDropDef drop = defaultBowlDropDef();
    drop.markUsed = c.markUsed;
    drop.glideSeconds = c.glide;
    drop.queueDelay = c.queueDelay;
    // The chained form goes on from the end of the content's slide instead of a queue delay. Its
    // hand-over is only a counter here, so nothing brings the next item and input stays off to the
    // end of the test.
    if (c.chained) {
        drop.pourPoint = atT(378.009888f, 581.88501f);
        drop.chainOnContent = true;
        drop.chainHandOver = [&test] { ++test.chainHandOvers; };
    }
    if (c.melts) {
        drop.meltingLayer = s.layers[0];
        drop.spreadingLayer = s.layers[1];
    } else if (c.children == 1) {
        drop.shownLayers = {s.layers[0]};
    }
    for (int i = 0; i < c.children; ++i) {
        ContentSlide slide;
        slide.content = test.contents[static_cast<std::size_t>(i)];
        slide.by = c.chained ? bw::Vec2(-20, -180) : bw::Vec2(0, -180);
        slide.seconds = c.slideSeconds + c.slideStagger * static_cast<float>(i);
        slide.sound = c.sound;
        if (c.children > 1) slide.panLayer = test.panEggs[static_cast<std::size_t>(i)];
        drop.slides.push_back(slide);
    }
    // Extra work that goes with the bowl's exit; counting it lets the test see when the exit
    // begins and that it ran once.
    drop.withExit = [&test] { ++test.extras; };
    return drop;
}

// All checks sit on one timeline that starts at the drop, so their times have to rise from one to
// the next. The rows part after the slides: melting bowls stop at the melted butter, the chained
// one follows its own hand-over, and the paste and the eggs go on through the queue's.
TEST_P(BowlDropTest, GlidesPoursShowsThePanAndHandsOver) {
    const BowlCase c = GetParam();
    setVisibleSize(720, 1280);
    openReady([this, c](MechanicsTestStep& s) {
        // The second item is never used; it is there so that the hand-over has something to bring
        // in, announce and put on the dock.
        ItemMaker next = [c](MechanicsTestStep&) {
            ItemDef def = defaultItemDef();
            def.image = "HC1_bowl.png";
            def.parkSide = c.nextParkSide;
            def.use = CustomDrop{[](int) {}};
            return def;
        };
        buildPanStep(s, {bowlOf(c, *this), next});
        s.queue()->item(1).use = bowlDrop(s, dropOf(c, *this, s));
    });
    lightStove();
    clearSounds();
    // The resting place and the burst count are taken before the drop, since the bowl is about to
    // move and bursts() is compared as a running total.
    const bw::Vec2 home = item(1)->getPosition();
    const int burstsBefore = bursts();
    ASSERT_TRUE(dropItem(1));
    elapsed_ = 0;
    EXPECT_FALSE(inputOn());
    // An opacity of 254 looks the same as 255 and serves as the mark of a used item. The chained
    // row has markUsed off and keeps 255.
    EXPECT_EQ(item(1)->getOpacity(), c.markUsed ? 254 : 255);

    // The glide to the pouring point.
    at(c.glide + 0.02f);
    // The rows that aren't chained leave pourPoint at its default, which is T(251, 630).
    const bw::Vec2 pour = c.chained ? step->T(378.009888f, 581.88501f) : step->T(251, 630);
    EXPECT_NEAR(item(1)->getPositionX(), pour.x, 0.5f);
    EXPECT_NEAR(item(1)->getPositionY(), pour.y, 0.5f);

    // Each child vanishes at the end of its own slide, with its sound and
    // its own pan layer.
    for (int i = 0; i < c.children; ++i) {
        // Egg 1 ends at 0.5 + 0.2 + 0.05 = 0.75 s and is checked at 0.73 and 0.77 s. The margin of
        // 0.02 s on each side has to stay under half the 0.05 s stagger, or the checks of
        // neighbouring eggs would overlap.
        const float end = c.glide + c.slideSeconds + c.slideStagger * static_cast<float>(i);
        at(end - 0.02f);
        EXPECT_TRUE(contents[static_cast<std::size_t>(i)]->isVisible()) << i;
        at(end + 0.02f);
        EXPECT_FALSE(contents[static_cast<std::size_t>(i)]->isVisible()) << i;
        if (c.children > 1) {
            EXPECT_TRUE(panEggs[static_cast<std::size_t>(i)]->isVisible()) << i;
        }
        if (*c.sound) {
            // The next egg is still sliding at this moment, so the count is exactly one per egg
            // finished.
            EXPECT_EQ(played(c.sound), i + 1);
        }
    }
    // This is the end of the first child's slide. The branches that use it have a single child, so
    // no stagger comes in.
    const float poured = c.glide + c.slideSeconds;
    if (c.melts) {
        EXPECT_TRUE(step->layers[0]->isVisible());
        // The drop's butter is poured at 1.0 s, so the lump is still there at 5.0 s and has shrunk
        // to nothing at 6.02 s, by which time the pool has its full size.
        at(poured + 4.0f);
        EXPECT_GT(step->layers[0]->getScale(), 0.05f);
        at(poured + 5.02f);
        EXPECT_NEAR(step->layers[0]->getScale(), 0, 1e-4);
        EXPECT_NEAR(step->layers[1]->getScale(), step->scaleMin, 1e-4);
    } else if (c.children == 1 && !c.chained) {
        EXPECT_TRUE(step->layers[0]->isVisible());
    }
    if (c.melts) return;  // the hand-over of a melting bowl is the same as the paste's

    if (c.chained) {
        // At once: the return home and the praise burst; the exit 0.8 s
        // later, the step's hand-over 1.1 s after that.
        at(poured + 0.55f);
        EXPECT_EQ(bursts(), burstsBefore + 1);
        EXPECT_LT((item(1)->getPosition() - home).length(), 1.0f);
        at(poured + 0.8f + 0.85f);
        // Exit side 2 carries the bowl 900 design units to the right, while the rows with side 4
        // leave upwards. With the pour over at 1.3 s, this is checked at 2.95 s and the hand-over
        // at 3.22 s.
        EXPECT_NEAR(item(1)->getPositionX() - home.x, 900 * step->scaleX, 1);
        EXPECT_EQ(chainHandOvers, 0);
        at(poured + 1.9f + 0.02f);
        EXPECT_EQ(chainHandOvers, 1);
        EXPECT_FALSE(inputOn());  // the step's hand-over gives input back
        return;
    }

    // For the paste this is 0.5 + 0.5 = 1.0 s: home with a burst by 1.65 s, exit at 1.7 s, the
    // next item's voice at 3.7 s and input back at 3.8 s.
    const float handOver = c.glide + c.queueDelay;
    // The slide checks may already have gone beyond this time, as with the paste, where the clock
    // stands at 1.02 s and this asks for 0.98 s; the count is then not compared.
    if (at(handOver - 0.02f)) {
        EXPECT_EQ(bursts(), burstsBefore);
    }
    at(handOver + 0.65f);
    EXPECT_EQ(bursts(), burstsBefore + 1);
    EXPECT_LT((item(1)->getPosition() - step->itemHome).length(), 1.0f);
    EXPECT_EQ(item(1)->getRotation(), 0);
    at(handOver + 0.7f + 0.02f);
    EXPECT_EQ(extras, 1);
    at(handOver + 2.7f - 0.02f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 0);
    EXPECT_FALSE(inputOn());
    at(handOver + 2.7f + 0.02f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 1);
    at(handOver + 2.8f + 0.02f);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(item(2)->getPosition(), step->S(586.666504f, 716.663208f));
    EXPECT_NEAR(item(1)->getPositionY() - step->itemHome.y, 900 * step->scaleY, 1);  // gone upwards
    // Used for good: the bowl is never taken again.
    touchDown(item(1)->getPosition());
    EXPECT_FALSE(step->isDragging);
}

INSTANTIATE_TEST_SUITE_P(Users, BowlDropTest, ::testing::ValuesIn(kBowlCases),
                         [](const ::testing::TestParamInfo<BowlCase>& info) { return std::string(info.param.name); });

TEST_F(BowlDropTest, MissingTheSmallZoneIsNoDrop) {
    // A drag that ends beside a 100 zone, close enough for a 150 one.
    openReady([this](MechanicsTestStep& s) {
        buildPanStep(s, {bowlOf(kBowlCases[2], *this), plainItem()});
        s.queue()->item(1).use = bowlDrop(s, dropOf(kBowlCases[2], *this, s));
    });
    lightStove();
    bw::Sprite* bowl = item(1);
    const bw::Rect small = step->at(rectS(243.231674f, 400.184021f, 100, 100));
    const bw::Rect wide = step->at(rectS(243.231674f, 400.184021f, 150, 150));
    const float w = bowl->getBoundingBox().size.width;
    // The bowl's left edge just right of the 100 zone, within the 150 one.
    const bw::Vec2 beside(small.getMaxX() + w / 2 + 5, small.getMidY());
    // Makes sure the spot would count for the wider zone; without that, a miss here would say
    // nothing about the zone's size.
    ASSERT_LT(beside.x - w / 2, wide.getMaxX());
    touchDown(bowl->getPosition());
    touchMove(beside);
    EXPECT_TRUE(step->isDragging);
    touchUp(beside);
    tick(1.0f);
    // Full opacity and a visible content show that the miss neither marked nor emptied the bowl,
    // and the drop that follows shows it can still be used.
    EXPECT_EQ(bowl->getOpacity(), 255);
    EXPECT_TRUE(contents[0]->isVisible());
    EXPECT_TRUE(dropItem(1));
}

// --- Lid cover ---

class LidCoverTest : public MechanicsTest {
protected:
    // Unlike the bowl test's clock this one has no guard, so each call needs a later time than the
    // one before. Zero is the moment of the drop.
    void at(float t) {
        tick(t - elapsed_);
        elapsed_ = t;
    }
    float elapsed_ = 0;
};

TEST_F(LidCoverTest, ToastingLidCoversFadesTheToastInAndOffersTheKnob) {
    // The definition lives outside the builder because liftLid needs the same one at the end. Its
    // fades are filled in the builder, where the toast first exists, and before lidCover takes it.
    LidCoverDef def = defaultLidCoverDef();
    openReady([&def](MechanicsTestStep& s) {
        s.addStove(defaultStoveDef());
        bw::Sprite* toast = s.addPanLayer("CT_screen3_bread1.png", PanLayerStart::kTransparent, false);
        s.layers.push_back(toast);
        // Target opacity, duration, then delay after the lid has landed: it lands at 0.5 s, so the
        // toast fades from 1.0 to 2.2 s.
        def.fades = {LayerFade{toast, 255, 1.2f, 0.5f}};
        IngredientQueue& queue = s.addQueue(defaultQueueDef());
        ItemDef lid = defaultItemDef();
        lid.image = "CT_screen3_non_stick_lid.png";
        lid.home = atS(571, 710);
        lid.parkSide = 2;
        lid.use = lidCover(s, def);
        queue.addItem(lid);
    });
    lightStove();
    bw::Sprite* lid = step->items[1];
    bw::Sprite* toast = step->layers[0];
    const int burstsBefore = bursts();
    ASSERT_TRUE(dropItem(1));
    EXPECT_EQ(lid->getOpacity(), 254);
    EXPECT_FALSE(inputOn());
    at(0.52f);
    EXPECT_EQ(lid->getPosition(), step->T(247, 404));
    EXPECT_EQ(lid->getLocalZOrder(), 15);
    EXPECT_EQ(bursts(), burstsBefore + 1);
    at(0.98f);
    EXPECT_EQ(toast->getOpacity(), 0);
    at(2.22f);
    EXPECT_EQ(toast->getOpacity(), 255);
    // The knob is still locked at 254 when the fade ends; it is freed at about 2.5 s, and input
    // follows 0.1 s later.
    EXPECT_EQ(step->knobSprite->getOpacity(), 254);
    at(2.52f);
    EXPECT_EQ(step->knobSprite->getOpacity(), 255);
    EXPECT_FALSE(inputOn());
    at(2.62f);
    EXPECT_TRUE(inputOn());
    at(3.98f);
    EXPECT_FALSE(step->hintHands[3]->isVisible());
    at(4.05f);
    EXPECT_TRUE(step->hintHands[3]->isVisible());
    // The lid stays until the step lifts it.
    at(8);
    EXPECT_EQ(lid->getPosition(), step->T(247, 404));
    liftLid(*step, lid, def);
    tick(0.55f);
    EXPECT_EQ(lid->getPosition(), step->S(571, 710));
}

TEST_F(LidCoverTest, CurryLidFadesTwoLayersThenLeavesForTheNextItem) {
    setVisibleSize(720, 1280);
    openReady([](MechanicsTestStep& s) {
        s.addStove(defaultStoveDef());
        bw::Sprite* cooked = s.addPanLayer("ME_screen1_ani3.png", PanLayerStart::kTransparent, false);
        bw::Sprite* onion = s.addPanLayer("EP_screen1_onion.png", PanLayerStart::kTransparent, false);
        onion->setOpacity(255);
        s.layers = {cooked, onion};
        LidCoverDef def = defaultLidCoverDef();
        // Both fades start as the lid lands, one in and one out. One second on, the cooked layer
        // is at 255 * 1/2, about 127, and the onion at 255 * (1 - 1/2.5) = 153.
        def.fades = {LayerFade{cooked, 255, 2, 0}, LayerFade{onion, 0, 2.5f, 0}};
        def.then = LidCoverDef::Then::kSlideOut;
        // Also counted from the landing: the lid leaves at 0.5 + 4.2 = 4.7 s, well after the
        // longer fade of 2.5 s. The next item's voice comes 1.5 s after that and input another 0.1
        // s later.
        def.thenDelay = 4.2f;
        IngredientQueue& queue = s.addQueue(defaultQueueDef());
        ItemDef lid = defaultItemDef();
        lid.image = "CT_screen3_non_stick_lid.png";
        lid.use = lidCover(s, def);
        queue.addItem(lid);
        ItemDef spoon = defaultItemDef();
        spoon.image = "ME_screen1_spoon.png";
        spoon.use = CustomDrop{[](int) {}};
        queue.addItem(spoon);
    });
    lightStove();
    bw::Sprite* lid = step->items[1];
    ASSERT_TRUE(dropItem(1));
    at(0.5f + 1.0f);
    EXPECT_NEAR(step->layers[0]->getOpacity(), 127, 4);
    EXPECT_NEAR(step->layers[1]->getOpacity(), 153, 4);
    at(0.5f + 2.55f);
    EXPECT_EQ(step->layers[0]->getOpacity(), 255);
    EXPECT_EQ(step->layers[1]->getOpacity(), 0);
    at(0.5f + 4.18f);
    EXPECT_EQ(lid->getPosition(), step->T(247, 404));
    at(0.5f + 4.2f + 1.45f);
    EXPECT_NEAR(lid->getPositionX() - step->T(247, 404).x, 900 * step->scaleX, 1);
    EXPECT_EQ(step->items[2]->getPosition(), step->S(586.666504f, 716.663208f));
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 0);
    at(0.5f + 4.2f + 1.52f);
    EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 1);
    EXPECT_FALSE(inputOn());
    at(0.5f + 4.2f + 1.62f);
    EXPECT_TRUE(inputOn());
}

}  // namespace
