/*
 * Stateless helpers for the poster slots; callers hold the slot number, links and cached mark.
 */
#include "popups/poster_slots.h"

#include "engine/base/log.h"

int nextPosterSlot(int slot) {
    int next = slot + 1;
    // Slot 5 gives 6, which wraps to 1.
    return next > kPosterSlotCount ? 1 : next;
}

bool isPosterSlot(int slot) { return slot >= 1 && slot <= kPosterSlotCount; }

std::string posterFileName(int slot) { return bw::format("webPoster%d.png", slot); }

PosterSource choosePosterSource(const std::string& storedLink, const std::string& newLink, bool cached) {
    return storedLink == newLink && cached ? PosterSource::kCache : PosterSource::kDownload;
}
