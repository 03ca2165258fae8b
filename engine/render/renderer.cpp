#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/draw_command.h"
#include "engine/render/worker_pool.h"


namespace bw {
namespace {

int pixelEdge(float worldCoordinate) {
    // The first pixel whose centre lies at or beyond the edge.
    if (std::isnan(worldCoordinate)) return 0;
    double v = std::ceil(double(worldCoordinate) - 0.5);
    return int(std::clamp(v, -1e9, 1e9));
}

std::uint32_t premultipliedPixel(Color4B c) {
    auto premultiply = [&](std::uint8_t v) { return std::uint8_t((v * unsigned(c.a) + 127) / 255); };
    const std::uint8_t px[4] = {premultiply(c.r), premultiply(c.g), premultiply(c.b), c.a};
    std::uint32_t pixel;
    std::memcpy(&pixel, px, 4);
    return pixel;
}

// Rows a band spans at least, and bands per thread when the pool picks.
constexpr int kMinBandRows = 32;
constexpr int kBandsPerThread = 2;

std::vector<Renderer*>& recordingRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

// Rows of earlier commands that a later opaque box covers across their
// whole width are not drawn: the box decides every pixel there.
void skipHiddenRows(std::vector<raster::DrawCommand>& commands, std::size_t first) {
    for (std::size_t last = commands.size(); last-- > first + 1;) {
        Renderer::PixelBox box;
        if (!raster::opaqueBox(commands[last], box)) continue;
        for (std::size_t i = first; i < last; ++i) {
            raster::DrawCommand& c = commands[i];
            if (!c.axisAligned || c.row0 >= c.row1 || c.col0 < box.x0 || c.col1 > box.x1) continue;
            if (c.row0 >= box.y0 && c.row0 < box.y1) c.row0 = std::min(c.row1, box.y1);
            if (c.row1 > box.y0 && c.row1 <= box.y1) c.row1 = std::max(c.row0, box.y0);
        }
    }
}

// Rows of a chunk of stacked upright commands: a few KB of target rows
// that stay in the first-level cache while every command of the stack
// blends into them.
constexpr int kStackChunkRows = 8;

// Draws commands [first, end) over the rows [y0, y1). A run of upright
// commands (full-screen backgrounds and tables stacked one over another) is
// drawn a chunk of rows at a time through the whole run, so the target's
// rows are read from memory once, not once per command. Each pixel still
// takes the commands in their order: the pixels are the same.
void drawBand(const std::vector<raster::DrawCommand>& commands, std::size_t first, RenderTarget& target, int y0, int y1) {
    for (std::size_t i = first; i < commands.size();) {
        std::size_t end = i + 1;
        if (commands[i].axisAligned)
            while (end < commands.size() && commands[end].axisAligned) ++end;
        if (end - i == 1) {
            raster::drawRows(commands[i++], target, y0, y1);
            continue;
        }
        for (int r0 = y0; r0 < y1; r0 += kStackChunkRows) {
            const int r1 = std::min(y1, r0 + kStackChunkRows);
            for (std::size_t k = i; k < end; ++k) raster::drawRows(commands[k], target, r0, r1);
        }
        i = end;
    }
}

}  // namespace

void RenderTarget::clear(Color4B c) {
    const std::uint32_t pixel = premultipliedPixel(c);
    std::uint8_t px[4];
    std::memcpy(px, &pixel, 4);
    const std::size_t count = std::size_t(width) * std::size_t(height);
    pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(pixels.data() + i * 4, px, 4);
}

Color4B RenderTarget::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    const std::uint8_t* p = pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

namespace {

Renderer::PixelBox intersection(Renderer::PixelBox box, const Renderer::PixelBox& other) {
    box.x0 = std::max(box.x0, other.x0);
    box.y0 = std::max(box.y0, other.y0);
    box.x1 = std::min(box.x1, other.x1);
    box.y1 = std::min(box.y1, other.y1);
    return box;
}

}  // namespace

// Clips nest: each is cut down to the one it is pushed inside.
void Renderer::pushClip(const Rect& worldRect) {
    PixelBox box{pixelEdge(worldRect.getMinX()), pixelEdge(worldRect.getMinY()), pixelEdge(worldRect.getMaxX()),
                 pixelEdge(worldRect.getMaxY())};
    clips_.push_back(clips_.empty() ? box : intersection(box, clips_.back()));
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

Renderer::PixelBox Renderer::clipBox() const {
    PixelBox box{0, 0, target_ ? target_->width : 0, target_ ? target_->height : 0};
    return clips_.empty() ? box : intersection(box, clips_.back());
}

}  // namespace bw

namespace bw {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::setTarget(RenderTarget* t) {
    drawCollected();
    target_ = t;
}

void Renderer::drawQuad(const QuadDesc& quad, const AffineTransform& nodeToWorld) {
    if (!target_ || target_->width <= 0 || target_->height <= 0) return;
    if (target_->pixels.size() < std::size_t(target_->width) * std::size_t(target_->height) * 4) return;
    raster::DrawCommand command;
    if (!raster::prepareQuad(quad, nodeToWorld, clipBox(), command)) return;
    if (recording_) commands_.push_back(command);
    else raster::drawRows(command, *target_, 0, target_->height);
}

void Renderer::drawCollected() {
    if (commands_.empty()) return;
    std::vector<raster::DrawCommand> commands;
    commands.swap(commands_);
    RenderTarget& target = *target_;
    // What an opaque quad over the whole target hides is not drawn.
    std::size_t first = commands.size();
    while (first > 0 && !raster::hidesEverythingBefore(commands[first - 1], target)) --first;
    if (first > 0) --first;
    skipHiddenRows(commands, first);
    const int height = target.height;
    int bands = renderBands();
    if (bands == 0) bands = std::min((WorkerPool::shared().threads() + 1) * kBandsPerThread, height / kMinBandRows);
    bands = std::clamp(bands, 1, std::max(1, height));
    auto band = [&](int b) {
        const int y0 = int(std::int64_t(height) * b / bands), y1 = int(std::int64_t(height) * (b + 1) / bands);
        drawBand(commands, first, target, y0, y1);
    };
    if (bands <= 1) band(0);
    else WorkerPool::shared().run(bands, band);
}

void Renderer::render(Node* root, RenderTarget& target) { renderTree(root, target, nullptr); }

void Renderer::render(Node* root, RenderTarget& target, Color4B clearColor) { renderTree(root, target, &clearColor); }

void Renderer::renderTree(Node* root, RenderTarget& target, const Color4B* clearColor) {
    if (!root) {
        if (clearColor) target.clear(*clearColor);
        return;
    }
    // Whatever an outer render() collected goes first.
    drawCollected();
    RenderTarget* savedTarget = target_;
    std::vector<PixelBox> savedClips;
    savedClips.swap(clips_);
    std::vector<Deferred> savedDeferred;
    savedDeferred.swap(deferred_);
    const bool savedCollecting = collecting_, savedRecording = recording_;

    target_ = &target;
    collecting_ = true;
    recording_ = target.width > 0 && target.height > 0 &&
                 target.pixels.size() >= std::size_t(target.width) * std::size_t(target.height) * 4;
    if (clearColor) {
        if (recording_) commands_.push_back(raster::fillCommand(target, premultipliedPixel(*clearColor)));
        else target.clear(*clearColor);
    }
    if (recording_) recordingRenderers().push_back(this);
    visitRoot(root);
    collecting_ = false;
    drawDeferred();
    drawCollected();
    if (recording_) {
        auto& renderers = recordingRenderers();
        renderers.erase(std::find(renderers.begin(), renderers.end(), this));
    }

    target_ = savedTarget;
    clips_.swap(savedClips);
    deferred_.swap(savedDeferred);
    collecting_ = savedCollecting;
    recording_ = savedRecording;
}

void Renderer::drawAllCollected() {
    for (Renderer* renderer : recordingRenderers()) renderer->drawCollected();
}

}  // namespace bw
