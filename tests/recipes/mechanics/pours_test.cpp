// The four pours, by their timelines from the drop: oil, bowl tip, powder
// shake and liquid, with the baked egg's values and with a later step's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "engine/particles/particle_system_quad.h"
#include "frontend/level_select.h"
#include "recipes/mechanics/mechanics_fixture.h"
#include "recipes/mechanics/pan_step.h"

namespace {

class PourTest : public MechanicsTest {
protected:
    // How far a moving item may be from a point one frame before or after it.
    static constexpr float kFrameMotion = 16;
    static float distance(const bw::Vec2& a, const bw::Vec2& b) { return (a - b).length(); }

    // Opens a stove step whose item 1 is made by `first` (item 2 a plain
    // plate), lights the stove, drops item 1 and starts the clock.
    void dropFirst(ItemMaker first) {
        openReady([first](MechanicsTestStep& s) { buildPanStep(s, {first, plainItem()}); });
        lightStove();
        clearSounds();
        ASSERT_TRUE(dropItem(1));
        elapsed_ = 0;
    }
    // Ticks on to `t` seconds after the drop.
    void at(float t) {
        tick(t - elapsed_);
        elapsed_ = t;
    }
    bw::Sprite* item(int i) const { return step->items[static_cast<std::size_t>(i)]; }
    bw::Sprite* layer(int i = 0) const { return step->layers.at(static_cast<std::size_t>(i)); }
    bw::ParticleSystemQuad* particleOf(bw::Node* node) const {
        for (bw::Node* child : node->getChildren()) {
            if (auto* p = dynamic_cast<bw::ParticleSystemQuad*>(child)) return p;
        }
        return nullptr;
    }
    bw::Vec2 dock() const { return step->S(586.666504f, 716.663208f); }
    // The queue advance after the pour's end at `end` with its times.
    void expectQueueAdvance(float end, const QueueTimes& times, int exitSide = 4) {
        at(end + times.exit + 0.9f);
        const bw::Vec2 moved = item(1)->getPosition() - step->itemHome;
        const bw::Vec2 away = exitSide == 4   ? bw::Vec2(0, 900 * step->scaleY)
                              : exitSide == 1 ? bw::Vec2(-900 * step->scaleX, 0)
                                              : bw::Vec2(900 * step->scaleX, 0);
        EXPECT_NEAR(moved.x, away.x, 1);
        EXPECT_NEAR(moved.y, away.y, 1);
        at(end + times.voice - 0.05f);
        EXPECT_EQ(item(2)->getPosition(), dock());
        EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 0);
        at(end + times.voice + 0.05f);
        EXPECT_EQ(played(MechanicsTestStep::voiceOf(2)), 1);
        EXPECT_FALSE(inputOn());
        at(end + times.voice + 0.15f);
        EXPECT_TRUE(inputOn());
    }

    float elapsed_ = 0;
};

// --- Oil pour: no parameters of its own; the same on every screen. ---

class OilPourTest : public PourTest, public ::testing::WithParamInterface<bw::Size> {};

ItemMaker oilBottle() {
    return [](MechanicsTestStep& s) {
        s.layers.push_back(s.addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero));
        ItemDef def = defaultItemDef();
        def.image = "BE1_oil_1.png";
        OilPourDef oil = defaultOilPourDef();
        oil.panLayer = s.layers.back();
        def.use = oil;
        return def;
    };
}

