// Where frames go: a desktop window, an offscreen GL surface (screenshots and tests without a
// display), or nowhere (headless). The backend joins the frame loop as an engine system: it
// turns SDL's events into Input calls before the frame and draws and presents after it.
//
//   auto backend = engine::CreateBackend(engine::BackendKind::Window, 1280, 720);
//   backend->Attach(engine);
//   while (!backend->quitRequested()) engine.RunFrame(dt);
//   backend->SaveScreenshot("shot.png");
//
// A window that cannot open (no display) falls back to offscreen, then to headless, and the
// log says why. Headless keeps a virtual screen of the requested size: the widgets, camera
// projections and particles work exactly as with a window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/render/dynamic_resolution.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/ui_draw_list.hpp"

namespace engine {

enum class BackendKind { Window, Offscreen, Headless };

const char* BackendName(BackendKind kind);
// "window", "offscreen", "headless"; false for anything else.
bool ParseBackendKind(std::string_view name, BackendKind& out);

struct BackendOptions {
  std::string title = "Furrow";
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  // Multisampling of the window surface itself; 0 = off. The quality level's anti-aliasing
  // comes from the renderer's own scene target either way.
  int msaaSamples = 0;
  // Window falls back to offscreen and offscreen to headless when they cannot start.
  bool allowFallback = true;
};

class RenderBackend : public EngineSystem {
 public:
  using UiSource = std::function<void(std::vector<ui::UiDrawItem>&)>;

  ~RenderBackend() override;
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  // The backend that actually runs (after any fallback), and the one asked for.
  BackendKind kind() const { return kind_; }
  BackendKind requested() const { return requested_; }
  bool hasGl() const { return kind_ != BackendKind::Headless; }
  // Why GL could not be used (every step that failed, in order); empty when it runs or when
  // headless was asked for.
  const std::string& glFailure() const { return glFailure_; }
  // A GL context came up but the renderer could not start in it: a fault of the game, not of
  // the machine.
  bool rendererFailed() const { return rendererFailed_; }
  // Drawable size in pixels (the virtual size when headless).
  int width() const { return width_; }
  int height() const { return height_; }

  // Joins the engine's frame loop (and leaves it again when destroyed).
  void Attach(Engine& engine);
  void Detach();

  // The window was closed or the app asked to stop.
  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  // Where the interface comes from each frame; without one only the cameras are drawn.
  void SetUiSource(UiSource source) { uiSource_ = std::move(source); }

  // Draws the current state once more into the back buffer and reads it (no present).
  bool CaptureFrame(Image& out);
  // CaptureFrame written as a PNG, alpha forced opaque. False (with a log line) headless or
  // when the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // Saves the next presented frame to path (in-game screenshots); false when headless.
  bool RequestScreenshot(const std::string& path);

  void SetFullScreen(bool on);
  bool fullScreen() const { return fullscreen_; }
  // Follows Application::vSync() each frame; this sets it for the current context now.
  void SetVSync(bool on);
  void SetTitle(const std::string& title);

  // Blocks until the GPU has finished the frames submitted so far (benchmarks time whole
  // frames with it); nothing headless.
  void WaitForGpu();

  // nullptr when headless.
  Renderer* renderer() { return renderer_.get(); }
  // Statistics of the last drawn frame.
  RenderStats stats() const;

  // --- EngineSystem
  void PollInput() override;
  void Render() override;

  // The live backend (the last one created and not yet destroyed), or nullptr.
  static RenderBackend* Current();

 private:
  friend std::unique_ptr<RenderBackend> CreateBackend(BackendKind, int, int, const BackendOptions&);
  RenderBackend() = default;
  bool StartGl(BackendKind kind, int width, int height, const BackendOptions& options);
  void StopGl();
  void DrawFrame();
  void UpdateSize();
  void HandleEvent(const void* sdlEvent);
  void Fail(const std::string& why);

  BackendKind kind_ = BackendKind::Headless;
  BackendKind requested_ = BackendKind::Headless;
  int width_ = 0;
  int height_ = 0;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool vsync_ = true;
  bool videoStarted_ = false;
  bool padsStarted_ = false;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<Renderer> renderer_;
  UiSource uiSource_;
  std::vector<ui::UiDrawItem> uiItems_;
  std::string pendingScreenshot_;
  Engine* engine_ = nullptr;
  std::string glFailure_;
  bool rendererFailed_ = false;
  // The window's frames only: see DynamicResolution.
  DynamicResolution dynamic_;
  float dynamicScale_ = 1.0f;
  uint64_t lastPresent_ = 0;
};

// Starts the backend; never null (the last resort is headless).
std::unique_ptr<RenderBackend> CreateBackend(BackendKind kind, int width, int height,
                                             const BackendOptions& options = {});

// SaveScreenshot on the live backend; false when there is none.
bool SaveScreenshot(const std::string& path);

}  // namespace engine
