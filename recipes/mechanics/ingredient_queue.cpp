/*
 * Brings a step's ingredients in one after another and handles grabbing, carrying, dropping and
 * returning them. addItem() fills lists that run in parallel with step.items; start() enters the
 * first item, and advance() sends the used one off and has bringNext() schedule the following one.
 * A grab writes step.itemIndex, which the later handlers, the stir sound and bringNext() read to
 * know the current item; a release does not clear it.
 */
#include "recipes/mechanics/ingredient_queue.h"

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/instant.h"
#include "engine/audio/audio_engine.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr std::uint8_t kGrabbable = 255;
constexpr int kReturnedZOrder = 5;
}  // namespace

// The zero-time MoveTo puts the hand back at a in each round before it glides to b in 1 s. Nothing
// here ends the loop, so the caller has to stop the hand's actions.
void runSwipeHint(bw::Sprite* hand, const bw::Vec2& a, const bw::Vec2& b) {
    if (!hand) return;
    hand->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::Show::create(), bw::MoveTo::create(0, a), bw::MoveTo::create(1.0f, b), bw::Hide::create(), nullptr)));
}

IngredientQueue::IngredientQueue(CookingStep& step, QueueDef def) : StepMechanic(step), def_(std::move(def)) {}

IngredientQueue::~IngredientQueue() = default;

// Returns the item's index, counted from 1 because items[0] is a null placeholder. Item 3 is
// items[3] but contents_[2] and particles_[2]; both lists get a null when there is no child, so
// that the indexes keep matching.
int IngredientQueue::addItem(const ItemDef& item) {
    defs_.push_back(item);
    ItemDef& def = defs_.back();
    // A shaker's and a stir tool's images come from their definitions.
    if (const auto* shake = std::get_if<ShakeDef>(&def.use)) {
        if (def.heldImage.empty()) def.heldImage = shake->heldImage;
        if (def.restImage.empty()) def.restImage = shake->restImage;
    } else if (const auto* stir = std::get_if<StirDef>(&def.use)) {
        if (def.restImage.empty()) def.restImage = stir->restImage;
    }

    // A one-sprite queue's later items take the first one's sprite and
    // content child.
    const bool shared = def_.oneSprite && count() > 1;
    // A shared sprite keeps the first item's position, scale and z-order; those of later items are
    // not applied.
    bw::Sprite* sprite = shared ? step.items[1] : bw::Sprite::create(def.image);
    if (!shared) {
        sprite->setPosition(step.at(def.home));
        sprite->setScale(def.scaleFactor * step.scaleMin);
        step.addChild(sprite, def.zOrder);
    }
    bw::Sprite* content = shared ? contents_.front() : nullptr;
    // A one-sprite queue makes the child even when its first item has no content, since later
    // items can only reuse this one.
    if (!shared && (def.content || def_.oneSprite)) {
        const ContentChild child = def.content.value_or(ContentChild(std::string()));
        content = bw::Sprite::create(child.image);
        content->setAnchorPoint(child.anchor);
        const bw::Size size = sprite->getContentSize();
        content->setPosition(child.position.value_or(bw::Vec2(size.width / 2, size.height / 2)));
        sprite->addChild(content, child.zOrder);
    }
    contents_.push_back(content);
    bw::ParticleSystemQuad* particle = nullptr;
    if (def.particle) {
        const ParticleChild& p = *def.particle;
        particle = step.addParticleChild(sprite, p.plist, p.position, p.rotation, p.texture, p.startSize);
    }
    particles_.push_back(particle);
    // Runs once the sprite, content and particle have been set up, but before the sprite is parked
    // and listed in step.items.
    if (def.build) def.build(sprite);
    if (!shared) CommonExitEffect(sprite, def.parkSide != 0 ? def.parkSide : def_.parkSide);
    step.items.push_back(sprite);
    return count();
}

bw::Sprite* IngredientQueue::contentOf(int index) const {
    return index >= 1 && index <= count() ? contents_[static_cast<std::size_t>(index - 1)] : nullptr;
}

bw::ParticleSystemQuad* IngredientQueue::particleOf(int index) const {
    return index >= 1 && index <= count() ? particles_[static_cast<std::size_t>(index - 1)] : nullptr;
}

bw::Sprite* IngredientQueue::takenSprite(int index) const {
    if (index < 1 || index > count()) return nullptr;
    bw::Sprite* carried = item(index).carried;
    return carried ? carried : step.items[static_cast<std::size_t>(index)];
}

bool IngredientQueue::isStirTool(int index) const {
    return index >= 1 && index <= count() && std::holds_alternative<StirDef>(item(index).use);
}

// Goes by the last grab, so it still names the tool after it was let go.
const StirDef* IngredientQueue::heldStir() const {
    const int i = step.itemIndex;
    if (i < 1 || i > count()) return nullptr;
    return std::get_if<StirDef>(&item(i).use);
}

