#include "support/eating_play.h"

#include <string>

#include "engine/render/render_texture.h"
#include "serving/eating_screen.h"
#include "support/cook_targets.h"

namespace cook {
namespace {

EatingScreen* eating(BaseScreen& s) { return dynamic_cast<EatingScreen*>(&s); }

}  // namespace

std::vector<Gesture> eatDish() {
    std::vector<Gesture> gestures;
    // The edible picture covers the screen; its centre lies in the bite
    // rectangle. The dish is edible once its photo has been taken.
    for (int bite = 1; bite <= EatingScreen::kBitesToCamera; ++bite) {
        gestures.push_back(tap("bite " + std::to_string(bite), field(&EatingScreen::eatTexture)).when([](BaseScreen& s) {
            return eating(s) && eating(s)->photoFrame;
        }));
    }
    // It pulses: shown is enough.
    gestures.push_back(tap("camera", field(&EatingScreen::cameraButton)).ready(Readiness::kShown));
    return gestures;
}

Gesture shareFramedPhoto() {
    return tap("share", field(&EatingScreen::shareButton))
        .ready(Readiness::kShown)
        .when([](BaseScreen& s) {
            EatingScreen* screen = eating(s);
            return screen && screen->shareButton && screen->shareButton->getScaleX() == screen->scaleMin;
        });
}

}  // namespace cook
