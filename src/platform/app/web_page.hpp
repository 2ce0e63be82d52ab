// What the window backend asks of the page in the browser build (web_page.cpp).
#pragma once

#ifdef __EMSCRIPTEN__
namespace engine::web {

// Full screen in the page: the page's own state wins (the browser switches only in the page's
// gesture handlers, and the player may leave with the browser's own key); a switch the game
// asks for outside a gesture is tried, and taken back when the browser refuses it. `window` is
// the backend's idea of the window's state, kept equal to the page's.
void SyncFullScreen(bool& window);

// Tells the page that no WebGL 2 context could be made, so it shows the player why.
void ReportNoGraphics(const char* why);

// The dynamic resolution's share (DynamicResolution::factor) of the quality level's cap on the
// drawing buffer's pixels per CSS pixel; the page resizes its buffer at the next frame.
void SetSceneScale(float factor);

}  // namespace engine::web
#endif
