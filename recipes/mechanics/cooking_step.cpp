/*
 * Keeps a recipe step's mechanics, hands touches to them in the order they were added, and builds
 * the sprites and particles they act on. The add functions create a mechanic, store it in
 * mechanics_ and remember a typed pointer; a second mechanic of the same kind takes over that
 * pointer, though both still get touches. Touches first pass the base screen's prologue, then
 * reach the mechanics active for the current subStep. The mechanics work through the step's shared
 * fields, such as touchPoint, isDragging and itemIndex.
 */
#include "recipes/mechanics/cooking_step.h"

#include <algorithm>

#include "engine/actions/animate.h"
#include "engine/render/texture.h"
#include "engine/actions/jump.h"
#include "engine/actions/repeat.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/egg_crack.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/knife_cut.h"
#include "recipes/mechanics/oven.h"
#include "recipes/mechanics/spoon_transfer.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr float kHolderXY = 5000;  // where a particle's texture holder waits, out of sight
}

// Defined here, where StepMechanic is a complete type, because destroying mechanics_ needs its
// full definition.
CookingStep::CookingStep() = default;
CookingStep::~CookingStep() = default;

bw::Vec2 CookingStep::at(const DesignPoint& p) const {
    switch (p.space) {
        case DesignPoint::Space::kTable: return T(p.x, p.y);
        case DesignPoint::Space::kScreen: return S(p.x, p.y);
        case DesignPoint::Space::kRaw: break;
    }
    return {p.x, p.y};
}

// Each corner is converted in its own space and the size is their difference. rectS(387, 438, 50,
// 50) has corners S(387, 438) and S(437, 488), which gives 50 * scaleX by 50 * scaleY.
bw::Rect CookingStep::at(const DesignRect& r) const {
    const bw::Vec2 lo = at(r.lo);
    const bw::Vec2 hi = at(r.hi);
    return {lo, bw::Size(hi.x - lo.x, hi.y - lo.y)};
}

bool CookingStep::takesTouches() const {
    return touchListener && touchListener->isEnabled() && !(bgSprite && bgSprite->getNumberOfRunningActions() > 0);
}

// The node is moved before its box is read, so the test is on the new place, and a node that
// misses the zone has still been moved. Null gives false, so callers may use the node once this
// returns true.
bool CookingStep::carry(bw::Node* held, const DesignRect& zone) {
    if (!held) return false;
    held->setPosition(touchPoint);
    return held->getBoundingBox().intersectsRect(at(zone));
}

// With three portions, last is 2: tags 0, 10 and 20 give portions 0, 1 and 2, and the tag stays at
// 20, so a further call gives 2 again. Zero portions also give 0, so the caller must check for an
// empty list itself.
int CookingStep::takePortion(bw::Node* carrier, int portions) {
    const int last = std::max(0, portions - 1);
    const int portion = std::clamp(carrier->getTag() / kPortionTagStep, 0, last);
    carrier->setTag(std::min(carrier->getTag() + kPortionTagStep, last * kPortionTagStep));
    return portion;
}

void CookingStep::TapHintWork(bool show, const bw::Vec2& position) {
    if (!tapHintHand) return;
    tapHintHand->setVisible(show);
    tapHintHand->setPosition(position);
}

void CookingStep::pointAt(const bw::Node* node) {
    if (!node) return;
    pointAtPoint(node->getPosition() + bw::Vec2(0, 100 * scaleY));
}

void CookingStep::pointAtPoint(const bw::Vec2& position, int rotation) {
    ArrowMove(hintHands[1], position, rotation, 2);
}

// stove_ is set before build(), so stove() already answers while the stove is being built. A first
// hint that the step has set itself is kept.
Stove& CookingStep::addStove(const StoveDef& def) {
    Stove& stove = addMechanic<Stove>(def);
    stove_ = &stove;
    stove.build();
    // The first hint of a stove step is the knob-on swipe.
    if (!setup_.firstHint) setup_.firstHint = stove.knobOnSwipe();
    return stove;
}

IngredientQueue& CookingStep::addQueue(const QueueDef& def) {
    IngredientQueue& queue = addMechanic<IngredientQueue>(def);
    queue_ = &queue;
    return queue;
}

EggCrack& CookingStep::addEggCrack(const EggCrackDef& def) {
    EggCrack& egg = addMechanic<EggCrack>(def);
    eggCrack_ = &egg;
    return egg;
}

SpoonTransfer& CookingStep::addSpoonTransfer(const SpoonTransferDef& def) {
    SpoonTransfer& spoon = addMechanic<SpoonTransfer>(def);
    spoonTransfer_ = &spoon;
    return spoon;
}

Oven& CookingStep::addOven(const OvenDef& def) {
    Oven& oven = addMechanic<Oven>(def);
    oven_ = &oven;
    oven.build();
    // The first hint of an oven step: the voice and the swipe into the oven.
    if (!setup_.firstHint) setup_.firstHint = oven.firstHint();
    return oven;
}

KnifeCut& CookingStep::addKnifeCut(const KnifeCutDef& def) {
    KnifeCut& knife = addMechanic<KnifeCut>(def);
    knifeCut_ = &knife;
    knife.build();
    return knife;
}