TEST_P(OilPourTest, TiltsPoursGrowsTheOilAndStartsTheSizzle) {
    setVisibleSize(GetParam().width, GetParam().height);
    dropFirst(oilBottle());
    EXPECT_FALSE(inputOn());
    at(0.52f);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), -75);
    EXPECT_EQ(item(1)->getPosition(), step->T(382.003296f, 619.82251f));
    EXPECT_EQ(image(item(1)), "BE1_oil_2.png");
    EXPECT_TRUE(sounding("pour_milk.mp3"));
    EXPECT_TRUE(step->oilPourAnim->isVisible());
    at(1.5f);
    EXPECT_GT(layer()->getScale(), 0.3f * step->scaleMin);
    EXPECT_LT(layer()->getScale(), 0.7f * step->scaleMin);
    EXPECT_FALSE(step->fryParticle->isActive());
    at(2.55f);
    EXPECT_FLOAT_EQ(layer()->getScale(), step->scaleMin);
    EXPECT_FALSE(step->oilPourAnim->isVisible());
    EXPECT_TRUE(step->fryParticle->isActive());
    EXPECT_EQ(played("fry_donut.mp3"), 1);  // the frying loop, stopped at once
    EXPECT_FALSE(sounding("fry_donut.mp3"));
    EXPECT_FALSE(sounding("pour_milk.mp3"));
    EXPECT_FLOAT_EQ(item(1)->getRotation(), 0);
    EXPECT_EQ(image(item(1)), "BE1_oil_1.png");
    EXPECT_EQ(item(1)->getLocalZOrder(), 5);
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burstPositions().back(), step->panSprite->getPosition());
    at(3.15f);
    EXPECT_EQ(item(1)->getPosition(), step->itemHome);
    expectQueueAdvance(2.5f, kPourQueueTimes);
    // The sizzle: once every 3.13 s from the pour's end.
    EXPECT_EQ(played("fry_donut.mp3"), 2);
    at(2.5f + 2 * 3.13f - 0.05f);
    EXPECT_EQ(played("fry_donut.mp3"), 2);
    at(2.5f + 2 * 3.13f + 0.05f);
    EXPECT_EQ(played("fry_donut.mp3"), 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, OilPourTest, ::testing::Values(bw::Size(768, 1024), bw::Size(720, 1280)));

// With `fryLoopHeard` the frying loop starts after the stop of all effects
// and goes on through the hand-over.
TEST_F(PourTest, TheFryLoopCanBeHeard) {
    dropFirst([](MechanicsTestStep& s) {
        ItemDef def = oilBottle()(s);
        std::get<OilPourDef>(def.use).fryLoopHeard = true;
        return def;
    });
    at(2.55f);
    EXPECT_EQ(played("fry_donut.mp3"), 1);
    EXPECT_TRUE(sounding("fry_donut.mp3"));
    EXPECT_FALSE(sounding("pour_milk.mp3"));
    at(2.5f + kPourQueueTimes.voice);
    EXPECT_TRUE(sounding("fry_donut.mp3"));
}

// --- Bowl tip pour ---

TEST_F(PourTest, BowlTipPourEmptiesThePlateIntoThePan) {
    dropFirst([](MechanicsTestStep& s) {
        s.layers.push_back(s.addPanLayer("BE1_pan_onion.png", PanLayerStart::kTransparent));
        ItemDef def = defaultItemDef();
        def.image = "BE1_plate.png";
        def.content = ContentChild{"BE1_plate_onion.png"};
        def.particle = ParticleChild{"onion.plist", {128.25377f, 7.97998f}, -50, "OnionParticl.png", 80};
        BowlTipDef tip = defaultBowlTipDef();
        tip.panLayer = s.layers.back();
        def.use = tip;
        return def;
    });
    bw::Sprite* content = step->queue()->contentOf(1);
    bw::ParticleSystemQuad* particle = step->queue()->particleOf(1);
    ASSERT_EQ(content->getParent(), item(1));
    EXPECT_EQ(content->getPosition(), bw::Vec2(item(1)->getContentSize().width / 2,
                                               item(1)->getContentSize().height / 2));
    ASSERT_EQ(particle->getParent(), item(1));
    EXPECT_FLOAT_EQ(particle->getRotation(), -50);
    EXPECT_FLOAT_EQ(particle->getStartSize(), 80);
    EXPECT_NE(particle->getTexture(), nullptr);
    EXPECT_FALSE(particle->isActive());

    EXPECT_EQ(item(1)->getOpacity(), 254);
    at(0.52f);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), 50);
    EXPECT_EQ(item(1)->getPosition(), step->T(378.009888f, 581.88501f));
    EXPECT_FALSE(sounding("add_powder.mp3"));
    EXPECT_FALSE(particle->isActive());
    at(1.05f);
    EXPECT_TRUE(sounding("add_powder.mp3"));
    EXPECT_TRUE(particle->isActive());
    at(3.05f);
    EXPECT_EQ(content->getOpacity(), 0);
    EXPECT_TRUE(particle->isActive());
    at(3.45f);
    EXPECT_LT(layer()->getOpacity(), 255);
    at(3.55f);
    EXPECT_EQ(layer()->getOpacity(), 255);
    EXPECT_FALSE(particle->isActive());
    EXPECT_FALSE(sounding("add_powder.mp3"));
    EXPECT_EQ(bursts(), 1);
    at(4.15f);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), 0);
    EXPECT_EQ(item(1)->getPosition(), step->itemHome);
    EXPECT_EQ(item(1)->getLocalZOrder(), 15);
    EXPECT_EQ(item(1)->getOpacity(), 254);
    expectQueueAdvance(3.5f, kTipQueueTimes);
}

