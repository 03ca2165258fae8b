#pragma once
// Frames for the host and the work that waits for a frame to be drawn.
// Drawing is immediate (nodes are rasterised as they are visited); what
// waits is work such as a render texture's save, which runs at the end of
// the director's tick, or sooner when the host renders a frame or the game
// asks for rendering at once.
#include <functional>

#include "engine/render/renderer.h"

namespace bw {

// Queues `task` until the current frame has been drawn.
void runAfterFrameDrawn(std::function<void()> task);
// Runs the queued tasks, in order (tasks queued meanwhile wait for the next frame).
void runFrameEndTasks();
// "Render at once": drawing is already done, so this finishes the waiting work.
void renderNow();
// Draws the director's running scene (a transition included) into `target`,
// sized to the visible size and cleared to opaque black first, then runs the
// waiting work.
void renderFrame(RenderTarget& target);

}  // namespace bw
