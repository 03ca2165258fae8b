// The template's timed side: hints, the praise burst, sound cues, voices,
// the step end and the way to the next scene.
#include "common/base_screen.h"

#include <algorithm>

#include "app/globals.h"
#include "common/motion_helpers.h"
#include "common/particle_helpers.h"
#include "common/sound_helpers.h"
#include "engine/actions/call_func.h"
#include "engine/actions/move.h"
#include "engine/actions/repeat.h"
#include "engine/actions/scale.h"
#include "engine/actions/sequence.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system_quad.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"

namespace {

constexpr const char* kPraiseVoices[] = {
    "awesome.mp3",   "fantastic.mp3", "how ameing.mp3", "have a so much fun.mp3", "impressive.mp3",
    "nice work.mp3", "perfect.mp3",   "thank you.mp3",  "wonderful.mp3",          "superb.mp3",
    "very good.mp3", "well done.mp3", "nice going.mp3", "mind blowing.mp3",       "marvelous.mp3",
};
constexpr unsigned kPraiseVoiceCount = sizeof(kPraiseVoices) / sizeof(kPraiseVoices[0]);

}  // namespace

// The index wraps round the 15 names, so a raw random number will do: 15 gives the first clip
// again and 31 the second.
const char* BaseScreen::praiseVoice(unsigned index) { return kPraiseVoices[index % kPraiseVoiceCount]; }

// Places the hand at p and, in mode 2 only, bobs it 10 units below and above that point. Other
// modes leave it still. A null hand is ignored.
void BaseScreen::ArrowMove(bw::Sprite* hand, const bw::Vec2& p, int rotation, int mode) {
    if (!hand) return;
    hand->setVisible(true);
    // An earlier bob repeats for ever, so it must be stopped or it would keep pulling the hand
    // back to its old place.
    hand->stopAllActions();
    hand->setPosition(p);
    hand->setRotation(static_cast<float>(rotation));
    if (mode != 2) return;
    // The round ends at p.y + 10 with no step back to p, so from the second round on the first
    // move covers 20 units in the same 0.2 s.
    hand->runAction(bw::RepeatForever::create(bw::Sequence::create(
        bw::MoveTo::create(0.2f, bw::Vec2(p.x, p.y - 10)), bw::MoveTo::create(0.2f, p),
        bw::MoveTo::create(0.2f, bw::Vec2(p.x, p.y + 10)), nullptr)));
}

// Kinds other than 1 do nothing, not even a sound. For kind 1 the praise voice follows even when
// no burst could be made.
void BaseScreen::DelayParticle(int kind, bw::Node* parent, const bw::Vec2& position) {
    if (kind != 1) return;
    // Drawn above the scene's other nodes, and gone once its stars have.
    if (bw::ParticleSystemQuad* burst = addParticleBurst(parent, "starSuccess.plist", position, 0)) {
        burst->setGlobalZOrder(1);
        burst->setAutoRemoveOnFinish(true);
    }
    onFeedBackSound();
}

void BaseScreen::onFeedBackSound() {
    playEffectOnce(praiseVoice(bw::randomU32()));
}

void BaseScreen::startStirLoop(const std::string& file) { stirSoundId = playOwnLoop(file); }

unsigned int BaseScreen::playOwnLoop(const std::string& file) { return playOwn(file, true); }

unsigned int BaseScreen::playOwnOnce(const std::string& file) { return playOwn(file, false); }

// Starts a sound that ends with the scene. Once the scene is leaving it plays nothing and returns
// 0, because the stop in onExitTransitionDidStart has already run and a loop begun by a late
// call-back would never be caught by it.
unsigned int BaseScreen::playOwn(const std::string& file, bool loop) {
    if (leaving_) return 0;
    const unsigned int id = loop ? playEffectLooping(file) : playEffectOnce(file);
    keepOwnSound(id);
    return id;
}

void BaseScreen::fryOilLoop() {
    if (leaving_) return;
    FryOilSFX();
    // FryOilSFX leaves its id in the global fryoil, which is read straight away so that this loop
    // is stopped with the scene's other sounds.
    keepOwnSound(fryoil);
}

void BaseScreen::keepOwnSound(unsigned int id) {
    // Sounds stopped or run out meanwhile are forgotten, so the list stays short.
    auto* audio = bw::AudioEngine::getInstance();
    ownSounds_.erase(std::remove_if(ownSounds_.begin(), ownSounds_.end(),
                                    [audio](unsigned int kept) { return audio->findEffect(kept) == nullptr; }),
                     ownSounds_.end());
    ownSounds_.push_back(id);
}

// Stops only the sounds kept in ownSounds_. Effects started directly through playEffectOnce, such
// as the praise voice, are not in that list and may play on into the fade.
void BaseScreen::onExitTransitionDidStart() {
    bw::Layer::onExitTransitionDidStart();
    leaving_ = true;
    auto* audio = bw::AudioEngine::getInstance();
    for (unsigned int id : ownSounds_) audio->stopEffect(id);
    ownSounds_.clear();
}

// Codes 1 and 2 start loops that end with the scene, while 3 is a single play that is not tracked.
// Code 99 stops every effect, including those this scene did not start.
void BaseScreen::DelaySound(int code) {
    switch (code) {
        case 1: playOwnLoop("pour_milk.mp3"); break;
        case 2: playOwnLoop("add_powder.mp3"); break;
        case 3: playEffectOnce("yogurt.mp3"); break;
        case 99: bw::AudioEngine::getInstance()->stopAllEffects(); break;
        default: break;  // 4 is the scene's own cue
    }
}

void BaseScreen::DelayVocal(int number) {
    // A number without a clip gives a null pointer and stays silent.
    if (const char* clip = vocalClip(number)) playVocla(clip);
}

// Ends the step with the praise burst and brings up the Next button, which addMenuItem left hidden
// and disabled. The menu must therefore exist before this is called.
void BaseScreen::StepEnd(bw::Node* parent, const bw::Vec2& position) {
    DelayParticle(1, parent, position);
    nextButton->setVisible(true);
    nextButton->setEnabled(true);
}

void BaseScreen::onNextLevel(bw::Ref*) {
    // The stop comes before the click, otherwise it would cut the click off too.
    bw::AudioEngine::getInstance()->stopAllEffects();
    TapSound();
    nextButton->setTag(3);
    TouchStatus(false);
    // The bounce takes two steps of 0.2 s, so Next_Wait runs about 0.4 s after the tap. Input is
    // already off by then.
    nextButton->runAction(scaleBounce(scaleMin, 0.95f, 0.2f, [this] { Next_Wait(1); }));
}

void BaseScreen::Next_Wait(int code) {
    if (code != 1) return;
    TouchStatus(false);
    nextRoute();
}