bw::Sprite* CookingStep::addPanLayer(const std::string& image, PanLayerStart start, bool bob,
                                     const DesignPoint& position) {
    auto* layer = bw::Sprite::create(image);
    layer->setPosition(at(position));
    layer->setScale(scaleMin);
    addChild(layer, 1);
    // Zero replaces the scaleMin set above, so whoever shows the layer must grow it to scaleMin,
    // not to 1.
    if (start == PanLayerStart::kScaleZero) {
        layer->setScale(0);
    } else if (start == PanLayerStart::kHidden) {
        layer->setVisible(false);
    } else {
        layer->setOpacity(0);
    }
    // The jump has no displacement, so the layer does not drift however often it repeats.
    if (bob) layer->runAction(bw::RepeatForever::create(bw::JumpBy::create(1.0f, bw::Vec2(0, 0), 3, 1)));
    return layer;
}

// fryParticle stays null when the particle cannot be created, so its users must check it.
void CookingStep::addFryParticle() {
    fryParticle = bw::ParticleSystemQuad::create("fry_oil.plist");
    if (!fryParticle) return;
    fryParticle->setPosition(T(242.233337f, 411.165955f));
    fryParticle->setScale(0.5f * scaleMin);
    addChild(fryParticle, 2);
    fryParticle->stopSystem();
}

void CookingStep::addOilPourAnim(const DesignPoint& position, int zOrder) {
    oilPourAnim = addPourAnim({"Levle1_1cf_oil_ani1.png", "Levle1_1cf_oil_ani2.png"}, position, zOrder);
}

bw::Sprite* CookingStep::addPourAnim(const std::vector<std::string>& frames, const DesignPoint& position,
                                     int zOrder) {
    auto* anim = bw::Sprite::create(frames.empty() ? std::string() : frames.front());
    anim->setPosition(at(position));
    anim->setScale(scaleMin);
    addChild(anim, zOrder);
    anim->setVisible(false);
    // A single frame stays still; two frames at 0.2 s make a loop of 0.4 s.
    if (frames.size() > 1) {
        anim->runAction(bw::RepeatForever::create(bw::Animate::create(bw::Animation::create(frames, 0.2f))));
    }
    return anim;
}

// Position and rotation are local to the parent. Returns null without a parent or when the
// particle cannot be created, and nothing is added to the step then.
bw::ParticleSystemQuad* CookingStep::addParticleChild(bw::Node* parent, const std::string& plist,
                                                      const bw::Vec2& local, float rotation,
                                                      const std::string& textureImage, float startSize) {
    if (!parent) return nullptr;
    auto* particle = bw::ParticleSystemQuad::create(plist);
    if (!particle) return nullptr;
    particle->setPosition(local);
    particle->setRotation(rotation);
    if (startSize > 0) particle->setStartSize(startSize);
    if (!textureImage.empty()) {
        auto* holder = bw::Sprite::create(textureImage);
        holder->setPosition(kHolderXY, kHolderXY);
        addChild(holder, 1);
        particle->setTexture(holder->getTexture());
    }
    parent->addChild(particle);
    particle->stopSystem();
    return particle;
}

void CookingStep::addTapHintHandAt(const DesignPoint& position) {
    tapHintHand = bw::Sprite::create("Indication_Hand_Anim_1.png");
    tapHintHand->setPosition(at(position));
    tapHintHand->setScale(scaleMin);
    addChild(tapHintHand, 10);
    tapHintHand->setVisible(false);
    runImageFlip(tapHintHand, 0.1f, "Indication_Hand_Anim_2.png", 0.1f, "Indication_Hand_Anim_1.png");
}

void CookingStep::TouchEnd() {
    if (queue_) queue_->returnItem();
}

// Code 4 finds the tool through itemIndex, so a grab has to set that first. Without a queue or a
// stir tool the loop falls back to stir_1.mp3.
void CookingStep::DelaySound(int code) {
    if (code == 4) {
        const StirDef* stir = queue_ ? queue_->heldStir() : nullptr;
        startStirLoop(stir ? stir->loopSound : std::string("stir_1.mp3"));
        return;
    }
    BaseScreen::DelaySound(code);
}

// The first mechanic that uses a touch does not consume it. isActive() is read just before each
// call, so a handler that changes subStep also changes which later mechanics get the same touch.
void CookingStep::onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    for (auto& mechanic : mechanics_) {
        if (mechanic->isActive()) mechanic->touchBegan();
    }
}

void CookingStep::onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event*) {
    if (!touchPrologue(touches)) return;
    for (auto& mechanic : mechanics_) {
        if (mechanic->isActive()) mechanic->touchMoved();
    }
}

void CookingStep::onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event*) {
    // Runs before the prologue and without asking isActive(), so a mechanic whose sub-step is not
    // current is called too.
    for (auto& mechanic : mechanics_) mechanic->touchEndedUnguarded();
    if (!touchPrologue(touches)) return;
    logTouchEnded();
    for (auto& mechanic : mechanics_) {
        if (mechanic->isActive()) mechanic->touchEnded();
    }
}
