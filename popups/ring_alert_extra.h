#pragma once
// The exit alert (AlertIndexEx 51) and the social-media alert (3). The exit
// alert comes in two variants, chosen by indexScene when it is built: the
// title's yes / no, and the in-game close / not now / rate. Buttons are plain
// sprites hit-tested by the alert's own touch listener.
#include <vector>

#include "app/globals.h"
#include "popups/popup_layer.h"

namespace bw {
class Sprite;
}

class RingAlertExtra : public PopupLayer {
public:
    static constexpr int kExitAlert = 51;
    static constexpr int kSocialAlert = 3;
    static constexpr int kSocialButtonCount = 4;

    static RingAlertExtra* create();
    bool init() override;

    void addMenuItem();
    // The exit alert's close, 0.25 s after a closing choice.
    void someDelayToSet(float dt);
    // 1 closes the social-media alert; 8..11 open the publisher's pages.
    void closeRingAlertDelay(int code);

    // The page a social button opens (code 8..11), empty for other codes.
    static const char* socialPage(int code);

    int getKind() const { return kind_; }
    bool isTitleVariant() const { return titleVariant_; }
    bw::Sprite* getBoard() const { return alertBoard; }
    bw::Sprite* getBackdrop() const { return alertBackdrop; }
    bw::Sprite* getCloseButton() const { return closeButton; }
    bw::Sprite* getLeaveButton() const { return leaveButton; }
    bw::Sprite* getRateButton() const { return rateButton; }
    bw::Sprite* getSocialButton(int i) const { return socialButtons[i]; }

private:
    template <class T, class... Args>
    friend T* bw::createAutoreleased(Args&&... args);
    RingAlertExtra() : PopupLayer(AlertIndexEx) {}

    void buildExitAlert();
    void buildSocialAlert();
    void onTouchesBegan(const std::vector<bw::Touch*>& touches, bw::Event* event);
    void onExitTouch(const bw::Vec2& boardPoint);
    void onSocialTouch(const bw::Vec2& boardPoint);
    // someDelayToSet, once, 0.25 s from now.
    void scheduleClose();
    bw::Sprite* addButton(const char* file, float x, float y);

    int kind_ = 0;
    bool titleVariant_ = false;
    bw::Sprite* alertBackdrop = nullptr;
    bw::Sprite* alertBoard = nullptr;
    bw::Sprite* closeButton = nullptr;
    bw::Sprite* leaveButton = nullptr;
    bw::Sprite* rateButton = nullptr;
    bw::Sprite* socialButtons[kSocialButtonCount] = {};
};
