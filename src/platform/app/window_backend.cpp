// SDL2 windows and offscreen surfaces with a GL ES 3.0 context, SDL events to Input, and the
// headless stand-in.
#include "platform/app/window_backend.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/app/application.hpp"
#include "platform/app/web_page.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/gpu_resources.hpp"
#include "platform/render/image_io.hpp"

namespace engine {
namespace {

// Creates a render backend, falling back from a window to an offscreen surface to headless, and
// then runs its frames. CreateBackend tries StartGl for each GL kind; StartGl brings up SDL video,
// the window, the context and the renderer in that order, and StopGl takes them down in reverse.
// Once running, PollInput turns SDL events into Input calls and follows Screen and Application
// settings, while Render draws, serves a pending screenshot and swaps. g_current points at the
// newest backend without owning it, and g_glInUse keeps a second GL backend from starting.
RenderBackend* g_current = nullptr;
// Only one GL backend at a time: the renderer's resources belong to one context.
bool g_glInUse = false;

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

Key MapScancode(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_C:
      return Key::C;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_Q:
      return Key::Q;
    case SDL_SCANCODE_E:
      return Key::E;
    case SDL_SCANCODE_R:
      return Key::R;
    case SDL_SCANCODE_F:
      return Key::F;
    case SDL_SCANCODE_H:
      return Key::H;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_M:
      return Key::M;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return Key::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return Key::Ctrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return Key::Alt;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    default:
      return Key::None;
  }
}

// A gamepad's buttons as the keys the game already knows: the D-pad is the arrows, the south
// button presses (Enter, for the focused button, and E, the farm's task key), the west one is
// the handbrake (Space), and the east button and Start go back or pause (Escape).
Key MapPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::E;
    case SDL_CONTROLLER_BUTTON_X:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Escape;
    default:
      return Key::None;
  }
}

// A stick's reading, -1..1, with a dead zone: a resting stick is rarely exactly centred.
float StickValue(Sint16 raw) {
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  constexpr float kDeadZone = 0.2f;
  if (std::fabs(v) < kDeadZone) return 0;
  return (v - std::copysign(kDeadZone, v)) / (1 - kDeadZone);
}

// SDL numbers the buttons left 1, middle 2, right 3, while Input receives left 0, right 1, middle
// 2. The -1 tells HandleEvent to drop the event.
int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

bool HasDisplayEnvironment() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas is the window
#else
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
#endif
}