// --- Powder shake: the baked egg's salt (table points) and the egg chilli
// toast's chilli powder (tilt at a table point, shake and back at screen
// points), on a screen where the two differ. ---

struct ShakeCase {
    const char* name;
    ShakeDef (*def)();
    DesignPoint back;  // where the shaker comes back to after a shake
    int exitSide;
};

ShakeDef bakedEggSalt() { return defaultShakeDef(); }
ShakeDef chilliToastChilli() {
    ShakeDef def = defaultShakeDef();
    def.restImage = "chilli_powder_1.png";
    def.heldImage = "chilli_powder_2.png";
    def.shakingImage = "chilli_powder_3.png";
    def.tiltPoint = atT(439.990143f, 674.83075f);
    def.shakePoint = atS(480.881683f, 740.728943f);
    def.backPoint = atS(439.990143f, 674.83075f);
    return def;
}

const ShakeCase kShakeCases[] = {
    {"BakedEggSalt", bakedEggSalt, atT(389.990143f, 654.83075f), 4},
    {"ChilliToastChilli", chilliToastChilli, atS(439.990143f, 674.83075f), 2},
};

class ShakeTest : public PourTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, TiltsShakesTwiceFadesTheLayerInAndFreesTheNextItem) {
    setVisibleSize(720, 1280);
    dropFirst([](MechanicsTestStep& s) {
        s.layers.push_back(s.addPanLayer("BE1_pan_salt.png", PanLayerStart::kTransparent));
        ShakeDef shake = GetParam().def();
        shake.panLayer = s.layers.back();
        ItemDef def = defaultItemDef();
        def.image = shake.restImage;
        def.exitSide = GetParam().exitSide;
        def.particle = ParticleChild{"pour_sugar.plist", {54.85544f, 179.27896f}, 130};
        def.use = shake;
        return def;
    });
    const ShakeDef shake = GetParam().def();
    bw::ParticleSystemQuad* particle = step->queue()->particleOf(1);
    // The next item waits at another opacity until the shake frees it.
    item(2)->setOpacity(200);

    EXPECT_EQ(image(item(1)), shake.heldImage);
    at(0.48f);
    EXPECT_EQ(layer()->getOpacity(), 0);
    EXPECT_LT(distance(item(1)->getPosition(), step->at(shake.tiltPoint)), kFrameMotion);
    // First shake: out to Q in 0.2 s with the powder, back in 0.3 s without.
    at(0.6f);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), -130);
    EXPECT_EQ(image(item(1)), shake.shakingImage);
    EXPECT_TRUE(sounding("add_powder.mp3"));
    EXPECT_TRUE(particle->isActive());
    at(0.69f);
    EXPECT_LT(distance(item(1)->getPosition(), step->at(shake.shakePoint)), kFrameMotion);
    at(0.8f);
    EXPECT_FALSE(sounding("add_powder.mp3"));
    EXPECT_FALSE(particle->isActive());
    at(0.99f);
    EXPECT_LT(distance(item(1)->getPosition(), step->at(GetParam().back)), kFrameMotion);
    at(1.1f);
    EXPECT_TRUE(sounding("add_powder.mp3"));
    EXPECT_EQ(played("add_powder.mp3"), 2);
    at(1.52f);
    EXPECT_EQ(layer()->getOpacity(), 255);
    EXPECT_EQ(item(2)->getOpacity(), 200);
    at(1.72f);
    EXPECT_EQ(item(2)->getOpacity(), 255);
    EXPECT_FLOAT_EQ(particle->getScale(), 0);
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(image(item(1)), shake.heldImage);
    at(2.35f);
    EXPECT_EQ(item(1)->getPosition(), step->itemHome);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), 0);
    expectQueueAdvance(1.7f, kTipQueueTimes, GetParam().exitSide);
}

