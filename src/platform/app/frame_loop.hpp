// Who drives the frames. On the desktop a plain loop paced to Application::targetFrameRate();
// in a browser the page's animation frames call in, one frame each, and the browser paces.
//
//   engine::RunFrameLoop(fixedStep ? 1.0 / 60.0 : 0.0, [&](double realSeconds) {
//     if (done()) return false;
//     eng.RunFrame(realSeconds);
//     return true;
//   });
//
// A fixed step (> 0) hands every frame exactly that many seconds and runs back to back; 0 hands
// each frame the real time since the previous one.
#pragma once

#include <functional>

namespace engine {

using FrameStep = std::function<bool(double realSeconds)>;

// Returns when the step returns false. In a browser it returns at once and never comes back:
// the caller's locals stay alive (the page keeps running), and the step ending stops the
// animation frames.
void RunFrameLoop(double fixedSeconds, FrameStep step);

// True where RunFrameLoop returns only when the loop ends (everywhere but the browser).
bool FrameLoopBlocks();

}  // namespace engine
