#include "popups/banner_answer.h"

#include "popups/web_answer_reader.h"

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
    if (records->empty()) return answer;
    answer.hasOffer = true;
    answer.imageUrl = records->back()[0];
    answer.gameLink = records->back()[1];
    return answer;
}
