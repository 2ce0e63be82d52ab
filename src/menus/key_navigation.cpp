// Keyboard focus over the widgets a tap could reach.
#include "menus/key_navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "menus/back_key.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Selectable;
using engine::ui::UiRect;

// Build indices of the two games' fields, where the arrow keys drive.
constexpr int kFarmLevel = 4;
constexpr int kHarvestField = 5;

void Gather(engine::Transform& t, std::vector<Selectable*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  for (auto* s : t.gameObject().GetComponents<Selectable>())
    if (s->enabled() && s->IsInteractable()) out.push_back(s);
  for (engine::Transform* c : t.children()) Gather(*c, out);
}

UiRect RectOf(const Selectable& s) {
  return s.gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect();
}

bool Reachable(const Selectable& s) {
  const GameObject* hit = engine::ui::Raycast(RectOf(s).center());
  for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &s.gameObject()) return true;
  return false;
}

// What a tap could press now, in reading order: top to bottom, then left to right.
std::vector<Selectable*> Candidates() {
  std::vector<Selectable*> all;
  for (engine::ui::Canvas* c : engine::ui::Canvas::all())
    if (c->isRootCanvas() && c->enabled()) Gather(c->gameObject().transform(), all);
  std::vector<Selectable*> out;
  for (Selectable* s : all)
    if (Reachable(*s)) out.push_back(s);
  std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
    const UiRect ra = RectOf(*a), rb = RectOf(*b);
    const float rowA = std::round(ra.center().y / 24.0f), rowB = std::round(rb.center().y / 24.0f);
    if (rowA != rowB) return rowA > rowB;
    return ra.center().x < rb.center().x;
  });
  return out;
}

// A text box is taking typed keys: the one the pointer selected, or the one the keys opened.
bool Typing(const Selectable* focused) {
  const auto editing = [](const GameObject* go) {
    const auto* field = go ? go->GetComponent<engine::ui::InputField>() : nullptr;
    return field != nullptr && field->isFocused();
  };
  const engine::ui::EventSystem* es = engine::ui::EventSystem::current();
  return (es && editing(es->currentSelectedGameObject())) ||
         (focused && editing(&focused->gameObject()));
}

bool OnField() {
  const int scene = engine::SceneManager::activeSceneIndex();
  return scene == kFarmLevel || scene == kHarvestField;
}

}  // namespace

KeyNavigation& KeyNavigation::Ensure() {
  static engine::Ref<KeyNavigation> made;
  if (KeyNavigation* existing = made.get()) return *existing;
  GameObject& canvas = engine::ui::CreateCanvas("KeyNavigation", 1000);
  engine::DontDestroyOnLoad(canvas);
  auto& nav = canvas.AddComponent<KeyNavigation>();
  for (const char* name : {"FocusTop", "FocusBottom", "FocusLeft", "FocusRight"}) {
    GameObject& edge = engine::ui::CreateWidget(name, &canvas.transform());
    auto* rt = edge.GetComponent<engine::ui::RectTransform>();
    rt->SetAnchors(Vec2(0), Vec2(0));
    rt->SetPivot(Vec2(0));
    auto& img = edge.AddComponent<engine::ui::Image>();
    img.SetColor(engine::Vec4(1.0f, 0.84f, 0.0f, 1));
    img.SetRaycastTarget(false);
    edge.SetActive(false);
    nav.edges.emplace_back(&edge);
  }
  made = &nav;
  return nav;
}

