#pragma once
// The web poster's five slots: names of their files and settings, the turn
// order, and the choice between the cached rendering and a download.
#include <string>

constexpr int kPosterSlotCount = 5;

// The slot after `slot`: 1, 2, 3, 4, 5, 1, ...
int nextPosterSlot(int slot);
bool isPosterSlot(int slot);

// "webPoster%d.png" in the writable directory.
std::string posterFileName(int slot);

enum class PosterSource { kCache, kDownload };

// The cached file serves only when the slot's link is unchanged and the file
// is marked as holding that poster.
PosterSource choosePosterSource(const std::string& storedLink, const std::string& newLink, bool cached);
