// Draw items to triangles.
#include "platform/render/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"

namespace engine {
namespace {

using ui::FillMethod;
using ui::FillOrigin;
using ui::UiDrawKind;

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Texture coordinates of a point at fractions (fx, fy) of a sprite, fy up.
Vec2 SpriteUv(const Sprite& s, float fx, float fy) {
  const Texture& t = *s.texture;
  const float w = static_cast<float>(std::max(1, t.width()));
  const float h = static_cast<float>(std::max(1, t.height()));
  const float u = (static_cast<float>(s.x) + fx * static_cast<float>(s.w)) / w;
  const float v = (static_cast<float>(s.y) + (1 - fy) * static_cast<float>(s.h)) / h;
  return {u, v};
}

}  // namespace

uint32_t UiGeometry::PackColor(Vec4 c) {
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

void UiGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void UiGeometry::Add(const std::vector<ui::UiDrawItem>& items) {
  for (const ui::UiDrawItem& item : items) Add(item);
}

Vec4 UiGeometry::Tint(Vec4 c) const {
  if (!override_) return c;
  return {overrideColor_.x, overrideColor_.y, overrideColor_.z, overrideColor_.w * c.w};
}

void UiGeometry::Use(const Texture* texture) {
  if (!batches_.empty()) {
    UiBatch& b = batches_.back();
    const bool sameClip = b.clipped == clipped_ && (!clipped_ || b.clip == clip_);
    if (b.texture == texture && sameClip) return;
    if (b.indexCount == 0) {
      b.texture = texture;
      b.clipped = clipped_;
      b.clip = clip_;
      return;
    }
  }
  UiBatch b;
  b.texture = texture;
  b.clipped = clipped_;
  b.clip = clip_;
  b.firstIndex = static_cast<uint32_t>(indices_.size());
  batches_.push_back(b);
}

uint32_t UiGeometry::Vertex(Vec2 p, Vec2 uv, Vec4 color, float mode) {
  vertices_.push_back({p + offset_, uv, PackColor(Tint(color)), mode});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiGeometry::Quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Vec4 color, float mode) {
  const uint32_t a = Vertex(p[0], uv[0], color, mode);
  Vertex(p[1], uv[1], color, mode);
  Vertex(p[2], uv[2], color, mode);
  Vertex(p[3], uv[3], color, mode);
  indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
  batches_.back().indexCount += 6;
}

void UiGeometry::SpriteQuad(const Frame& f, const Sprite& s, float x0, float y0, float x1, float y1,
                            float fx0, float fy0, float fx1, float fy1, Vec4 color) {
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
  Use(s.texture.get());
  const Vec2 p[4] = {f.At(x0, y0), f.At(x1, y0), f.At(x1, y1), f.At(x0, y1)};
  const Vec2 uv[4] = {SpriteUv(s, fx0, fy0), SpriteUv(s, fx1, fy0), SpriteUv(s, fx1, fy1),
                      SpriteUv(s, fx0, fy1)};
  Quad(p, uv, color, 0);
}

void UiGeometry::Add(const ui::UiDrawItem& item) {
  const Vec2 size = item.localSize;
  if (size.x <= 0 || size.y <= 0) return;
  if (item.clipped && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) return;
  Frame f;
  f.origin = item.corners[0];
  f.ax = (item.corners[1] - item.corners[0]) / size.x;
  f.ay = (item.corners[3] - item.corners[0]) / size.y;
  clipped_ = item.clipped;
  clip_ = item.clipRect;
  if (item.outline) {
    override_ = true;
    overrideColor_ = item.outlineColor;
    const Vec2 o = item.outlineOffset;
    for (Vec2 d : {Vec2(o.x, o.y), Vec2(o.x, -o.y), Vec2(-o.x, o.y), Vec2(-o.x, -o.y)}) {
      offset_ = d;
      AddShape(item, f);
    }
    override_ = false;
    offset_ = Vec2(0);
  }
  AddShape(item, f);
}

void UiGeometry::AddShape(const ui::UiDrawItem& item, const Frame& f) {
  const Vec2 size = item.localSize;
  const Sprite* sprite = item.sprite ? item.sprite : Sprites::White();
  switch (item.kind) {
    case UiDrawKind::Image:
      AddSprite(f, size, *sprite, item.color);
      break;
    case UiDrawKind::SlicedImage:
      AddSliced(f, size, item);
      break;
    case UiDrawKind::FilledImage:
      AddFilled(f, size, item);
      break;
    case UiDrawKind::RawImage:
      AddRaw(f, size, item);
      break;
    case UiDrawKind::Text:
      AddText(f, size, item);
      break;
  }
}

void UiGeometry::AddSprite(const Frame& f, Vec2 size, const Sprite& s, Vec4 color) {
  SpriteQuad(f, s, 0, 0, size.x, size.y, 0, 0, 1, 1, color);
}

void UiGeometry::AddSliced(const Frame& f, Vec2 size, const ui::UiDrawItem& item) {
  const Sprite& s = item.sprite ? *item.sprite : *Sprites::White();
  const float sw = static_cast<float>(std::max(1, s.w));
  const float sh = static_cast<float>(std::max(1, s.h));
  float l = s.border.x, b = s.border.y, r = s.border.z, t = s.border.w;
  if (l + r <= 0 && b + t <= 0) {
    AddSprite(f, size, s, item.color);
    return;
  }
  // A rectangle smaller than its borders shrinks them evenly instead of folding over.
  if (l + r > size.x) {
    const float k = size.x / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > size.y) {
    const float k = size.y / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {0, l, size.x - r, size.x};
  const float ys[4] = {0, b, size.y - t, size.y};
  const float fxs[4] = {0, s.border.x / sw, 1 - s.border.z / sw, 1};
  const float fys[4] = {0, s.border.y / sh, 1 - s.border.w / sh, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !item.fillCenter) continue;
      SpriteQuad(f, s, xs[i], ys[j], xs[i + 1], ys[j + 1], fxs[i], fys[j], fxs[i + 1], fys[j + 1],
                 item.color);
    }
}

void UiGeometry::AddFilled(const Frame& f, Vec2 size, const ui::UiDrawItem& item) {
  const Sprite& s = item.sprite ? *item.sprite : *Sprites::White();
  const float amount = Clamp01(item.fillAmount);
  if (amount <= 0) return;
  if (amount >= 1) {
    AddSprite(f, size, s, item.color);
    return;
  }
  switch (item.fillMethod) {
    case FillMethod::Horizontal:
      if (item.fillOrigin == FillOrigin::Right)
        SpriteQuad(f, s, size.x * (1 - amount), 0, size.x, size.y, 1 - amount, 0, 1, 1, item.color);
      else
        SpriteQuad(f, s, 0, 0, size.x * amount, size.y, 0, 0, amount, 1, item.color);
      return;
    case FillMethod::Vertical:
      if (item.fillOrigin == FillOrigin::Top)
        SpriteQuad(f, s, 0, size.y * (1 - amount), size.x, size.y, 0, 1 - amount, 1, 1, item.color);
      else
        SpriteQuad(f, s, 0, 0, size.x, size.y * amount, 0, 0, 1, amount, item.color);
      return;
    case FillMethod::Radial360:
      break;
  }
  // A fan from the centre over the part of the rectangle the sweep has covered, worked out
  // on the unit square so corners sit at the diagonals whatever the rectangle's shape.
  float start = -kPi / 2;
  if (item.fillOrigin == FillOrigin::Right) start = 0;
  if (item.fillOrigin == FillOrigin::Top) start = kPi / 2;
  if (item.fillOrigin == FillOrigin::Left) start = kPi;
  const float dir = item.fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2 * kPi;
  auto edge = [](float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return Vec2((d.x / m + 1) * 0.5f, (d.y / m + 1) * 0.5f);
  };
  Use(s.texture.get());
  const Vec4 color = item.color;
  const uint32_t centre =
      Vertex(f.At(size.x * 0.5f, size.y * 0.5f), SpriteUv(s, 0.5f, 0.5f), color, 0);
  auto point = [&](float a) {
    const Vec2 e = edge(a);
    return Vertex(f.At(e.x * size.x, e.y * size.y), SpriteUv(s, e.x, e.y), color, 0);
  };
  uint32_t prev = point(start);
  float done = 0;
  while (done < sweep - 1e-6f) {
    // Next stop: the following corner (at the odd multiples of 45 degrees) or the end.
    const float a = start + dir * done;
    const float rel = (a - kPi / 4) / (kPi / 2);
    const float k = dir > 0 ? std::floor(rel + 1e-4f) + 1 : std::ceil(rel - 1e-4f) - 1;
    const float corner = kPi / 4 + k * kPi / 2;
    const float step = std::min(std::abs(corner - a), sweep - done);
    done += step;
    const uint32_t next = point(start + dir * done);
    indices_.insert(indices_.end(), {centre, prev, next});
    batches_.back().indexCount += 3;
    prev = next;
  }
}

void UiGeometry::AddRaw(const Frame& f, Vec2 size, const ui::UiDrawItem& item) {
  const Texture* tex = item.texture ? item.texture.get() : Sprites::White()->texture.get();
  Use(tex);
  const Vec4 r = item.texture ? item.uvRect : Vec4(0.25f, 0.25f, 0.5f, 0.5f);
  // Render targets keep GL's bottom-up rows; uploaded images keep their top row first.
  const bool flip = !tex->isRenderTarget();
  auto uv = [&](float fx, float fy) {
    const float v = r.y + fy * r.w;
    return Vec2(r.x + fx * r.z, flip ? 1 - v : v);
  };
  const Vec2 p[4] = {f.At(0, 0), f.At(size.x, 0), f.At(size.x, size.y), f.At(0, size.y)};
  const Vec2 t[4] = {uv(0, 0), uv(1, 0), uv(1, 1), uv(0, 1)};
  Quad(p, t, item.color, 0);
}

void UiGeometry::AddText(const Frame& f, Vec2 size, const ui::UiDrawItem& item) {
  if (!item.runs) return;
  TextLayoutParams params;
  params.size = size;
  params.fontSize = item.fontSize;
  params.lineSpacing = item.lineSpacing;
  params.alignment = item.alignment;
  params.wrap = item.wrap;
  params.truncateVertical = item.truncateVertical;
  params.caret = item.caret;
  params.font = item.font;
  LayoutText(*item.runs, params, layout_);
  const Texture* atlas = Fonts::Atlas().get();
  const float mode = Fonts::IsDistanceField() ? 1.0f : 0.0f;
  const Vec4 c = item.color;
  for (const LaidQuad& q : layout_.quads) {
    const Vec2 p[4] = {f.At(q.corners[0].x, q.corners[0].y), f.At(q.corners[1].x, q.corners[1].y),
                       f.At(q.corners[2].x, q.corners[2].y), f.At(q.corners[3].x, q.corners[3].y)};
    if (q.kind == LaidQuad::Kind::Sprite) {
      // Icons keep their own colours and only fade with the text.
      const Sprite& s = *q.sprite;
      Use(s.texture.get());
      const Vec2 uv[4] = {SpriteUv(s, 0, 0), SpriteUv(s, 1, 0), SpriteUv(s, 1, 1),
                          SpriteUv(s, 0, 1)};
      Quad(p, uv, Vec4(1, 1, 1, c.w * q.color.w), 0);
    } else if (q.kind == LaidQuad::Kind::Caret) {
      const Sprite& s = *Sprites::White();
      Use(s.texture.get());
      const Vec2 uv[4] = {SpriteUv(s, 0.5f, 0.5f), SpriteUv(s, 0.5f, 0.5f), SpriteUv(s, 0.5f, 0.5f),
                          SpriteUv(s, 0.5f, 0.5f)};
      Quad(p, uv, c * q.color, 0);
    } else {
      Use(atlas);
      const Vec2 uv[4] = {{q.u0, q.t1}, {q.u1, q.t1}, {q.u1, q.t0}, {q.u0, q.t0}};
      Quad(p, uv, c * q.color, mode);
    }
  }
}

}  // namespace engine
