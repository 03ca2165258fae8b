// The pours' timelines, run by the queue at the drop of an item.
#include "engine/actions/fade.h"
#include "engine/actions/jump.h"
#include "engine/actions/move.h"
#include "engine/actions/rotate.h"
#include "engine/actions/scale.h"
#include "engine/actions/spawn.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/ingredient_queue.h"
#include "recipes/mechanics/stove.h"
#include "recipes/mechanics/timeline.h"

namespace {

// One below full opacity: the eye sees no difference, but the item no longer has the 255 that
// marks it as grabbable.
constexpr std::uint8_t kUsed = 254;

// Tilt and move together.
bw::Spawn* tiltTo(float seconds, float angle, const bw::Vec2& target) {
    // Both actions last equally long, so the next step of a sequence starts with the item in place
    // and fully tilted.
    return bw::Spawn::create(bw::RotateTo::create(seconds, angle), bw::MoveTo::create(seconds, target), nullptr);
}

// Back upright, then the jump to where the grab took the item.
bw::Sequence* uprightAndHome(const bw::Vec2& home) {
    // Takes 0.1 + 0.5 = 0.6 s, which ends before the used item slides out at the default exit time
    // of 0.7 s. A shorter exit would overlap the jump.
    return bw::Sequence::create(bw::RotateTo::create(0.1f, 0), bw::JumpTo::create(0.5f, home, 150, 1), nullptr);
}

// `layer` grows to `scale` in `seconds` after `delay`, then `then` runs;
// without a layer the step carries the wait.
void growThen(bw::Node* step, bw::Sprite* layer, float delay, float seconds, float scale, std::function<void()> then) {
    // The same total time passes with or without a layer, so `then` comes at the same moment and
    // the pour still ends.
    if (!layer) {
        after(step, delay + seconds, std::move(then));
        return;
    }
    // Grows from whatever scale the layer has now, so the step must have set it to 0 for a full
    // growth. `then` is part of the layer's own action: stopping the layer's actions midway would
    // leave the pour without its end.
    layer->runAction(bw::Sequence::create(bw::DelayTime::create(delay), bw::ScaleTo::create(seconds, scale),
                                          call(std::move(then)), nullptr));
}

void restart(bw::ParticleSystemQuad* particle) {
    if (particle) particle->resetSystem();
}

void stop(bw::ParticleSystemQuad* particle) {
    if (particle) particle->stopSystem();
}

// The end of every pour: the praise burst, then its own continuation or
// the queue advance.
void endPour(IngredientQueue& queue, const PourEnd& end) {
    queue.praise(end.praise, end.praiseNode);
    // `then` replaces the advance; the queue stays at this item unless the continuation moves it
    // on.
    if (end.then) {
        end.then();
    } else {
        queue.advance(end.times);
    }
}

}  // namespace

