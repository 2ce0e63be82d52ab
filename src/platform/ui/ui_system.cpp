// The passes over the widget trees: layout (top-down), the flattened graphics list in draw
// order, hit testing on it, and the draw list the renderer reads.
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/layout.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_internal.hpp"

namespace engine::ui {
namespace {

// A list kept between calls so the passes that run every frame allocate nothing once warm.
// A pass started from inside another (a layout callback asking for a hit test) borrows a
// fresh one instead of clobbering the outer pass's list.
template <typename T>
class Scratch {
 public:
  // Borrows the shared list unless an enclosing pass holds it; then list_ binds to own_, which
  // starts empty and is freed with this object. Clearing keeps the shared list's capacity, so
  // later frames reuse its memory.
  Scratch() : list_(Pool().busy ? own_ : Pool().items) {
    if (&list_ == &Pool().items) Pool().busy = true;
    list_.clear();
  }
  // Only the holder of the shared list releases it. A nested Scratch on own_ leaves busy set,
  // since the outer pass is still using the list.
  ~Scratch() {
    if (&list_ == &Pool().items) Pool().busy = false;
  }
  // A copy would refer to the same list and release it a second time, while another pass might
  // hold it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& operator*() { return list_; }
  std::vector<T>* operator->() { return &list_; }

 private:
  struct Shared {
    std::vector<T> items;
    bool busy = false;
  };
  // One pool per element type, so the ScrollRect and Canvas lists in UpdateLayout do not compete
  // for the same storage.
  static Shared& Pool() {
    static Shared shared;
    return shared;
  }
  std::vector<T> own_;
  std::vector<T>& list_;
};

// The root canvases in drawing order, by insertion: a scene has a handful, and stable_sort
// would allocate its buffer every frame.
void RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Canvas::all()) {
    if (!c->isActiveAndEnabled() || c->gameObject().isDestroying() || !c->isRootCanvas()) continue;
    out.push_back(c);
    // Moves the new canvas down past strictly greater orders only, so equal orders keep their
    // Canvas::all() sequence. With 0, 5 in place, a new 0 swaps with the 5 and stops behind the
    // first 0.
    for (size_t i = out.size() - 1; i > 0 && out[i - 1]->sortingOrder() > out[i]->sortingOrder();
         --i)
      std::swap(out[i - 1], out[i]);
  }
}

// Matches by dynamic_cast, so T may be a base: Selectable also finds buttons, toggles, sliders and
// input fields.
template <typename T>
void EachEnabled(const GameObject& go, auto&& fn) {
  for (const auto& c : go.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) fn(*t);
}

// Handles an object completely before its children, as their rectangles depend on the parent's. An
// inactive object, or one without a RectTransform, ends the walk for its whole subtree.
void LayoutBranch(Transform& t, std::vector<ScrollRect*>& scrolls) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy() || go.isDestroying()) return;
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return;
  rt->Sync();
  EachEnabled<AspectRatioFitter>(go, [](AspectRatioFitter& f) { f.Apply(); });
  EachEnabled<LayoutGroup>(go, [](LayoutGroup& g) { g.Apply(); });
  // Comes before the walk into the children, so anchors a slider sets on a fill or handle below it
  // are picked up by their own Sync in this same pass.
  EachEnabled<Selectable>(go, [](Selectable& s) { s.Refresh(); });
  EachEnabled<ScrollRect>(go, [&](ScrollRect& s) { scrolls.push_back(&s); });
  // Indexes and rereads the size each round because the callbacks below run widget code; an
  // iterator would not survive the child list growing.
  for (size_t i = 0; i < t.children().size(); ++i) LayoutBranch(*t.children()[i], scrolls);
}

// State handed down the tree. Each object changes its own copy, so siblings never see each other's
// alpha or clip. The clip means something only while clipped is true.
struct Inherited {
  Mat4 world{1.0f};
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  UiRect clip;
};

// The upright box around the transformed rectangle. A 100 x 100 rectangle turned by 45 degrees
// gives a box about 141 on a side, and a mask turned that way clips to that box.
UiRect ScreenBounds(const ScreenAffine& a, const UiRect& r) {
  const Vec2 c[4] = {a.Apply(r.min()), a.Apply({r.xMax(), r.y}), a.Apply(r.max()),
                     a.Apply({r.x, r.yMax()})};
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect::MinMax(lo, hi);
}

