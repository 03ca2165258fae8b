#pragma once
// Bowl drop and lid cover, two uses of a queue item dropped on the pan.
//
// Bowl drop: the bowl glides to its pouring point, its content children
// slide down out of it and vanish, and the pan shows the ingredient (layers
// shown at once, or a lump that melts while a pool spreads). After the
// queue delay the bowl goes upright and home, the praise burst plays and
// the queue advance brings the next item. In the chained form the hand-over
// runs on the content's own sequence instead (the egg mixture's bowls).
//
// Lid cover: the lid glides onto the pan, a praise burst plays and the
// layers under it fade; then either the stove knob is offered (the lid is
// lifted by the step at the switch-off, `liftLid`) or the lid slides out and
// the next item comes in.
//
// Both are an item's use in its ItemDef:
//
//     BowlDropDef butter = defaultBowlDropDef();
//     butter.meltingLayer = panButter;
//     butter.spreadingLayer = panButterLiquid;
//     bowl.dropZone = rectS(243.231674f, 400.184021f, 100, 100);
//     bowl.use = bowlDrop(*this, butter);
//
// The defaults are the butter's and the toasting lid's values.
#include <functional>
#include <string>
#include <vector>

#include "recipes/mechanics/ingredient_queue.h"

// One child of the bowl sliding out of it.
struct ContentSlide {
    bw::Node* content = nullptr;  // null: the item's own content child
    bw::Vec2 by = {0, -180};      // local, unscaled
    float seconds = 0.5f;
    // At the end of the slide, besides hiding the child: a sound and a pan
    // layer of its own.
    std::string sound;
    bw::Sprite* panLayer = nullptr;
};

struct BowlDropDef {
    DesignPoint pourPoint = atT(251, 630);
    float glideSeconds = 0.5f;
    // The bowl's opacity becomes 254 at the drop.
    bool markUsed = true;
    // Empty: the item's content child by (0, -180) in 0.5 s.
    std::vector<ContentSlide> slides;

    // What the pan shows when the content has gone (after the first slide).
    std::vector<bw::Sprite*> shownLayers;
    bw::Sprite* meltingLayer = nullptr;    // shown, shrinks to 0
    bw::Sprite* spreadingLayer = nullptr;  // grows to scaleMin
    float meltSeconds = 5;

    // From the bowl's arrival to the hand-over: the bowl upright and home,
    // all effects stopped, the praise burst, then the queue advance.
    float queueDelay = 2.5f;
    QueueTimes times = kTipQueueTimes;
    PraiseAt praise = PraiseAt::kPan;
    bw::Node* praiseNode = nullptr;
    // Extras of the advance, at its exit, entry and voice.
    std::function<void()> withExit;
    std::function<void()> withEntry;
    std::function<void()> beforeVoice;

    // The hand-over runs at the end of the last slide, before that child's
    // sound, instead of after `queueDelay` (when the two would fall on one
    // moment and the hand-over's stop-all would cut the sound).
    bool handOverWithLastSlide = false;

    // Chained form: the hand-over runs on the first content's sequence
    // when its slide has ended: the step's TouchEnd and the praise burst at
    // once, the item's exit after `chainExitDelay`, then `chainHandOver`
    // after `chainHandOverDelay` more.
    bool chainOnContent = false;
    float chainExitDelay = 0.8f;
    float chainHandOverDelay = 1.1f;
    std::function<void()> chainHandOver;
};
inline BowlDropDef defaultBowlDropDef() { return BowlDropDef(); }

// A layer's fade under the lid, from the lid's arrival.
struct LayerFade {
    bw::Sprite* layer = nullptr;
    int opacity = 255;
    float seconds = 1.2f;
    float delay = 0.5f;
};

struct LidCoverDef {
    DesignPoint lidPoint = atT(247, 404);
    float glideSeconds = 0.5f;
    bool markUsed = true;
    std::vector<LayerFade> fades;  // reference: panToast in over 1.2 s at 0.5 s
    PraiseAt praise = PraiseAt::kPan;
    bw::Node* praiseNode = nullptr;

    enum class Then {
        kOfferKnob,  // input back 0.1 s later and the knob freed
        kSlideOut,   // the lid leaves, the next item enters
    };
    Then then = Then::kOfferKnob;
    // From the arrival to what follows.
    float thenDelay = 2.0f;
    // kSlideOut: the lid's exit side, the next item's voice after its entry
    // (input 0.1 s later) and an extra at the voice.
    int exitSide = 2;
    float voiceAfterEntry = 1.5f;
    std::function<void()> withVoice;

    // Where `liftLid` takes it (the knob-off of the toasting step).
    DesignPoint liftPoint = atS(571, 710);
    float liftSeconds = 0.5f;
};
inline LidCoverDef defaultLidCoverDef() { return LidCoverDef(); }

// The item uses for an ItemDef; the step outlives them.
CustomDrop bowlDrop(CookingStep& step, BowlDropDef def);
CustomDrop lidCover(CookingStep& step, LidCoverDef def);

// The bowl drop of any sprite whose first child is its content (a bowl
// that is not a queue item, re-skinned per ingredient).
void runBowlDrop(CookingStep& step, bw::Sprite* bowl, const BowlDropDef& def);
void runLidCover(CookingStep& step, bw::Sprite* lid, const LidCoverDef& def);
// The lid back off the pan.
void liftLid(CookingStep& step, bw::Sprite* lid, const LidCoverDef& def);
