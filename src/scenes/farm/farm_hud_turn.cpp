// The farm level's interface laid out again for a turned or resized window.
#include "scenes/farm/farm_hud_turn.hpp"

#include <utility>

#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes::farm {

using engine::GameObject;

void HideAfter::Update() {
  left_ -= engine::Time::deltaTime();
  if (left_ <= 0) gameObject().SetActive(false);
}

namespace {

// Visits the tree under root, children after their parent, each with its path: the names from
// the canvas down, a name met more than once among siblings numbered by its place among them.
template <typename F>
void Walk(GameObject& go, const std::string& path, F&& visit) {
  visit(go, path);
  std::unordered_map<std::string, int> seen;
  for (engine::Transform* child : go.transform().children()) {
    GameObject& c = child->gameObject();
    const int k = seen[c.name()]++;
    Walk(c, k == 0 ? path + "/" + c.name() : path + "/" + c.name() + "#" + std::to_string(k),
         visit);
  }
}

// The same walk with the children before their parent.
template <typename F>
void WalkUp(GameObject& go, const std::string& path, F&& visit) {
  std::unordered_map<std::string, int> seen;
  for (engine::Transform* child : go.transform().children()) {
    GameObject& c = child->gameObject();
    const int k = seen[c.name()]++;
    WalkUp(c, k == 0 ? path + "/" + c.name() : path + "/" + c.name() + "#" + std::to_string(k),
           visit);
  }
  visit(go, path);
}

Quorrel::WayPoint* MarkerIn(const std::vector<engine::Ref<GameObject>>& canvases) {
  for (const auto& c : canvases)
    if (c)
      if (auto* wp = c->GetComponentInChildren<Quorrel::WayPoint>(true)) return wp;
  return nullptr;
}

}  // namespace

HudCarry HudCarry::Capture(const std::vector<engine::Ref<GameObject>>& canvases) {
  HudCarry carry;
  for (const auto& canvas : canvases) {
    if (!canvas) continue;
    Walk(*canvas, canvas->name(), [&](GameObject& go, const std::string& path) {
      Widget w;
      w.shown = go.activeSelf();
      if (auto* t = go.GetComponent<engine::ui::Text>()) {
        w.hasText = true;
        w.text = t->text();
      } else if (auto* img = go.GetComponent<engine::ui::Image>()) {
        w.hasImage = true;
        w.fill = img->fillAmount();
        w.sprite = img->sprite();
      }
      if (auto* g = go.GetComponent<engine::ui::CanvasGroup>()) {
        w.hasGroup = true;
        w.alpha = g->alpha();
      }
      if (auto* a = go.GetComponent<engine::Animator>(); a && a->isPlaying()) {
        w.clip = a->currentClip();
        w.clipTime = a->clipTime();
      }
      if (auto* h = go.GetComponent<HideAfter>(); h && go.activeInHierarchy()) {
        w.hasHint = true;
        w.hintLeft = h->left();
      }
      carry.widgets_.emplace(path, std::move(w));
    });
  }
  if (Quorrel::WayPoint* wp = MarkerIn(canvases)) {
    Marker& m = carry.marker_;
    m.found = true;
    m.player = wp->Player;
    m.target = wp->target;
    m.leadsToPatch = wp->LeadsToPatch;
    m.isHide = wp->isHide;
    m.hideRange = wp->Hide_Range;
    m.clampDirection = wp->ClampDirection;
    m.distance = wp->Distance;
  }
  return carry;
}

