#pragma once
// The honey chilli egg's sauce step: knob on, then thirteen things into the
// pan one after the other: oil, dry chilli, garlic, ginger, onion, four
// sauces by spoon, a first stir, the fried egg pieces tipped in from their
// plate, spring onion and a second stir; knob off. Next opens the eating
// scene.
#include "recipes/mechanics/cooking_step.h"

class SauceSpoons;

class Level3_2 : public CookingStep {
public:
    static bw::Scene* createScene() { return createSceneWith<Level3_2>(); }
    static Level3_2* create() { return createLayer<Level3_2>(); }

    Level3_2() = default;

    // Item numbers.
    static constexpr int kOil = 1;
    static constexpr int kOnion = 5;
    static constexpr int kFirstSauce = 6;
    static constexpr int kLastSauce = 9;
    static constexpr int kFirstStir = 10;
    static constexpr int kFriedEggs = 11;
    static constexpr int kSpringOnion = 12;
    static constexpr int kSecondStir = 13;
    static constexpr int kSauces = 4;

    // Pan layers.
    bw::Sprite* panOil = nullptr;
    bw::Sprite* panDryChilli = nullptr;
    bw::Sprite* panGarlic = nullptr;
    bw::Sprite* panGinger = nullptr;
    bw::Sprite* panOnion = nullptr;
    bw::Sprite* panChilliSauce = nullptr;
    bw::Sprite* panHoney = nullptr;
    bw::Sprite* panLemonJuice = nullptr;
    bw::Sprite* panSoyaSauce = nullptr;
    bw::Sprite* panMix = nullptr;
    bw::Sprite* panEggs[5] = {};  // panEgg1 to panEgg4, numbered from 1
    bw::Sprite* panSpringOnion = nullptr;
    bw::Sprite* panMixFinal = nullptr;
    // The fried eggs on the plate of item 11, numbered from 1.
    bw::Sprite* plateEggs[5] = {};

    // The sauce spoons, their loads, the bowls' contents and the streams,
    // numbered from 1 (chilli sauce, honey, lemon juice, soya sauce).
    bw::Sprite* spoons[kSauces + 1] = {};
    bw::Sprite* spoonContents[kSauces + 1] = {};
    bw::Sprite* sauceContents[kSauces + 1] = {};
    bw::Sprite* saucePourAnims[kSauces + 1] = {};
    bw::Sprite* sauceLayers[kSauces + 1] = {};

    SauceSpoons* sauceSpoons() const { return sauceSpoons_; }

protected:
    StepSetup stepSetup() const override;
    void addSprites() override;
    const char* vocalClip(int number) const override;
    void nextRoute() override;

private:
    void addPan();
    void addFirstAdditions();
    void addSauces();
    void addStirsAndEggs();
    void tipFriedEggs();

    bw::Node* praiseSpot_ = nullptr;
    SauceSpoons* sauceSpoons_ = nullptr;  // S(251, 401), where the pours' praise bursts go
};