void KeyNavigation::Update() {
  using engine::Input;
  using engine::Key;
  Selectable* f = focused_.get();
  if (f && (!f->gameObject().activeInHierarchy() || !f->IsInteractable() || !Reachable(*f)))
    focused_ = nullptr;

  const bool shift = Input::GetKey(Key::Shift);
  const bool arrow = Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Down) ||
                     Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Right);
  // Space presses on the menus only: on the fields it is the tractor's handbrake.
  const bool press = Input::GetKeyDown(Key::Enter) || (!OnField() && Input::GetKeyDown(Key::Space));
  const bool tab = Input::GetKeyDown(Key::Tab);
  // On a field the arrows walk a panel only while one with a main button is up over it.
  bool arrowsNavigate = !OnField();
  Selectable* main = nullptr;
  if (focused_.get() == nullptr && (tab || arrow || press)) {
    main = Main(Candidates());
    if (main && OnField()) arrowsNavigate = true;
  } else if (OnField() && arrow) {
    arrowsNavigate = Main(Candidates()) != nullptr;
  }
  // The first key on a screen with nothing focused finds its main button: Tab or an arrow shows
  // the ring there, Enter presses it (a text box being typed in keeps its own Enter).
  if (main != nullptr && (tab || (arrow && arrowsNavigate))) {
    focused_ = main;
    return;
  }
  // The Enter that ends typing in a text box (last frame or this) is the box's own.
  if (main != nullptr && press && !typing_ && !Typing(focused_.get())) {
    focused_ = main;
    Press();
    return;
  }
  // A menu panel without one (the settings, the profile): the first Enter shows the ring on
  // its first button and presses nothing. On a field Enter is the game's own.
  if (main == nullptr && press && focused_.get() == nullptr && !OnField() && !typing_ &&
      !Typing(nullptr)) {
    Move(Vec2(0), 1);
    return;
  }
  auto* slider = dynamic_cast<engine::ui::Slider*>(focused_.get());
  if (tab) Move(Vec2(0), shift ? -1 : 1);
  if (arrowsNavigate) {
    const bool sideways = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Right);
    if (slider && sideways) {
      const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10;
      slider->SetValue(slider->value() + (Input::GetKeyDown(Key::Left) ? -step : step));
    } else {
      if (Input::GetKeyDown(Key::Up)) Move(Vec2(0, 1), 0);
      if (Input::GetKeyDown(Key::Down)) Move(Vec2(0, -1), 0);
      if (Input::GetKeyDown(Key::Left)) Move(Vec2(-1, 0), 0);
      if (Input::GetKeyDown(Key::Right)) Move(Vec2(1, 0), 0);
    }
  }
  // Enter in a text box ends the edit there; it only starts one when none was going on.
  auto* field = dynamic_cast<engine::ui::InputField*>(focused_.get());
  const bool wasEditing = editing_;
  editing_ = field && field->isFocused();
  // Keys typed into a text box the pointer opened (a space in a name) press nothing.
  if (press && focused_ && !wasEditing && !editing_ && !typing_ && !Typing(nullptr)) Press();
}

Selectable* KeyNavigation::Main(const std::vector<Selectable*>& candidates) {
  Selectable* best = nullptr;
  int bestRank = 0;
  for (Selectable* s : candidates) {
    const auto* mark = s->gameObject().GetComponent<MainButton>();
    if (mark == nullptr || !mark->enabled()) continue;
    if (best == nullptr || mark->rank > bestRank ||
        (mark->rank == bestRank && ui_order::IsAbove(s->gameObject(), best->gameObject()))) {
      best = s;
      bestRank = mark->rank;
    }
  }
  return best;
}

void KeyNavigation::Move(Vec2 direction, int step) {
  const std::vector<Selectable*> all = Candidates();
  if (all.empty()) return;
  Selectable* f = focused_.get();
  const auto at = std::find(all.begin(), all.end(), f);
  if (f == nullptr || at == all.end()) {
    focused_ = step < 0 ? all.back() : all.front();
    return;
  }
  if (step != 0) {
    const auto n = static_cast<long>(all.size());
    const long i = ((at - all.begin()) + step + n) % n;
    focused_ = all[static_cast<size_t>(i)];
    return;
  }
  // The nearest one that lies that way, straight lines first.
  const Vec2 from = RectOf(*f).center();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : all) {
    if (s == f) continue;
    const Vec2 d = RectOf(*s).center() - from;
    const float along = glm::dot(d, direction);
    if (along <= 1) continue;
    const float across = std::abs(glm::dot(d, Vec2(-direction.y, direction.x)));
    const float score = along + across * 2;
    if (score < bestScore) {
      bestScore = score;
      best = s;
    }
  }
  if (best) focused_ = best;
}

void KeyNavigation::Press() {
  Selectable* f = focused_.get();
  if (auto* b = dynamic_cast<engine::ui::Button*>(f)) {
    b->onClick().Invoke();
  } else if (auto* t = dynamic_cast<engine::ui::Toggle*>(f)) {
    t->SetIsOn(!t->isOn());
  } else if (auto* field = dynamic_cast<engine::ui::InputField*>(f)) {
    field->ActivateInputField();
    editing_ = true;
  }
}

void KeyNavigation::LateUpdate() {
  Selectable* f = focused_.get();
  typing_ = Typing(f);
  const bool shown = f != nullptr && f->gameObject().activeInHierarchy();
  const UiRect r = shown ? RectOf(*f) : UiRect{};
  constexpr float kWidth = 6, kGap = 2;
  const UiRect parts[4] = {
      {r.x - kGap - kWidth, r.yMax() + kGap, r.width + 2 * (kGap + kWidth), kWidth},
      {r.x - kGap - kWidth, r.y - kGap - kWidth, r.width + 2 * (kGap + kWidth), kWidth},
      {r.x - kGap - kWidth, r.y - kGap, kWidth, r.height + 2 * kGap},
      {r.xMax() + kGap, r.y - kGap, kWidth, r.height + 2 * kGap}};
  for (size_t k = 0; k < edges.size() && k < 4; ++k) {
    GameObject* edge = edges[k].get();
    if (edge == nullptr) continue;
    edge->SetActive(shown);
    if (!shown) continue;
    auto* rt = edge->GetComponent<engine::ui::RectTransform>();
    rt->SetAnchoredPosition(Vec2(parts[k].x, parts[k].y));
    rt->SetSizeDelta(Vec2(parts[k].width, parts[k].height));
  }
}
