#pragma once
// Game state that crosses scenes. Every global lives for the whole process
// and is read and written on the engine thread, except `isAvail`, which the
// Java side sets from its own thread (hence atomic).
#include <atomic>
#include <string>

#include "engine/base/ref.h"
#include "engine/render/texture.h"

// Entries of the web lists (more-games list, advertised game).
constexpr int kWebListSize = 100;

// Scales of the 768 x 1024 design space, set once at launch.
extern float GolbalscaleX;  // visible width / 768
extern float GolbalscaleY;  // visible height / 1024
extern float GolbalScal;    // the smaller of the two
extern int deviceOrientation;  // 1 landscape, 2 portrait

// Play.
extern int ChoiseLevel;   // recipe being cooked, 1..6 by recipe class
extern int LevelNumber;   // tag of the recipe button last tapped
extern int indexScene;    // 0 title side, 1 inside the game (exit alert variant)

// Pop-up protocol: selector codes and the pop-up-closed signal (20).
extern int AlertIndex;           // 201 fresh poster, 202 cached poster
extern int AlertIndexEx;         // 51 exit alert, 3 social-media alert
extern int AlertIndex_MoreGame;  // 200 more-games list
extern int RingIndex;            // 20: a pop-up has just closed
extern int isWebPosterLoaded;    // 1 shown, 2 closed, 3 idle

// Ads and web promotions.
extern bool isAdActive;        // banner calls are made only while set
extern bool isLoadChartBoost;  // title alternation: poster visit / interstitial visit
extern std::atomic<bool> isAvail;  // an interstitial is ready (set by Java)
extern bool isLoadMoreGames;   // the more-games list was opened from the title
extern bool isSplash;          // the title may still apply web images
extern int isLoadedAllImageFromServer;  // every more-games icon is held
extern bool isNewGameTextureLoaded;     // the advertised game's icon is held

// Downloaded textures are held here for the life of the process.
extern bw::RefPtr<bw::Texture2D> webNewGameTexture;
extern std::string webIconLink_Stable;
extern std::string webStrIconURL1[kWebListSize];
extern std::string webStrIconURL[kWebListSize];
extern std::string webStrMoregameURL[kWebListSize];
extern std::string webStrName[kWebListSize];
extern bw::RefPtr<bw::Texture2D> webTexture[kWebListSize];
extern std::string webPosterURL;
extern std::string webPosterGameLink;
extern int CallCount;  // boxes of the more-games list

extern int requestVideoItemIndex;  // item number of the rewarded-video key
extern unsigned int fryoil;        // sound id of the frying loop

// Tests only: every global back to its initial value (textures released).
void resetGameGlobalsForTests();