INSTANTIATE_TEST_SUITE_P(Values, ShakeTest, ::testing::ValuesIn(kShakeCases),
                         [](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

// --- Liquid pour: the baked egg's water (a tilted jug with a particle
// stream and a layer delay) and its tomato puree (a bowl moved upright with
// an animation stream and a shrinking content). ---

TEST_F(PourTest, LiquidPourOfTheWaterJug) {
    dropFirst([](MechanicsTestStep& s) {
        s.layers.push_back(s.addPanLayer("BE1_pan_water.png", PanLayerStart::kScaleZero));
        ItemDef def = defaultItemDef();
        def.image = "BE1_water_1.png";
        def.particle = ParticleChild{"waterjug.plist", {10.637817f, 181.6986f}, 95};
        LiquidPourDef water = defaultLiquidPourDef();
        water.panLayer = s.layers.back();
        water.tilt = -95;
        water.target = atT(336.078857f, 670.73877f);
        water.pouringImage = "BE1_water_2.png";
        water.endImage = "BE1_water.png";
        water.layerDelay = 0.8f;
        def.use = water;
        return def;
    });
    bw::ParticleSystemQuad* stream = step->queue()->particleOf(1);
    at(0.52f);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), -95);
    EXPECT_EQ(item(1)->getPosition(), step->T(336.078857f, 670.73877f));
    EXPECT_EQ(image(item(1)), "BE1_water_2.png");
    EXPECT_TRUE(stream->isActive());
    EXPECT_TRUE(sounding("pour_milk.mp3"));
    at(1.25f);
    EXPECT_FLOAT_EQ(layer()->getScale(), 0);
    at(3.25f);
    EXPECT_GT(layer()->getScale(), 0);
    EXPECT_EQ(bursts(), 0);
    at(3.35f);
    EXPECT_FLOAT_EQ(layer()->getScale(), step->scaleMin);
    EXPECT_FALSE(stream->isActive());
    EXPECT_FLOAT_EQ(stream->getScale(), 0);
    EXPECT_EQ(image(item(1)), "BE1_water.png");
    EXPECT_FLOAT_EQ(item(1)->getRotation(), 0);
    EXPECT_FALSE(sounding("pour_milk.mp3"));
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burstPositions().back(), step->stoveSprite->getPosition());
    expectQueueAdvance(3.3f, kPourQueueTimes);
}

TEST_F(PourTest, LiquidPourOfThePureeBowl) {
    dropFirst([](MechanicsTestStep& s) {
        s.layers.push_back(s.addPanLayer("BE1_pan_tomato_puree.png", PanLayerStart::kScaleZero));
        bw::Sprite* anim = s.addPourAnim({"tomato_ani1.png", "tomato_ani2.png"}, atS(242.233337f, 497.024658f), 20);
        s.layers.push_back(anim);
        ItemDef def = defaultItemDef();
        def.image = "HC2_small_bowl.png";
        def.content = ContentChild{"BE1_tomato_puree.png", bw::Vec2(106.50159f, 24.636353f), {0.5f, 0}};
        LiquidPourDef puree = defaultLiquidPourDef();
        puree.panLayer = s.layers.front();
        puree.streamAnim = anim;
        def.use = puree;
        return def;
    });
    bw::Sprite* content = step->queue()->contentOf(1);
    bw::Sprite* anim = layer(1);
    EXPECT_FALSE(anim->isVisible());
    at(0.52f);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), 0);
    EXPECT_EQ(item(1)->getPosition(), step->T(263.165955f, 652.768372f));
    EXPECT_TRUE(anim->isVisible());
    at(1.5f);
    EXPECT_GT(layer()->getScale(), 0);
    at(2.55f);
    EXPECT_FALSE(anim->isVisible());
    EXPECT_FLOAT_EQ(content->getScale(), 0);
    EXPECT_FLOAT_EQ(layer()->getScale(), step->scaleMin);
    EXPECT_EQ(item(1)->getLocalZOrder(), 5);
    expectQueueAdvance(2.5f, kPourQueueTimes);
}

}  // namespace

