/*
 * Carries pictures between the screen and one photo file. savePhoto() writes before it returns,
 * while renderSceneToPhoto() draws at once but reports the write later through its callback.
 * loadPhoto() decodes the file anew on each call, and addPhotoToFrame() puts the resulting texture
 * behind a frame. Failures come back as false, an empty pointer or a hidden sprite, so a screen
 * can go on without a photo.
 */
#include "serving/photo_file.h"

#include <cmath>
#include <utility>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/platform/file_utils.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite.h"

namespace {

constexpr const char* kFrameImage = "whiteFrame.png";

}  // namespace

std::string photoFilePath() { return bw::FileUtils::getInstance()->getWritablePath() + kPhotoFileName; }

bool savePhoto(const bw::RenderTexture* picture) {
    if (!picture) return false;
    bw::RefPtr<bw::Image> image(picture->newImage());
    if (!image) return false;
    image->release();  // the RefPtr holds the only reference
    const bool saved = image->saveToFile(photoFilePath(), true);
    if (!saved) bw::log("Photo: cannot write %s", photoFilePath().c_str());
    return saved;
}

bw::RefPtr<bw::Texture2D> loadPhoto() {
    const std::string path = photoFilePath();
    bw::RefPtr<bw::Texture2D> texture;
    if (!bw::FileUtils::getInstance()->isFileExist(path)) {
        bw::log("Photo: no %s", path.c_str());
        return texture;
    }
    bw::RefPtr<bw::Image> image(new bw::Image());
    image->release();
    if (!image->initWithImageFile(path)) {
        bw::log("Photo: cannot read %s", path.c_str());
        return texture;
    }
    auto* made = new bw::Texture2D();
    // On success the RefPtr adds its own reference and the release below drops the one from `new`,
    // so the count goes 1, 2, 1. On failure that release frees the texture and the result stays
    // empty.
    if (made->initWithImage(image.get())) texture.reset(made);
    made->release();
    return texture;
}

bool renderSceneToPhoto(bw::Node* scene, std::function<void(bool saved)> done) {
    if (!scene) return false;
    const bw::Size visible = bw::Director::getInstance()->getVisibleSize();
    bw::RenderTexture* picture = bw::RenderTexture::create(int(visible.width), int(visible.height));
    if (!picture) return false;
    picture->begin();
    picture->drawNode(scene);
    picture->end();
    // `done` is moved into the callback because it is needed after this function has returned.
    return picture->saveToFile(kPhotoFileName, false,
                               [done = std::move(done)](bw::RenderTexture*, const std::string&, bool saved) {
                                   if (done) done(saved);
                               });
}

bw::Sprite* addPhotoToFrame(bw::Sprite* frame, const bw::Vec2& at, bw::Texture2D* photo) {
    if (!frame) return nullptr;
    bw::Sprite* sprite = bw::Sprite::create(kFrameImage);
    sprite->setPosition(at);
    frame->addChild(sprite, 50);
    // A negative order draws a child before its parent, so this value, not the 50 above, puts the
    // photo behind the frame.
    sprite->setLocalZOrder(-1);
    if (!photo) {
        sprite->setVisible(false);
        return sprite;
    }
    sprite->setTextureStretched(photo);
    return sprite;
}
