#pragma once
// A text label from a TrueType font: lines split at '\n', aligned inside
// the label's box, rasterised into a texture when the text or layout
// changes. The content size is the measured text (or the dimensions, when
// set). The text colour and the node's colour and opacity tint the glyphs.
#include <string>

#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace bw {

class Texture2D;

enum class TextHAlignment { kLeft, kCenter, kRight };
enum class TextVAlignment { kTop, kCenter, kBottom };

class Label : public Node {
public:
    // A missing or unreadable font falls back to the default font (one log
    // line per font name). Zero dimensions: the box fits the text.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::kLeft,
                                TextVAlignment vAlignment = TextVAlignment::kTop);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return fontFile_; }
    // True when the label draws with the default font instead of its own.
    bool usesFallbackFont() const { return fellBack_; }
    int getStringNumLines() const { return lineCount_; }
    // The rasterised text (white, premultiplied); nullptr for empty text.
    const Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

protected:
    Label();
    ~Label() override;

private:
    void updateTexture();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::kLeft;
    TextVAlignment vAlignment_ = TextVAlignment::kTop;
    Color4B textColor_;
    bool fellBack_ = false;
    int lineCount_ = 0;
    RefPtr<Texture2D> texture_;
};

}  // namespace bw
