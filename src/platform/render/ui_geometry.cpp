// Draw items to triangles.
#include "platform/render/ui_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/font.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/ui_mesh.hpp"

namespace engine {
namespace {

using ui::UiDrawKind;

// Written as two comparisons, so 1.2 gives 1 and -0.1 gives 0.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Texture coordinates of a point at fractions (fx, fy) of a sprite, fy up.
Vec2 SpriteUv(const Sprite& s, float fx, float fy) {
  const Texture& t = *s.texture;
  // At least 1, so a texture of zero size cannot cause a division by zero.
  const float w = static_cast<float>(std::max(1, t.width()));
  const float h = static_cast<float>(std::max(1, t.height()));
  const float u = (static_cast<float>(s.x) + fx * static_cast<float>(s.w)) / w;
  const float v = (static_cast<float>(s.y) + (1 - fy) * static_cast<float>(s.h)) / h;
  return {u, v};
}

}  // namespace

uint32_t UiGeometry::PackColor(Vec4 c) {
  // Clamping first keeps each channel within its own byte. (1, 0.5, 0, 1) packs to 0xff0080ff,
  // since 127.5 rounds up to 128.
  auto b = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

// Vectors keep their capacity when cleared, so refilling for the next list seldom allocates.
// Without this call, Add appends to what is there and items() no longer lines up with the new
// list.
void UiGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  items_.clear();
}

namespace {

// The result depends on the order of the values, so the same numbers mixed in another order
// normally give another hash. Unsigned overflow wraps and is intended.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

// Hashes the exact bits, so 0.0 and -0.0 count as different.
uint64_t MixFloat(uint64_t h, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return Mix(h, bits);
}

}  // namespace

// Each span is found by comparing the buffer sizes before and after the item is added. An item
// that draws nothing still gets an empty span, so spans keep the order of the list.
void UiGeometry::Add(const std::vector<ui::UiDrawItem>& items) {
  items_.reserve(items.size());
  for (const ui::UiDrawItem& item : items) {
    UiItemSpan span;
    const size_t firstVertex = vertices_.size();
    span.firstIndex = static_cast<uint32_t>(indices_.size());
    // An item that goes on with the last batch's texture adds its indices to that batch.
    span.firstBatch = static_cast<uint32_t>(batches_.empty() ? 0 : batches_.size() - 1);
    Add(item);
    span.indexEnd = static_cast<uint32_t>(indices_.size());
    span.batchEnd = static_cast<uint32_t>(batches_.size());
    uint64_t h = Mix(0x243f6a8885a308d3ull, span.indexEnd - span.firstIndex);
    const Texture* white = Sprites::White()->texture.get();
    // An item that added no indices is not plain.
    bool plain = span.indexEnd > span.firstIndex, clipped = false;
    for (uint32_t b = span.firstBatch; b < span.batchEnd; ++b) {
      const UiBatch& batch = batches_[b];
      plain = plain && !batch.glyphs && (batch.texture == nullptr || batch.texture == white);
      clipped = clipped || batch.clipped;
      // The address stands for the texture, not its contents: new pixels in the same texture leave
      // the signature unchanged, and Texture::revision has to tell of those.
      h = Mix(h, reinterpret_cast<uintptr_t>(batch.texture));
      h = Mix(h, (batch.glyphs ? 1u : 0u) | (batch.clipped ? 2u : 0u));
      // An unclipped batch still carries whatever rectangle its item had, which has no effect on
      // the picture and so stays out of the hash.
      if (batch.clipped)
        for (float f : {batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height})
          h = MixFloat(h, f);
    }
    // The box starts inside out, so the first vertex sets both corners.
    Vec2 lo(1e30f), hi(-1e30f);
    for (size_t v = firstVertex; v < vertices_.size(); ++v) {
      const UiVertex& u = vertices_[v];
      for (float f : {u.position.x, u.position.y, u.uv.x, u.uv.y, u.mode}) h = MixFloat(h, f);
      h = Mix(h, u.color);
      lo = glm::min(lo, u.position);
      hi = glm::max(hi, u.position);
    }
    float area = 0;
    for (uint32_t i = span.firstIndex; i + 2 < span.indexEnd; i += 3) {
      const Vec2 a = vertices_[indices_[i]].position, b = vertices_[indices_[i + 1]].position,
                 c = vertices_[indices_[i + 2]].position;
      // Half the cross product of two edges. The absolute value makes winding irrelevant: a 10 by
      // 20 quad gives 100 + 100 = 200.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    span.signature = h;
    span.area = area;
    span.plain = plain;
    if (plain && !clipped && vertices_.size() - firstVertex == 4 &&
        span.indexEnd - span.firstIndex == 6) {
      bool upright = true, opaque = true;
      for (size_t v = firstVertex; v < vertices_.size(); ++v) {
        const Vec2 p = vertices_[v].position;
        upright = upright && (p.x == lo.x || p.x == hi.x) && (p.y == lo.y || p.y == hi.y);
        opaque = opaque && (vertices_[v].color >> 24) == 255u;
      }
      // Four corners on the box's edges and two triangles covering its area: the whole box.
      span.opaqueRect = upright && opaque && area >= (hi.x - lo.x) * (hi.y - lo.y) * 0.999f;
    }
    // Without vertices the box would still be inside out, so it becomes zero.
    span.lo = vertices_.size() > firstVertex ? lo : Vec2(0);
    span.hi = vertices_.size() > firstVertex ? hi : Vec2(0);
    items_.push_back(span);
  }
}

// Positions go in as given, without the outline offset or tint, and white leaves the picture's
// colours alone. No batch counts these indices, so add the quad after the last item: a later item
// continuing the last batch would make its range cover them.
uint32_t UiGeometry::AddLooseQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi) {
  const uint32_t first = static_cast<uint32_t>(indices_.size());
  const uint32_t a = static_cast<uint32_t>(vertices_.size());
  const uint32_t white = 0xffffffffu;
  vertices_.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}, white, 0});
  vertices_.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}, white, 0});
  vertices_.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}, white, 0});
  vertices_.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}, white, 0});
  indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
  return first;
}

