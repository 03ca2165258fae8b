/*
 * Shows the game's frames in an SDL window and turns mouse, key and window events into touches,
 * back keys and background changes. After a successful open, the caller alternates pumpEvents,
 * which sends each event through handle, with present. Mouse points are mapped through the same
 * fit that places the picture, so a click lands on what is seen under it. A single touch with id 0
 * is followed by touching_ and touchPoint_.
 */
#include "host/window.h"

#include <SDL.h>

#include <cstring>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/application.h"
#include "engine/render/renderer.h"

namespace {

bw::EventDispatcher* dispatcher() { return bw::Director::getInstance()->getEventDispatcher(); }

// Desktop keyboards often lack a back key, so Escape and Backspace act as one.
bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

// Frees in reverse order of creation, as the texture belongs to the renderer and the renderer to
// the window. Each part is checked because open may have stopped halfway.
Window::~Window() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A failure returns with whatever was already made still in place; the destructor releases it.
bool Window::open(const std::string& title, const bw::Size& visibleSize, std::string& error) {
    visible_ = visibleSize;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); try --headless";
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody can see would run until killed. Only an explicit choice of them
    // (SDL_VIDEODRIVER) is taken.
    const char* driver = SDL_GetCurrentVideoDriver();
    // Null when unset. A variable that is set but empty counts as no choice as well.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(chosen && *chosen)) {
        error = "cannot open a window (no display found); try --headless";
        return false;
    }
    const int w = int(visibleSize.width), h = int(visibleSize.height);
    // The whole picture on screen at first: at most 90 % of the usable area.
    int maxW = w, maxH = h;
    // The usable area leaves out task bars and docks. If it cannot be read, the limits stay at the
    // picture's own size.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        maxW = usable.w * 9 / 10;
        maxH = usable.h * 9 / 10;
    }
    // A usable area of 1920x1080 gives limits of 1728x972, so a 768x1024 picture opens at 729x972.
    const Viewport size = initialWindowSize(w, h, maxW, maxH);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + "); try --headless";
        return false;
    }
    // Flags of 0 let SDL choose a driver; the software renderer is tried only when that fails.
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return false;
    }
    // SDL reads this hint when a texture is created, so it must be set before the next step. It
    // smooths the picture when the window scales it.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // RGBA byte order, as the renderer's frames are laid out.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) {
        error = std::string("cannot make the window's picture (") + SDL_GetError() + ")";
        return false;
    }
    return true;
}

// Uses the window's own units, as mouse events do, where present fits to the output's pixels. The
// two can differ on scaled displays, so they are not interchangeable.
Viewport Window::windowViewport() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return fitKeepingAspect(w, h, int(visible_.width), int(visible_.height));
}

void Window::present(const bw::RenderTarget& frame) {
    // The texture has the fixed visible size, and a frame of other dimensions would not match its
    // rows. Such a frame is skipped and the window keeps its last picture.
    if (!texture_ || frame.width != int(visible_.width) || frame.height != int(visible_.height)) return;
    // Frames are opaque (cleared to black), so premultiplied equals
    // straight. Rows run bottom to top in the frame: uploaded as they are in
    // one copy and turned upright by the flip of the copy to the screen.
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Viewport fit = fitKeepingAspect(outW, outH, frame.width, frame.height);
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    // The clear paints the bars beside the picture. It is needed on every frame, since SDL does
    // not promise to keep the old contents after a present.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopyEx(renderer_, texture_, nullptr, &target, 0.0, nullptr, SDL_FLIP_VERTICAL);
    SDL_RenderPresent(renderer_);
}

// Empties the queue even after a close event; the false result then ends the caller's loop.
bool Window::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    return !closed_;
}

// Handles one event at most and returns without one after the timeout. Further events wait for
// pumpEvents.
void Window::waitForEvent(int milliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) handle(event);
}

// Repeated states are dropped, so background and foreground calls alternate. Maximising a window
// that was not minimised, for instance, reaches here with false and does nothing.
void Window::setMinimised(bool minimised) {
    if (minimised == minimised_) return;
    minimised_ = minimised;
    bw::Application* app = bw::Application::getInstance();
    if (!app) return;
    if (minimised) app->applicationDidEnterBackground();
    else app->applicationWillEnterForeground();
}

void Window::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            // Closing only sets the flag; the window itself lives until its destructor runs.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) setMinimised(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                setMinimised(false);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && touching_) {
                // The button may come up outside the window: the touch is lost
                // where it was last seen.
                dispatcher()->injectTouchCancelled(0, touchPoint_);
                touching_ = false;
            }
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            bw::Vec2 view;
            // A press on the bars starts no touch.
            if (!windowToView(windowViewport(), visible_, float(event.button.x), float(event.button.y), view)) break;
            // A press while a touch is still on means its release was not seen; that touch ends
            // first, at the new point.
            if (touching_) dispatcher()->injectTouchEnded(0, view);
            dispatcher()->injectTouchBegan(0, view);
            touching_ = true;
            touchPoint_ = view;
            break;
        }
        case SDL_MOUSEMOTION: {
            if (!touching_) break;
            bw::Vec2 view;
            // The result is ignored on purpose: a drag that leaves the picture goes on, held at
            // the edge.
            windowToView(windowViewport(), visible_, float(event.motion.x), float(event.motion.y), view);
            dispatcher()->injectTouchMoved(0, view);
            touchPoint_ = view;
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            // A release after the touch was cancelled by a lost focus, or after a press on the
            // bars, has nothing to end.
            if (event.button.button != SDL_BUTTON_LEFT || !touching_) break;
            bw::Vec2 view;
            windowToView(windowViewport(), visible_, float(event.button.x), float(event.button.y), view);
            dispatcher()->injectTouchEnded(0, view);
            touching_ = false;
            break;
        }
        case SDL_KEYDOWN:
            // A held key sends repeated key-down events; only the first counts, so one press pairs
            // with one release.
            if (isBackKey(event.key.keysym.sym) && !event.key.repeat) dispatcher()->injectKeyPressed(bw::KeyCode::kBack);
            break;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym)) dispatcher()->injectKeyReleased(bw::KeyCode::kBack);
            break;
        default:
            break;
    }
}
