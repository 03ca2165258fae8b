/*
 * Keeps up to three images as child sprites and shows one of them at a time. The image loaders and
 * the state setters store their change and then call updateLook, which works out the whole
 * appearance again from the current state, so they can be called in any order. Touch tracking is
 * left to Widget; only the end of a touch is handled here, to decide whether the listener runs.
 */
#include "engine/ui/button.h"

#include "engine/input/touch.h"
#include "engine/scene/sprite.h"

namespace bw {

Button::Button() { anchorPoint_ = Vec2(0.5f, 0.5f); }
Button::~Button() = default;

Button* Button::create() { return create(std::string()); }

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    auto* button = new Button();
    if (!button->init(normalImage, pressedImage, disabledImage)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool Button::init(const std::string& normalImage, const std::string& pressedImage,
                  const std::string& disabledImage) {
    if (!Widget::init()) return false;
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
    return true;
}

// The slot is a reference to one of the three members, so the old sprite leaves the child list and
// the member is cleared before a new one is made.
void Button::loadImage(Sprite*& slot, const std::string& fileName) {
    if (slot) {
        removeChild(slot, true);
        slot = nullptr;
    }
    if (!fileName.empty()) {
        slot = Sprite::create(fileName);
        addChild(slot);
    }
}

void Button::loadTextureNormal(const std::string& fileName) {
    loadImage(normal_, fileName);
    // The size has to be set before updateLook, which centres the images from contentSize_.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    updateLook();
}

void Button::loadTexturePressed(const std::string& fileName) {
    loadImage(pressed_, fileName);
    updateLook();
}

void Button::loadTextureDisabled(const std::string& fileName) {
    loadImage(disabled_, fileName);
    updateLook();
}

void Button::setZoomScale(float scale) {
    zoomScale_ = scale;
    updateLook();
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    updateLook();
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    // A touchId_ of zero or more means a touch is in progress, and disabling the button cancels
    // it.
    if (!enabled && touchId_ >= 0) onTouchCancelled(nullptr);
    updateLook();
}

void Button::setHighlighted(bool highlighted) {
    Widget::setHighlighted(highlighted);
    updateLook();
}

void Button::updateLook() {
    Vec2 centre(contentSize_.width / 2, contentSize_.height / 2);
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isHighlighted() && pressed_)
        shown = pressed_;
    // A disabled button never zooms. With zoomScale_ at 0.1 the shown image is drawn at 1.1, and
    // back at 1 on the next call without the highlight.
    bool zoom = isEnabled() && isHighlighted() && (pressedActionEnabled_ || !pressed_);
    for (Sprite* image : {normal_, pressed_, disabled_}) {
        if (!image) continue;
        image->setPosition(centre);
        image->setVisible(image == shown);
        image->setScale(image == shown && zoom ? 1 + zoomScale_ : 1);
    }
}

std::string Button::describe() const {
    std::string text = describeAs("Button");
    if (normal_) text += " image=\"" + normal_->getFileName() + "\"";
    if (!isEnabled()) text += " disabled";
    if (!isTouchEnabled()) text += " touch-off";
    return text;
}

void Button::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    // Worked out before Widget::onTouchEnded runs, because the base class may reset the highlight
    // and touch state read here.
    bool click = isHighlighted() && !touchTakenOver_ && isUsableInTree() && hitTest(touch->getLocation());
    Widget::onTouchEnded(touch);
    if (click && clickCallback_) {
        // The copy keeps the function alive if the listener replaces itself through
        // addClickEventListener while it runs.
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

}  // namespace bw
