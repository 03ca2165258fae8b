#pragma once
// Keys of the persistent settings (the engine's key-value store). The Java
// side shares the store and reads the two rewarded-video keys.
#include <string>

#include "engine/base/log.h"

namespace settings {

constexpr const char* kIsFirstTime = "isFirstTime";
constexpr const char* kIsSound = "isSound";
constexpr const char* kPosterTurnIndex = "getPosterTurnIndex";  // int 1..5
constexpr const char* kLastPosterWas = "lastPosterWas";
constexpr const char* kScrollTimeLevel = "isScrollTime_Level";
constexpr const char* kVideoAdd = "V4VC_VideoAdd";

// Rewarded-video items 0..100, all cleared at every launch.
constexpr int kPlayVideoItems = 101;

inline std::string posterCachedKey(int slot) { return bw::format("isWebPosterLoadedInCache%d", slot); }
inline std::string posterLinkKey(int slot) { return bw::format("webPosterGameLink%d", slot); }
inline std::string playVideoKey(int item) { return bw::format("V4VC_PlayVideo%d", item); }

}  // namespace settings
