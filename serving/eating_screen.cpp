/*
 * Shows the finished dish and lets the player eat it by rubbing holes in a picture of it. init
 * defers addSprites, which builds the dish, the banner, the render texture and the hidden camera
 * button; a second later copyDishToEatTexture draws the dish into the texture and makes the real
 * food transparent. From then on each accepted touch stamps a bite out of the texture, and enough
 * bites inside biteRect bring up the camera. The global ChoiseLevel selects the dish both when it
 * is built and when it is copied.
 */
#include "serving/eating_screen.h"

#include <climits>

#include "app/admob_helper.h"
#include "app/globals.h"
#include "common/sound_helpers.h"
#include "common/sprite_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay.h"
#include "engine/actions/ease.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/frame.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "serving/dish.h"

namespace {

constexpr float kBannerLift = 2000;
// Erases the picture wherever the stamp is opaque: colour and alpha times
// one minus the stamp's alpha.
constexpr bw::BlendFunc kEraseBlend{bw::BlendFactor::kZero, bw::BlendFactor::kOneMinusSrcAlpha};

bw::Sprite* addStretchedAt(bw::Node* layer, const char* file, const bw::Vec2& at, float sx, float sy, int z) {
    auto* sprite = bw::Sprite::create(file);
    sprite->setPosition(at);
    sprite->setScale(sx, sy);
    layer->addChild(sprite, z);
    return sprite;
}

bw::Vec2 centreOf(const bw::Node* node) {
    const bw::Size size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

}  // namespace

bw::Scene* EatingScreen::createScene() { return createSceneWith<EatingScreen>(); }

EatingScreen* EatingScreen::create() { return createLayer<EatingScreen>(); }

bool EatingScreen::init() {
    if (!bw::Layer::init()) return false;
    registerTouchListener();
    auto* textures = bw::Director::getInstance()->getTextureCache();
    // Runs before any of this scene's pictures are loaded, so that it drops only textures cached
    // earlier.
    textures->removeAllTextures();
    textures->removeUnusedTextures();
    if (isAdActive) AdmobHelper::hideAd();
    computeScales(0);
    addBackground("scene_bg2.png");
    addTable("scene_bg1.png", 328.302338f);
    addMenuItem(710, kMenuDesignY, kMenuZOrder);
    SoundChecking();
    TouchStatus(false);
    scheduleCheck();
    registerKeyListener();
    TouchOff(1);
    // The dish is built on the next frame.
    runAction(bw::Sequence::create(bw::DelayTime::create(0), bw::CallFunc::create([this] { addSprites(); }),
                                   nullptr));
    return true;
}

void EatingScreen::addSprites() {
    addDish();
    addTapToEatBanner();
    // Covers the whole 768 by 1024 design area, scaled and cut to whole pixels. If it can't be
    // created, the member stays null and both copying and biting skip it.
    eatTexture = bw::RenderTexture::create(int(768 * scaleX), int(1024 * scaleY));
    if (eatTexture) {
        eatTexture->setPosition(S(384, 512));
        addChild(eatTexture, kBiteZOrder);
    }
    runAction(bw::Sequence::create(bw::DelayTime::create(1),
                                   bw::CallFunc::create([this] { copyDishToEatTexture(); }), nullptr));
    addCamera();
}

void EatingScreen::addDish() {
    // An unknown recipe number only writes a log line; the scene goes on without plate and food,
    // which is why later code checks for them.
    const DishSetup* dish = dishFor(ChoiseLevel);
    if (!dish) {
        bw::log("EatingScreen: no dish for recipe %d", ChoiseLevel);
        return;
    }
    plateSprite = addStretchedAt(this, dish->plate, S(dish->plateAt.x, dish->plateAt.y), scaleX, scaleY, 0);
    foodSprite = addStretchedAt(this, dish->food, S(dish->foodAt.x, dish->foodAt.y), scaleX, scaleY, 0);
    bw::Sprite* holder = dish->holder == DishHolder::kPlate ? plateSprite : foodSprite;
    const bw::Vec2 at = dish->partsAtHolderCentre ? centreOf(holder) : dish->partsAt;
    // Parts are added in list order at one z-order, which is what lets copyDishToEatTexture find
    // them again by index among the holder's children.
    for (const char* part : dish->parts) CreatSprite(holder, part, at, 1);
}

void EatingScreen::addTapToEatBanner() {
    const bw::Vec2 rest = S(406.962219f, 248.433762f);
    tapToEatBanner = addStretchedAt(this, "tap_to_eat.png", {rest.x, rest.y + kBannerLift}, scaleX, scaleY, 10);
    bw::Sprite* glow = CreatSprite(tapToEatBanner, "tap_to_eat1.png", centreOf(tapToEatBanner), -1);
    glow->runAction(bw::RepeatForever::create(bw::RotateBy::create(0.5f, 360)));
    // The banner waits 0.5 s, drops in for 1 s, rests 1.5 s and leaves for 1 s, 4 s in all. The
    // two moves cancel out, so it ends where it started, 2000 above its resting place.
    tapToEatBanner->runAction(bw::Sequence::create(
        bw::DelayTime::create(0.5f), bw::EaseBackInOut::create(bw::MoveBy::create(1, {0, -kBannerLift})),
        bw::DelayTime::create(1.5f), bw::EaseBackInOut::create(bw::MoveBy::create(1, {0, kBannerLift})), nullptr));
}

void EatingScreen::addCamera() {
    cameraButton = addStretchedAt(this, "BT_Camera.png", S(600, 953.273804f), scaleX, scaleY, 2);
    // The first pulse replaces the separate x and y scales with the uniform GolbalScal. One pulse
    // takes 0.6 s, and UINT_MAX repeats make it endless in practice.
    cameraButton->runAction(bw::Repeat::create(bw::Sequence::create(bw::ScaleTo::create(0.3f, GolbalScal * 1.1f),
                                                                    bw::ScaleTo::create(0.3f, GolbalScal), nullptr),
                                               UINT_MAX));
    cameraButton->setVisible(false);
}

void EatingScreen::copyDishToEatTexture() {
    playVocla("tap to eat.mp3");
    const DishSetup* dish = dishFor(ChoiseLevel);
    if (eatTexture) {
        // The plate, where it is edible, is drawn before the food so that it lies beneath it.
        // Nested parts come along with the holder they belong to. All this has to happen before
        // the food's opacity is set to 0, or the copy would be transparent as well.
        eatTexture->begin();
        if (dish && dish->plateIsEdible) eatTexture->drawNode(plateSprite);
        if (foodSprite) eatTexture->drawNode(foodSprite);
        eatTexture->end();
        bw::renderNow();
    }
    // What the player now sees of the food is the copy, so a hole in the copy shows what lies
    // behind it and not the food again.
    if (foodSprite) foodSprite->setOpacity(0);
    CrateFrema();
    if (!dish) return;
    bw::Sprite* holder = dish->holder == DishHolder::kPlate ? plateSprite : foodSprite;
    const auto& parts = holder->getChildren();
    // These parts now exist only in the copy; left visible, they would show through the bites. An
    // index beyond the children is skipped.
    for (int index : dish->edibleOnlyParts)
        if (index < int(parts.size())) parts[std::size_t(index)]->setVisible(false);
}

// At scale 1 this spans x from 121 to 693 and y from 287 to 628; each axis is scaled on its own.
bw::Rect EatingScreen::biteRect() const { return bw::Rect(121 * scaleX, 287 * scaleY, 572 * scaleX, 341 * scaleY); }

void EatingScreen::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    if (getChildByTag(102)) return;  // the web poster is open
    if (isFrameShown) {
        onFrameTouch(touchPoint);
        return;
    }
    if (cameraButton && cameraButton->isVisible() && cameraButton->getBoundingBox().containsPoint(touchPoint))
        onCameraTap();
    if (biteRect().containsPoint(touchPoint)) {
        ++biteCount;
        playEffectOnce("eat_sound_effect.mp3");
        // Tested for equality, so the camera is brought up by exactly one bite, while the count
        // goes on rising after it.
        if (biteCount == kBitesToCamera) {
            bw::log("ViewComplet");
            if (cameraButton) cameraButton->setVisible(true);
        }
    }
    // Touches outside biteRect stamp too, but they neither count nor make a sound.
    stampBite(touchPoint);
}

void EatingScreen::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    bw::log("Vec2(%f,%f)", touchPoint.x, touchPoint.y);
}

// The stamp is drawn into the texture and never added to the scene. The texture isn't cleared
// between stamps, so bites add up: where the stamp's alpha is 0.5, one touch leaves half of the
// picture and a second one a quarter.
void EatingScreen::stampBite(const bw::Vec2& at) {
    if (!eatTexture) return;
    bw::Sprite* stamp = bw::Sprite::create("eating.png");
    stamp->setPosition(at);
    stamp->setBlendFunc(kEraseBlend);
    eatTexture->begin();
    eatTexture->drawNode(stamp);
    eatTexture->end();
    bw::renderNow();
}
