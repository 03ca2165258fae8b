/*
 * Keeps an item's enabled and selected state, runs its callback, and shows one of up to three
 * child nodes to match that state. Image items turn file names into sprites and then share the
 * init of sprite items. New images go through replaceImage, and a change of image or state ends in
 * updateImagesVisibility. The normal image also sets the content size, which rect() returns as the
 * touch area.
 */
#include "engine/scene/menu_item.h"

#include "engine/scene/sprite.h"

namespace bw {
namespace {

// The shared body of the factories: new, initialise, autorelease.
template <class T, class Init>
T* build(T* item, Init&& initialise) {
    // The items' destructors are protected, so a failed item is given up with release() rather
    // than delete.
    if (!initialise(item)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

Sprite* spriteOrNothing(const std::string& fileName) { return fileName.empty() ? nullptr : Sprite::create(fileName); }

}  // namespace

// Menu's align functions place items by their centre and rely on this anchor.
MenuItem::MenuItem() { anchorPoint_ = Vec2(0.5f, 0.5f); }
MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create(const Callback& callback) {
    return build(new MenuItem(), [&](MenuItem* m) { return m->initWithCallback(callback); });
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole menu) from the scene.
    RefPtr<MenuItem> keepAlive(this);
    // Runs a copy, because the callback may call setCallback on this item and so replace the
    // function while it is still running.
    Callback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const { return Rect(Vec2(), contentSize_); }

std::string MenuItem::describe() const { return describeAs(enabled_ ? "MenuItem" : "MenuItem disabled"); }

MenuItemSprite::MenuItemSprite() = default;
MenuItemSprite::~MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return build(new MenuItemSprite(),
                 [&](MenuItemSprite* m) { return m->initWithNormalSprite(normal, selected, disabled, callback); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    // Setting the node already in the slot must stop here; the steps below would remove it from
    // the item.
    if (image == slot) return;
    if (image) {
        addChild(image, z);
        // Puts the image's lower-left corner on the item's origin, so that it lines up with
        // rect().
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
    }
    // The removal may destroy the old image, so the slot is overwritten straight after. A null
    // image just empties the slot.
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // The size is read only at this point, so resizing the normal image later does not resize the
    // item. The other two images never affect it.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, 0); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, 0); }

void MenuItemSprite::setEnabled(bool enabled) {
    // The base call comes first because the visibility update reads the new state; selected() and
    // unselected() follow the same order.
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

std::string MenuItemSprite::describe() const {
    std::string text = MenuItem::describe();
    if (auto* sprite = dynamic_cast<Sprite*>(normal_)) text += " image=\"" + sprite->getFileName() + "\"";
    return text;
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected: a held item that is disabled shows the disabled image, or the
    // normal one if there is none. With no normal image, shown can stay null, and then whichever
    // images exist are hidden.
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

MenuItemImage::MenuItemImage() = default;
MenuItemImage::~MenuItemImage() = default;

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    return build(new MenuItemImage(), [&](MenuItemImage* m) {
        return m->initWithNormalImage(normalImage, selectedImage, disabledImage, callback);
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const Callback& callback) {
    return initWithNormalSprite(spriteOrNothing(normalImage), spriteOrNothing(selectedImage),
                                spriteOrNothing(disabledImage), callback);
}

// An empty name becomes a null node, which clears the slot. For the normal image this also resets
// the content size, and with it the touch area.
void MenuItemImage::setNormalImage(const std::string& fileName) { setNormalImage(spriteOrNothing(fileName)); }
void MenuItemImage::setSelectedImage(const std::string& fileName) { setSelectedImage(spriteOrNothing(fileName)); }
void MenuItemImage::setDisabledImage(const std::string& fileName) { setDisabledImage(spriteOrNothing(fileName)); }

}  // namespace bw