void IngredientQueue::reskin(int index) {
    if (!def_.oneSprite || index < 1 || index > count()) return;
    bw::Sprite* sprite = step.items[static_cast<std::size_t>(index)];
    const ItemDef& def = item(index);
    if (bw::Sprite* content = contentOf(index)) {
        content->setTexture(def.content ? def.content->image : std::string());
        // The item before may have left the shared child faded or hidden.
        content->setOpacity(kGrabbable);
        // Centred on the image shown so far.
        const bw::Size size = sprite->getContentSize();
        const std::optional<bw::Vec2> at = def.content ? def.content->position : std::nullopt;
        content->setPosition(at.value_or(bw::Vec2(size.width / 2, size.height / 2)));
        content->setVisible(true);
    }
    sprite->setTexture(def.image);
}

// In a one-sprite queue touchBegan() accepts only offered_, so an item can be taken only after it
// has come through here. A reskinWith or an item's own enter replaces the standard one and does
// not run in addition to it.
void IngredientQueue::enter(int index) {
    bw::Sprite* sprite = step.items[static_cast<std::size_t>(index)];
    offered_ = index;
    if (def_.oneSprite && def_.reskinWith) {
        def_.reskinWith(index);
    } else {
        reskin(index);
    }
    if (item(index).enter) {
        item(index).enter(sprite);
    } else {
        CommonEntryEffect(sprite, item(index).parkSide != 0 ? item(index).parkSide : def_.parkSide);
    }
}

void IngredientQueue::start() {
    if (count() < 1) return;
    bw::Sprite* first = step.items[1];
    enter(1);
    after(&step, def_.startDelay, [this, first] {
        step.DelayVocal(1);
        step.pointAt(first);
    });
}

// A negative times.exit leaves the used item where it is. Its sprite and side are copied now,
// because itemIndex may change before the delay ends. In a one-sprite queue the leaving sprite is
// also the next one, which enter() reskins at times.entry.
void IngredientQueue::advance(const QueueTimes& times) {
    const int used = step.itemIndex;
    if (used >= 1 && used <= count() && times.exit >= 0) {
        bw::Sprite* sprite = step.items[static_cast<std::size_t>(used)];
        const int side = item(used).exitSide;
        after(&step, times.exit, [sprite, side] { CommonExitWithEffect(sprite, side); });
    }
    bringNext(times.entry, times.voice, times.inputAfterVoice);
}

// The delays all count from this call: with voiceDelay 2 and inputAfterVoice 0.5, input returns
// after 2.5 s. After the last item only input comes back. If the player takes item 3 before its
// voice, itemIndex is 3 and 3 < 3 fails, so pointer and input are skipped while the voice still
// plays.
void IngredientQueue::bringNext(float entryDelay, float voiceDelay, float inputAfterVoice) {
    const int next = step.itemIndex + 1;
    if (next < 1 || next > count()) {
        after(&step, voiceDelay + inputAfterVoice, [this] { step.TouchStatus(true); });
        return;
    }
    bw::Sprite* sprite = step.items[static_cast<std::size_t>(next)];
    after(&step, entryDelay, [this, next] { enter(next); });
    const bool pointer = !isStirTool(next) && item(next).pointOnEntry;
    // A quick player may have taken the item before its voice (input was
    // on, as after a stir): then no pointer goes to it, and input comes back
    // with its own mechanic's end, not in the middle of it.
    after(&step, voiceDelay, [this, next, sprite, pointer] {
        step.DelayVocal(next);
        if (pointer && step.itemIndex < next) step.pointAt(sprite);
    });
    after(&step, voiceDelay + inputAfterVoice, [this, next] {
        if (step.itemIndex < next) step.TouchStatus(true);
    });
}

void IngredientQueue::touchBegan() {
    if (def_.oneTakePerTouch && step.isKnobTouched) return;
    for (int i = 1; i <= count(); ++i) {
        // One sprite: it is the offered item alone, at any opacity.
        if (def_.oneSprite && i != offered_) continue;
        bw::Sprite* sprite = takenSprite(i);
        // Opacity is read from the item itself, but actions and box from the sprite that will
        // move. Asking for no running actions keeps an item from being caught while it is still
        // jumping home.
        const bool free = (def_.oneSprite || step.items[static_cast<std::size_t>(i)]->getOpacity() == kGrabbable) &&
                          sprite->getNumberOfRunningActions() == 0;
        if (item(i).takeable && free && sprite->getBoundingBox().containsPoint(step.touchPoint)) {
            grab(i);
            if (def_.oneTakePerTouch) return;
        }
    }
}

