// The backends: headless keeps a virtual screen, a window without a display falls back, and
// SDL's events reach Input as the game reads it (pointer origin bottom-left, touch as the
// pointer, keys, text, quit).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/window_backend.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"

namespace {

using engine::BackendKind;
using engine::Input;
using engine::Key;
using engine::Vec2;

// True when any recent log line contains `part`. It looks at everything still in the recent list,
// so the tests call ClearRecent first; otherwise a line left by an earlier test could satisfy the
// check.
bool Logged(const std::string& part) {
  for (const auto& line : engine::Log::Recent())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Clears a variable for the test's lifetime and puts it back afterwards.
class ScopedUnset {
 public:
  explicit ScopedUnset(const char* name) : name_(name) {
    // The value is copied into value_ before unsetenv, because the pointer from getenv points into
    // the environment and may not be used once the variable is gone.
    if (const char* v = std::getenv(name)) {
      had_ = true;
      value_ = v;
    }
    unsetenv(name);
  }
  ~ScopedUnset() {
    // A variable that was absent stays absent. had_ is what tells that apart from one set to an
    // empty string, which is put back as empty.
    if (had_) setenv(name_, value_.c_str(), 1);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  bool had_ = false;
  std::string value_;
};

TEST(Backends, NamesParseBothWays) {
  for (BackendKind k : {BackendKind::Window, BackendKind::Offscreen, BackendKind::Headless}) {
    BackendKind parsed{};
    ASSERT_TRUE(engine::ParseBackendKind(engine::BackendName(k), parsed));
    EXPECT_EQ(parsed, k);
  }
  // Starts from a known value so that the last check can show that a failed parse leaves the
  // output argument alone.
  BackendKind parsed = BackendKind::Window;
  EXPECT_FALSE(engine::ParseBackendKind("screen", parsed));
  EXPECT_EQ(parsed, BackendKind::Window);
}

TEST(Backends, HeadlessKeepsTheVirtualScreenAndDrawsNothing) {
  engine::Log::ClearRecent();
  auto b = engine::CreateBackend(BackendKind::Headless, 800, 600);
  EXPECT_EQ(b->kind(), BackendKind::Headless);
  EXPECT_FALSE(b->hasGl());
  EXPECT_EQ(b->renderer(), nullptr);
  EXPECT_EQ(engine::Screen::width(), 800);
  EXPECT_EQ(engine::Screen::height(), 600);
  b->PollInput();
  b->Render();
  engine::Image img;
  EXPECT_FALSE(b->CaptureFrame(img));
  EXPECT_FALSE(b->SaveScreenshot(testing::TempDir() + "never.png"));
  EXPECT_TRUE(Logged("headless"));
  EXPECT_EQ(engine::RenderBackend::Current(), b.get());
  // Destroying the backend also withdraws it as the current one, after which the free
  // SaveScreenshot has nothing to capture and returns false.
  b.reset();
  EXPECT_EQ(engine::RenderBackend::Current(), nullptr);
  EXPECT_FALSE(engine::SaveScreenshot(testing::TempDir() + "never.png"));
  // Screen is shared by the whole process and its size outlives the backend, so each test that
  // changes it sets 1280x720 again for the tests that follow.
  engine::Screen::SetSize(1280, 720);
}

TEST(Backends, AWindowWithoutADisplayFallsBackAndSaysWhy) {
  // Both variables have to be gone before the backend is created, since either one could offer a
  // display. They come back when the test ends.
  ScopedUnset display("DISPLAY"), wayland("WAYLAND_DISPLAY");
  engine::Log::ClearRecent();
  auto b = engine::CreateBackend(BackendKind::Window, 320, 240);
  EXPECT_EQ(b->requested(), BackendKind::Window);
  // Which fallback is reached depends on the machine, so the test only requires that it is not a
  // window.
  EXPECT_NE(b->kind(), BackendKind::Window);
  EXPECT_TRUE(Logged("no DISPLAY"));
  EXPECT_TRUE(Logged("falling back"));
  EXPECT_NE(b->glFailure().find("no DISPLAY"), std::string::npos);
  EXPECT_FALSE(b->rendererFailed());
  // Released before the next call: assigning straight over it would build the second backend while
  // the first was still alive.
  b.reset();
  // Told not to fall back, it goes straight to headless.
  engine::BackendOptions strict;
  strict.allowFallback = false;
  b = engine::CreateBackend(BackendKind::Window, 320, 240, strict);
  EXPECT_EQ(b->kind(), BackendKind::Headless);
  engine::Screen::SetSize(1280, 720);
}

class BackendInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    backend_ = engine::CreateBackend(BackendKind::Offscreen, 400, 300);
    // Without GL the input tests cannot run. That is a skip on a machine that lacks it, but a
    // failure if the renderer itself failed or FURROW_REQUIRE_GL is set. Either way the test body
    // does not run, while TearDown still does.
    if (!backend_->hasGl()) {
      if (backend_->rendererFailed() || std::getenv("FURROW_REQUIRE_GL"))
        FAIL() << "offscreen backend failed: " << backend_->glFailure();
      GTEST_SKIP() << "no offscreen backend to deliver SDL events: " << backend_->glFailure();
    }
    // Pumping first brings pending system events into SDL's queue, so that the flush removes them
    // too and each test sees just the events it pushes.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    backend_.reset();
    Input::Reset();
    engine::Screen::SetSize(1280, 720);
  }
  // Delivers the pushed events the way a frame does.
  void Poll() {
    // Polling comes first so that the pushed events have reached Input before BeginFrame opens the
    // frame the assertions read.
    backend_->PollInput();
    Input::BeginFrame();
  }
  void EndFrame() { Input::EndFrame(); }

  std::unique_ptr<engine::RenderBackend> backend_;
};

TEST_F(BackendInput, MouseButtonsAndMotionUseABottomLeftOrigin) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 30;
  e.button.y = 40;
  SDL_PushEvent(&e);
  Poll();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // SDL counts y down from the top, so on a screen 300 high y = 40 becomes 260.
  EXPECT_EQ(Input::mousePosition(), Vec2(30, 300 - 40));
  EndFrame();

  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 100;
  m.motion.y = 0;
  SDL_PushEvent(&m);
  // SDL_PushEvent copies the event, so `e` can be reused; it still names the left button.
  e.type = SDL_MOUSEBUTTONUP;
  e.button.x = 100;
  e.button.y = 0;
  SDL_PushEvent(&e);
  Poll();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The top edge, y = 0 in SDL, maps to the full height of 300.
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 300));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EndFrame();

  // Right and middle buttons are 1 and 2.
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  SDL_PushEvent(&e);
  Poll();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EndFrame();
}

