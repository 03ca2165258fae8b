/*
 * Turns the banner list into the one offer for a slot: the slot picks the array, the orientation
 * picks the image member, and each offer with two web addresses overwrites the one before.
 */
#include "popups/banner_answer.h"

#include "engine/base/log.h"
#include "popups/web_answer_reader.h"
#include "popups/web_url.h"

std::string bannerMemberName(int slot) {
    if (slot < 1 || slot > 5) return std::string();
    return "banner" + std::to_string(slot);
}

BannerAnswer readBannerAnswer(const std::string& json, int slot, int orientation) {
    BannerAnswer answer;
    const char* image = orientation == 1 ? "bannerlandscape" : "bannerportrait";
    auto records = readWebRecords(json, bannerMemberName(slot), {image, "ituneslink"}, "banner list");
    if (!records) return answer;
    answer.usable = true;
    for (std::size_t i = 0; i < records->size(); ++i) {
        WebRecord& offer = (*records)[i];
        // Tested apart from the link so the log can name the member at fault; when both are bad,
        // the image is named.
        const bool imageOk = isWebUrl(offer[0]);
        if (!imageOk || !isWebUrl(offer[1])) {
            bw::log("banner list: offer %zu of slot %d refused: its %s is not an http or https address", i, slot,
                    imageOk ? "store link" : "image");
            continue;
        }
        answer.hasOffer = true;
        answer.imageUrl = std::move(offer[0]);
        answer.gameLink = std::move(offer[1]);
    }
    return answer;
}
