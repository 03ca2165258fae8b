#pragma once
// The desktop window: shows the renderer's frames scaled to fit (keeping the
// visible size's aspect), and turns window events into what a phone would
// give the game: touches from the left mouse button, the back key from
// Escape and Backspace, background and foreground from minimising and
// restoring.
#include <string>

#include "engine/math/geometry.h"
#include "host/viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace bw {
struct RenderTarget;
}

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Opens a window for a picture of `visibleSize`; false with `error` set
    // when there is no display.
    bool open(const std::string& title, const bw::Size& visibleSize, std::string& error);
    void present(const bw::RenderTarget& frame);

    // Handles the waiting events; false once the window has been closed.
    bool pumpEvents();
    bool minimised() const { return minimised_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Waits for an event (while minimised), at most `milliseconds`.
    void waitForEvent(int milliseconds);

private:
    void handle(const SDL_Event& event);
    Viewport windowViewport() const;
    void setMinimised(bool minimised);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bw::Size visible_;
    bool closed_ = false;
    bool minimised_ = false;
    bool touching_ = false;
    bw::Vec2 touchPoint_;  // view coordinates of the touch going on
    bool videoStarted_ = false;
};
