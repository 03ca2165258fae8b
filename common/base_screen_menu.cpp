// The template menu: menu, sound, home, more-games and Next buttons.
#include "app/admob_helper.h"
#include "app/globals.h"
#include "app/settings_keys.h"
#include "common/base_screen.h"
#include "common/more_games_opener.h"
#include "common/motion_helpers.h"
#include "common/screen_manager.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/instant.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/storage/user_default.h"

namespace {

constexpr const char* kSoundOnImage = "BT_Sound.png";
constexpr const char* kSoundOffImage = "BT_Mute.png";

}  // namespace

// Builds the five buttons in their closed state. Home and sound share the menu button's place at x
// 68, and the design height is kept so that onMenu can slide them along the same line.
void BaseScreen::addMenuItem(float nextDesignX, float designY, int zOrder) {
    menuDesignY_ = designY;
    auto makeButton = [this](const char* image, void (BaseScreen::*handler)(bw::Ref*), const bw::Vec2& at) {
        // One image serves both the normal and the pressed look, so the visible answer to a tap
        // has to come from elsewhere, such as the scale bounces in the handlers.
        auto* item = bw::MenuItemImage::create(image, image, [this, handler](bw::Ref* sender) { (this->*handler)(sender); });
        item->setPosition(at);
        item->setScale(scaleMin);
        return item;
    };
    menuButton = makeButton("BT_Menu.png", &BaseScreen::onMenu, S(68, designY));
    soundButton = makeButton(kSoundOnImage, &BaseScreen::onSound, S(68, designY));
    homeButton = makeButton("BT_Home.png", &BaseScreen::onHome, S(68, designY));
    moreButton = makeButton("MS_BT_More_Game.png", &BaseScreen::onMoreGame, S(710, designY));
    nextButton = makeButton("BT_Level_Next.png", &BaseScreen::onNextLevel, S(nextDesignX, designY));
    // The pulse starts now, while the button is still hidden, and swings between 95% and 105% of
    // scaleMin once a second. StepEnd then only has to show the button.
    nextButton->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::ScaleTo::create(0.5f, 0.95f * scaleMin), bw::ScaleTo::create(0.5f, 1.05f * scaleMin), nullptr)));

    // The menu button comes after the home and sound buttons, so it draws
    // above them where they wait under it.
    menu = bw::Menu::create(soundButton, homeButton, moreButton, menuButton, nextButton, nullptr);
    // Item positions are relative to the menu, so with the menu at the origin they equal the
    // layer's own coordinates.
    menu->setPosition(bw::Vec2(0, 0));
    addChild(menu, zOrder);

    homeButton->setVisible(false);
    soundButton->setVisible(false);
    nextButton->setEnabled(false);
    nextButton->setVisible(false);
}

// Opens or closes the slide-out. isMenuOpen holds the state before the tap until the last line
// flips it, so the loop reads it as the state to leave.
void BaseScreen::onMenu(bw::Ref*) {
    TapSound();
    // Home and sound slide out beside the menu button, or back under it.
    const struct {
        bw::MenuItemImage* button;
        float openDesignX;
    } slides[] = {{homeButton, 178}, {soundButton, 288}};
    for (const auto& slide : slides) {
        if (isMenuOpen) {
            // Hiding waits for the end of the slide, so the button is seen going back before it
            // disappears.
            slide.button->runAction(
                bw::Sequence::create(bw::MoveTo::create(0.2f, S(68, menuDesignY_)), bw::Hide::create(), nullptr));
        } else {
            slide.button->setVisible(true);
            slide.button->runAction(bw::MoveTo::create(0.2f, S(slide.openDesignX, menuDesignY_)));
        }
        // Neither button takes a tap while it is moving; enableMenu gives them back.
        slide.button->setEnabled(false);
    }
    menuButton->setEnabled(false);
    // Two steps of 0.1 s match the 0.2 s slide, so the buttons come back to life just as they
    // arrive.
    menuButton->runAction(scaleBounce(scaleMin, 1.05f, 0.1f, [this] { enableMenu(); }));
    isMenuOpen = !isMenuOpen;
}

void BaseScreen::enableMenu() {
    // onMenu disables home and sound together, so the state of the sound button stands for both.
    if (!soundButton->isEnabled()) {
        homeButton->setEnabled(true);
        soundButton->setEnabled(true);
    }
    menuButton->setEnabled(true);
}

void BaseScreen::setSoundButtonImage(const std::string& file) {
    // Lets SoundChecking run before addMenuItem has made the button; the music is then set without
    // a picture change.
    if (!soundButton) return;
    soundButton->setNormalImage(file);
    soundButton->setSelectedImage(file);
}

// The stored setting is read as the state before the tap, then music, picture and setting are
// switched together. Effects do not consult it, so the click is heard either way.
void BaseScreen::onSound(bw::Ref*) {
    soundButton->runAction(scaleBounce(scaleMin, 0.9f, 0.2f));
    TapSound();
    auto* audio = bw::AudioEngine::getInstance();
    auto* store = bw::UserDefault::getInstance();
    if (store->getBoolForKey(settings::kIsSound)) {
        audio->pauseBackgroundMusic();
        setSoundButtonImage(kSoundOffImage);
        store->setBoolForKey(settings::kIsSound, false);
    } else {
        audio->resumeBackgroundMusic();
        // Resuming helps only if a track was started earlier. When the game began with sound off
        // there is none, so the music is started here.
        if (!audio->isBackgroundMusicPlaying()) audio->playBackgroundMusic("bg.mp3", true);
        setSoundButtonImage(kSoundOnImage);
        store->setBoolForKey(settings::kIsSound, true);
    }
}

// Brings music and picture in line with the stored setting without changing it. If music is
// already playing it returns at once, leaving the picture as it is; addMenuItem creates the button
// with the sound-on picture.
void BaseScreen::SoundChecking() {
    auto* audio = bw::AudioEngine::getInstance();
    if (bw::UserDefault::getInstance()->getBoolForKey(settings::kIsSound)) {
        if (audio->isBackgroundMusicPlaying()) return;
        audio->playBackgroundMusic("bg.mp3", true);
        setSoundButtonImage(kSoundOnImage);
    } else {
        audio->pauseBackgroundMusic();
        setSoundButtonImage(kSoundOffImage);
    }
}

void BaseScreen::onHome(bw::Ref*) {
    bw::AudioEngine::getInstance()->stopAllEffects();
    TapSound();
    // The whole menu goes dead so that no further button is pressed while the fade to the recipe
    // selection runs.
    menu->setEnabled(false);
    ScreenManager::onLevelSelect();
}

void BaseScreen::onMoreGame(bw::Ref*) {
    TapSound();
    moreButton->runAction(scaleBounce(scaleMin, 0.9f, 0.2f));
    // TouchStatus is handed over rather than called here, because input must go off only when the
    // list opens. Offline or on the way to the store, the scene stays usable.
    moreGamesButtonAction(this, [this](bool on) { TouchStatus(on); });
}