void HudCarry::Restore(const std::vector<engine::Ref<GameObject>>& canvases) const {
  auto find = [this](const std::string& path) -> const Widget* {
    const auto it = widgets_.find(path);
    return it == widgets_.end() ? nullptr : &it->second;
  };
  // What is shown is set from the leaves up under hidden canvases, so each widget wakes (or
  // sleeps) once, as it ends up, and no panel opens for a moment on the way.
  std::vector<std::pair<GameObject*, bool>> roots;
  for (const auto& canvas : canvases) {
    if (!canvas) continue;
    const Widget* w = find(canvas->name());
    roots.emplace_back(canvas.get(), w ? w->shown : canvas->activeSelf());
    canvas->SetActive(false);
  }
  for (const auto& canvas : canvases) {
    if (!canvas) continue;
    WalkUp(*canvas, canvas->name(), [&](GameObject& go, const std::string& path) {
      if (&go == canvas.get()) return;
      if (const Widget* w = find(path); w && go.activeSelf() != w->shown) go.SetActive(w->shown);
    });
  }
  for (auto& [go, shown] : roots) go->SetActive(shown);

  for (const auto& canvas : canvases) {
    if (!canvas) continue;
    Walk(*canvas, canvas->name(), [&](GameObject& go, const std::string& path) {
      const Widget* w = find(path);
      if (!w) return;
      if (auto* t = go.GetComponent<engine::ui::Text>(); t && w->hasText && t->text() != w->text)
        t->SetText(w->text);
      if (auto* img = go.GetComponent<engine::ui::Image>(); img && w->hasImage) {
        img->SetFillAmount(w->fill);
        if (w->sprite) img->SetSprite(w->sprite);
      }
      if (auto* g = go.GetComponent<engine::ui::CanvasGroup>(); g && w->hasGroup)
        g->SetAlpha(w->alpha);
      if (auto* a = go.GetComponent<engine::Animator>(); a && !w->clip.empty())
        a->Play(w->clip, w->clipTime);
      if (auto* h = go.GetComponent<HideAfter>(); h && w->hasHint) h->SetLeft(w->hintLeft);
    });
  }

  if (Quorrel::WayPoint* wp = MarkerIn(canvases); wp && marker_.found) {
    wp->Player = marker_.player;
    wp->target = marker_.target;
    wp->LeadsToPatch = marker_.leadsToPatch;
    wp->isHide = marker_.isHide;
    wp->Hide_Range = marker_.hideRange;
    wp->ClampDirection = marker_.clampDirection;
    wp->Distance = marker_.distance;
    wp->ComputeBounds();
    wp->Settle();
    wp->Clamping();
  }
}

void HudRelayOut::Awake() {
  // Woken as the scene's build ends: the interface was just made for this screen.
  width_ = engine::Screen::width();
  height_ = engine::Screen::height();
  textSize_ = kit::TextSizePercent();
}

void HudRelayOut::Update() {
  if (engine::Screen::width() != width_ || engine::Screen::height() != height_) {
    RelayOut();
    return;
  }
  // The text size is picked in the settings panel; read only while it is open.
  const UiManager* ui = UiManager::Instance.get();
  if (ui && ui->SettingPanel && ui->SettingPanel->activeInHierarchy() &&
      kit::TextSizePercent() != textSize_)
    RelayOut();
}

void HudRelayOut::RelayOut() {
  width_ = engine::Screen::width();
  height_ = engine::Screen::height();
  textSize_ = kit::TextSizePercent();
  if (!rebuild) return;
  const HudCarry carry = HudCarry::Capture(built.canvases);
  // The videos' object waits here while the old canvases go, and joins the new overlay.
  GameObject* videos = built.videos.get();
  if (videos) videos->transform().SetParent(&transform(), false);
  const HudBuilt old = built;
  for (const auto& c : old.canvases)
    if (c) c->SetActive(false);
  built = rebuild(old, videos);
  carry.Restore(built.canvases);
  // The card round the words it was given back.
  for (const auto& c : built.canvases)
    if (c)
      for (TaskCardFit* fit : c->GetComponentsInChildren<TaskCardFit>(true)) fit->Fit();
  // A finger that was on a pedal or an arrow may be over another control of the new layout:
  // none takes it until it lifts.
  engine::OnScreenControls::LetGo();
  for (const auto& c : old.canvases)
    if (c) engine::Destroy(*c);
}

}  // namespace scenes::farm