// Chooses the timeline by the type held in the item's `use`; each branch starts its actions and
// returns at once, the rest happening in callbacks. The callbacks capture their own copy of the
// pour's values, so they don't depend on the stored ItemDef while the timeline runs.
void IngredientQueue::runPour(int index) {
    bw::Sprite* sprite = step.items[static_cast<std::size_t>(index)];
    CookingStep& s = step;
    IngredientQueue* queue = this;

    // A custom drop gets no praise or advance from here; onDrop has to carry the step on itself.
    if (auto* custom = std::get_if<CustomDrop>(&item(index).use)) {
        if (custom->onDrop) custom->onDrop(index);
        return;
    }

    if (auto* oilDef = std::get_if<OilPourDef>(&item(index).use)) {
        const OilPourDef oil = *oilDef;
        // With the defaults the bottle tilts for 0.5 s and the oil grows for 2 s, so the end block
        // runs 2.5 s after the drop.
        sprite->runAction(bw::Sequence::create(
            tiltTo(oil.moveSeconds, oil.tilt, s.at(oil.target)), call([&s, queue, sprite, oil] {
                sprite->setTexture(oil.pouringImage);
                s.DelaySound(1);
                if (s.oilPourAnim) s.oilPourAnim->setVisible(true);
                growThen(&s, oil.panLayer, 0, oil.growSeconds, s.scaleMin, [&s, queue, sprite, oil] {
                    if (s.oilPourAnim) s.oilPourAnim->setVisible(false);
                    // The place of this call matters: DelaySound(99) below stops the sounds, so a
                    // loop started here is cut, while one meant to be heard starts after it.
                    if (!oil.fryLoopHeard) s.fryOilLoop();
                    restart(s.fryParticle);
                    s.DelaySound(99);
                    if (oil.startSizzle && s.stove()) s.stove()->startSizzle();
                    // The bottle is set upright and given its full image before TouchEnd sends it
                    // back, since this pour doesn't use uprightAndHome.
                    sprite->setRotation(0);
                    sprite->setTexture(oil.image);
                    s.TouchEnd();
                    if (oil.fryLoopHeard) s.fryOilLoop();
                    endPour(*queue, oil);
                });
            }),
            nullptr));
        return;
    }

    if (auto* tipDef = std::get_if<BowlTipDef>(&item(index).use)) {
        // A changeable copy, so the item's children can stand in for null sprites without altering
        // the stored definition.
        BowlTipDef tip = *tipDef;
        if (!tip.content) tip.content = contentOf(index);
        if (!tip.particle) tip.particle = particleOf(index);
        if (tip.markUsed) sprite->setOpacity(kUsed);
        // Default timing: 0.5 s tilt, 0.5 s wait, 2.5 s pour, so the end comes 3.5 s after the
        // drop. The layer and content run actions of their own that the sequence doesn't wait for:
        // the layer is full just as the pour ends, the content gone 0.5 s earlier. A
        // layerFadeSeconds longer than pourSeconds would run on into the praise.
        sprite->runAction(bw::Sequence::create(
            tiltTo(tip.moveSeconds, tip.tilt, s.at(tip.target)), bw::DelayTime::create(tip.waitSeconds),
            call([&s, tip] {
                s.DelaySound(tip.loopSound);
                restart(tip.particle);
                if (tip.panLayer && tip.layerGrows) {
                    tip.panLayer->runAction(bw::ScaleTo::create(tip.layerFadeSeconds, s.scaleMin));
                } else if (tip.panLayer) {
                    tip.panLayer->runAction(bw::FadeTo::create(tip.layerFadeSeconds, 255));
                }
                if (tip.content) tip.content->runAction(bw::FadeTo::create(tip.contentFadeSeconds, 0));
            }),
            bw::DelayTime::create(tip.pourSeconds), call([&s, queue, sprite, tip] {
                stop(tip.particle);
                s.DelaySound(99);
                sprite->runAction(uprightAndHome(s.itemHome));
                endPour(*queue, tip);
            }),
            nullptr));
        return;
    }

    if (auto* shakeDef = std::get_if<ShakeDef>(&item(index).use)) {
        ShakeDef shake = *shakeDef;
        if (!shake.particle) shake.particle = particleOf(index);
        const bw::Vec2 p = s.at(shake.tiltPoint);
        const bw::Vec2 q = s.at(shake.shakePoint);
        const bw::Vec2 back = shake.backPoint ? s.at(*shake.backPoint) : p;
        if (shake.panLayer) {
            // A layer kept hidden until its powder comes shows now.
            shake.panLayer->setVisible(true);
            // This runs beside the shaker's sequence and counts from the drop. The default delay
            // of 0.5 s equals the tilt time, so the layer starts to show with the first shake and
            // is full at 1.5 s, when the second shake is back.
            shake.panLayer->runAction(bw::Sequence::create(bw::DelayTime::create(shake.layerDelay),
                                                           bw::FadeTo::create(shake.layerFadeSeconds, 255), nullptr));
        }
        // The number of shakes varies, so the sequence is built as a list: the tilt, four steps
        // per shake, then the wait and the end. Two shakes take 2 * (0.2 + 0.3) = 1 s, and the end
        // comes at 0.5 + 1 + 0.2 = 1.7 s.
        std::vector<bw::FiniteTimeAction*> steps = {tiltTo(shake.moveSeconds, shake.tilt, p)};
        for (int i = 0; i < shake.shakes; ++i) {
            steps.push_back(call([&s, sprite, shake] {
                s.DelaySound(2);
                sprite->setTexture(shake.shakingImage);
                restart(shake.particle);
            }));
            steps.push_back(bw::MoveTo::create(shake.shakeOutSeconds, q));
            // Powder and sound stop at Q, so they accompany only the outward stroke; the next
            // shake restarts both.
            steps.push_back(call([&s, shake] {
                stop(shake.particle);
                s.DelaySound(99);
            }));
            steps.push_back(bw::MoveTo::create(shake.shakeBackSeconds, back));
        }
        steps.push_back(bw::DelayTime::create(shake.endWait));
        steps.push_back(call([&s, queue, sprite, shake, index] {
            // The last item has no successor, hence the bounds check.
            if (index + 1 < static_cast<int>(s.items.size())) s.items[static_cast<std::size_t>(index + 1)]->setOpacity(255);
            // Scaled to nothing so that no leftover powder is seen on the shaker as it jumps home.
            if (shake.particle) shake.particle->setScale(0);
            sprite->runAction(uprightAndHome(s.itemHome));
            sprite->setTexture(shake.heldImage);
            endPour(*queue, shake);
        }));
        sprite->runAction(bw::Sequence::create(steps));
        return;
    }

    if (auto* liquidDef = std::get_if<LiquidPourDef>(&item(index).use)) {
        LiquidPourDef liquid = *liquidDef;
        if (!liquid.content) liquid.content = contentOf(index);
        // The item's own particle stands in only when no stream is set at all; otherwise a pour
        // with streamAnim would run two streams.
        if (!liquid.streamParticle && !liquid.streamAnim) liquid.streamParticle = particleOf(index);
        sprite->runAction(bw::Sequence::create(
            tiltTo(liquid.moveSeconds, liquid.tilt, s.at(liquid.target)), call([&s] { s.DelaySound(1); }),
            bw::DelayTime::create(liquid.streamDelay), call([&s, queue, sprite, liquid] {
                if (!liquid.pouringImage.empty()) sprite->setTexture(liquid.pouringImage);
                restart(liquid.streamParticle);
                if (liquid.streamAnim) liquid.streamAnim->setVisible(true);
                // Shrinks on its own clock; the end of the pour waits for the layer's delay and
                // growth, not for this.
                if (liquid.content) liquid.content->runAction(bw::ScaleTo::create(liquid.contentShrinkSeconds, 0));
                growThen(&s, liquid.panLayer, liquid.layerDelay, liquid.growSeconds, s.scaleMin,
                         [&s, queue, sprite, liquid] {
                             if (liquid.streamAnim) liquid.streamAnim->setVisible(false);
                             if (!liquid.endImage.empty()) sprite->setTexture(liquid.endImage);
                             // Upright at once, because TouchEnd below takes the item back and no
                             // rotation action follows.
                             sprite->setRotation(0);
                             if (liquid.streamParticle) {
                                 liquid.streamParticle->stopSystem();
                                 liquid.streamParticle->setScale(0);
                             }
                             s.DelaySound(99);
                             s.TouchEnd();
                             endPour(*queue, liquid);
                         });
            }),
            nullptr));
        return;
    }
}
