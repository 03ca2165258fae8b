/*
 * Thin wrappers that start effects through the audio engine at normal pitch and gain, differing in
 * file and looping.
 */
#include "common/sound_helpers.h"

#include "app/globals.h"
#include "engine/audio/audio_engine.h"

unsigned int playEffectOnce(const std::string& file) {
    return bw::AudioEngine::getInstance()->playEffect(file.c_str(), false, 1.0f, 0.0f, 1.0f);
}

unsigned int playEffectLooping(const std::string& file) {
    return bw::AudioEngine::getInstance()->playEffect(file.c_str(), true, 1.0f, 0.0f, 1.0f);
}

void TapSound() { playEffectOnce("playSound.mp3"); }

void playVocla(const std::string& file) { playEffectOnce(file); }

// Each call overwrites fryoil, so it names only the latest loop.
void FryOilSFX() { fryoil = playEffectLooping("fry_donut.mp3"); }
