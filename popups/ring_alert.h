#pragma once
// The web poster. AlertIndex 201 (title): fetch the banner list, then show
// the current slot's poster from its cached rendering or from a download;
// closing it advances the slot. AlertIndex 202 (eating scene): show the
// cached poster of the slot closed last. A tap on a fresh poster opens the
// advertised game's store page.
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/base/ref.h"
#include "popups/banner_answer.h"
#include "popups/web_popup.h"

namespace bw {
class Sprite;
class Texture2D;
class Button;
}  // namespace bw

class RingAlert : public WebPopup {
public:
    static constexpr int kFreshPoster = 201;
    static constexpr int kCachedPoster = 202;
    static constexpr int kZOrder = 102;
    static constexpr int kTag = 102;

    static RingAlert* create();
    bool init() override;

    void onwebClose(bw::Ref* sender);
    void onwebCloseDelay();
    void generatePosterImage();
    void addMenuItem() {}

    int getKind() const { return kind_; }
    // The slot whose poster this pop-up shows (0 before it knows).
    int getPosterSlot() const { return posterSlot_; }
    bw::Sprite* getPosterSprite() const { return posterSprite; }
    bw::Button* getCloseButton() const { return posterCloseButton; }
    bw::Sprite* getBackdrop() const { return posterBackdrop; }

private:
    template <class T, class... Args>
    friend T* bw::createAutoreleased(Args&&... args);
    RingAlert() : WebPopup(AlertIndex, kFreshPoster) {}

    void buildPoster();
    void onAnswerFailed() override { giveUp(false); }
    bool readAnswer(const std::string& text) override;
    void useAnswer() override;
    void onAnswerRefused() override { giveUp(false); }
    void onImageFailed() override { giveUp(true); }
    void onImage(bw::Texture2D* texture) override;
    std::string imageName() const override { return "poster image"; }
    void usePosterOffer(int slot);
    // Shows the texture; `downloaded` posters are rendered and saved.
    void showPoster(bw::Texture2D* texture, bool downloaded);
    bool showCachedPoster(int slot);
    // scaleMin, or less for an image that would not fit the visible size:
    // the poster's rendering is never larger than the screen.
    float downloadedPosterScale(const bw::Size& image) const;
    // Give up before anything is shown: signal, selector 0, gone; with
    // `posterFailed` also 2 in isWebPosterLoaded.
    void giveUp(bool posterFailed);
    void markSlotCachedIfDone();
    bool freshPosterUp() const;
    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event);
    void onTouchesMoved(const std::vector<bw::Touch*>& touches, bw::Event* event);

    bw::Vec2 parkingPlace() const;
    std::vector<bw::Vec2> dropInPoints() const;

    bw::Sprite* posterSprite = nullptr;
    bw::Button* posterCloseButton = nullptr;
    bw::Sprite* posterBackdrop = nullptr;
    int kind_ = 0;
    int posterSlot_ = 0;
    float posterScale_ = 0;     // the poster's scale on screen
    bool posterSaved_ = false;  // the slot's file holds this poster
    bool closedByPlayer_ = false;
    // The banner answer read for the slot of the turn, until it is used.
    BannerAnswer banner_;
    int answerSlot_ = 0;
};
