#pragma once
// The drawing surface. Headless here: it carries the surface attributes the
// application asks for and a name; the host owns the real window.
#include <string>

#include "engine/base/ref.h"

namespace bw {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
    bool operator==(const GLContextAttrs& o) const {
        return redBits == o.redBits && greenBits == o.greenBits && blueBits == o.blueBits && alphaBits == o.alphaBits &&
               depthBits == o.depthBits && stencilBits == o.stencilBits && multisamplingCount == o.multisamplingCount;
    }
    bool operator!=(const GLContextAttrs& o) const { return !(*this == o); }
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    bool init(const std::string& viewName);
    const std::string& getViewName() const { return viewName_; }

    // Process-wide: set by the application before any view exists.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    std::string viewName_;
};

}  // namespace bw
