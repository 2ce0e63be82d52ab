// Turns the widgets' draw list into triangles: images (through the widget model's own image
// geometry), rich text with inline sprites and outlines, under clip rectangles. CPU work
// only; the renderer uploads the result and draws one call per batch (same texture, same
// clip).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/ui_draw_list.hpp"
#include "platform/ui/ui_mesh.hpp"

namespace engine {

struct UiVertex {
  Vec2 position;   // screen pixels, origin bottom-left
  Vec2 uv;         // texture coordinates as stored (t = 0 is the first uploaded row)
  uint32_t color;  // straight RGBA8, red in the lowest byte
  float mode;      // 0: picture, 1: distance-field glyph
};

struct UiBatch {
  const Texture* texture = nullptr;
  bool glyphs = false;  // distance-field text, drawn with its own shader
  bool clipped = false;
  ui::UiRect clip;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// What one draw item of a list added: its indices, the batches they fall in, a signature of
// its vertices and batch state (two items with the same signature draw the same pixels from
// the same textures), the pixels its triangles cover (overlaps counted each time) and its
// bounding box on screen.
struct UiItemSpan {
  uint32_t firstIndex = 0, indexEnd = 0;
  uint32_t firstBatch = 0, batchEnd = 0;
  uint64_t signature = 0;
  float area = 0;
  Vec2 lo{0, 0}, hi{0, 0};
  // Plain fills only (the white picture or none, no text): the cheapest pixels to draw.
  bool plain = false;
  // One unclipped, upright, fully opaque plain rectangle: nothing under it shows in [lo, hi].
  bool opaqueRect = false;
};

class UiGeometry {
 public:
  void Clear();
  // A whole list: each item's span is kept (items()).
  void Add(const std::vector<ui::UiDrawItem>& items);
  void Add(const ui::UiDrawItem& item);
  // Four vertices and six indices after everything else, in no batch: the caller draws them
  // itself (a cached picture of the first items). Returns the first index.
  uint32_t AddLooseQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  const std::vector<UiItemSpan>& items() const { return items_; }

  static uint32_t PackColor(Vec4 c);

 private:
  struct Frame {
    Vec2 origin, ax, ay;  // screen = origin + ax * u + ay * v for local (u, v)
    Vec2 At(float u, float v) const { return origin + ax * u + ay * v; }
  };
  void AddShape(const ui::UiDrawItem& item, const Frame& f);
  void AddText(const Frame& f, Vec2 size, const ui::UiDrawItem& item);
  void Use(const Texture* texture, bool glyphs = false);
  void Quad(const Vec2 (&p)[4], const Vec2 (&uv)[4], Vec4 color, float mode);
  uint32_t Vertex(Vec2 p, Vec2 uv, Vec4 color, float mode);
  Vec4 Tint(Vec4 c) const;

  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiBatch> batches_;
  std::vector<UiItemSpan> items_;
  TextLayout layout_;
  std::vector<ui::UiVertex> imageScratch_;
  // The state of the item being added: clip, outline pass offset and colour.
  bool clipped_ = false;
  ui::UiRect clip_;
  Vec2 offset_{0, 0};
  bool override_ = false;
  Vec4 overrideColor_{0, 0, 0, 1};
};

}  // namespace engine
