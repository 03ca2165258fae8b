#pragma once
// The recipe step that the cooking mechanics play on: the template plus the
// fields the mechanics keep their state in, and touch handlers that hand
// every touch to the step's mechanics in the order the step added them.
//
// A step derives from CookingStep, gives its template parameters in
// `stepSetup`, and in `addSprites` builds its mechanics from definitions
// whose defaults are the baked egg's values, changing only what differs:
//
//     void addSprites() override {
//         addStove(defaultStoveDef());            // stove, flame, pan, knob
//         panOil = addPanLayer("BE1_pan_oil.png", PanLayerStart::kScaleZero);
//         addFryParticle();
//         IngredientQueue& queue = addQueue(defaultQueueDef());
//         ItemDef oil = defaultItemDef();
//         oil.image = "BE1_oil_1.png";
//         oil.use = OilPourDef{};
//         queue.addItem(oil);                      // items[1]
//         ...
//     }
//
// The state stays where a person reading the node tree finds it: the
// fields below, the sprites' opacities (255 free, 254 used or locked),
// tags, running actions and `stirCount`. The step keeps no step counter.
#include <memory>
#include <string>
#include <vector>

#include "common/base_screen.h"
#include "engine/math/geometry.h"
#include "recipes/mechanics/design_point.h"

namespace bw {
class ParticleSystemQuad;
class Sprite;
}  // namespace bw

class StepMechanic;
class Stove;
class IngredientQueue;
class EggCrack;
class SpoonTransfer;
class Oven;
class KnifeCut;
struct StoveDef;
struct QueueDef;
struct EggCrackDef;
struct SpoonTransferDef;
struct OvenDef;
struct KnifeCutDef;

// How a pan layer waits for its ingredient.
enum class PanLayerStart {
    kTransparent,  // opacity 0: faded in by its mechanic
    kScaleZero,    // given scaleMin, then 0: grown back to scaleMin
    kHidden,       // opacity 255, hidden: shown whole by its mechanic
};

class CookingStep : public BaseScreen {
public:
    // A definition's point or rectangle on this screen.
    bw::Vec2 at(const DesignPoint& p) const;
    bw::Rect at(const DesignRect& r) const;

    // The tap hint hand: shown (or hidden) and then put at the position,
    // unscaled. Hiding parks it at kParkedHand.
    void TapHintWork(bool show, const bw::Vec2& position);
    static constexpr float kParkedHandXY = 100000;

    // The pointer hint (hintHands[1]) over a node: its position plus
    // (0, 100 * scaleY), rotation 180, mode 2.
    void pointAt(const bw::Node* node);
    // The same at a point given directly (rotation as given).
    void pointAtPoint(const bw::Vec2& position, int rotation = 180);

    // A touch would reach the mechanics now: input is on and the touch
    // guard does not hold (what a player or a scripted cook waits for).
    bool takesTouches() const;

    // Puts the held node at touchPoint; true when its bounding box then
    // meets the rectangle (the drop).
    bool carry(bw::Node* held, const DesignRect& zone);
    // A drop of portions counted in the carrier's tag: 0 before the first,
    // 10 more at each drop, up to 10 * (portions - 1). Returns the index of
    // the portion this drop delivers and advances the tag.
    static int takePortion(bw::Node* carrier, int portions);
    static constexpr int kPortionTagStep = 10;

    // The mechanics the step added (nullptr when it has none of the kind).
    Stove* stove() const { return stove_; }
    IngredientQueue* queue() const { return queue_; }
    EggCrack* eggCrack() const { return eggCrack_; }
    SpoonTransfer* spoonTransfer() const { return spoonTransfer_; }
    Oven* oven() const { return oven_; }
    KnifeCut* knifeCut() const { return knifeCut_; }
    const std::vector<std::unique_ptr<StepMechanic>>& mechanics() const { return mechanics_; }

    // --- Fields of the mechanics (every one starts zero, false or empty) ---

    // Ingredient queue: items[1..N] in the order of use (items[0] unused);
    // itemIndex is the item taken by the last grab, the next one is always
    // items[itemIndex + 1].
    std::vector<bw::Sprite*> items = {nullptr};
    int itemIndex = 0;
    bool isDragging = false;
    bw::Vec2 itemHome;

    // Stove and pan. The knob's tag and opacity hold the stove's state.
    bw::Sprite* stoveSprite = nullptr;
    bw::Sprite* flameSprite = nullptr;
    bw::Sprite* panSprite = nullptr;
    bw::Sprite* knobSprite = nullptr;
    bw::ParticleSystemQuad* fryParticle = nullptr;
    bw::Sprite* oilPourAnim = nullptr;
    bool isKnobTouched = false;
    bw::Vec2 knobTouchStart;

    // Stir: strokes counted in the current stir (stirSoundId is the
    // template's).
    int stirCount = 0;

    // Which portion mechanic the handlers serve (egg crack, spoon transfer).
    int subStep = 0;

