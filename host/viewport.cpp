/*
 * Fits a picture into a window at the largest scale that keeps its aspect, and maps window points
 * back through the resulting rectangle.
 */
#include "host/viewport.h"

#include <algorithm>
#include <cmath>

Viewport fitKeepingAspect(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    Viewport v;
    // An empty window or picture gives an empty viewport, which windowToView answers with false.
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return v;
    // The tighter side decides: a 768x1024 picture in a 1000x800 window scales by 0.78125 to
    // 600x800 and sits at x = 200.
    const double scale = std::min(double(windowWidth) / pictureWidth, double(windowHeight) / pictureHeight);
    v.width = std::max(1, int(std::lround(pictureWidth * scale)));
    v.height = std::max(1, int(std::lround(pictureHeight * scale)));
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

bool windowToView(const Viewport& viewport, const bw::Size& visibleSize, float windowX, float windowY, bw::Vec2& view) {
    if (viewport.width <= 0 || viewport.height <= 0) {
        view = bw::Vec2();
        return false;
    }
    const float u = (windowX - float(viewport.x)) / float(viewport.width);
    const float v = (windowY - float(viewport.y)) / float(viewport.height);
    // The right and bottom edges are outside: with x = 200 and width 600, 799 is in and 800 is
    // not.
    const bool inside = u >= 0 && u < 1 && v >= 0 && v < 1;
    view = bw::Vec2(std::clamp(u, 0.0f, 1.0f) * visibleSize.width, std::clamp(v, 0.0f, 1.0f) * visibleSize.height);
    return inside;
}

Viewport initialWindowSize(int pictureWidth, int pictureHeight, int maxWidth, int maxHeight) {
    // Capping the limits at the picture's size prevents enlargement: limits of 2000x2000 still
    // give 768x1024.
    Viewport v = fitKeepingAspect(std::min(maxWidth, pictureWidth), std::min(maxHeight, pictureHeight), pictureWidth,
                                  pictureHeight);
    v.x = v.y = 0;
    return v;
}
