// The browser side of the platform: the frame loop on the page's animation frames, the
// preference store's folder kept in IndexedDB, the drawing buffer's pixel ratio and the full
// screen, and a few read-only probes the page (and its browser test) can call to see where the
// game is.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/stack.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/app/application.hpp"
#include "platform/app/frame_loop.hpp"
#include "platform/app/web_page.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/full_screen_button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

namespace engine {
namespace {

FrameStep g_step;
// A key the on-screen keyboard pressed: down for one frame, then released.
Key g_softKey = Key::None;
double g_fixedSeconds = 0;
double g_lastMs = -1;

// What the store's files looked like after the last sync; a change means a frame wrote.
struct FileStamp {
  int64_t size = -1;
  int64_t mtime = -1;
  bool operator==(const FileStamp&) const = default;
};
FileStamp g_stamps[3];
std::string g_watched[3];

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {};
  return {static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// clang-format off
EM_JS(void, AskPageToSync, (), {
  if (Module.furrowSync) Module.furrowSync();
});
// clang-format on

// The store commits at the end of every frame that wrote; the page then copies the folder to
// IndexedDB (pre.js coalesces syncs that overlap), so a closed tab loses at most that frame.
void SyncIfWritten() {
  if (g_watched[0].empty()) {
    const std::string db = PrefsPathIn(DefaultDataDir());
    g_watched[0] = db;
    g_watched[1] = db + "-wal";
    g_watched[2] = db + "-journal";
    for (int i = 0; i < 3; ++i) g_stamps[i] = StampOf(g_watched[i]);
  }
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    const FileStamp now = StampOf(g_watched[i]);
    if (!(now == g_stamps[i])) {
      g_stamps[i] = now;
      changed = true;
    }
  }
  if (changed) AskPageToSync();
}

// The drawing buffer's pixels per CSS pixel at most, by quality level: a phone's screen may have
// three device pixels to a CSS pixel, nine times the pixels to fill for a picture the eye barely
// tells from one at two. The interface is laid out in buffer pixels, so it stays as sharp as the
// buffer. The cap is the page's render scale: the scene is drawn at the buffer's size and the
// browser stretches the canvas onto the screen.
double PixelRatioCap(int level) {
  constexpr double kCaps[] = {1.0, 1.5, 2.0};
  constexpr int n = static_cast<int>(sizeof(kCaps) / sizeof(kCaps[0]));
  return kCaps[std::clamp(level, 0, n - 1)];
}

// clang-format off
EM_JS(void, SetPagePixelRatioCap, (double cap), {
  var before = Module.furrowPixelRatioCap;
  Module.furrowPixelRatioCap = cap;
  // SDL sizes the canvas again on a resize, reading the ratio afresh.
  var device = window.devicePixelRatio || 1;
  if (Math.min(device, before || device) != Math.min(device, cap))
    window.dispatchEvent(new Event("resize"));
});
EM_JS(int, PageHasTouchScreen, (), {
  return ((window.matchMedia && matchMedia("(pointer: coarse)").matches) ||
          navigator.maxTouchPoints > 0) ? 1 : 0;
});
EM_JS(int, PageIsFullScreen, (), {
  return Module.furrowIsFullscreen && Module.furrowIsFullscreen() ? 1 : 0;
});
EM_JS(void, PageSetFullScreen, (int on), {
  if (!on) {
    if (Module.furrowLeaveFullscreen) Module.furrowLeaveFullscreen();
  } else if (Module.furrowEnterFullscreen) {
    Module.furrowEnterFullscreen().catch(function(e) {
      console.info("furrow: no full screen:", e.message);
      Module.furrowFullscreenRefused = 1;
    });
  }
});
EM_JS(int, PageTakeFullScreenRefusal, (), {
  var refused = Module.furrowFullscreenRefused ? 1 : 0;
  Module.furrowFullscreenRefused = 0;
  return refused;
});
EM_JS(void, PageNoGraphics, (const char* why), {
  if (Module.furrowNoGraphics) Module.furrowNoGraphics(UTF8ToString(why));
});
// clang-format on

double g_appliedCap = -1;
float g_sceneScale = 1.0f;

// The dynamic resolution's share of the cap (frames running late draw fewer buffer pixels), but
// never below one buffer pixel per CSS pixel: below that the interface's text goes soft, and a
// screen with no more device pixels than CSS pixels has nothing to give.
void ApplyPixelRatioCap() {
  const double cap = std::max(1.0, PixelRatioCap(QualitySettings::GetQualityLevel()) *
                                       static_cast<double>(g_sceneScale));
  if (cap == g_appliedCap) return;
  g_appliedCap = cap;
  SetPagePixelRatioCap(cap);
}

// The shadow stack below the caller of RunFrameLoop: the caller's frame must survive its own
// unwinding, so every frame (and every event handler in between) runs below it.
uintptr_t g_loopStack = 0;

// clang-format off
EM_JS(void, StartAnimationFrames, (uintptr_t sp), {
  // Leaving main unwinds the stack pointer up to main's frame; put it back below the frame
  // loop's caller before any event handler can run.
  Promise.resolve().then(function() { stackRestore(sp); });
  function tick(now) {
    stackRestore(sp);
    if (Module._furrow_frame(now)) requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
});
// clang-format on

}  // namespace

void RunFrameLoop(double fixedSeconds, FrameStep step) {
  g_step = std::move(step);
  // Hints name the controls in use: on a touch screen that is the finger until a key is used.
  if (PageHasTouchScreen()) Input::SetLastInputKind(InputKind::Touch);
  ApplyPixelRatioCap();
  g_fixedSeconds = fixedSeconds;
  // Everything above the current stack pointer (this function's frame and its callers') stays.
  g_loopStack = (emscripten_stack_get_current() - 64) & ~uintptr_t{15};
  StartAnimationFrames(g_loopStack);
  emscripten_exit_with_live_runtime();
}

bool FrameLoopBlocks() { return false; }

namespace web {

void SyncFullScreen(bool& window) {
  static bool asked = false;  // the state the game last asked the page for
  const bool page = PageIsFullScreen() != 0;
  if (page != window) {  // the page went in or out: a gesture, the browser's own key
    window = asked = page;
    Screen::SetFullScreen(page);
    return;
  }
  if (PageTakeFullScreenRefusal()) {
    asked = page;
    Screen::SetFullScreen(page);
    return;
  }
  const bool want = Screen::fullScreen();
  if (want == asked) return;
  asked = want;
  if (want != page) PageSetFullScreen(want ? 1 : 0);
}

void ReportNoGraphics(const char* why) { PageNoGraphics(why ? why : ""); }

void SetSceneScale(float factor) { g_sceneScale = std::clamp(factor, 0.1f, 1.0f); }

}  // namespace web

}  // namespace engine

extern "C" {

// One animation frame; false stops the frames.
EMSCRIPTEN_KEEPALIVE int furrow_frame(double nowMs) {
  using namespace engine;
  if (!g_step) return 0;
  double dt = g_fixedSeconds;
  if (dt <= 0) dt = g_lastMs < 0 ? 1.0 / 60.0 : std::max(0.0, nowMs - g_lastMs) / 1000.0;
  g_lastMs = nowMs;
  ApplyPixelRatioCap();
  const bool more = g_step(dt);
  if (g_softKey != Key::None) {
    Input::SetKey(g_softKey, false);
    g_softKey = Key::None;
  }
  SyncIfWritten();
  if (!more) {
    Log::Info("The frame loop ended");
    g_step = nullptr;
  }
  return more ? 1 : 0;
}

// Phones show their keyboard only for a text box focused while the finger lifts, so the page
// asks, in its touch handler, whether the finger is on one of the game's text fields (page
// pixels, origin top left).
EMSCRIPTEN_KEEPALIVE int furrow_text_field_at(double x, double y, double pixelRatio) {
  if (!engine::Engine::HasCurrent()) return 0;
  const engine::Vec2 p(static_cast<float>(x * pixelRatio),
                       static_cast<float>(engine::Screen::height() - y * pixelRatio));
  for (engine::GameObject* g = engine::ui::Raycast(p); g;) {
    if (g->GetComponent<engine::ui::InputField>()) return 1;
    engine::Transform* parent = g->transform().parent();
    g = parent ? &parent->gameObject() : nullptr;
  }
  return 0;
}

// What the on-screen keyboard typed.
EMSCRIPTEN_KEEPALIVE void furrow_type_text(const char* utf8) {
  if (utf8) engine::Input::AddText(utf8);
}

// 0 = backspace, 1 = enter, pressed for the next frame. The phone's own keyboard is still
// the touch screen for the hints.
EMSCRIPTEN_KEEPALIVE void furrow_press_key(int which) {
  const engine::Key k = which == 0 ? engine::Key::Backspace : engine::Key::Enter;
  const engine::InputKind kind = engine::Input::lastInputKind();
  engine::Input::SetKey(k, true);
  engine::Input::SetLastInputKind(kind);
  engine::g_softKey = k;
}

// Whether a finger or the mouse lifting there (page pixels, origin top left) lifts on a full
// screen switch: 0 none, 1 enter, 2 leave, 3 toggle (engine::ui::FullScreenAction).
EMSCRIPTEN_KEEPALIVE int furrow_full_screen_at(double x, double y, double pixelRatio) {
  if (!engine::Engine::HasCurrent()) return 0;
  const engine::Vec2 p(static_cast<float>(x * pixelRatio),
                       static_cast<float>(engine::Screen::height() - y * pixelRatio));
  for (engine::GameObject* g = engine::ui::Raycast(p); g;) {
    if (auto* b = g->GetComponent<engine::ui::FullScreenButton>()) {
      auto* s = g->GetComponent<engine::ui::Selectable>();
      return s && !s->IsInteractable() ? 0 : static_cast<int>(b->action());
    }
    engine::Transform* parent = g->transform().parent();
    g = parent ? &parent->gameObject() : nullptr;
  }
  return 0;
}

EMSCRIPTEN_KEEPALIVE int furrow_screen_full() { return engine::Screen::fullScreen() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int furrow_scene_index() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().activeSceneIndex() : -1;
}

EMSCRIPTEN_KEEPALIVE double furrow_frame_count() {
  return engine::Engine::HasCurrent() ? static_cast<double>(engine::Engine::Current().frameCount())
                                      : -1.0;
}

// Where the first active object of that name is (a trailing '*' matches any name starting
// with the rest): a widget's rectangle centre in screen pixels (origin bottom left), anything
// else its world position. Axis 0..2, or 3 for an object's heading (degrees about +Y, 0 along
// +Z), 4 and 5 for a widget's width and height in screen pixels; NaN when there is no such
// object.
EMSCRIPTEN_KEEPALIVE double furrow_object_position(const char* name, int axis) {
  if (!engine::Engine::HasCurrent() || !name || axis < 0 || axis > 5) return NAN;
  std::string_view want(name);
  const bool prefix = !want.empty() && want.back() == '*';
  if (prefix) want.remove_suffix(1);
  engine::GameObject* found = nullptr;
  std::function<void(engine::GameObject&)> visit = [&](engine::GameObject& g) {
    if (found || !g.activeInHierarchy()) return;
    const std::string_view n = g.name();
    if (prefix ? n.substr(0, want.size()) == want : n == want) {
      found = &g;
      return;
    }
    for (engine::Transform* c : g.transform().children()) visit(c->gameObject());
  };
  for (engine::GameObject* root : engine::Engine::Current().roots()) visit(*root);
  if (!found) return NAN;
  auto* rt = found->GetComponent<engine::ui::RectTransform>();
  if (rt && axis >= 4) {
    const auto r = rt->GetWorldRect();
    return axis == 4 ? r.width : r.height;
  }
  if (axis >= 4) return NAN;
  if (rt && axis < 3) {
    const engine::Vec2 c = rt->GetWorldRect().center();
    return axis == 0 ? c.x : axis == 1 ? c.y : 0.0;
  }
  if (axis == 3) {
    const engine::Vec3 f = found->transform().forward();
    return std::atan2(f.x, f.z) * 180.0 / M_PI;
  }
  const engine::Vec3 p = found->transform().position();
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Whether a tap on the centre of the first active widget of that name would reach it: it is
// shown and no panel lies over it. The page shows its own full screen button only while the
// main menu's Play button is reachable, so the button never floats over a panel or the garage.
EMSCRIPTEN_KEEPALIVE int furrow_widget_reachable(const char* name) {
  if (!engine::Engine::HasCurrent() || !name) return 0;
  const double x = furrow_object_position(name, 0), y = furrow_object_position(name, 1);
  if (std::isnan(x) || std::isnan(y)) return 0;
  const std::string_view want(name);
  for (engine::GameObject* g = engine::ui::Raycast(engine::Vec2(static_cast<float>(x),
                                                                static_cast<float>(y)));
       g;) {
    if (g->name() == want) return 1;
    engine::Transform* parent = g->transform().parent();
    g = parent ? &parent->gameObject() : nullptr;
  }
  return 0;
}

// The scaled game seconds since start: a paused game's clock stands still.
EMSCRIPTEN_KEEPALIVE double furrow_game_time() {
  return engine::Engine::HasCurrent() ? static_cast<double>(engine::Time::time()) : -1.0;
}

// The text shown on the first active object of that name or inside it ('*' as above), the
// words a player reads there; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* furrow_object_text(const char* name) {
  static std::string text;
  text.clear();
  if (!engine::Engine::HasCurrent() || !name) return text.c_str();
  std::string_view want(name);
  const bool prefix = !want.empty() && want.back() == '*';
  if (prefix) want.remove_suffix(1);
  std::function<bool(engine::GameObject&, bool)> visit = [&](engine::GameObject& g, bool inside) {
    if (!g.activeInHierarchy()) return false;
    const std::string_view n = g.name();
    inside = inside || (prefix ? n.substr(0, want.size()) == want : n == want);
    if (inside)
      if (auto* t = g.GetComponent<engine::ui::Text>(); t && t->enabled()) {
        text = t->text();
        return true;
      }
    for (engine::Transform* c : g.transform().children())
      if (visit(c->gameObject(), inside)) return true;
    return false;
  };
  for (engine::GameObject* root : engine::Engine::Current().roots())
    if (visit(*root, false)) break;
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int furrow_pref_int(const char* key, int fallback) {
  return engine::Prefs::GetInt(key, fallback);
}

EMSCRIPTEN_KEEPALIVE const char* furrow_pref_string(const char* key) {
  static std::string value;
  value = engine::Prefs::GetString(key);
  return value.c_str();
}

}  // extern "C"
#endif
