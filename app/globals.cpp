#include "app/globals.h"

float GolbalscaleX = 0;
float GolbalscaleY = 0;
float GolbalScal = 0;
int deviceOrientation = 0;

int ChoiseLevel = 0;
int LevelNumber = 1;
int indexScene = 0;

int AlertIndex = 0;
int AlertIndexEx = 0;
int AlertIndex_MoreGame = 0;
int RingIndex = 0;
int isWebPosterLoaded = 3;

bool isAdActive = false;
bool isLoadChartBoost = false;
std::atomic<bool> isAvail{false};
bool isLoadMoreGames = false;
bool isSplash = true;
int isLoadedAllImageFromServer = 0;
bool isNewGameTextureLoaded = false;

bw::RefPtr<bw::Texture2D> webNewGameTexture;
std::string webIconLink_Stable;
std::string webStrIconURL1[kWebListSize];
std::string webStrIconURL[kWebListSize];
std::string webStrMoregameURL[kWebListSize];
std::string webStrName[kWebListSize];
bw::RefPtr<bw::Texture2D> webTexture[kWebListSize];
std::string webPosterURL;
std::string webPosterGameLink;
int CallCount = 16;

int requestVideoItemIndex = 1;
unsigned int fryoil = 0;

void resetGameGlobalsForTests() {
    GolbalscaleX = GolbalscaleY = GolbalScal = 0;
    deviceOrientation = 0;
    ChoiseLevel = 0;
    LevelNumber = 1;
    indexScene = 0;
    AlertIndex = AlertIndexEx = AlertIndex_MoreGame = RingIndex = 0;
    isWebPosterLoaded = 3;
    isAdActive = false;
    isLoadChartBoost = false;
    isAvail = false;
    isLoadMoreGames = false;
    isSplash = true;
    isLoadedAllImageFromServer = 0;
    isNewGameTextureLoaded = false;
    webNewGameTexture.reset();
    webIconLink_Stable.clear();
    for (int i = 0; i < kWebListSize; ++i) {
        webStrIconURL1[i].clear();
        webStrIconURL[i].clear();
        webStrMoregameURL[i].clear();
        webStrName[i].clear();
        webTexture[i].reset();
    }
    webPosterURL.clear();
    webPosterGameLink.clear();
    CallCount = 16;
    requestVideoItemIndex = 1;
    fryoil = 0;
}
