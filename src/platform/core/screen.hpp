// The size of the screen in pixels. Headless runs keep a virtual screen of the same size.
#pragma once

namespace engine {

struct Screen {
  static int width();
  static int height();
  // Set by the backend when the window (or the virtual screen) changes size.
  static void SetSize(int width, int height);
  static float dpi();
  static bool fullScreen();
  static void SetFullScreen(bool on);
};

}  // namespace engine
