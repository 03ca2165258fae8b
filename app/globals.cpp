/*
 * Provides the storage of the state that scenes share, and a way to put it back for tests. Each
 * list takes another macro as X and applies it to its entries, first at namespace scope to define
 * the variables, then inside resetGameGlobalsForTests to assign to them. A new global needs one
 * list entry here and a matching extern in the header.
 */
#include "app/globals.h"

// Every global with its initial value, listed once: the definitions and the
// test reset are both made from these lists, so they cannot drift apart.
#define BW_SCALAR_GLOBALS(X)                                     \
    X(float, GolbalscaleX, 0)                                    \
    X(float, GolbalscaleY, 0)                                    \
    X(float, GolbalScal, 0)                                      \
    X(int, deviceOrientation, 0)                                 \
    X(int, ChoiseLevel, 0)                                       \
    X(int, LevelNumber, 1)                                       \
    X(int, indexScene, 0)                                        \
    X(int, AlertIndex, 0)                                        \
    X(int, AlertIndexEx, 0)                                      \
    X(int, AlertIndex_MoreGame, 0)                               \
    X(int, RingIndex, 0)                                         \
    X(int, isWebPosterLoaded, 3)                                 \
    X(bool, isAdActive, false)                                   \
    X(bool, isLoadChartBoost, false)                             \
    X(std::atomic<bool>, isAvail, false)                         \
    X(bool, isLoadMoreGames, false)                              \
    X(bool, isSplash, true)                                      \
    X(int, isLoadedAllImageFromServer, 0)                        \
    X(bool, isNewGameTextureLoaded, false)                       \
    X(bw::RefPtr<bw::Texture2D>, webNewGameTexture, nullptr)     \
    X(std::string, webIconLink_Stable, std::string())            \
    X(std::string, webPosterURL, std::string())                  \
    X(std::string, webPosterGameLink, std::string())             \
    X(int, CallCount, 16)                                        \
    X(int, requestVideoItemIndex, 1)                             \
    X(unsigned int, fryoil, 0)

// The lists of kWebListSize entries, each entry starting empty.
#define BW_LIST_GLOBALS(X)                       \
    X(std::string, webStrIconURL1)               \
    X(std::string, webStrIconURL)                \
    X(std::string, webStrMoregameURL)            \
    X(std::string, webStrName)                   \
    X(bw::RefPtr<bw::Texture2D>, webTexture)

// X(int, CallCount, 16) becomes "int CallCount = 16;". A type with a comma in it would be split
// into two macro arguments. The atomic entry, written with "=", needs C++17 or later, where no
// copy is made.
#define BW_DEFINE_SCALAR(type, name, initial) type name = initial;
#define BW_DEFINE_LIST(type, name) type name[kWebListSize];
// No semicolon follows the lists because each expansion brings its own.
BW_SCALAR_GLOBALS(BW_DEFINE_SCALAR)
BW_LIST_GLOBALS(BW_DEFINE_LIST)

void resetGameGlobalsForTests() {
#define BW_RESET_SCALAR(type, name, initial) name = initial;
// An array cannot be assigned as a whole, so the entries are replaced one by one, by reference:
// strings become empty and texture pointers null, which drops the references held here.
#define BW_RESET_LIST(type, name) \
    for (auto& entry : name) entry = type();
    BW_SCALAR_GLOBALS(BW_RESET_SCALAR)
    BW_LIST_GLOBALS(BW_RESET_LIST)
#undef BW_RESET_SCALAR
#undef BW_RESET_LIST
}
