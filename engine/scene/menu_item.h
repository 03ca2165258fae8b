#pragma once
// Items of a Menu. The menu does the touch handling: an item is selected
// while a touch that began on it is held over it, and activated when that
// touch is released over it. Disabled or hidden items take no touches.
#include <functional>
#include <string>

#include "engine/scene/node.h"

namespace bw {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool initWithCallback(const Callback& callback);

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(const Callback& callback) { callback_ = callback; }

    // Called by the menu while a touch holds the item and when it ends.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback with this item as the sender, when enabled.
    virtual void activate();

    // The item's area in its own space: (0, 0) to the content size.
    Rect rect() const;
    std::string describe() const override;

protected:
    MenuItem();
    ~MenuItem() override;

private:
    bool enabled_ = true;
    bool selected_ = false;
    Callback callback_;
};

// An item drawn by up to three nodes (usually sprites): the normal image,
// the selected image while held and the disabled image while disabled.
// Missing selected or disabled images fall back to the normal one. The
// item's content size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    std::string describe() const override;

protected:
    MenuItemSprite();
    ~MenuItemSprite() override;
    // Shows the one image that fits the item's state.
    void updateImagesVisibility();

private:
    void replaceImage(Node*& slot, Node* image, int z);

    Node* normal_ = nullptr;         // children of the item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A sprite item made from image files; an empty name means no image.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const Callback& callback);

    using MenuItemSprite::setDisabledImage;
    using MenuItemSprite::setNormalImage;
    using MenuItemSprite::setSelectedImage;
    void setNormalImage(const std::string& fileName);
    void setSelectedImage(const std::string& fileName);
    void setDisabledImage(const std::string& fileName);

protected:
    MenuItemImage();
    ~MenuItemImage() override;
};

}  // namespace bw
