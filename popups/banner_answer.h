#pragma once
// The banner list: one array per poster slot ("banner1" .. "banner5") of
// offers with a landscape image, a portrait image and a store link. Only the
// image of the screen's orientation is read, and the last offer counts.
#include <string>

// "banner1" .. "banner5"; empty for any other slot.
std::string bannerMemberName(int slot);

struct BannerAnswer {
    bool usable = false;    // the answer has the expected shape
    bool hasOffer = false;  // the slot's array holds at least one offer that can be used
    std::string imageUrl;   // of the last such offer
    std::string gameLink;
};

// orientation: 1 landscape, 2 portrait (deviceOrientation). An offer whose
// image or store link is not a web address (isWebUrl) is refused with a log
// line, so a stored or opened link is always one.
BannerAnswer readBannerAnswer(const std::string& json, int slot, int orientation);
