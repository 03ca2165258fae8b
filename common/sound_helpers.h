#pragma once
// Sound effects shared by the scenes. None looks at "isSound": that setting
// governs the music only.
#include <string>

// Plays the file once as an effect (pitch 1, pan 0, gain 1); its sound id.
unsigned int playEffectOnce(const std::string& file);
// Plays the file looping as an effect; its sound id.
unsigned int playEffectLooping(const std::string& file);

// The button click "playSound.mp3".
void TapSound();
// A voice clip, once.
void playVocla(const std::string& file);
// The frying loop "fry_donut.mp3"; its id goes to `fryoil`. It ends with the
// next stop of all effects.
void FryOilSFX();