void CollectBranch(Transform& t, const Inherited& parent, int order,
                   std::vector<detail::GraphicNode>& out) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy() || go.isDestroying()) return;
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return;
  Inherited s = parent;
  s.world = parent.world * t.localMatrix();
  // Under an inherited alpha of 0.5, a group at 0.4 gives 0.2, or 0.4 if it ignores its parents.
  // Ignoring them is also the only way to block raycasts again below a group that does not.
  EachEnabled<CanvasGroup>(go, [&](CanvasGroup& g) {
    if (g.ignoreParentGroups()) {
      s.alpha = g.alpha();
      s.blocks = g.blocksRaycasts();
    } else {
      s.alpha *= g.alpha();
      s.blocks = s.blocks && g.blocksRaycasts();
    }
  });
  const ScreenAffine affine = ScreenAffine::FromMatrix(s.world);
  const UiRect local = rt->rect();
  bool masks = false, hideOwn = false;
  // Found before the graphics are listed, because hideOwn applies to every graphic on this object.
  // They are still listed, with drawn false, so they can be hit.
  EachEnabled<Mask>(go, [&](Mask& m) {
    masks = true;
    hideOwn = hideOwn || !m.showMaskGraphic();
  });
  EachEnabled<RectMask2D>(go, [&](RectMask2D&) { masks = true; });
  EachEnabled<Graphic>(go, [&](Graphic& g) {
    detail::GraphicNode n;
    n.graphic = &g;
    n.rect = rt;
    n.affine = affine;
    n.localRect = local;
    n.alpha = s.alpha;
    n.blocksRaycasts = s.blocks;
    n.drawn = !hideOwn;
    n.clipped = s.clipped;
    n.clip = s.clip;
    n.canvasOrder = order;
    out.push_back(n);
  });
  // Narrowed only after this object's own graphics were pushed: a mask clips its descendants, not
  // itself. Nested masks intersect, so the clip can only shrink.
  if (masks) {
    const UiRect bounds = ScreenBounds(affine, local);
    s.clip = s.clipped ? UiRect::Intersect(s.clip, bounds) : bounds;
    s.clipped = true;
  }
  for (size_t i = 0; i < t.children().size(); ++i) CollectBranch(*t.children()[i], s, order, out);
}

