/*
 * Moves the recipe strip's container directly to bring one button into view, then measures the
 * button where it ended up.
 */
#include "support/selection_view.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "frontend/level_select.h"
#include "support/scripted_cook.h"

namespace cook {

bw::Vec2 showRecipeButton(LevelSelect& selection, int tag) {
    bw::ScrollView* strip = selection.recipeStrip;
    const bw::Node* button = selection.recipeButtons[tag - 1];
    const float wanted = strip->getContentSize().width / 2 - button->getPositionX();
    // In a view 800 wide, a button at 100 wants 300 but stays at 0.
    const float x = std::clamp(wanted, strip->getMinContainerPosition().x, 0.0f);
    strip->setInnerContainerPosition(bw::Vec2(x, strip->getInnerContainerPosition().y));
    const bw::Rect box = worldBox(button);
    return {box.getMidX(), box.getMidY()};
}

}  // namespace cook
