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
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"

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

bool ArrowsNavigate() {
  const int scene = engine::SceneManager::activeSceneIndex();
  return scene != kFarmLevel && scene != kHarvestField;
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
  auto* slider = dynamic_cast<engine::ui::Slider*>(focused_.get());
  if (Input::GetKeyDown(Key::Tab)) Move(Vec2(0), shift ? -1 : 1);
  if (ArrowsNavigate()) {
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
  if (Input::GetKeyDown(Key::Enter) && focused_ && !wasEditing && !editing_) Press();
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
