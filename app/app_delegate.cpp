/*
 * Owns the one delegate and carries the app through launch, background, foreground and shut-down.
 * Launch keeps a fixed order: the view is set before the visible size is read, the scales are
 * worked out from that size, and the first screen comes last, when settings and globals are filled
 * in. The sound setting written at first launch later decides what a return to the foreground does
 * with the music.
 */
#include "app/app_delegate.h"

#include <memory>

#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/design_space.h"
#include "common/screen_manager.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/gl_view.h"
#include "engine/storage/user_default.h"

namespace {

std::unique_ptr<AppDelegate>& delegateOwner() {
    static std::unique_ptr<AppDelegate> owner;
    return owner;
}

}  // namespace

void createAppDelegate() {
    // Destroy the old one first: the engine keeps one application instance.
    delegateOwner().reset();
    // Assignment alone would build the new delegate before destroying the old one, whose
    // destructor would then end the audio engine with the new one already in place.
    delegateOwner() = std::make_unique<AppDelegate>();
}

AppDelegate* heldAppDelegate() { return delegateOwner().get(); }

void destroyAppDelegate() { delegateOwner().reset(); }

AppDelegate::~AppDelegate() { bw::AudioEngine::getInstance()->end(); }

void AppDelegate::initGLContextAttrs() {
    bw::GLContextAttrs attrs{8, 8, 8, 8, 24, 8, 0};
    bw::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = bw::Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(bw::GLView::create("Brimwhisk"));
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60.0f);

    const bw::Size visible = director->getVisibleSize();
    // 768 x 1024 gives a ratio below 1 and so portrait; a square surface gives exactly 1 and
    // counts as portrait too.
    if (visible.width / visible.height > 1) {
        deviceOrientation = 1;
        bw::log("Landscape");
    } else {
        deviceOrientation = 2;
        bw::log("Portrait");
    }

    auto* store = bw::UserDefault::getInstance();
    {
        // One write for all of them (each write is synced to disk).
        bw::UserDefault::Batch defaults(store);
        // The flag reads backwards from its name: false means the defaults are still to be
        // written. Setting it to true here keeps a later launch from overwriting the player's
        // sound choice.
        if (!store->getBoolForKey(settings::kIsFirstTime)) {
            store->setIntegerForKey(settings::kPosterTurnIndex, 1);
            store->setBoolForKey(settings::kIsSound, true);
            store->setBoolForKey(settings::kIsFirstTime, true);
        }
        for (int item = 0; item < settings::kPlayVideoItems; ++item) {
            store->setBoolForKey(settings::playVideoKey(item).c_str(), false);
        }
    }

    isAdActive = true;

    const DesignScales scales = designScalesFor(visible);
    // The scales start at 0, so they have to be stored before the first screen is loaded; anything
    // sized with them earlier would shrink to nothing.
    GolbalscaleX = scales.x;
    GolbalscaleY = scales.y;
    director->setProjection(bw::Director::Projection::k2D);
    GolbalScal = scales.min;

    ScreenManager::LoadAddToScreen();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    bw::Director::getInstance()->stopAnimation();
    auto* audio = bw::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    bw::Director::getInstance()->startAnimation();
    auto* audio = bw::AudioEngine::getInstance();
    if (bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound)) {
        if (audio->isBackgroundMusicPlaying()) {
            audio->resumeBackgroundMusic();
        } else {
            audio->playBackgroundMusic("bg.mp3", true);
        }
    } else {
        audio->pauseBackgroundMusic();
    }
    // Effects paused by the background handler stay paused.
}
