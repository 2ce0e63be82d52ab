// The layout rules, read off the laid-out widget trees.
#include "scenes/layout/layout_rules.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fmt/format.h>

#include "harvest/level/camera_controller.hpp"
#include "menus/back_key.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/font.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

namespace scenes::layout {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::UiRect;

namespace {

// The painted close mark every panel's way out wears.
constexpr const char* kCloseSprite = "Close";

// A pixel of slack everywhere: rounding in the layout is not a broken rule.
constexpr float kSlack = 1.5f;

void Walk(Transform& t, std::vector<GameObject*>& out) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  out.push_back(&go);
  for (Transform* c : t.children()) Walk(*c, out);
}

// Every active widget, canvases in draw order, each depth-first (so later is drawn over).
std::vector<GameObject*> ActiveWidgets() {
  std::vector<engine::ui::Canvas*> canvases;
  for (engine::ui::Canvas* c : engine::ui::Canvas::all())
    if (c->isRootCanvas() && c->enabled() && c->gameObject().activeInHierarchy())
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  std::vector<GameObject*> out;
  for (auto* c : canvases) Walk(c->gameObject().transform(), out);
  return out;
}

// The ad networks draw their banners on a canvas of their own over the game.
constexpr const char* kAdCanvas = "Ad banners";
// The gap a button keeps from an ad, so a press meant for the game never lands on the ad.
constexpr float kAdGapPx = 8;

bool IsUnder(const GameObject& go, const GameObject& ancestor) {
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// Faded out by itself or a group above it: not seen, so not judged.
float Alpha(const GameObject& go) {
  float a = 1;
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
    if (const auto* g = t->gameObject().GetComponent<engine::ui::CanvasGroup>())
      if (g->enabled()) a *= g->alpha();
  return a;
}

bool Turned(const GameObject& go) {
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
    const engine::Vec3 e = t->localEulerAngles();
    if (std::abs(e.z) > 0.01f && std::abs(std::abs(e.z) - 360) > 0.01f) return true;
  }
  return false;
}

engine::ui::Selectable* Interactive(const GameObject& go) {
  for (auto* s : go.GetComponents<engine::ui::Selectable>())
    if (s->enabled() && s->IsInteractable()) return s;
  return nullptr;
}

UiRect Screen() {
  return {0, 0, static_cast<float>(engine::Screen::width()),
          static_cast<float>(engine::Screen::height())};
}

bool Inside(const UiRect& r, const UiRect& outer) {
  return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.xMax() <= outer.xMax() + kSlack &&
         r.yMax() <= outer.yMax() + kSlack;
}

float OverlapArea(const UiRect& a, const UiRect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack ? w * h : 0.0f;
}

// Screen pixels per unit of the widget's own rectangle (its canvas' factor and every scale).
float PixelsPerUnit(const RectTransform& rt) {
  const auto c = rt.GetWorldCorners();
  const float h = rt.rect().height;
  if (h > 0.01f) return glm::length(c[3] - c[0]) / h;
  const float w = rt.rect().width;
  if (w > 0.01f) return glm::length(c[1] - c[0]) / w;
  return 0;
}

// The box the text's glyphs take on screen (its laid-out lines inside its rectangle).
bool GlyphBox(const RectTransform& rt, const engine::TextLayout& laid, UiRect& out) {
  if (laid.quads.empty()) return false;
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi = -lo;
  for (const engine::LaidQuad& q : laid.quads) {
    if (q.kind == engine::LaidQuad::Kind::Caret) continue;
    for (const Vec2& c : q.corners) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
  }
  if (lo.x > hi.x) return false;
  const UiRect r = rt.GetWorldRect();
  const float ppu = PixelsPerUnit(rt);
  out = {r.x + lo.x * ppu, r.y + lo.y * ppu, (hi.x - lo.x) * ppu, (hi.y - lo.y) * ppu};
  return true;
}

UiRect Shrunk(const UiRect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

bool SeenImage(const GameObject& go) {
  const auto* image = go.GetComponent<engine::ui::Image>();
  return image != nullptr && image->enabled() && image->color().a > 0.05f && Alpha(go) > 0.05f;
}

bool FullScreen(const UiRect& r, const UiRect& screen) {
  return r.width >= screen.width - kSlack && r.height >= screen.height - kSlack;
}

// The nearest painted widget above this one: the panel or band its text is written on.
const GameObject* PanelOf(const GameObject& go) {
  for (const Transform* t = go.transform().parent(); t != nullptr; t = t->parent())
    if (SeenImage(t->gameObject())) return &t->gameObject();
  return nullptr;
}

std::string Px(const UiRect& r) {
  return fmt::format("{:.0f},{:.0f} {:.0f}x{:.0f} px", r.x, r.y, r.width, r.height);
}

UiRect Intersection(const UiRect& a, const UiRect& b) {
  const float x = std::max(a.x, b.x);
  const float y = std::max(a.y, b.y);
  return {x, y, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x),
          std::max(0.0f, std::min(a.yMax(), b.yMax()) - y)};
}

// The nearest button a widget belongs to (itself or an ancestor), or null.
const GameObject* ButtonOf(const GameObject& go) {
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
    for (auto* s : t->gameObject().GetComponents<engine::ui::Selectable>())
      if (s->enabled()) return &t->gameObject();
  return nullptr;
}

// What a list's mask lets show of the widget: the screen, cut to every mask above it.
UiRect MaskedBy(const GameObject& go, UiRect r) {
  for (const Transform* t = go.transform().parent(); t != nullptr; t = t->parent()) {
    const auto* mask = t->gameObject().GetComponent<engine::ui::RectMask2D>();
    if (mask != nullptr && mask->enabled())
      r = Intersection(r, t->gameObject().GetComponent<RectTransform>()->GetWorldRect());
  }
  return r;
}

// A widget in a scroll list that the list can bring into view: inside the list's content along
// the axes it scrolls, inside the list's own box along the others, with the list on screen.
// Such a widget is judged by the part its list's mask lets show now (none, scrolled away).
bool ScrollsIntoView(const GameObject& go, const UiRect& r) {
  for (const Transform* t = go.transform().parent(); t != nullptr; t = t->parent()) {
    const auto* scroll = t->gameObject().GetComponent<engine::ui::ScrollRect>();
    if (scroll == nullptr || !scroll->enabled()) continue;
    const RectTransform* content = scroll->content();
    const RectTransform* view = scroll->viewport();
    if (content == nullptr || view == nullptr || !IsUnder(go, content->gameObject())) continue;
    const UiRect c = content->GetWorldRect();
    const UiRect v = view->GetWorldRect();
    const auto within = [](float lo, float hi, float outerLo, float outerHi) {
      return lo >= outerLo - kSlack && hi <= outerHi + kSlack;
    };
    const UiRect& alongX = scroll->horizontal() ? c : v;
    const UiRect& alongY = scroll->vertical() ? c : v;
    return within(r.x, r.xMax(), alongX.x, alongX.xMax()) &&
           within(r.y, r.yMax(), alongY.y, alongY.yMax()) && Inside(v, Screen());
  }
  return false;
}

bool Empty(const UiRect& r) { return r.width <= kSlack || r.height <= kSlack; }

// A picture over the whole screen hides what lies under it: a panel's shade, or a picture
// drawn by a camera of its own (the harvest garage's turning preview).
bool CoversScreen(const GameObject& go, const UiRect& screen) {
  if (!FullScreen(go.GetComponent<RectTransform>()->GetWorldRect(), screen)) return false;
  if (SeenImage(go)) return true;
  const auto* raw = go.GetComponent<engine::ui::RawImage>();
  return raw != nullptr && raw->enabled() && raw->texture() != nullptr && raw->color().a > 0.9f &&
         Alpha(go) > 0.9f;
}

// A laid-out glyph's box is its distance-field cell: the ink and a margin of 5 of the font's 32
// baked pixels on every side, where nothing is drawn.
constexpr float kGlyphMargin = 5.0f / engine::FontFace::kBakeSize;
// Round its ink each label keeps a tenth of its size clear (about the font's own gap between
// lines): two labels closer than that read as one jumble even where no stroke crosses.
constexpr float kInkRing = 0.1f;

// The inked glyphs of a label with their ring, one box a glyph, in screen pixels, cut to its
// masks.
struct Inked {
  size_t order;  // its place among the drawn widgets
  const GameObject* go;
  UiRect all;
  std::vector<UiRect> glyphs;
};

bool InkOf(const GameObject& go, const RectTransform& rt, const engine::TextLayout& laid,
           float fontSize, Inked& out) {
  const UiRect r = rt.GetWorldRect();
  const float ppu = PixelsPerUnit(rt);
  const float margin = (kGlyphMargin - kInkRing) * fontSize;
  out.glyphs.clear();
  Vec2 lo(std::numeric_limits<float>::max());
  Vec2 hi = -lo;
  for (const engine::LaidQuad& q : laid.quads) {
    if (q.kind != engine::LaidQuad::Kind::Glyph) continue;
    Vec2 qlo(std::numeric_limits<float>::max());
    Vec2 qhi = -qlo;
    for (const Vec2& c : q.corners) {
      qlo = glm::min(qlo, c);
      qhi = glm::max(qhi, c);
    }
    qlo += margin;
    qhi -= margin;
    if (qhi.x <= qlo.x || qhi.y <= qlo.y) continue;
    UiRect g{r.x + qlo.x * ppu, r.y + qlo.y * ppu, (qhi.x - qlo.x) * ppu, (qhi.y - qlo.y) * ppu};
    g = MaskedBy(go, g);
    if (g.width <= 0 || g.height <= 0) continue;
    out.glyphs.push_back(g);
    lo = glm::min(lo, Vec2(g.x, g.y));
    hi = glm::max(hi, Vec2(g.xMax(), g.yMax()));
  }
  if (out.glyphs.empty()) return false;
  out.all = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

// Where two labels' glyphs cross, the box of the crossing; empty when none does.
UiRect GlyphsCross(const Inked& a, const Inked& b) {
  UiRect crossing{0, 0, 0, 0};
  if (OverlapArea(a.all, b.all) <= 0) return crossing;
  for (const UiRect& ga : a.glyphs) {
    if (OverlapArea(ga, b.all) <= 0) continue;
    for (const UiRect& gb : b.glyphs) {
      const UiRect i = Intersection(ga, gb);
      if (i.width < 1 || i.height < 1) continue;
      if (crossing.width <= 0) {
        crossing = i;
      } else {
        const float x = std::min(crossing.x, i.x), y = std::min(crossing.y, i.y);
        crossing = {x, y, std::max(crossing.xMax(), i.xMax()) - x,
                    std::max(crossing.yMax(), i.yMax()) - y};
      }
    }
  }
  return crossing;
}

// An opaque card, drawn over the lower label, hides where the two cross: the upper one is
// written on it and the lower one is not seen there.
bool HiddenUnder(const std::vector<GameObject*>& widgets, const Inked& lower, const Inked& upper,
                 const UiRect& where) {
  for (size_t k = lower.order + 1; k <= upper.order && k < widgets.size(); ++k) {
    const GameObject* go = widgets[k];
    if (IsUnder(*lower.go, *go)) continue;
    const auto* image = go->GetComponent<engine::ui::Image>();
    if (image == nullptr || !image->enabled() || image->color().a < 0.9f || Alpha(*go) < 0.9f)
      continue;
    if (image->sprite() == nullptr && image->color().a < 0.99f) continue;
    if (Inside(where, go->GetComponent<RectTransform>()->GetWorldRect())) return true;
  }
  return false;
}

}  // namespace

std::string PathOf(const GameObject& go) {
  std::vector<std::string> names;
  for (const Transform* t = &go.transform(); t != nullptr; t = t->parent())
    names.push_back(t->gameObject().name());
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

bool AdShown() {
  for (GameObject* go : ActiveWidgets())
    if (go->name() == kAdCanvas && !go->transform().children().empty())
      for (Transform* c : go->transform().children())
        if (c->gameObject().activeInHierarchy()) return true;
  return false;
}

GameObject* FindShown(const std::string& name) {
  for (GameObject* go : ActiveWidgets())
    if (go->name() == name) return go;
  return nullptr;
}

bool Reachable(const GameObject& go) {
  const auto* rt = go.GetComponent<RectTransform>();
  if (rt == nullptr) return false;
  const GameObject* hit = engine::ui::Raycast(rt->GetWorldRect().center());
  return hit != nullptr && IsUnder(*hit, go);
}

std::vector<Broken> CheckScreen() {
  engine::ui::UpdateLayout();
  std::vector<Broken> out;
  const UiRect screen = Screen();
  const std::vector<GameObject*> widgets = ActiveWidgets();

  struct Target {
    GameObject* go;
    UiRect r;
  };
  std::vector<Target> targets;  // interactive and reachable, in draw order
  std::vector<Inked> inked;     // the labels' glyphs, in draw order
  for (size_t order = 0; order < widgets.size(); ++order) {
    GameObject* go = widgets[order];
    auto* rt = go->GetComponent<RectTransform>();
    if (rt == nullptr || Alpha(*go) <= 0.01f) continue;
    const UiRect r = rt->GetWorldRect();
    auto* text = go->GetComponent<engine::ui::Text>();
    auto* image = go->GetComponent<engine::ui::Image>();
    const bool seenText = text && text->enabled() && !text->text().empty() && text->color().a > 0.01f;
    const bool seenImage = image && image->enabled() && image->color().a > 0.01f;
    auto* sel = Interactive(*go);

    if ((sel || seenText || seenImage) && !Turned(*go)) {
      const UiRect seen = ScrollsIntoView(*go, r) ? MaskedBy(*go, r) : r;
      if (!Empty(seen) && !Inside(seen, screen)) out.push_back({"off screen", PathOf(*go), Px(r)});
    }

    if (seenText) {
      const float ppu = PixelsPerUnit(*rt);
      const float px = text->fontSize() * ppu;
      if (px + 0.01f < kMinTextPx)
        out.push_back({"small text", PathOf(*go),
                       fmt::format("\"{}\" at {:.1f} px", text->text().substr(0, 24), px)});
      engine::TextLayoutParams p;
      p.size = rt->rect().size();
      p.fontSize = text->fontSize();
      p.lineSpacing = text->lineSpacing();
      p.alignment = text->alignment();
      p.wrap = text->wrap();
      p.font = text->font();
      engine::TextLayout laid;
      engine::LayoutText(*text->runs(), p, laid);
      // Glyph boxes reach a little past the line: a tenth of the size is not a cut.
      const float give = text->fontSize() * 0.1f + kSlack;
      if (laid.extent.x > p.size.x + give || laid.extent.y > p.size.y + give * 2)
        out.push_back({"clipped", PathOf(*go),
                       fmt::format("\"{}\" needs {:.0f}x{:.0f}, has {:.0f}x{:.0f}",
                                   text->text().substr(0, 24), laid.extent.x, laid.extent.y,
                                   p.size.x, p.size.y)});
      // Written on a panel or band, the words stay on it: half on, half off is unreadable.
      if (!Turned(*go) && Alpha(*go) > 0.05f) {
        Inked ink{order, go, {}, {}};
        if (InkOf(*go, *rt, laid, text->fontSize(), ink)) inked.push_back(std::move(ink));
      }
      UiRect glyphs;
      const GameObject* panel = PanelOf(*go);
      if (panel != nullptr && !Turned(*go) && GlyphBox(*rt, laid, glyphs)) {
        const UiRect pr = panel->GetComponent<RectTransform>()->GetWorldRect();
        // Its box, or the glyphs where they spill past it, half on and half off the panel.
        const UiRect inked = Shrunk(glyphs, give * ppu);
        UiRect box = Inside(inked, r) ? r : inked;
        // In a scroll list, only what its mask lets show is on the panel or off it.
        if (ScrollsIntoView(*go, r)) box = MaskedBy(*go, box);
        if (!Empty(box) && !FullScreen(pr, screen) && OverlapArea(box, pr) > 0 && !Inside(box, pr))
          out.push_back({"across its panel", PathOf(*go),
                         fmt::format("\"{}\" at {} on {} at {}", text->text().substr(0, 24),
                                     Px(glyphs), PathOf(*panel), Px(pr))});
      }
    }

    if (sel != nullptr && Reachable(*go)) {
      if (r.width + kSlack < kMinTouchPx || r.height + kSlack < kMinTouchPx)
        out.push_back({"small target", PathOf(*go), Px(r)});
      // Overlaps are judged on what a list's mask lets show of a button scrolled half away.
      targets.push_back({go, MaskedBy(*go, r)});
    }
  }

  // What the top-most panel's shade covers is not seen among its buttons.
  size_t firstSeen = 0;
  if (BackKeyClose* top = BackKeyClose::TopMost()) {
    const auto at = std::find(widgets.begin(), widgets.end(), &top->gameObject());
    if (at != widgets.end()) firstSeen = static_cast<size_t>(at - widgets.begin());
  }

  // Two labels written over each other, where the player sees both: not the words of one
  // button (its caption and its badge are laid out together), and not where the upper one
  // stands on a card that hides the lower.
  for (size_t i = 0; i < inked.size(); ++i) {
    const Inked& a = inked[i];
    if (a.order < firstSeen) continue;
    for (size_t j = i + 1; j < inked.size(); ++j) {
      const Inked& b = inked[j];
      if (IsUnder(*a.go, *b.go) || IsUnder(*b.go, *a.go)) continue;
      const GameObject* button = ButtonOf(*a.go);
      if (button != nullptr && button == ButtonOf(*b.go)) continue;
      const UiRect crossing = GlyphsCross(a, b);
      if (crossing.width <= 0 || HiddenUnder(widgets, a, b, crossing)) continue;
      const auto* ta = a.go->GetComponent<engine::ui::Text>();
      const auto* tb = b.go->GetComponent<engine::ui::Text>();
      out.push_back({"text over text", PathOf(*b.go),
                     fmt::format("\"{}\" over \"{}\" ({}) at {}", tb->text().substr(0, 24),
                                 ta->text().substr(0, 24), PathOf(*a.go), Px(crossing))});
    }
  }

  // Under an open panel's shade no second close mark shows: the player would take the dimmed
  // one for a way out. Only where the panel's own card hides it is it not seen.
  if (firstSeen > 0) {
    const GameObject& top = BackKeyClose::TopMost()->gameObject();
    for (size_t k = 0; k < firstSeen; ++k) {
      const GameObject* go = widgets[k];
      const auto* image = go->GetComponent<engine::ui::Image>();
      if (!SeenImage(*go) || image->sprite() == nullptr || image->sprite()->name != kCloseSprite)
        continue;
      const UiRect r = go->GetComponent<RectTransform>()->GetWorldRect();
      const UiRect seen = Intersection(r, screen);
      if (seen.width <= 0 || seen.height <= 0) continue;
      bool hidden = false;
      for (size_t c = firstSeen; c < widgets.size() && !hidden; ++c) {
        const GameObject* card = widgets[c];
        if (!IsUnder(*card, top) || !SeenImage(*card)) continue;
        const auto* cardImage = card->GetComponent<engine::ui::Image>();
        const UiRect cr = card->GetComponent<RectTransform>()->GetWorldRect();
        hidden = cardImage->color().a >= 0.9f && !FullScreen(cr, screen) &&
                 Inside(seen, cr);
      }
      if (!hidden)
        out.push_back({"close mark behind", PathOf(*go), Px(r) + " under " + PathOf(top)});
    }
  }

  // Two buttons over each other, or a picture drawn over a button.
  for (size_t i = 0; i < targets.size(); ++i) {
    for (size_t j = i + 1; j < targets.size(); ++j) {
      const Target& a = targets[i];
      const Target& b = targets[j];
      if (IsUnder(*a.go, *b.go) || IsUnder(*b.go, *a.go)) continue;
      if (OverlapArea(a.r, b.r) > 0)
        out.push_back({"overlap", PathOf(*a.go), "under " + PathOf(*b.go)});
    }
  }
  for (const Target& t : targets) {
    bool past = false;
    for (size_t k = firstSeen; k < widgets.size(); ++k) {
      GameObject* go = widgets[k];
      if (go == t.go) {
        past = true;
        continue;
      }
      if (!past || IsUnder(*go, *t.go)) continue;
      auto* image = go->GetComponent<engine::ui::Image>();
      if (image == nullptr || !image->enabled() || image->color().a <= 0.05f || Alpha(*go) <= 0.05f)
        continue;
      if (image->raycastTarget()) continue;  // a pointer target over it: the tap test saw it
      const UiRect r = MaskedBy(*go, go->GetComponent<RectTransform>()->GetWorldRect());
      if (r.width >= screen.width - kSlack && r.height >= screen.height - kSlack) continue;
      if (OverlapArea(r, t.r) > 0.05f * t.r.width * t.r.height)
        out.push_back({"overlap", PathOf(*t.go), "covered by " + PathOf(*go)});
    }
  }

  // A caption lying across a button it does not belong to.
  for (const Target& t : targets) {
    for (size_t k = firstSeen; k < widgets.size(); ++k) {
      GameObject* go = widgets[k];
      if (IsUnder(*go, *t.go) || IsUnder(*t.go, *go)) continue;
      auto* text = go->GetComponent<engine::ui::Text>();
      if (text == nullptr || !text->enabled() || text->text().empty() || Alpha(*go) <= 0.05f)
        continue;
      const UiRect r = MaskedBy(*go, go->GetComponent<RectTransform>()->GetWorldRect());
      if (Empty(r)) continue;
      const float smaller = std::min(r.width * r.height, t.r.width * t.r.height);
      if (OverlapArea(r, t.r) <= 0.25f * smaller) continue;
      // A caption under another panel's shade is not seen.
      const GameObject* hit = engine::ui::Raycast(r.center());
      if (hit && !IsUnder(*hit, *t.go) && !IsUnder(*go, *hit) && ui_order::IsAbove(*hit, *go))
        continue;
      // Wholly under a button drawn over it, it is hidden, not across it; under a panel's
      // shade that the button stands over, it is dimmed with the screen it belongs to.
      if (ui_order::IsAbove(*t.go, *go)) {
        if (Inside(r, t.r)) continue;
        const bool shaded = std::any_of(widgets.begin(), widgets.end(), [&](GameObject* w) {
          return w != go && !IsUnder(*go, *w) && SeenImage(*w) &&
                 FullScreen(w->GetComponent<RectTransform>()->GetWorldRect(), screen) &&
                 ui_order::IsAbove(*w, *go) && ui_order::IsAbove(*t.go, *w);
        });
        if (shaded) continue;
      }
      out.push_back({"overlap", PathOf(*go), "text across " + PathOf(*t.go)});
    }
  }

  // An ad keeps its distance from the game's buttons.
  for (const Target& ad : targets) {
    const Transform* root = &ad.go->transform();
    while (root->parent() != nullptr) root = root->parent();
    if (root->gameObject().name() != kAdCanvas) continue;
    const UiRect near{ad.r.x - kAdGapPx, ad.r.y - kAdGapPx, ad.r.width + 2 * kAdGapPx,
                      ad.r.height + 2 * kAdGapPx};
    for (const Target& t : targets)
      if (!IsUnder(*t.go, root->gameObject()) && OverlapArea(near, t.r) > 0)
        out.push_back({"against the ad", PathOf(*t.go), Px(t.r) + " by " + PathOf(*ad.go) + " at " + Px(ad.r)});
    // Nor does it lie over the open panel's card.
    if (BackKeyClose* top = BackKeyClose::TopMost())
      for (GameObject* go : widgets) {
        if (!IsUnder(*go, top->gameObject()) || !SeenImage(*go)) continue;
        const UiRect r = go->GetComponent<RectTransform>()->GetWorldRect();
        if (!FullScreen(r, screen) && OverlapArea(ad.r, r) > 0) {
          out.push_back({"against the ad", PathOf(*go), Px(r) + " under " + PathOf(*ad.go)});
          break;
        }
      }
  }

  // A screen of its own hides every button of what lies under it.
  for (size_t k = 0; k < widgets.size(); ++k) {
    const auto* owner = widgets[k]->GetComponent<OwnsScreen>();
    if (owner == nullptr || !owner->enabled()) continue;
    for (size_t i = 0; i < k; ++i) {
      GameObject* go = widgets[i];
      bool button = false;
      for (auto* sel : go->GetComponents<engine::ui::Selectable>()) button = button || sel->enabled();
      if (!button || !SeenImage(*go) || IsUnder(*go, *widgets[k])) continue;
      out.push_back({"shows through", PathOf(*go), "under " + PathOf(*widgets[k])});
    }
  }

  // The harvest field is whole in view: no card or button of the HUD lies over it. A shade
  // over the whole screen is a panel or screen over the field, which may cover it.
  if (const auto* camera = engine::FindObjectOfType<CameraController>(); camera != nullptr) {
    Vec2 lo;
    Vec2 hi;
    bool shaded = false;
    for (GameObject* go : widgets)
      if (go->GetComponent<RectTransform>() != nullptr && CoversScreen(*go, screen)) shaded = true;
    if (!shaded && camera->BoardOnScreen(lo, hi)) {
      const UiRect board{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      std::vector<const GameObject*> covering;
      for (GameObject* go : widgets) {
        if (!SeenImage(*go)) continue;
        if (std::any_of(covering.begin(), covering.end(),
                        [&](const GameObject* c) { return IsUnder(*go, *c); }))
          continue;
        const UiRect r = go->GetComponent<RectTransform>()->GetWorldRect();
        if (OverlapArea(r, board) > 0.005f * board.width * board.height) {
          covering.push_back(go);
          out.push_back({"field covered", PathOf(*go), Px(r) + " over the field at " + Px(board)});
        }
      }
    }
  }

  // The top-most panel has a close button that is shown, on screen and takes a tap.
  if (BackKeyClose* top = BackKeyClose::TopMost()) {
    bool way = false;
    bool held = false;
    for (const auto& ref : top->closeButtons) {
      const engine::ui::Button* b = ref.get();
      if (b == nullptr || !b->gameObject().activeInHierarchy()) continue;
      if (!b->IsInteractable()) {
        held = true;
        continue;
      }
      const UiRect r = b->gameObject().GetComponent<RectTransform>()->GetWorldRect();
      if (Inside(r, screen) && Reachable(b->gameObject())) way = true;
    }
    if (!way && !held) out.push_back({"no way out", PathOf(top->gameObject()), "no close button takes a tap"});
  }
  return out;
}

}  // namespace scenes::layout