// Shrinks r to the sprite's aspect, keeping the pivot's share of the spare room on each side.
UiRect PreserveAspect(UiRect r, const Sprite& sprite, Vec2 pivot) {
  if (sprite.w <= 0 || sprite.h <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = static_cast<float>(sprite.w) / static_cast<float>(sprite.h);
  const float rectRatio = r.width / r.height;
  // A 200 x 100 rectangle with a square sprite has ratio 2 against 1, so the width becomes 100. A
  // pivot x of 0.5 moves the left edge by 50, a pivot x of 0 leaves it in place.
  if (rectRatio > spriteRatio) {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

}  // namespace

namespace detail {

void CollectGraphics(std::vector<GraphicNode>& out) {
  Scratch<Canvas*> roots;
  RootCanvases(*roots);
  for (Canvas* c : *roots) {
    Transform& t = c->transform();
    Inherited root;
    // A root canvas may sit under an ordinary object, whose transform must still count. Canvases
    // nested below are walked as part of this tree and carry the root's sorting order.
    if (Transform* p = t.parent()) root.world = p->localToWorldMatrix();
    CollectBranch(t, root, c->sortingOrder(), out);
  }
}

std::vector<GameObject*> HitTest(const std::vector<GraphicNode>& nodes, Vec2 screen) {
  std::vector<GameObject*> hits;
  // Draw order is back to front, so walking it in reverse yields the top-most first. An object
  // with two graphics under the point appears twice.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const GraphicNode& n = *it;
    if (!n.graphic->raycastTarget() || !n.blocksRaycasts) continue;
    if (n.clipped && !n.clip.Contains(screen)) continue;
    Vec2 local;
    if (!n.affine.Invert(screen, local) || !n.localRect.Contains(local)) continue;
    hits.push_back(&n.graphic->gameObject());
  }
  return hits;
}

}  // namespace detail

void UpdateLayout() {
  if (!Engine::HasCurrent()) return;
  Scratch<ScrollRect*> scrolls;
  Scratch<Canvas*> roots;
  RootCanvases(*roots);
  for (Canvas* c : *roots) LayoutBranch(c->transform(), *scrolls);
  // Waits until every tree is laid out, since a ScrollRect is met before the children beneath it
  // have their rectangles.
  for (ScrollRect* s : *scrolls) s->Clamp();
}

// Runs a full layout first, widget Refresh calls included, so the answer reflects changes made
// since the last frame.
std::vector<GameObject*> RaycastAll(Vec2 screen) {
  UpdateLayout();
  std::vector<detail::GraphicNode> nodes;
  detail::CollectGraphics(nodes);
  return detail::HitTest(nodes, screen);
}

GameObject* Raycast(Vec2 screen) {
  const auto hits = RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front();
}

// Appends to out without clearing it; a caller reusing its vector empties it first.
void CollectDrawList(std::vector<UiDrawItem>& out) {
  UpdateLayout();
  Scratch<detail::GraphicNode> nodes;
  detail::CollectGraphics(*nodes);
  for (const detail::GraphicNode& n : *nodes) {
    if (!n.drawn) continue;
    Graphic& g = *n.graphic;
    UiDrawItem item;
    item.source = &g.gameObject();
    item.canvasSortingOrder = n.canvasOrder;
    item.clipped = n.clipped;
    item.clipRect = n.clip;
    // A copy, so shrinking to the sprite's aspect changes the drawn quad and localSize but not the
    // area that takes hits.
    UiRect r = n.localRect;
    Vec4 color = g.color() * g.tint();

    if (auto* image = dynamic_cast<Image*>(&g)) {
      item.sprite = image->sprite() ? image->sprite() : Sprites::White();
      switch (image->type()) {
        case ImageType::Sliced:
          // Without borders there is nothing to slice. Becoming a plain Image also lets
          // preserveAspect apply below.
          item.kind = item.sprite->border == Vec4(0) ? UiDrawKind::Image : UiDrawKind::SlicedImage;
          item.fillCenter = image->fillCenter();
          break;
        case ImageType::Filled:
          item.kind = UiDrawKind::FilledImage;
          item.fillMethod = image->fillMethod();
          item.fillOrigin = image->fillOrigin();
          item.fillAmount = image->fillAmount();
          item.fillClockwise = image->fillClockwise();
          break;
        case ImageType::Simple:
          item.kind = UiDrawKind::Image;
          break;
      }
      if (image->preserveAspect() && item.kind != UiDrawKind::SlicedImage)
        r = PreserveAspect(r, *item.sprite, n.rect->pivot());
    } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
      item.kind = UiDrawKind::RawImage;
      item.texture = raw->texture();
      item.uvRect = raw->uvRect();
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
      item.kind = UiDrawKind::Text;
      item.runs = text->runs();
      item.font = text->font();
      item.fontSize = text->fontSize();
      item.lineSpacing = text->lineSpacing();
      item.alignment = text->alignment();
      item.wrap = text->wrap();
      item.truncateVertical = text->truncateVertical();
      item.caret = text->caretVisible();
      // Runs carry the text's own colour; the item colour is only what lies over it.
      color = g.tint();
    } else {
      item.kind = UiDrawKind::Image;
      item.sprite = Sprites::White();
    }
    color.a *= n.alpha;
    item.color = color;
    item.localSize = r.size();
    item.corners = {n.affine.Apply(r.min()), n.affine.Apply({r.xMax(), r.y}),
                    n.affine.Apply(r.max()), n.affine.Apply({r.x, r.yMax()})};

    if (Outline* o = g.GetComponent<Outline>(); o && o->isActiveAndEnabled()) {
      item.outline = true;
      Vec4 oc = o->effectColor();
      // With colour alpha 0.5, tint 0.5 and group alpha 0.8, the effect's alpha is scaled by 0.2,
      // or by 0.8 when it does not follow the graphic.
      oc.a *= o->useGraphicAlpha() ? g.color().a * g.tint().a * n.alpha : n.alpha;
      item.outlineColor = oc;
      const Vec2 d = o->effectDistance();
      // Turns the distance from local units into pixels by the length of each axis: at scale 2,
      // (1, -1) becomes (2, -2). Rotation does not turn the offset.
      item.outlineOffset =
          Vec2(glm::length(n.affine.xAxis) * d.x, glm::length(n.affine.yAxis) * d.y);
    }
    // Fully transparent (a faded-out overlay still in place): nothing to see, and blending a
    // screen-sized quad costs a software rasteriser a few milliseconds a frame.
    if (item.color.a <= 0 && !(item.outline && item.outlineColor.a > 0)) continue;
    out.push_back(std::move(item));
  }
}

GameObject& CreateWidget(std::string name, Transform* parent) {
  GameObject& go = GameObject::Create(std::move(name), parent);
  go.AddComponent<RectTransform>();
  return go;
}

GameObject& CreateCanvas(std::string name, int sortingOrder) {
  GameObject& go = GameObject::Create(std::move(name));
  go.AddComponent<RectTransform>();
  Canvas& c = go.AddComponent<Canvas>();
  c.SetSortingOrder(sortingOrder);
  c.rectTransform();
  return go;
}

}  // namespace engine::ui
