#pragma once
// Text from web answers (game names, titles) is shown in the box the layout
// gives it: whatever does not fit is cut, so a label's texture is never
// larger than its box, whatever an answer holds.
#include <string>

#include "engine/math/geometry.h"

namespace bw {
class Label;
}

// The part of `text` that fits `box` when set in `fontFile` at `fontSize`,
// measured as the engine's labels measure it: the lines that fit the height
// (split at '\n'), each cut to the width, with "..." where a line was cut.
// Malformed UTF-8 reads as U+FFFD. Empty when not even one line fits, or
// when no font loads.
std::string fitTextToBox(const std::string& text, const std::string& fontFile, float fontSize, const bw::Size& box);

// A label of the fitted text (no dimensions set, so it is exactly the size
// of the text that fits).
bw::Label* createBoxedLabel(const std::string& text, const std::string& fontFile, float fontSize,
                            const bw::Size& box);
