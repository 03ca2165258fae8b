#pragma once
// Egg crack: whole eggs lie on a dish; a touch on one hides it and shows the
// free egg under the finger; carried onto the drop zone, the egg moves to
// its shake point, is shaken twice, moves to its crack point and cracks
// (four frames, "crack_egg.mp3"), and its egg white shows in the vessel.
// A dish egg is on the dish while visible at 255, taken while hidden at
// 255, used while hidden at 254. The free egg's tag counts the drops
// (0 before the first, + 10 at each, up to 10 * (eggs - 1)).
//
// The step builds the dish, its eggs, the free egg, the vessel and the egg
// white layers (its own fields), fills the definition with them and adds
// `addEggCrack(def)`; the mechanic takes touches while `subStep` is
// `def.subStep`. The defaults are the baked egg's step 2.
#include <functional>
#include <string>
#include <vector>

#include "recipes/mechanics/cooking_step.h"

struct EggDef {
    DesignPoint shakePoint;
    DesignPoint crackPoint;
    bw::Sprite* whiteLayer = nullptr;
    // After the crack (1.8 s after it started). Empty: the pointer hint over
    // the dish and, 0.1 s later, input back.
    std::function<void()> after;
};

struct EggCrackDef {
    int subStep = 1;
    bw::Sprite* eggDish = nullptr;
    std::vector<bw::Sprite*> dishEggs;
    bw::Sprite* freeEgg = nullptr;
    bw::Node* vessel = nullptr;
    std::vector<EggDef> eggs;

    std::string wholeEggImage = "Level_1MoveEgg.png";
    std::vector<std::string> crackFrames = {"Level_1CF_screen1_egg_ani1.png", "Level_1CF_screen1_egg_ani2.png",
                                            "Level_1CF_screen1_egg_ani3.png", "Level_1CF_screen1_egg_ani4.png"};
    std::string crackSound = "crack_egg.mp3";
    // Origin S(387, 438), size 50 * scaleX by 50 * scaleY.
    DesignRect dropZone = rectS(387, 438, 50, 50);
    DesignPoint vesselHint = atS(383.001617f, 513.162659f);
    // Instead of vesselHint: the pointer hint over this node.
    bw::Node* vesselHintNode = nullptr;
    DesignPoint dishHint = atS(625.602356f, 657.924438f);
    // The free egg's tag before the first drop and after each; empty: 0,
    // then + 10 at each drop up to 10 * (eggs - 1).
    std::vector<int> tags;

    float toShakeSeconds = 0.5f;
    int shakes = 2;
    float shakeDown = 20;  // node units, unscaled; back up by 20 * scaleY
    float shakeSeconds = 0.3f;
    float toCrackSeconds = 0.5f;
    float frameSeconds = 0.2f;
    float whiteAfter = 0.6f;  // free egg hidden, egg white shown
    float afterPraise = 1.0f;
    float jumpSeconds = 0.5f;
    float jumpHeight = 150;
    float releaseHintDelay = 0.6f;
};

class EggCrack : public StepMechanic {
public:
    EggCrack(CookingStep& step, EggCrackDef def);
    const EggCrackDef& def() const { return def_; }

    void touchBegan() override;  // egg grab
    void touchMoved() override;  // egg move and drop
    void touchEnded() override;  // egg release

    // Eggs dropped so far, read from the free egg's tag.
    int eggsDropped() const;

private:
    void drop();
    void crack(int egg);
    // The egg this drop cracks; advances the free egg's tag.
    int takeEgg();

    EggCrackDef def_;
};