    // Oven: the dish's opacity counts the sequence down from 255 to 248.
    bw::Sprite* ovenSprite = nullptr;
    bw::Sprite* ovenDoorSprite = nullptr;
    bw::Sprite* ovenKnobSprite = nullptr;
    bw::Sprite* dishSprite = nullptr;
    bw::Sprite* dishBakedSprite = nullptr;
    bw::Vec2 dishTouchStart;
    bool isDishTouched = false;

    // Knife cut: the knife's tag counts the cuts (knife_cut.h).
    bw::Sprite* knifeSprite = nullptr;

    // The animated tap hint hand (oven, and steps that point at taps).
    bw::Sprite* tapHintHand = nullptr;

    // The return of the held item (the queue's); public for the mechanics.
    void TouchEnd() override;
    // Code 4 starts the stir loop of the tool in hand; the others are the
    // template's.
    void DelaySound(int code) override;

protected:
    CookingStep();
    ~CookingStep() override;

    // Building blocks for addSprites. Each returns the mechanic, which the
    // step keeps; touches reach the mechanics in the order they were added.
    Stove& addStove(const StoveDef& def);
    IngredientQueue& addQueue(const QueueDef& def);
    EggCrack& addEggCrack(const EggCrackDef& def);
    SpoonTransfer& addSpoonTransfer(const SpoonTransferDef& def);
    Oven& addOven(const OvenDef& def);
    KnifeCut& addKnifeCut(const KnifeCutDef& def);
    // Any other mechanic of the step's own (a knife cut, a lid cover).
    template <class M, class... Args>
    M& addMechanic(Args&&... args) {
        auto owned = std::make_unique<M>(*this, std::forward<Args>(args)...);
        M& ref = *owned;
        mechanics_.push_back(std::move(owned));
        return ref;
    }

    // A pan layer at T(243.231674, 409.16922) (or the point given), scaled
    // by scaleMin, at z-order 1, waiting as `start` says, with the simmer
    // bob (a jump in place, 1 s, height 3) unless `bob` is false.
    bw::Sprite* addPanLayer(const std::string& image, PanLayerStart start, bool bob = true,
                            const DesignPoint& position = atT(243.231674f, 409.16922f));
    // fryParticle: "fry_oil.plist" at T(242.233337, 411.165955), scale
    // 0.5 * scaleMin, z-order 2, stopped.
    void addFryParticle();
    // oilPourAnim: hidden, its frames forever at 0.2 s each.
    void addOilPourAnim(const DesignPoint& position = atT(242.233337f, 497.024658f), int zOrder = 1);
    // A hidden looping frame animation (pour streams), scaled by scaleMin.
    bw::Sprite* addPourAnim(const std::vector<std::string>& frames, const DesignPoint& position, int zOrder);
    // tapHintHand at the point, scaleMin, z-order 10, hidden, its two
    // frames flipping every 0.1 s for the life of the scene.
    void addTapHintHand(const DesignPoint& position = atT(564.784668f, 213.44043f)) { addTapHintHandAt(position); }

public:
    void addTapHintHandAt(const DesignPoint& position);
    // A particle child of `parent`, stopped: at the local position and
    // rotation, with a start size when it is above 0, and the texture of a
    // holder sprite at (5000, 5000) when a texture image is given.
    bw::ParticleSystemQuad* addParticleChild(bw::Node* parent, const std::string& plist, const bw::Vec2& local,
                                             float rotation, const std::string& textureImage = "",
                                             float startSize = 0);

protected:

    // Touches go to the mechanics after the touch prologue and guard.
    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event) override;
    void onTouchesEnded(const std::vector<bw::Touch*>& touches, bw::Event* event) override;

private:
    std::vector<std::unique_ptr<StepMechanic>> mechanics_;
    Stove* stove_ = nullptr;
    IngredientQueue* queue_ = nullptr;
    EggCrack* eggCrack_ = nullptr;
    SpoonTransfer* spoonTransfer_ = nullptr;
    Oven* oven_ = nullptr;
    KnifeCut* knifeCut_ = nullptr;
};

// One mechanic of a step: it keeps its definition and acts on the step's
// fields. The handlers run after the touch prologue and the touch guard;
// a mechanic with an active sub-step takes touches only while the step's
// `subStep` has that value.
class StepMechanic {
public:
    explicit StepMechanic(CookingStep& step) : step(step) {}
    virtual ~StepMechanic() = default;
    StepMechanic(const StepMechanic&) = delete;
    StepMechanic& operator=(const StepMechanic&) = delete;

    virtual void touchBegan() {}
    virtual void touchMoved() {}
    virtual void touchEnded() {}
    // Runs for every touch-ended, also while the touch guard holds.
    virtual void touchEndedUnguarded() {}

    static constexpr int kAnySubStep = -1;
    int activeSubStep = kAnySubStep;
    bool isActive() const { return activeSubStep == kAnySubStep || activeSubStep == step.subStep; }

protected:
    CookingStep& step;
};
