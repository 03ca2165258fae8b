#pragma once
// The four pours that turn a dropped item into a change in the pan. Each is
// an item's `use` in its ItemDef (ingredient_queue.h); the queue starts it
// in the move event in which the held item meets its drop zone, with
// isDragging cleared, input off and the pointer hand hidden. Each runs a
// fixed timeline and ends as its PourEnd says: the praise burst, then the
// queue advance (its `times`), or `then` (a step's last item).
//
// The defaults are the baked egg's values; a step sets the sprites (pan
// layer, content and particle children) and whatever else differs.
#include <functional>
#include <optional>
#include <string>

#include "recipes/mechanics/design_point.h"
#include "recipes/mechanics/queue_times.h"

namespace bw {
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace bw

// How every pour ends: the praise burst, then the queue advance with
// `times`, or `then` instead when the step goes on in its own way. Each
// pour sets its own defaults of the two.
struct PourEnd {
    PourEnd(PraiseAt praise, QueueTimes times) : praise(praise), times(times) {}
    PraiseAt praise;
    bw::Node* praiseNode = nullptr;  // instead of the pan or stove
    QueueTimes times;
    std::function<void()> then;
};

// Oil pour: the bottle tilts over the pan while oilPourAnim plays and the
// oil layer grows from scale 0; then the pan sizzles (fryParticle
// restarted, the sizzle on the knob every 3.13 s while the scene stays),
// the bottle jumps home.
struct OilPourDef : PourEnd {
    OilPourDef() : PourEnd(PraiseAt::kPan, kPourQueueTimes) {}
    bw::Sprite* panLayer = nullptr;  // panOil
    std::string image = "BE1_oil_1.png";
    std::string pouringImage = "BE1_oil_2.png";
    float tilt = -75;
    DesignPoint target = atT(382.003296f, 619.82251f);
    float moveSeconds = 0.5f;
    float growSeconds = 2.0f;
    bool startSizzle = true;
    // The looping fry sound starts after the pour's sounds are stopped, so
    // it is heard (false: it starts before and is cut at once).
    bool fryLoopHeard = false;
};
inline OilPourDef defaultOilPourDef() { return OilPourDef(); }

// Bowl tip pour: a plate or bowl (opacity 254 from the drop) tips over the
// pan, its pieces fall as particles, its content fades out and the pan
// layer fades in (or grows from scale 0: a jug's stream); then it jumps
// home.
struct BowlTipDef : PourEnd {
    BowlTipDef() : PourEnd(PraiseAt::kPan, kTipQueueTimes) {}
    bw::Sprite* panLayer = nullptr;
    bool layerGrows = false;  // to scaleMin in layerFadeSeconds
    bool markUsed = true;
    int loopSound = 2;        // DelaySound code of the pour
    // Faded to 0, and restarted then stopped; null: the item's own children.
    bw::Sprite* content = nullptr;
    bw::ParticleSystemQuad* particle = nullptr;
    DesignPoint target = atT(378.009888f, 581.88501f);
    float tilt = 50;
    float moveSeconds = 0.5f;
    float waitSeconds = 0.5f;
    float layerFadeSeconds = 2.5f;
    float contentFadeSeconds = 2.0f;
    float pourSeconds = 2.5f;
};
inline BowlTipDef defaultBowlTipDef() { return BowlTipDef(); }

// Powder shake: a shaker tilts far over at P and shakes twice towards Q,
// powder falling; the pan layer fades in; at the end the next item is made
// grabbable (opacity 255) and the shaker jumps home with its held image.
// The held image is also what the grab shows, the rest image what a
// release gives back.
struct ShakeDef : PourEnd {
    ShakeDef() : PourEnd(PraiseAt::kPan, kTipQueueTimes) {}
    bw::Sprite* panLayer = nullptr;
    bw::ParticleSystemQuad* particle = nullptr;  // null: the item's own
    std::string restImage = "salt_1.png";
    std::string heldImage = "salt_2.png";
    std::string shakingImage = "salt_3.png";
    DesignPoint tiltPoint = atT(389.990143f, 654.83075f);   // P
    DesignPoint shakePoint = atT(455.881683f, 700.728943f);  // Q
    // Where the shaker comes back to after each shake; empty: P.
    std::optional<DesignPoint> backPoint;
    float tilt = -130;
    float moveSeconds = 0.5f;
    int shakes = 2;
    float shakeOutSeconds = 0.2f;
    float shakeBackSeconds = 0.3f;
    float endWait = 0.2f;
    float layerDelay = 0.5f;
    float layerFadeSeconds = 1.0f;
};
inline ShakeDef defaultShakeDef() { return ShakeDef(); }

// Liquid pour: a jug or bowl moves (and tilts) to its target, a stream
// runs (a particle child restarted or an animation sprite shown), a content
// child shrinks, and the pan layer grows from scale 0 after a delay; then
// the item returns through TouchEnd. The defaults are the tomato puree's.
struct LiquidPourDef : PourEnd {
    LiquidPourDef() : PourEnd(PraiseAt::kStove, kPourQueueTimes) {}
    bw::Sprite* panLayer = nullptr;
    float tilt = 0;
    DesignPoint target = atT(263.165955f, 652.768372f);
    std::string pouringImage;  // none when empty
    std::string endImage;      // none when empty
    // The stream: a particle or an animation sprite (null both: the item's
    // own particle child); the content is scaled to 0 (null: the item's own).
    bw::ParticleSystemQuad* streamParticle = nullptr;
    bw::Sprite* streamAnim = nullptr;
    bw::Sprite* content = nullptr;
    float moveSeconds = 0.5f;
    // From the pour sound to the stream, the content's shrink and the
    // layer's delay.
    float streamDelay = 0;
    float contentShrinkSeconds = 2.0f;
    float layerDelay = 0;
    float growSeconds = 2.0f;
};
inline LiquidPourDef defaultLiquidPourDef() { return LiquidPourDef(); }