namespace {

// The baked egg's second step shakes its herbs into the pot: one shaker
// outside any stove, taken in its sub-step with no click, kept
// at its z-order, shaken at screen points, praised at the pot and followed
// by the step's own end.
TEST_F(PourTest, HerbsShakeOfTheSecondStep) {
    bw::Sprite* pot = nullptr;
    int stepEnds = 0;
    openReady([&pot, &stepEnds](MechanicsTestStep& s) {
        s.subStep = 3;
        pot = bw::Sprite::create("BE2_pot_back.png");
        pot->setPosition(s.S(383.001617f, 413.162659f));
        s.addChild(pot);
        bw::Sprite* potPepper = bw::Sprite::create("BE2_pot_pepper.png");
        potPepper->setOpacity(0);
        pot->addChild(potPepper);
        s.layers = {potPepper};
        QueueDef queueDef = defaultQueueDef();
        queueDef.releaseHintDelay = 0.6f;
        queueDef.releaseTouchOff = false;
        queueDef.returnStopsSounds = false;
        IngredientQueue& queue = s.addQueue(queueDef);
        queue.activeSubStep = 3;
        ItemDef herbs = defaultItemDef();
        herbs.image = "mix_herbs_1.png";
        herbs.home = atS(655.553101f, 601.852112f);
        herbs.parkSide = 2;
        herbs.clickAtGrab = false;
        herbs.raiseWhileHeld = false;
        herbs.dragTarget = atS(393.983582f, 487.041107f);
        herbs.dropZone = rectS(387, 438, 50, 50);
        herbs.particle = ParticleChild("pour_sugar.plist", {54.85544f, 179.27896f}, 130, "Imgcuminn_1Particla.png");
        ShakeDef shake = defaultShakeDef();
        shake.restImage = "mix_herbs_2.png";  // a release keeps the held image
        shake.heldImage = "mix_herbs_2.png";
        shake.shakingImage = "mix_herbs_3.png";
        shake.tiltPoint = atS(509.990143f, 644.83075f);
        shake.shakePoint = atS(550.881683f, 710.728943f);
        shake.panLayer = potPepper;
        shake.praiseNode = pot;
        shake.then = [&stepEnds] { ++stepEnds; };
        herbs.use = shake;
        queue.addItem(herbs);
        CommonEntryEffect(s.items[1], 2);
    });
    tick(1.5f);
    bw::Sprite* herbs = item(1);
    EXPECT_EQ(herbs->getPosition(), step->S(655.553101f, 601.852112f));
    clearSounds();
    // A miss: no click, no z-order change, back with the pointer 0.6 s later.
    touchDown(herbs->getPosition());
    ASSERT_TRUE(step->isDragging);
    EXPECT_EQ(played("playSound.mp3"), 0);
    EXPECT_EQ(herbs->getLocalZOrder(), 1);
    EXPECT_EQ(image(herbs), "mix_herbs_2.png");
    touchMove(bw::Vec2(650, 900));
    touchUp(bw::Vec2(650, 900));
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(image(herbs), "mix_herbs_2.png");
    tick(0.7f);
    EXPECT_EQ(herbs->getPosition(), step->itemHome);
    EXPECT_TRUE(step->hintHands[1]->isVisible());

    // Other sub-steps do not take the shaker.
    step->subStep = 2;
    touchDown(herbs->getPosition());
    EXPECT_FALSE(step->isDragging);
    touchUp(herbs->getPosition());
    step->subStep = 3;

    ASSERT_TRUE(dragInto(herbs, step->at(rectS(387, 438, 50, 50))));
    elapsed_ = 0;
    at(1.52f);
    EXPECT_EQ(step->layers[0]->getOpacity(), 255);
    EXPECT_EQ(played("add_powder.mp3"), 2);
    EXPECT_EQ(stepEnds, 0);
    at(1.75f);
    EXPECT_EQ(stepEnds, 1);
    EXPECT_EQ(bursts(), 1);
    EXPECT_EQ(burstPositions().back(), pot->getPosition());
}

// --- Leaving mid-pour: the template's home at the drop, before the pour's
// loops begin. The step goes on moving while it fades out; no loop it
// starts then may outlive it on the scenes that follow. ---

struct LeavingCase {
    const char* name;
    ItemMaker item;
};

void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.name; }

ItemMaker plateWith(ItemUse use) {
    return [use](MechanicsTestStep&) {
        ItemDef def = defaultItemDef();
        def.image = "BE1_plate.png";
        def.use = use;
        return def;
    };
}

const LeavingCase kLeavingCases[] = {
    {"OilPour", oilBottle()},
    {"BowlTip", plateWith(defaultBowlTipDef())},
    {"Shake", plateWith(defaultShakeDef())},
    {"LiquidPour", plateWith(defaultLiquidPourDef())},
};

class LeavingMidPourTest : public PourTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingMidPourTest, NoLoopOfTheStepOutlivesIt) {
    dropFirst(GetParam().item);
    step->onHome(nullptr);
    tick(ScreenManager::kFadeSeconds + 10);
    EXPECT_NE(firstChildOf<LevelSelect>(runningScene()), nullptr);
    for (const auto& effect : bw::AudioEngine::getInstance()->playingEffects())
        EXPECT_FALSE(effect.loop) << effect.file << " still loops";
}

INSTANTIATE_TEST_SUITE_P(Pours, LeavingMidPourTest, ::testing::ValuesIn(kLeavingCases),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return std::string(info.param.name); });

}  // namespace
