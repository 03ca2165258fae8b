// The bowl drop's and the lid cover's timelines, started at the drop.
#include "recipes/mechanics/bowl_drop.h"

#include "common/motion_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/fade.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {

constexpr std::uint8_t kUsed = 254;

// With a queue the place is chosen by the queue; without one only the node counts, and with
// neither there is no praise.
void praiseAt(CookingStep& step, PraiseAt where, bw::Node* node) {
    if (IngredientQueue* queue = step.queue()) {
        queue->praise(where, node);
    } else if (node) {
        step.DelayParticle(1, &step, node->getPosition());
    }
}

bw::Node* firstChild(bw::Node* node) {
    const auto& children = node->getChildren();
    return children.empty() ? nullptr : children.front();
}

// The slides as given, or the bowl's content by (0, -180) in 0.5 s.
std::vector<ContentSlide> slidesOf(bw::Node* bowl, bw::Node* ownContent, const BowlDropDef& def) {
    std::vector<ContentSlide> slides = def.slides;
    // An empty list becomes one default slide, so the code after this handles a single plain
    // content and a list of slides in the same way.
    if (slides.empty()) slides.emplace_back();
    for (ContentSlide& slide : slides) {
        // Content is looked for in three steps: the slide's own, then the queue item's, then the
        // bowl's first child. It stays null for a bowl without children, and startSlides() passes
        // over such a slide.
        if (!slide.content) slide.content = ownContent ? ownContent : firstChild(bowl);
    }
    return slides;
}

// What the pan shows once the (first) content has gone.
void showInPan(CookingStep& step, const BowlDropDef& def) {
    for (bw::Sprite* layer : def.shownLayers) {
        if (layer) layer->setVisible(true);
    }
    if (def.meltingLayer) {
        def.meltingLayer->setVisible(true);
        def.meltingLayer->runAction(bw::ScaleTo::create(def.meltSeconds, 0));
    }
    // This layer is not made visible here, so it must be visible already, at a small scale from
    // which it can grow.
    if (def.spreadingLayer) def.spreadingLayer->runAction(bw::ScaleTo::create(def.meltSeconds, step.scaleMin));
}

void slidOut(CookingStep& step, const BowlDropDef& def, const ContentSlide& slide, bool first) {
    slide.content->setVisible(false);
    if (!slide.sound.empty()) playVocla(slide.sound);
    if (slide.panLayer) slide.panLayer->setVisible(true);
    // Tied to the first slide so that several slides do not restart the melting and spreading.
    if (first) showInPan(step, def);
}

// The bowl upright and home, praise, and the queue advance with extras.
void handOver(CookingStep& step, bw::Sprite* bowl, const BowlDropDef& def) {
    // Comes before the praise and the advance, so that stopping the effects cannot cut a sound
    // they start.
    step.DelaySound(99);
    bowl->runAction(bw::Sequence::create(bw::RotateTo::create(0.1f, 0), bw::JumpTo::create(0.5f, step.itemHome, 150, 1),
                                         nullptr));
    praiseAt(step, def.praise, def.praiseNode);
    // The extras take their delays from the same times that the advance receives, so they keep
    // pace with it when the times are changed. They run even for a step without a queue.
    if (def.withExit) after(&step, def.times.exit, def.withExit);
    if (def.withEntry) after(&step, def.times.entry, def.withEntry);
    if (def.beforeVoice) after(&step, def.times.voice, def.beforeVoice);
    if (IngredientQueue* queue = step.queue()) queue->advance(def.times);
}

void startSlides(CookingStep& step, bw::Sprite* bowl, const std::vector<ContentSlide>& slides, const BowlDropDef& def) {
    // The slides all start at once, each on its own content; their lengths alone decide which ends
    // first.
    for (std::size_t i = 0; i < slides.size(); ++i) {
        const ContentSlide slide = slides[i];
        if (!slide.content) continue;
        const bool first = i == 0;
        auto* poured = call([&step, def, slide, first] { slidOut(step, def, slide, first); });
        // Tested before the chained form, so with a single slide and both flags set this branch
        // wins and the chain does not run. The hand-over is placed ahead of poured in the
        // sequence.
        if (def.handOverWithLastSlide && i + 1 == slides.size()) {
            slide.content->runAction(bw::Sequence::create(bw::MoveBy::create(slide.seconds, slide.by),
                                                          call([&step, bowl, def] { handOver(step, bowl, def); }),
                                                          poured, nullptr));
            continue;
        }
        if (!first || !def.chainOnContent) {
            slide.content->runAction(bw::Sequence::create(bw::MoveBy::create(slide.seconds, slide.by), poured, nullptr));
            continue;
        }
        // The exit side is fixed when the pour starts, so a later change of itemIndex cannot alter
        // it. Outside 1 to count() there is no item to ask, and side 2 is used.
        const int side = step.queue() && step.queue()->count() >= step.itemIndex && step.itemIndex >= 1
                             ? step.queue()->item(step.itemIndex).exitSide
                             : 2;
        // With the default times the content is gone 0.5 s after the pour starts, the bowl leaves
        // at 1.3 s and chainHandOver runs at 2.4 s. The bowl does not return home in this form.
        slide.content->runAction(bw::Sequence::create(
            bw::MoveBy::create(slide.seconds, slide.by), poured, call([&step, def] {
                step.TouchEnd();
                praiseAt(step, def.praise, def.praiseNode);
            }),
            bw::DelayTime::create(def.chainExitDelay), call([bowl, side] { CommonExitWithEffect(bowl, side); }),
            bw::DelayTime::create(def.chainHandOverDelay), call([def] {
                if (def.chainHandOver) def.chainHandOver();
            }),
            nullptr));
    }
}

}  // namespace

