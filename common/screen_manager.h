#pragma once
// The scene router: every move replaces the running scene with a new scene
// of the destination class behind a 1.5 s fade. Each route is one line over
// `route`, added together with its destination scene.
#include "app/globals.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"

namespace bw {
class Scene;
}

class ScreenManager {
public:
    ScreenManager() = delete;

    // Routes go here, one per destination scene, e.g.
    //   static void onKiv_level1() { route<Level1>(kDropTextures, kMarksInside); }

    // The loading scene: at launch and back from the recipe selection.
    static void LoadAddToScreen();
    // The baked egg's three steps.
    static void onKiv_level1();
    static void onKiv_level1_1();
    static void onKiv_level1_2();
    // The eating scene, after the last step of every recipe.
    static void onLastScreen();
    // The title scene: when the loading bar is full.
    static void OnMainScreen();
    // The recipe selection: the title's Play, every home button, the exit
    // alert's "not now".
    static void onLevelSelect();
    // The honey chilli egg's steps.
    static void onKiv_level3();
    static void onKiv_level3_1();
    static void onKiv_level3_2();
    static void onKiv_level5();
    static void onKiv_level5_1();
    static void onKiv_level5_2();
    static void onKiv_level5_3();
    // The omelette sprout roll's three steps.
    static void onKiv_level2();
    static void onKiv_level2_1();
    static void onKiv_level2_2();
    // The egg chilli toast's three steps.
    static void onKiv_level4();
    static void onKiv_level4_1();
    static void onKiv_level4_2();
    // The masala egg curry's single step.
    static void onKiv_level6();

    static constexpr bool kDropTextures = true;
    static constexpr bool kKeepTextures = false;
    static constexpr bool kMarksInside = true;
    static constexpr bool kLeavesSide = false;

    static constexpr float kFadeSeconds = 1.5f;

    // The shared mechanism: mark the game as inside, drop textures no node
    // holds, build the destination completely (the old scene still runs),
    // then fade to it. A route asked for while another is on its way (a
    // leaving scene's late call-back) is dropped: the first one wins.
    template <class Destination>
    static void route(bool dropUnusedTextures, bool marksInside) {
        if (routeUnderWay()) return;
        if (marksInside) indexScene = 1;
        if (dropUnusedTextures) dropUnusedTexturesNow();
        fadeTo(Destination::createScene());
    }

    // Wraps the scene in the fade and replaces the running scene with it (or
    // runs it as the first scene when none runs yet).
    static void fadeTo(bw::Scene* destination);

    // A scene change has been asked for and is not over yet (logged).
    static bool routeUnderWay();

private:
    static void dropUnusedTexturesNow();
};
