// Screen size shared by the renderer, the widgets and the projections.
#include "platform/core/screen.hpp"

#include <algorithm>

namespace engine {
namespace {
int g_width = 1280;
int g_height = 720;
bool g_fullScreen = false;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
void Screen::SetSize(int w, int h) {
  g_width = std::max(1, w);
  g_height = std::max(1, h);
}
float Screen::dpi() { return 96.0f; }
bool Screen::fullScreen() { return g_fullScreen; }
void Screen::SetFullScreen(bool on) { g_fullScreen = on; }

}  // namespace engine