TEST_F(BackendInput, EveryFingerIsAPointerAndSynthesisedMouseEventsAreIgnored) {
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // Finger positions are fractions of the window with y downwards: 0.5 * 400 = 200 and (1 - 0.25)
  // * 300 = 225.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  SDL_PushEvent(&f);
  // SDL's mouse copy of the same touch must not press a second time elsewhere.
  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.which = SDL_TOUCH_MOUSEID;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 5;
  m.button.y = 5;
  SDL_PushEvent(&m);
  // A second finger is a pointer of its own; the first stays the single pointer.
  SDL_Event g = f;
  g.tfinger.fingerId = 8;
  // Only the id and x differ from the first finger, so this one lands at 0.9 * 400 = 360 with the
  // same y of 225.
  g.tfinger.x = 0.9f;
  SDL_PushEvent(&g);
  Poll();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(200, 225));
  EXPECT_EQ(Input::touchCount(), 2);
  // The mouse keeps slot 0 even when idle, and the two fingers follow it. Their ids are 0 and 1,
  // not SDL's 7 and 8.
  ASSERT_EQ(Input::pointerCount(), 3);
  EXPECT_FALSE(Input::pointer(0).held);  // the mouse
  EXPECT_EQ(Input::pointer(1).id, 0);
  EXPECT_EQ(Input::pointer(1).position, Vec2(200, 225));
  EXPECT_EQ(Input::pointer(2).id, 1);
  EXPECT_EQ(Input::pointer(2).position, Vec2(360, 225));
  EXPECT_TRUE(Input::pointer(2).pressed);
  EXPECT_EQ(Input::lastInputKind(), engine::InputKind::Touch);
  EndFrame();

  f.type = SDL_FINGERMOTION;
  f.tfinger.x = 0.75f;
  SDL_PushEvent(&f);
  g.type = SDL_FINGERUP;
  SDL_PushEvent(&g);
  Poll();
  EXPECT_EQ(Input::mousePosition(), Vec2(300, 225));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // A lifted finger stays in the pointer list for the frame of its release, so that the game can
  // see it, though touchCount has already dropped it. EndFrame then removes it, leaving the mouse
  // and one finger.
  EXPECT_TRUE(Input::pointer(2).released);
  EXPECT_EQ(Input::touchCount(), 1);
  EndFrame();
  EXPECT_EQ(Input::pointerCount(), 2);

  f.type = SDL_FINGERUP;
  SDL_PushEvent(&f);
  Poll();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EndFrame();
}