// Keeps the GL driver that the first context loaded in memory for the rest of the process.
// Mesa's driver holds a few bytes it never frees; unloaded, the leak checker can no longer tell
// they are the driver's, and loading it again for every new context is slow besides.
void PinGlDriver() {
#if defined(__GLIBC__)
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  // Visits each loaded library. RTLD_NOLOAD makes dlopen find only what is already in memory, and
  // RTLD_NODELETE then marks it to stay; the returned handle is not needed for that.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium")))
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero continues the walk; another value would stop at the first library.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

const char* BackendName(BackendKind kind) {
  switch (kind) {
    case BackendKind::Window:
      return "window";
    case BackendKind::Offscreen:
      return "offscreen";
    case BackendKind::Headless:
      return "headless";
  }
  // Reached only by a value outside the enumerators, such as a bad cast.
  return "?";
}

// Compares against BackendName, so both directions share one spelling. The match is exact and
// case-sensitive, and out keeps its value when nothing matches.
bool ParseBackendKind(std::string_view name, BackendKind& out) {
  for (BackendKind k : {BackendKind::Window, BackendKind::Offscreen, BackendKind::Headless})
    if (name == BackendName(k)) {
      out = k;
      return true;
    }
  return false;
}

RenderBackend* RenderBackend::Current() { return g_current; }

// Reasons add up because one CreateBackend call can fail several times, for instance with
// multisampling, without it and then offscreen; they are joined as "first; second".
void RenderBackend::Fail(const std::string& why) {
  Log::Warning(why);
  if (!glFailure_.empty()) glFailure_ += "; ";
  glFailure_ += why;
}

std::unique_ptr<RenderBackend> CreateBackend(BackendKind kind, int width, int height,
                                             const BackendOptions& options) {
  std::unique_ptr<RenderBackend> b(new RenderBackend());
  b->requested_ = kind;
  width = width > 0 ? width : 1280;
  height = height > 0 ? height : 720;
  if (kind != BackendKind::Headless && g_glInUse) {
    Log::Warningf("A {} backend was asked for while another GL backend runs: going headless",
                  BackendName(kind));
    kind = BackendKind::Headless;
  }
  if (kind == BackendKind::Window) {
    if (b->StartGl(BackendKind::Window, width, height, options)) {
      g_current = b.get();
      return b;
    }
#ifdef __EMSCRIPTEN__
    // Headless in a page is an empty canvas: the page tells the player what is missing.
    web::ReportNoGraphics(b->glFailure_.c_str());
#endif
    if (!options.allowFallback)
      kind = BackendKind::Headless;
    else {
      Log::Warning("No window could be opened: falling back to the offscreen backend");
      kind = BackendKind::Offscreen;
    }
  }
  if (kind == BackendKind::Offscreen) {
    if (b->StartGl(BackendKind::Offscreen, width, height, options)) {
      g_current = b.get();
      return b;
    }
    Log::Warning("No offscreen GL surface could be made: falling back to headless");
  }
  b->kind_ = BackendKind::Headless;
  b->width_ = width;
  b->height_ = height;
  Screen::SetSize(width, height);
  Log::Infof("Backend: headless, virtual screen {}x{}", width, height);
  g_current = b.get();
  return b;
}

bool RenderBackend::StartGl(BackendKind kind, int width, int height,
                            const BackendOptions& options) {
  if (kind == BackendKind::Window && !HasDisplayEnvironment()) {
    Fail("window backend: no DISPLAY or WAYLAND_DISPLAY is set");
    return false;
  }
  // The driver is chosen when the video subsystem starts, so restart it for each backend.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (kind == BackendKind::Offscreen)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  else
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(
        fmt::format("{} backend: SDL video does not start: {}", BackendName(kind), SDL_GetError()));
    return false;
  }
  videoStarted_ = true;
  const bool window = kind == BackendKind::Window;
  const int samples = window ? std::max(0, options.msaaSamples) : 0;

  auto attempt = [&](int msaa) -> bool {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // An opaque canvas: the page composites it without blending, and the interface's blending
    // (which leaves alpha below one) does not let the page's background show through.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (window && options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (window && options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!window) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
      Fail(fmt::format("{} backend: no window: {}", BackendName(kind), SDL_GetError()));
      return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
      Fail(fmt::format("{} backend: no GL ES 3.0 context{}: {}", BackendName(kind),
                       msaa ? " with multisampling" : "", SDL_GetError()));
      SDL_DestroyWindow(w);
      return false;
    }
    window_ = w;
    context_ = ctx;
    return true;
  };
  if (!attempt(samples) && !(samples > 0 && attempt(0))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    return false;
  }
  SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_));
  if (epoxy_gl_version() < 30) {
    Fail(fmt::format("{} backend: the context offers GL ES {}.{}, 3.0 is needed", BackendName(kind),
                     epoxy_gl_version() / 10, epoxy_gl_version() % 10));
    StopGl();
    return false;
  }
  PinGlDriver();
  gpu::BeginContext();
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->Init()) {
    rendererFailed_ = true;
    Fail(fmt::format("{} backend: the renderer does not start under {} (see the errors above)",
                     BackendName(kind), renderer_->description()));
    StopGl();
    return false;
  }
  kind_ = kind;
  g_glInUse = true;
  fullscreen_ = window && options.fullscreen;
  Screen::SetFullScreen(fullscreen_);
  SetVSync(options.vsync && Application::vSync());
  if (window) SDL_StartTextInput();
  // Gamepads only for a real window: an offscreen surface has no player holding one.
  if (window && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) padsStarted_ = true;
  UpdateSize();
  Log::Infof("Backend: {} {}x{} ({}, video driver {})", BackendName(kind), width_, height_,
             renderer_->description(), SDL_GetCurrentVideoDriver());
  return true;
}

void RenderBackend::StopGl() {
  if (renderer_) {
    SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_));
    renderer_.reset();
  }
  gpu::EndContext();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(Win(window_));
  context_ = nullptr;
  window_ = nullptr;
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsStarted_ = false;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
  if (kind_ != BackendKind::Headless) g_glInUse = false;
  kind_ = BackendKind::Headless;
}

