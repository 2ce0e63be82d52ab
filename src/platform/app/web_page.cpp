// The browser side of the platform: the frame loop on the page's animation frames, the
// preference store's folder kept in IndexedDB, and a few read-only probes the page (and its
// browser test) can call to see where the game is.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/stack.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/app/frame_loop.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {
namespace {

FrameStep g_step;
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
  g_fixedSeconds = fixedSeconds;
  // Everything above the current stack pointer (this function's frame and its callers') stays.
  g_loopStack = (emscripten_stack_get_current() - 64) & ~uintptr_t{15};
  StartAnimationFrames(g_loopStack);
  emscripten_exit_with_live_runtime();
}

bool FrameLoopBlocks() { return false; }

}  // namespace engine

extern "C" {

// One animation frame; false stops the frames.
EMSCRIPTEN_KEEPALIVE int furrow_frame(double nowMs) {
  using namespace engine;
  if (!g_step) return 0;
  double dt = g_fixedSeconds;
  if (dt <= 0) dt = g_lastMs < 0 ? 1.0 / 60.0 : std::max(0.0, nowMs - g_lastMs) / 1000.0;
  g_lastMs = nowMs;
  const bool more = g_step(dt);
  SyncIfWritten();
  if (!more) {
    Log::Info("The frame loop ended");
    g_step = nullptr;
  }
  return more ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int furrow_scene_index() {
  return engine::Engine::HasCurrent() ? engine::Engine::Current().activeSceneIndex() : -1;
}

EMSCRIPTEN_KEEPALIVE double furrow_frame_count() {
  return engine::Engine::HasCurrent() ? static_cast<double>(engine::Engine::Current().frameCount())
                                      : -1.0;
}

// Where the first active object of that name is (a trailing '*' matches any name starting
// with the rest): a widget's rectangle centre in screen pixels (origin bottom left), anything
// else its world position. Axis 0..2; NaN when there is no such object.
EMSCRIPTEN_KEEPALIVE double furrow_object_position(const char* name, int axis) {
  if (!engine::Engine::HasCurrent() || !name || axis < 0 || axis > 2) return NAN;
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
  if (auto* rt = found->GetComponent<engine::ui::RectTransform>()) {
    const engine::Vec2 c = rt->GetWorldRect().center();
    return axis == 0 ? c.x : axis == 1 ? c.y : 0.0;
  }
  const engine::Vec3 p = found->transform().position();
  return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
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