void runBowlDrop(CookingStep& step, bw::Sprite* bowl, const BowlDropDef& def) {
    if (!bowl) return;
    bw::Node* own = nullptr;
    if (IngredientQueue* queue = step.queue()) {
        // The queue's content is used only if this bowl is the current item's sprite. For another
        // bowl it would be the content of the wrong item, so own stays null and the first child is
        // taken.
        if (step.itemIndex >= 1 && step.itemIndex <= queue->count() &&
            step.items[static_cast<std::size_t>(step.itemIndex)] == bowl) {
            own = queue->contentOf(step.itemIndex);
        }
    }
    const std::vector<ContentSlide> slides = slidesOf(bowl, own, def);
    if (def.markUsed) bowl->setOpacity(kUsed);
    auto* glide = bw::MoveTo::create(def.glideSeconds, step.at(def.pourPoint));
    auto* pour = call([&step, bowl, slides, def] { startSlides(step, bowl, slides, def); });
    // In these two forms a slide's sequence carries the hand-over, so the bowl's sequence stops at
    // the pour; going on would hand over a second time.
    if (def.chainOnContent || def.handOverWithLastSlide) {
        bowl->runAction(bw::Sequence::create(glide, pour, nullptr));
        return;
    }
    // By default the glide takes 0.5 s and the wait 2.5 s, so the hand-over comes 3 s after the
    // drop. The wait counts from the start of the slides and must be long enough for them to end.
    bowl->runAction(bw::Sequence::create(glide, pour, bw::DelayTime::create(def.queueDelay),
                                         call([&step, bowl, def] { handOver(step, bowl, def); }), nullptr));
}

void runLidCover(CookingStep& step, bw::Sprite* lid, const LidCoverDef& def) {
    if (!lid) return;
    if (def.markUsed) lid->setOpacity(kUsed);
    // Runs when the lid arrives, so the fades and thenDelay are counted from there and not from
    // the drop. A default fade ends after 1.7 s, within the default 2 s wait.
    auto covered = [&step, lid, def] {
        praiseAt(step, def.praise, def.praiseNode);
        for (const LayerFade& fade : def.fades) {
            if (!fade.layer) continue;
            fade.layer->runAction(bw::Sequence::create(bw::DelayTime::create(fade.delay),
                                                       bw::FadeTo::create(fade.seconds, static_cast<std::uint8_t>(fade.opacity)),
                                                       nullptr));
        }
        after(&step, def.thenDelay, [&step, lid, def] {
            if (def.then == LidCoverDef::Then::kOfferKnob) {
                after(&step, 0.1f, [&step] { step.TouchStatus(true); });
                if (Stove* stove = step.stove()) stove->freeKnob();
                // The lid stays on the pan in this case, until liftLid() takes it off.
                return;
            }
            CommonExitWithEffect(lid, def.exitSide);
            if (def.withVoice) after(&step, def.voiceAfterEntry, def.withVoice);
            // Gets the same delay as withVoice, which keeps the extra together with the next
            // item's voice.
            if (IngredientQueue* queue = step.queue()) queue->bringNext(0, def.voiceAfterEntry);
        });
    };
    lid->runAction(bw::Sequence::create(bw::MoveTo::create(def.glideSeconds, step.at(def.lidPoint)), call(covered), nullptr));
}

void liftLid(CookingStep& step, bw::Sprite* lid, const LidCoverDef& def) {
    if (lid) lid->runAction(bw::MoveTo::create(def.liftSeconds, step.at(def.liftPoint)));
}

CustomDrop bowlDrop(CookingStep& step, BowlDropDef def) {
    // The definition is copied but the step is held by reference. The sprite is looked up at the
    // drop, so this use can be built before its item is added; at() throws on an index outside
    // items.
    return CustomDrop{[&step, def](int index) {
        runBowlDrop(step, step.items.at(static_cast<std::size_t>(index)), def);
    }};
}

CustomDrop lidCover(CookingStep& step, LidCoverDef def) {
    return CustomDrop{[&step, def](int index) {
        runLidCover(step, step.items.at(static_cast<std::size_t>(index)), def);
    }};
}
