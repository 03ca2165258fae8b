#pragma once
// An image button. Its content size is the normal image's; the anchor is
// the centre. While pressed it shows the pressed image, or, with no pressed
// image (or with the pressed action enabled), grows its image by the zoom
// scale (0.1 unless set; the button's own scale is left alone). A click is
// a touch that began on the button and is released over it; dragging a
// scroll view that holds the button cancels the click.
#include <functional>
#include <string>

#include "engine/ui/widget.h"

namespace bw {

class Sprite;

class Button : public Widget {
public:
    using ClickCallback = std::function<void(Ref*)>;

    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = std::string(),
                          const std::string& disabledImage = std::string());
    bool init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage);
    using Widget::init;

    // An empty name removes the image.
    void loadTextureNormal(const std::string& fileName);
    void loadTexturePressed(const std::string& fileName);
    void loadTextureDisabled(const std::string& fileName);

    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }

    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }

    void setEnabled(bool enabled) override;

    Sprite* getNormalRenderer() const { return normal_; }
    std::string describe() const override;

protected:
    Button();
    ~Button() override;

    void onTouchEnded(Touch* touch) override;
    void setHighlighted(bool highlighted) override;

private:
    void loadImage(Sprite*& slot, const std::string& fileName);
    void updateLook();

    Sprite* normal_ = nullptr;  // children of the button
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    float zoomScale_ = 0.1f;
    bool pressedActionEnabled_ = false;
    ClickCallback clickCallback_;
};

}  // namespace bw