RenderBackend::~RenderBackend() {
  // Leaves the engine first, so it does not keep a pointer to a backend that is being torn down.
  Detach();
  if (window_ || context_ || videoStarted_) StopGl();
  // A newer backend may already have replaced this one as current; then its pointer stays.
  if (g_current == this) g_current = nullptr;
}

// Belongs to one engine at a time: attaching again removes it from the previous one. The engine is
// given a plain pointer, so the destructor has to detach.
void RenderBackend::Attach(Engine& engine) {
  Detach();
  engine.AddSystem(this);
  engine_ = &engine;
}

void RenderBackend::Detach() {
  // engine_ is followed only if it is still the current engine. Otherwise that engine may be gone
  // already, so the pointer is compared but not used.
  if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
  engine_ = nullptr;
}

void RenderBackend::UpdateSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window_), &w, &h);
  // Falls back to the window size when the drawable size is not usable.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(Win(window_), &w, &h);
  // At least 1 on each side, so code that divides by the screen size does not meet a zero.
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Screen::SetSize(width_, height_);
}

// Screen holds the wish and fullscreen_ what the window really does; PollInput compares them, so
// every path through here has to leave both equal.
void RenderBackend::SetFullScreen(bool on) {
  Screen::SetFullScreen(on);
  if (kind_ != BackendKind::Window || on == fullscreen_) {
    // Without a real window there is nothing to switch, so the flag simply follows the request.
    // For a window this branch means the state already matches.
    fullscreen_ = kind_ == BackendKind::Window ? fullscreen_ : on;
    return;
  }
  if (SDL_SetWindowFullscreen(Win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warningf("Full screen could not be {}: {}", on ? "entered" : "left", SDL_GetError());
    // Takes the wish back. Left in place, it would make PollInput retry and log the same failure
    // every frame.
    Screen::SetFullScreen(fullscreen_);
    return;
  }
  fullscreen_ = on;
  UpdateSize();
}

void RenderBackend::SetVSync(bool on) {
  vsync_ = on;
  if (!context_) return;
#ifdef __EMSCRIPTEN__
  return;  // the browser paces frames by its animation frames
#endif
  // Adaptive sync first where the driver has it, then plain.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void RenderBackend::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(Win(window_), title.c_str());
}

RenderStats RenderBackend::stats() const { return renderer_ ? renderer_->stats() : RenderStats{}; }

void RenderBackend::PollInput() {
  if (!videoStarted_) return;
  // The game may switch full screen through Screen and vertical sync through Application.
#ifdef __EMSCRIPTEN__
  if (kind_ == BackendKind::Window) web::SyncFullScreen(fullscreen_);
#else
  if (kind_ == BackendKind::Window && Screen::fullScreen() != fullscreen_)
    SetFullScreen(Screen::fullScreen());
#endif
  if (Application::vSync() != vsync_) SetVSync(Application::vSync());
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
}

void RenderBackend::HandleEvent(const void* raw) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  const float h = static_cast<float>(height_);
  // Mouse coordinates are in window points; the screen is in drawable pixels.
  auto toScreen = [&](int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    const float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, wh));
    return Vec2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy);
  };
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          break;
        // An offscreen surface has no user to leave it: only a real window reports focus.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (kind_ == BackendKind::Window) Input::SetFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (kind_ != BackendKind::Window) break;
          Input::SetFocus(false);
          // A window that lost focus may never hear its fingers lift.
          Input::CancelTouches();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
      Input::SetPointer(toScreen(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int b = MapButton(e.button.button);
      if (b < 0) break;
      const Vec2 p = toScreen(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::PointerDown(b, p);
      else
        Input::PointerUp(b, p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Every finger is a pointer of its own; the first one down also moves the single pointer.
      const Vec2 p(e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * h);
      const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        Input::TouchDown(id, p);
      else if (e.type == SDL_FINGERUP)
        Input::TouchUp(id, p);
      else
        Input::TouchMove(id, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key k = MapScancode(e.key.keysym.scancode);
      if (k == Key::None) break;
      const bool down = e.type == SDL_KEYDOWN;
      Input::SetKey(k, down);
#ifndef __EMSCRIPTEN__  // a browser keeps F11 for its own full screen
      if (down && !e.key.repeat && k == Key::F11 && kind_ == BackendKind::Window)
        SetFullScreen(!fullscreen_);
#endif
      break;
    }
    case SDL_TEXTINPUT:
      Input::AddText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        Log::Infof("Gamepad: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
        SDL_GameControllerClose(pad);
      Input::SetAxisOverride("Horizontal", 0);
      Input::SetAxisOverride("Vertical", 0);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The left stick walks, steers and drives, as the arrows do (up is forward).
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        Input::SetAxisOverride("Horizontal", StickValue(e.caxis.value));
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        Input::SetAxisOverride("Vertical", -StickValue(e.caxis.value));
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key k = MapPadButton(e.cbutton.button);
      if (k == Key::None) break;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      Input::SetKey(k, down);
      if (k == Key::E) Input::SetKey(Key::Enter, down);
      Input::SetLastInputKind(InputKind::Gamepad);
      break;
    }
    default:
      break;
  }
}

void RenderBackend::DrawFrame() {
  SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_));
  const QualityLevel& q = QualitySettings::current();
#ifdef __EMSCRIPTEN__
  // The page sizes its drawing buffer by the quality level's pixel ratio cap and the dynamic
  // resolution (web_page.cpp), which stand in for the render scale: the browser stretches the
  // canvas onto the screen anyway, so the scene is drawn at the buffer's size straight into it.
  renderer_->SetQuality({1.0f, q.msaaSamples, q.shadowMapSize, q.softShadows, true});
#else
  renderer_->SetQuality(
      {q.resolutionScale * dynamicScale_, q.msaaSamples, q.shadowMapSize, q.softShadows});
#endif
  uiItems_.clear();
  if (uiSource_) uiSource_(uiItems_);
  renderer_->RenderFrame(width_, height_, &uiItems_);
}

