#include "host/game_loop.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/image/image.h"
#include "engine/net/http_client.h"
#include "engine/render/frame.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition_scene.h"

bool GameLoop::step() {
    bw::Director* director = bw::Director::getInstance();
    if (director->isEnded()) return false;
    // A stopped director (in the background) does not tick; the replay waits.
    if (director->isAnimating()) {
        replay_.beforeTick(director->getFrameCount() + 1);
        director->tick(kFrameSeconds);
    }
    return !director->isEnded();
}

bool GameLoop::ended() const { return bw::Director::getInstance()->isEnded(); }

namespace {

constexpr std::chrono::milliseconds kWebWait{2};

std::string demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

// The class of the scene's first child (the game's scene layer), else the
// scene's own.
std::string sceneName(bw::Scene* scene) {
    if (!scene) return "no scene";
    if (auto* fade = dynamic_cast<bw::TransitionScene*>(scene); fade && fade->getInScene()) scene = fade->getInScene();
    const auto& children = scene->getChildren();
    const bw::Node* shown = children.empty() ? static_cast<bw::Node*>(scene) : children.front();
    return demangled(typeid(*shown));
}

}  // namespace

std::string endOfRunLine() {
    bw::Director* director = bw::Director::getInstance();
    return bw::format("brimwhisk: ended on %s after %lu frames", sceneName(director->getRunningScene()).c_str(),
                      director->getFrameCount());
}

void drawFrame(bw::RenderTarget& target) { bw::renderFrame(target); }

bool saveScreenshot(const bw::RenderTarget& frame, const std::string& file) {
    const int w = frame.width, h = frame.height;
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // The frame's rows run bottom to top, the image's top to bottom.
        const std::uint8_t* src = &frame.pixels[std::size_t(h - 1 - y) * std::size_t(w) * 4];
        std::uint8_t* dst = &rgba[std::size_t(y) * std::size_t(w) * 4];
        for (int x = 0; x < w * 4; x += 4) {
            const unsigned a = src[x + 3];
            for (int c = 0; c < 3; ++c)
                dst[x + c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (src[x + c] * 255u + a / 2) / a));
            dst[x + 3] = std::uint8_t(a);
        }
    }
    bw::Image image;
    if (!image.initWithRawData(w, h, std::move(rgba)) || !image.saveToFile(file)) {
        bw::log("Host: cannot write the screenshot %s", file.c_str());
        return false;
    }
    return true;
}

bool runHeadless(GameLoop& loop, double seconds, const std::string& screenshotFile) {
    // At least one frame: the launch's scene is presented, and what the
    // launch left to the autorelease pool freed, by the first tick.
    const long frames = std::max(1L, std::lround(seconds / GameLoop::kFrameSeconds));
    for (long i = 0; i < frames; ++i) {
        if (!loop.step()) break;
        // Simulated time, a real network: while web answers are on their
        // way, each frame gives them a little real time, so a run sees them
        // at about the frames a person would.
        if (bw::HttpClient::getInstance()->pendingCount() > 0) std::this_thread::sleep_for(kWebWait);
    }
    if (screenshotFile.empty()) return true;
    bw::RenderTarget frame;
    drawFrame(frame);
    return saveScreenshot(frame, screenshotFile);
}
