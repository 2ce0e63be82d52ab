// The desktop's frame loop; the browser's is in web_page.cpp.
#include "platform/app/frame_loop.hpp"

#ifndef __EMSCRIPTEN__
#include <chrono>
#include <thread>

#include "platform/app/application.hpp"

namespace engine {

// Calls the step until it returns false, on the calling thread. The first real-time frame gets a
// time close to zero, or about one frame period when a rate is set.
void RunFrameLoop(double fixedSeconds, FrameStep step) {
  if (fixedSeconds > 0) {
    while (step(fixedSeconds)) {
    }
    return;
  }
  using ClockT = std::chrono::steady_clock;
  auto last = ClockT::now();
  for (;;) {
    const int fps = Application::targetFrameRate();
    if (fps > 0) {
      // At 50 fps the next frame is due 20 ms after the last one started; a due time already past
      // does not wait.
      const auto due = last + std::chrono::duration_cast<ClockT::duration>(
                                  std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(due);
    }
    const auto now = ClockT::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!step(dt)) return;
  }
}

bool FrameLoopBlocks() { return true; }

}  // namespace engine
#endif
