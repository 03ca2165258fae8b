#pragma once
// Art for a missing image: a filled box in a colour derived from the file
// name, a darker outline and the file name written across it, so a person
// can tell one missing image from another on screen and in screenshots.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace bw {

// The fill colour of `fileName`'s placeholder; the same name always gets the
// same colour (directories are ignored).
Color3B placeholderFillColor(const std::string& fileName);
// The outline: the fill, darkened.
Color3B placeholderOutlineColor(const std::string& fileName);
// Outline thickness in pixels of a `width` x `height` placeholder.
int placeholderOutlineWidth(int width, int height);

// Opaque premultiplied RGBA pixels, rows top first. The name is left out
// when the box is too small to hold it legibly.
std::vector<std::uint8_t> paintPlaceholder(const std::string& fileName, int width, int height);

}  // namespace bw