void IngredientQueue::grab(int index) {
    const ItemDef& def = item(index);
    bw::Sprite* sprite = takenSprite(index);
    // Set before DelaySound(4), which finds the stir sound through it.
    step.itemIndex = index;
    if (def.clickAtGrab) TapSound();
    // Home is where the item jumped to under the finger, or where it stood
    // before.
    if (def_.homeBeforeGrabJump) step.itemHome = sprite->getPosition();
    // For an item at (100, 200) touched at (130, 220), home becomes (130, 220), or stays (100,
    // 200) with homeBeforeGrabJump.
    if (def.toFingerAtGrab) sprite->setPosition(step.touchPoint);
    if (!def_.homeBeforeGrabJump) step.itemHome = sprite->getPosition();
    if (def.raiseWhileHeld) sprite->setLocalZOrder(def.heldZOrder);
    if (def_.grabHidesPointer) step.hintHands[1]->setVisible(false);
    step.isDragging = true;
    // The egg crack sets isDragging too; holding_ is the queue's own mark.
    holding_ = true;
    if (!def.heldImage.empty()) sprite->setTexture(def.heldImage);
    if (const auto* stir = std::get_if<StirDef>(&def.use)) {
        // The rolling pin's loop starts with its first stroke.
        if (stir->kind != StirDef::Kind::kDoughRoll) step.DelaySound(4);
    } else if (def.pointWhileHeld) {
        step.pointAtPoint(step.at(def.dragTarget), def.dragTargetRotation);
    }
    if (def.onGrab) def.onGrab(index);
}

void IngredientQueue::touchMoved() {
    if (!holdsItem()) return;
    const int index = step.itemIndex;
    if (index < 1 || index > count()) return;
    // A stir tool leaves here, so its dropZone is not tested and drop() is not reached.
    if (isStirTool(index)) {
        stirStroke();
        return;
    }
    if (step.carry(takenSprite(index), item(index).dropZone)) drop(index);
}

void IngredientQueue::drop(int index) {
    // Both marks are cleared first, so lifting the finger afterwards does not return the item in
    // the middle of its pour.
    step.isDragging = false;
    holding_ = false;
    if (item(index).inputOffAtDrop) step.TouchStatus(false);
    step.hintHands[1]->setVisible(false);
    runPour(index);
}

void IngredientQueue::touchEnded() {
    // The loop this stir started, and only that one.
    if (step.stirSoundId != 0) {
        bw::AudioEngine::getInstance()->stopEffect(step.stirSoundId);
        step.stirSoundId = 0;
    }
    if (!holdsItem()) return;
    step.isDragging = false;
    holding_ = false;
    if (def_.releaseInputPause > 0) {
        step.TouchStatus(false);
        after(&step, def_.releaseInputPause, [this] { step.TouchStatus(true); });
    } else if (def_.releaseTouchOff) {
        step.TouchOff(0);
    }
    if (def_.releaseStopsSounds) {
        // Reaches returnItem() through the step's virtual TouchEnd(), so a derived step's override
        // takes part; the other branch bypasses it.
        step.TouchEnd();
    } else {
        returnItem(false);
    }
    if (def_.releaseHidesHint) step.hintHands[1]->setVisible(false);
    const int index = step.itemIndex;
    if (index < 1 || index > count()) return;
    if (const std::optional<DesignPoint>& point = item(index).pointAfterRelease) {
        const bw::Vec2 at = step.at(*point);
        after(&step, def_.releaseHintDelay, [this, at] { step.pointAtPoint(at, 180); });
        return;
    }
    if (isStirTool(index)) return;
    bw::Sprite* sprite = step.items[static_cast<std::size_t>(index)];
    // pointAt() reads the position when the delay ends, so the hint goes to where the item is by
    // then.
    after(&step, def_.releaseHintDelay, [this, sprite] { step.pointAt(sprite); });
}

void IngredientQueue::returnItem(bool stopSounds) {
    // Needs both the caller's and the definition's consent; code 99 passes through the step to the
    // base screen.
    if (stopSounds && def_.returnStopsSounds) step.DelaySound(99);
    const int index = step.itemIndex;
    if (index < 1 || index > count()) return;
    bw::Sprite* sprite = takenSprite(index);
    // A raised item comes down to 5, whatever zOrder its definition gives.
    if (item(index).raiseWhileHeld) sprite->setLocalZOrder(kReturnedZOrder);
    // A stir tool stays where it was let go; the rolling pin goes back.
    const StirDef* stir = std::get_if<StirDef>(&item(index).use);
    if (!stir || stir->kind == StirDef::Kind::kDoughRoll) {
        // The wait prolongs the action: with returnWait 0.3 the item is busy for 0.8 s, during
        // which touchBegan() refuses it.
        sprite->runAction(bw::Sequence::create(bw::JumpTo::create(0.5f, step.itemHome, 150, 1),
                                               bw::DelayTime::create(def_.returnWait), nullptr));
    }
    if (def_.returnRestoresImage && !item(index).restImage.empty()) sprite->setTexture(item(index).restImage);
}

// A given node wins over where, even over kNone. Without one, kStove takes the stove and any value
// but kNone the pan; if that sprite is null, the particle gets a default Vec2.
void IngredientQueue::praise(PraiseAt where, bw::Node* node) {
    if (!node) {
        if (where == PraiseAt::kNone) return;
        node = where == PraiseAt::kStove ? static_cast<bw::Node*>(step.stoveSprite) : step.panSprite;
    }
    step.DelayParticle(1, &step, node ? node->getPosition() : bw::Vec2());
}