void RenderBackend::Render() {
  if (!renderer_) return;
  if (kind_ == BackendKind::Window) {
    // The time between presented frames decides the scene's size; a shot of the screen keeps
    // the size it has.
    const uint64_t now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0) {
      const double seconds =
          static_cast<double>(now - lastPresent_) / static_cast<double>(SDL_GetPerformanceFrequency());
      const int fps = Application::targetFrameRate();
      dynamic_.AddFrame(seconds, 1.0 / (fps > 0 ? fps : 60));
      dynamicScale_ = dynamic_.factor();
#ifdef __EMSCRIPTEN__
      web::SetSceneScale(dynamicScale_);
#endif
    }
    lastPresent_ = now;
  }
  DrawFrame();
  if (!pendingScreenshot_.empty()) {
    Image img;
    if (renderer_->ReadPixels(width_, height_, img)) {
      for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
      if (WritePng(pendingScreenshot_, img))
        Log::Infof("Screenshot saved to '{}'", pendingScreenshot_);
    }
    pendingScreenshot_.clear();
  }
  SDL_GL_SwapWindow(Win(window_));
}

void RenderBackend::WaitForGpu() {
  // glFinish blocks until the GPU has carried out all commands issued so far.
  if (renderer_) glFinish();
}

// Draws an extra frame that is not shown, outside the normal loop. Alpha is left as read;
// SaveScreenshot makes it opaque itself.
bool RenderBackend::CaptureFrame(Image& out) {
  if (!renderer_) return false;
  DrawFrame();
  return renderer_->ReadPixels(width_, height_, out);
}

bool RenderBackend::SaveScreenshot(const std::string& path) {
  if (!renderer_) {
    Log::Warningf("No screenshot '{}': the headless backend draws nothing", path);
    return false;
  }
  Image img;
  if (!CaptureFrame(img)) {
    Log::Errorf("No screenshot '{}': the frame could not be read", path);
    return false;
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  if (!WritePng(path, img)) return false;
  Log::Infof("Screenshot saved to '{}' ({}x{})", path, img.width, img.height);
  return true;
}

// True means the request is noted, not that a file exists: the next Render writes it. One path is
// kept, so a second request before that frame replaces the first.
bool RenderBackend::RequestScreenshot(const std::string& path) {
  if (!renderer_) {
    Log::Warningf("No screenshot '{}': the headless backend draws nothing", path);
    return false;
  }
  pendingScreenshot_ = path;
  return true;
}

bool SaveScreenshot(const std::string& path) {
  if (!g_current) {
    Log::Warningf("No screenshot '{}': no backend is running", path);
    return false;
  }
  return g_current->SaveScreenshot(path);
}

}  // namespace engine
