#pragma once
// The photo file "RenderedImage.jpg" in the writable directory: the photo of
// the dish, taken once on the eating scene and shown in the white frame, and
// the picture that the Java side shares. One file, overwritten each time;
// every write goes to a temporary file first and is renamed over the old
// one, so readers see a whole picture or the previous one.
#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/math/geometry.h"

namespace bw {
class Node;
class RenderTexture;
class Sprite;
class Texture2D;
}  // namespace bw

constexpr const char* kPhotoFileName = "RenderedImage.jpg";

// Its full path.
std::string photoFilePath();

// Saves the picture upright, without alpha, as the photo file, at once.
// False (logged) when the write failed.
bool savePhoto(const bw::RenderTexture* picture);

// A texture of the photo file; empty (logged) when the file is missing or
// cannot be decoded.
bw::RefPtr<bw::Texture2D> loadPhoto();

// Renders the whole `scene` into a picture of the visible size and saves it
// as the photo file when the current frame has been drawn; then calls
// `done` with whether the file was written in full. False (and no call)
// when nothing could be rendered.
bool renderSceneToPhoto(bw::Node* scene, std::function<void(bool saved)> done);

// The photo inside the white frame: a second sprite of the frame image
// added to `frame` at `at` (the frame's own coordinates), drawn behind it,
// showing the whole photo stretched over the frame image's size. Without a
// photo it is hidden, and the frame stays empty.
bw::Sprite* addPhotoToFrame(bw::Sprite* frame, const bw::Vec2& at, bw::Texture2D* photo);
