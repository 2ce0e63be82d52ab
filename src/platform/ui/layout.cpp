// Layout groups and the aspect-ratio fitter.
#include "platform/ui/layout.hpp"

#include <cmath>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

// Share of the free space that goes before the children: 0 at the left/bottom, 1 at the
// right/top.
float AlignX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Anchor values run three to a row from the top, so dividing by 3 gives the row: 0 to 2 yield 1, 3
// to 5 yield 0.5 and 6 to 8 yield 0.
float AlignY(TextAnchor a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

// Gathers the children with their sizes first, then settles the final sizes, then walks a cursor
// along the main axis to place them. The free space must be known before the first child can be
// placed.
void LayoutGroup::Apply() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  struct Child {
    RectTransform* rt;
    Vec2 size;       // current
    Vec2 preferred;  // asked for
  };
  std::vector<Child> children;
  for (Transform* t : transform().children()) {
    GameObject& go = t->gameObject();
    if (!go.activeInHierarchy() || go.isDestroying()) continue;
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) continue;
    auto* le = go.GetComponent<LayoutElement>();
    // A disabled LayoutElement counts as absent, so its ignoreLayout no longer keeps the child
    // out.
    if (le && !le->enabled()) le = nullptr;
    if (le && le->ignoreLayout()) continue;
    const Vec2 size = rt->size();
    Vec2 pref = size;
    if (le && le->preferredWidth() >= 0) pref.x = le->preferredWidth();
    if (le && le->preferredHeight() >= 0) pref.y = le->preferredHeight();
    children.push_back({rt, size, pref});
  }
  if (children.empty()) return;

  const UiRect r = self->rect();
  const Vec2 innerMin(r.x + padding_.left, r.y + padding_.bottom);
  const Vec2 inner(r.width - padding_.left - padding_.right,
                   r.height - padding_.top - padding_.bottom);
  const int along = vertical_ ? 1 : 0;
  const int across = 1 - along;
  const bool controlAlong = vertical_ ? controlHeight_ : controlWidth_;
  const bool expandAlong = vertical_ ? expandHeight_ : expandWidth_;
  const bool controlAcross = vertical_ ? controlWidth_ : controlHeight_;
  const bool expandAcross = vertical_ ? expandWidth_ : expandHeight_;
  const float n = static_cast<float>(children.size());

  std::vector<Vec2> sizes;
  // There is one gap fewer than there are children.
  float total = spacing_ * (n - 1);
  for (const Child& c : children) {
    Vec2 s = c.size;
    if (controlAlong) s[along] = c.preferred[along];
    // Force-expand across the group has no effect unless that size is controlled too.
    if (controlAcross) s[across] = expandAcross ? inner[across] : c.preferred[across];
    total += s[along];
    sizes.push_back(s);
  }
  // With 290 inside, three children of 80 and spacing 10, the total is 260, so each child grows by
  // 10 to 90.
  if (controlAlong && expandAlong && total < inner[along]) {
    const float extra = (inner[along] - total) / n;
    for (Vec2& s : sizes) s[along] += extra;
    total = inner[along];
  }

  const float alignAlong = vertical_ ? 1.0f - AlignY(childAlignment()) : AlignX(childAlignment());
  const float alignAcross = vertical_ ? AlignX(childAlignment()) : AlignY(childAlignment());
  // Negative when the children overflow; the alignment then decides which edge they run past.
  const float surplus = inner[along] - total;
  // Vertical groups run from the top down; horizontal ones from the left.
  float cursor =
      vertical_ ? innerMin.y + inner.y - surplus * alignAlong : innerMin.x + surplus * alignAlong;
  for (size_t i = 0; i < children.size(); ++i) {
    const Vec2 s = sizes[i];
    Vec2 min(0.0f);
    min[across] = innerMin[across] + (inner[across] - s[across]) * alignAcross;
    if (vertical_) {
      min.y = cursor - s.y;
      cursor -= s.y + spacing_;
    } else {
      min.x = cursor;
      cursor += s.x + spacing_;
    }
    children[i].rt->SetRectInParent({min.x, min.y, s.x, s.y});
  }
}

void AspectRatioFitter::Apply() {
  auto* rt = GetComponent<RectTransform>();
  // Written as a negated test so that NaN is turned away along with zero and negative ratios.
  if (!rt || !(ratio_ > 0) || !std::isfinite(ratio_)) return;
  switch (mode_) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(Axis::Vertical, rt->size().x / ratio_);
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(Axis::Horizontal, rt->size().y * ratio_);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* parent = rt->parentRect();
      if (!parent) return;
      const Vec2 p = parent->size();
      Vec2 s(p.x, p.x / ratio_);
      const bool fit = mode_ == AspectMode::FitInParent;
      // For a 400 by 200 parent and ratio 1 the first try is 400 by 400. Fit finds it too tall and
      // takes 200 by 200; envelope keeps it, since it covers the parent.
      if (fit ? s.y > p.y : s.y < p.y) s = Vec2(p.y * ratio_, p.y);
      rt->SetAnchors(Vec2(0), Vec2(1));
      rt->SetAnchoredPosition(Vec2(0));
      // With anchors on the parent's corners, sizeDelta is the difference from the parent's size:
      // 200 wide in a parent of 400 needs -200.
      rt->SetSizeDelta(s - p);
      return;
    }
  }
}

}  // namespace engine::ui
