// Draw items to triangles.
#include "platform/render/ui_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui_mesh.hpp"

namespace engine {
namespace {

using ui::UiDrawKind;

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

void UiGeometry::Use(const Texture* texture, bool glyphs) {
  if (!batches_.empty()) {
    UiBatch& b = batches_.back();
    const bool sameClip = b.clipped == clipped_ && (!clipped_ || b.clip == clip_);
    if (b.texture == texture && b.glyphs == glyphs && sameClip) return;
    if (b.indexCount == 0) {
      b.texture = texture;
      b.glyphs = glyphs;
      b.clipped = clipped_;
      b.clip = clip_;
      return;
    }
  }
  UiBatch b;
  b.texture = texture;
  b.glyphs = glyphs;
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
  // Image outlines come with the image geometry; text draws its own four copies.
  if (item.outline && item.kind == UiDrawKind::Text) {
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
  if (item.kind == UiDrawKind::Text) {
    AddText(f, item.localSize, item);
    return;
  }
  // Images share the widget model's geometry, so hit tests and pictures agree on every fill
  // and slice.
  const Texture* tex = nullptr;
  if (item.kind == UiDrawKind::RawImage)
    tex = item.texture ? item.texture.get() : Sprites::White()->texture.get();
  else
    tex = (item.sprite ? item.sprite : Sprites::White())->texture.get();
  imageScratch_.clear();
  ui::AppendImageMesh(item, imageScratch_);
  if (imageScratch_.empty()) return;
  Use(tex);
  for (const ui::UiVertex& v : imageScratch_) {
    indices_.push_back(static_cast<uint32_t>(vertices_.size()));
    vertices_.push_back({v.position, v.uv, PackColor(v.color), 0});
  }
  batches_.back().indexCount += static_cast<uint32_t>(imageScratch_.size());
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
      Use(atlas, mode > 0.5f);
      const Vec2 uv[4] = {{q.u0, q.t1}, {q.u1, q.t1}, {q.u1, q.t0}, {q.u0, q.t0}};
      Quad(p, uv, c * q.color, mode);
    }
  }
}

}  // namespace engine
