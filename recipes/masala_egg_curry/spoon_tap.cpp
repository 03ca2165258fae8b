/*
 * Plays the spoon tap as two independent sequences started together, one on the coated eggs for
 * the change of picture and one on the spoon for its path. They share no signal, so their delays
 * have to be kept in step by hand. Both copy what they need from the definition, which may be gone
 * before they end.
 */
#include "recipes/masala_egg_curry/spoon_tap.h"

#include "common/motion_helpers.h"
#include "engine/actions/move.h"
#include "engine/scene/sprite.h"
#include "recipes/mechanics/timeline.h"

namespace {
constexpr std::uint8_t kUsed = 254;
}  // namespace

void runSpoonTap(CookingStep& step, bw::Sprite* spoon, const SpoonTapDef& def) {
    if (!spoon) return;
    // A tap, not a drag: nothing follows the finger.
    step.isDragging = false;
    step.TouchStatus(false);
    spoon->setOpacity(kUsed);
    if (step.tapHintHand) step.tapHintHand->setVisible(false);

    if (def.coated) {
        bw::Sprite* coated = def.coated;
        const std::vector<bw::Sprite*> eggs = def.eggs;
        // With the defaults the coated eggs show at 1.5 s, change at 3.2 s and the spoon leaves at
        // 4.9 s.
        coated->runAction(bw::Sequence::create(
            bw::DelayTime::create(def.coatDelay), call([coated, eggs] {
                coated->setVisible(true);
                for (bw::Sprite* egg : eggs) egg->setVisible(false);
            }),
            bw::DelayTime::create(def.secondLookDelay), call([coated, def] { coated->setTexture(def.secondLook); }),
            bw::DelayTime::create(def.leaveDelay), call([spoon, def] {
                CommonExitWithEffect(spoon, def.exitSide);
                if (def.nextTool) CommonEntryEffect(def.nextTool, def.nextToolSide);
            }),
            nullptr));
    }

    std::vector<bw::FiniteTimeAction*> moves;
    // One default pass takes 2 s, so two end at 4 s and input returns at 4.1 s, before the spoon
    // leaves.
    for (int pass = 0; pass < def.passes; ++pass) {
        for (const SpoonPathMove& move : def.path) moves.push_back(bw::MoveTo::create(move.seconds, step.at(move.to)));
    }
    const std::vector<bw::Sprite*> eggs = def.eggs;
    moves.push_back(call([&step, def, eggs] {
        after(&step, def.inputDelay, [&step] { step.TouchStatus(true); });
        // Hides the eggs even when there is no coated sprite to do it.
        for (bw::Sprite* egg : eggs) egg->setVisible(false);
    }));
    spoon->runAction(bw::Sequence::create(moves));
}