// During an outline pass the outline colour replaces the item's, but the alphas multiply so the
// outline fades with the text: 0.5 on 0.5 gives 0.25.
Vec4 UiGeometry::Tint(Vec4 c) const {
  if (!override_) return c;
  return {overrideColor_.x, overrideColor_.y, overrideColor_.z, overrideColor_.w * c.w};
}

// Call before pushing indices: a batch is one unbroken index range, and a new one starts at the
// current end of the buffer. Only the last batch is considered for joining, which keeps the draw
// order.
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

// Outline shift and tint are applied here, so the text code is the same for outline and fill
// passes.
uint32_t UiGeometry::Vertex(Vec2 p, Vec2 uv, Vec4 color, float mode) {
  vertices_.push_back({p + offset_, uv, PackColor(Tint(color)), mode});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// Corners go round the quad, and both triangles share the diagonal from 0 to 2. Use must have run
// first, as the count goes to the last batch.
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
  // Also protects the divisions by size below.
  if (size.x <= 0 || size.y <= 0) return;
  if (item.clipped && (item.clipRect.width <= 0 || item.clipRect.height <= 0)) return;
  Frame f;
  f.origin = item.corners[0];
  // Screen distance per local unit, so scale and rotation both carry over: a width of 200 spanning
  // 300 pixels gives an axis of length 1.5.
  f.ax = (item.corners[1] - item.corners[0]) / size.x;
  f.ay = (item.corners[3] - item.corners[0]) / size.y;
  clipped_ = item.clipped;
  clip_ = item.clipRect;
  // Image outlines come with the image geometry; text draws its own four copies.
  if (item.outline && item.kind == UiDrawKind::Text) {
    override_ = true;
    overrideColor_ = item.outlineColor;
    const Vec2 o = item.outlineOffset;
    // The copies go in before the fill so that the fill lies on top. An offset of (2, 1) draws at
    // (2, 1), (2, -1), (-2, 1) and (-2, -1).
    for (Vec2 d : {Vec2(o.x, o.y), Vec2(o.x, -o.y), Vec2(-o.x, o.y), Vec2(-o.x, -o.y)}) {
      offset_ = d;
      AddShape(item, f);
    }
    // Left set, these would shift and recolour the fill and the items after it.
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
  // Leaving before Use avoids opening a batch with no indices.
  if (imageScratch_.empty()) return;
  Use(tex);
  for (const ui::UiVertex& v : imageScratch_) {
    // The mesh has one index per vertex, and the size before the push is the index of the vertex
    // about to be added.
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
  // Batches follow the quads in order, so an icon between distance-field glyphs splits the text
  // into three batches.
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
      // All corners sample the middle of the white sprite, giving one flat colour whatever the
      // caret's size.
      const Vec2 uv[4] = {SpriteUv(s, 0.5f, 0.5f), SpriteUv(s, 0.5f, 0.5f), SpriteUv(s, 0.5f, 0.5f),
                          SpriteUv(s, 0.5f, 0.5f)};
      Quad(p, uv, c * q.color, 0);
    } else {
      Use(atlas, mode > 0.5f);
      // The first two corners take t1 and the last two t0, the same bottom-to-top order that
      // SpriteUv gives for icons.
      const Vec2 uv[4] = {{q.u0, q.t1}, {q.u1, q.t1}, {q.u1, q.t0}, {q.u0, q.t0}};
      Quad(p, uv, c * q.color, mode);
    }
  }
}

}  // namespace engine