TEST_F(BackendInput, AGamepadsStickAndButtonsAreTheAxesAndKeys) {
  SDL_Event a{};
  a.type = SDL_CONTROLLERAXISMOTION;
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The top of SDL's signed 16-bit axis range, which reads as a full 1.
  a.caxis.value = 32767;
  SDL_PushEvent(&a);
  a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  a.caxis.value = 3000;  // inside the dead zone: at rest
  SDL_PushEvent(&a);
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_PushEvent(&b);
  Poll();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
  // One press of the A button counts as both E and Enter.
  EXPECT_TRUE(Input::GetKeyDown(Key::E));
  EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
  EXPECT_EQ(Input::lastInputKind(), engine::InputKind::Gamepad);
  EndFrame();
  // Up on the stick is forward; the D-pad is the arrows; a key afterwards is the keyboard again.
  a.caxis.value = -32767;
  // The event still names the left stick's y axis, where SDL's negative values point up; -32767
  // therefore reads as +1 on Vertical.
  SDL_PushEvent(&a);
  // The button field still holds A, so this releases it before the D-pad press is pushed.
  b.type = SDL_CONTROLLERBUTTONUP;
  SDL_PushEvent(&b);
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  SDL_PushEvent(&b);
  Poll();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_FALSE(Input::GetKey(Key::E));
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  EndFrame();
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&k);
  Poll();
  EXPECT_EQ(Input::lastInputKind(), engine::InputKind::Keyboard);
  EndFrame();
}

TEST_F(BackendInput, KeysTextAndQuit) {
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&k);
  k.key.keysym.scancode = SDL_SCANCODE_KP_ENTER;
  SDL_PushEvent(&k);
  k.key.keysym.scancode = SDL_SCANCODE_F11;  // offscreen: no full screen to toggle
  SDL_PushEvent(&k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // The last two bytes are one character in UTF-8, so the check below also shows that multi-byte
  // text arrives whole.
  std::snprintf(t.text.text, sizeof(t.text.text), "%s", "h\xC3\xA9");
  SDL_PushEvent(&t);
  Poll();
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  // The keypad's Enter is reported as the ordinary Enter key.
  EXPECT_TRUE(Input::GetKey(Key::Enter));
  EXPECT_TRUE(Input::GetKeyDown(Key::F11));
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  EXPECT_FALSE(backend_->fullScreen());
  // The held W key also drives the axis, as the stick does.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EndFrame();

  k.type = SDL_KEYUP;
  k.key.keysym.scancode = SDL_SCANCODE_W;
  SDL_PushEvent(&k);
  Poll();
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(backend_->quitRequested());
  EndFrame();

  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  Poll();
  EXPECT_TRUE(backend_->quitRequested());
  EndFrame();
}

}  // namespace

namespace {

// Needs a display (run the suite under xvfb-run to include it).
TEST(WindowBackend, ResizesFollowTheScreenAndFullScreenToggles) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  auto b = engine::CreateBackend(BackendKind::Window, 400, 300);
  if (b->kind() != BackendKind::Window) GTEST_SKIP() << "the display offers no GL ES window";
  // Compared with the backend's own width rather than 400, as a window manager may choose another
  // size.
  EXPECT_EQ(engine::Screen::width(), b->width());
  // The backend's GL context is current on this thread, which gives the test a way to reach its
  // window.
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  ASSERT_NE(w, nullptr);
  SDL_SetWindowSize(w, 500, 350);
  // A resize may arrive some time after the request, so this polls up to 50 times, 10 ms apart,
  // and stops as soon as the new width shows.
  for (int i = 0; i < 50 && engine::Screen::width() != 500; ++i) {
    SDL_Delay(10);
    b->PollInput();
  }
  EXPECT_EQ(engine::Screen::width(), 500);
  EXPECT_EQ(engine::Screen::height(), 350);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.scancode = SDL_SCANCODE_F11;
  SDL_PushEvent(&k);
  b->PollInput();
  EXPECT_TRUE(b->fullScreen());
  EXPECT_TRUE(engine::Screen::fullScreen());
  engine::Screen::SetFullScreen(false);  // the game's own switch is followed too
  // The switch is requested through Screen and the backend picks it up while polling, so
  // fullScreen() is checked only after this call.
  b->PollInput();
  EXPECT_FALSE(b->fullScreen());
  b.reset();
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
