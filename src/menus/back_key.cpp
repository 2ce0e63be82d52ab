// Closing the top-most panel from the back key or a tap on its shade.
#include "menus/back_key.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"

namespace {

std::vector<BackKeyClose*>& Registry() {
  static std::vector<BackKeyClose*> open;
  return open;
}

// The draw-order key of a widget: its root canvas' order and creation, then sibling indices.
struct OrderKey {
  int sorting = 0;
  int created = 0;
  std::vector<int> path;
};

OrderKey KeyOf(const engine::GameObject& go) {
  OrderKey key;
  const engine::Transform* t = &go.transform();
  while (t != nullptr) {
    key.path.push_back(t->GetSiblingIndex());
    if (t->parent() == nullptr) break;
    t = t->parent();
  }
  std::reverse(key.path.begin(), key.path.end());
  if (const auto* canvas = t->gameObject().GetComponent<engine::ui::Canvas>()) {
    key.sorting = canvas->sortingOrder();
    const auto& all = engine::ui::Canvas::all();
    key.created = static_cast<int>(std::find(all.begin(), all.end(), canvas) - all.begin());
  }
  return key;
}

// The ad network's full-screen ad stands over every screen on a canvas of its own; like a
// phone's, it takes the back key for itself.
constexpr const char* kFullScreenAdCanvas = "House ad";

bool FullScreenAdUp() {
  for (const engine::ui::Canvas* c : engine::ui::Canvas::all())
    if (c->isRootCanvas() && c->enabled() && c->gameObject().activeInHierarchy() &&
        c->gameObject().name() == kFullScreenAdCanvas)
      return true;
  return false;
}

}  // namespace

namespace ui_order {

bool IsAbove(const engine::GameObject& a, const engine::GameObject& b) {
  const OrderKey ka = KeyOf(a);
  const OrderKey kb = KeyOf(b);
  if (ka.sorting != kb.sorting) return ka.sorting > kb.sorting;
  if (ka.created != kb.created) return ka.created > kb.created;
  // Deeper in the same branch is drawn after its parent; otherwise the later sibling wins.
  return kb.path < ka.path;
}

}  // namespace ui_order

int64_t BackKeyClose::handledFrame_ = -1;
const void* BackKeyClose::handledRun_ = nullptr;
bool BackKeyClose::handledClosed_ = false;

void BackKeyClose::OnEnable() {
  Registry().push_back(this);
  if (!engine::Engine::HasCurrent()) return;
  openedFrame_ = engine::Time::frameCount();
  openedRun_ = &engine::Engine::Current();
}

void BackKeyClose::OnDisable() {
  auto& open = Registry();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

const std::vector<BackKeyClose*>& BackKeyClose::open() { return Registry(); }

bool BackKeyClose::HandledThisFrame() {
  return handledClosed_ && handledFrame_ == engine::Time::frameCount() &&
         handledRun_ == &engine::Engine::Current();
}

BackKeyClose* BackKeyClose::TopMost() {
  BackKeyClose* top = nullptr;
  for (BackKeyClose* c : Registry()) {
    if (!c->gameObject().activeInHierarchy()) continue;
    if (top == nullptr || ui_order::IsAbove(c->gameObject(), top->gameObject())) top = c;
  }
  return top;
}

bool BackKeyClose::Close() {
  for (const auto& ref : closeButtons) {
    engine::ui::Button* b = ref.get();
    if (b == nullptr || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) continue;
    b->onClick().Invoke();
    return true;
  }
  return false;
}

void BackKeyClose::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // One press closes one panel, whichever of the open ones hears it first.
  const void* run = &engine::Engine::Current();
  const int64_t frame = engine::Time::frameCount();
  if (handledFrame_ == frame && handledRun_ == run) return;
  handledFrame_ = frame;
  handledRun_ = run;
  // The press that closes a full-screen ad closes only the ad.
  if (FullScreenAdUp()) {
    handledClosed_ = true;
    return;
  }
  BackKeyClose* top = TopMost();
  // Escape opened this panel a moment ago in this frame (the farm level's pause, which toggles
  // on the key): closing it again at once would swallow the press.
  if (top != nullptr && top->openedFrame_ == frame && top->openedRun_ == run) {
    handledClosed_ = false;
    return;
  }
  handledClosed_ = top != nullptr && top->Close();
}

void BackKeyClose::OnPointerClick(engine::ui::PointerEventData& data) {
  if (!closeOnTapOutside || data.pointerCurrentRaycast.get() != &gameObject()) return;
  Close();
}
