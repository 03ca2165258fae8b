/*
 * Checks whether the last closed slot's poster is cached, and opens the cached poster over a
 * screen; a null screen is ignored.
 */
#include "serving/cached_poster.h"

#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/base_screen.h"
#include "engine/storage/user_default.h"
#include "popups/ring_alert.h"

bool lastClosedPosterIsCached() {
    auto* store = bw::UserDefault::getInstance();
    const int slot = store->getIntegerForKey(settings::kLastPosterWas);
    return store->getBoolForKey(settings::posterCachedKey(slot));
}

void openCachedPoster(BaseScreen* screen) {
    if (!screen) return;
    screen->TouchStatus(false);
    // Set before create(), so the kind is already chosen when the alert is built.
    AlertIndex = RingAlert::kCachedPoster;
    if (auto* poster = RingAlert::create()) screen->addChild(poster, RingAlert::kZOrder, RingAlert::kTag);
}
