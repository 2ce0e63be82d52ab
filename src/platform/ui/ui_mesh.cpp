// Image geometry: simple quads, nine-slices, horizontal/vertical/radial fills and outlines.
#include "platform/ui/ui_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Maps the unit square (s, t) onto the item's quad and onto texture coordinates.
struct Mapper {
  // The axes are the full bottom and left edges of the quad, so rotated quads need no extra
  // handling. The top-right corner is implied and not read.
  Vec2 origin, sAxis, tAxis;
  Vec2 uv0, uvS, uvT;  // uv at (0, 0) and its change along s and t
  Vec4 color;

  UiVertex At(float s, float t) const {
    return {origin + sAxis * s + tAxis * t, uv0 + uvS * s + uvT * t, color};
  }
  // Takes texture coordinates separately, for nine-slices, where place and picture do not scale
  // together.
  UiVertex At(float s, float t, Vec2 uvAt) const {
    return {origin + sAxis * s + tAxis * t, uvAt, color};
  }
};

// Sets up the mapping so that s runs left to right and t bottom to top for every image kind; the
// differences in row order are settled here.
Mapper MakeMapper(const UiDrawItem& item) {
  Mapper m;
  m.origin = item.corners[0];
  m.sAxis = item.corners[1] - item.corners[0];
  m.tAxis = item.corners[3] - item.corners[0];
  m.color = item.color;
  if (item.kind == UiDrawKind::RawImage) {
    const Vec4 r = item.uvRect;
    const bool rowsTopFirst = item.texture && !item.texture->isRenderTarget();
    if (rowsTopFirst) {
      // Flips picture space to stored rows: a uvRect with y 0.25 and height 0.5 has its bottom at
      // v = 0.75 and its top at 0.25.
      m.uv0 = Vec2(r.x, 1 - r.y);
      m.uvS = Vec2(r.z, 0);
      m.uvT = Vec2(0, -r.w);
    } else {
      m.uv0 = Vec2(r.x, r.y);
      m.uvS = Vec2(r.z, 0);
      m.uvT = Vec2(0, r.w);
    }
    return m;
  }
  const Sprite* sp = item.sprite;
  float tw = 1, th = 1, x = 0, y = 0, w = 1, h = 1;
  if (sp) {
    tw = sp->texture ? static_cast<float>(sp->texture->width()) : static_cast<float>(sp->w);
    th = sp->texture ? static_cast<float>(sp->texture->height()) : static_cast<float>(sp->h);
    // Avoids dividing by zero for a texture or sprite without a size.
    if (tw <= 0 || th <= 0) tw = th = 1;
    // Pixels to 0..1, with y counted from the top: in a 256 high texture, a sprite at y 64 with
    // height 32 gets y = 0.25 and h = 0.125, so its bottom edge is at v = 0.375.
    x = static_cast<float>(sp->x) / tw;
    y = static_cast<float>(sp->y) / th;
    w = static_cast<float>(sp->w) / tw;
    h = static_cast<float>(sp->h) / th;
  }
  // The sprite's bottom edge is its last row.
  m.uv0 = Vec2(x, y + h);
  m.uvS = Vec2(w, 0);
  m.uvT = Vec2(0, -h);
  return m;
}

void Quad(const Mapper& m, float s0, float t0, float s1, float t1, std::vector<UiVertex>& out) {
  // Empty spans add nothing, which lets callers pass collapsed pieces without checking.
  if (s1 <= s0 || t1 <= t0) return;
  const UiVertex a = m.At(s0, t0), b = m.At(s1, t0), c = m.At(s1, t1), d = m.At(s0, t1);
  out.insert(out.end(), {a, b, c, a, c, d});
}

// A quad whose texture coordinates are given apart from its place.
void QuadUv(const Mapper& m, Vec2 p0, Vec2 p1, Vec2 uvA, Vec2 uvB, std::vector<UiVertex>& out) {
  if (p1.x <= p0.x || p1.y <= p0.y) return;
  const UiVertex a = m.At(p0.x, p0.y, uvA), b = m.At(p1.x, p0.y, Vec2(uvB.x, uvA.y));
  const UiVertex c = m.At(p1.x, p1.y, uvB), d = m.At(p0.x, p1.y, Vec2(uvA.x, uvB.y));
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Cuts the rectangle and the sprite at their borders and pairs the nine cells. Needs a sprite,
// which Shape checks before calling.
void Sliced(const UiDrawItem& item, const Mapper& m, std::vector<UiVertex>& out) {
  const Sprite& sp = *item.sprite;
  const Vec2 size = item.localSize;
  if (size.x <= 0 || size.y <= 0) return;
  // Borders in local units; shrunk together when the rectangle is smaller than both.
  float l = sp.border.x, b = sp.border.y, r = sp.border.z, t = sp.border.w;
  if (l + r > size.x) {
    // Borders of 30 and 10 in a width of 20 give k = 0.5 and become 15 and 5. The two cuts then
    // meet, and the middle column collapses and is skipped by QuadUv.
    const float k = size.x / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > size.y) {
    const float k = size.y / (b + t);
    b *= k;
    t *= k;
  }
  const float sw = std::max(1, sp.w), sh = std::max(1, sp.h);
  // Cuts as fractions of the width: borders of 20 and 30 in 200 units give 0, 0.1, 0.85, 1.
  const float xs[4] = {0, l / size.x, 1 - r / size.x, 1};
  const float ys[4] = {0, b / size.y, 1 - t / size.y, 1};
  // The same cuts in the sprite's own 0..1 space.
  const float us[4] = {0, sp.border.x / sw, 1 - sp.border.z / sw, 1};
  // Uses the sprite's original borders, not the shrunk ones, so a squeezed corner still shows its
  // whole picture.
  const float vs[4] = {0, sp.border.y / sh, 1 - sp.border.w / sh, 1};
  auto uvOf = [&](float su, float tv) { return m.uv0 + m.uvS * su + m.uvT * tv; };
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !item.fillCenter) continue;
      QuadUv(m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uvOf(us[i], vs[j]),
             uvOf(us[i + 1], vs[j + 1]), out);
    }
}

// A point on the edge of the square [-1, 1]^2 in the given direction.
Vec2 SquareEdge(float angle) {
  // Dividing by the larger component puts that one at 1 or -1: at 30 degrees, (0.866, 0.5) becomes
  // (1, 0.577).
  const Vec2 d(std::cos(angle), std::sin(angle));
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

// Builds a fan of triangles around the centre. Angles run counter-clockwise from the right edge in
// the quad's own square, so the fill turns with the widget. Shape handles empty and full amounts
// first, leaving a sweep between zero and a full turn.
void Radial(const UiDrawItem& item, const Mapper& m, std::vector<UiVertex>& out) {
  constexpr float kQuarter = Mathf::PI / 2;
  float start = 0;
  switch (item.fillOrigin) {
    case FillOrigin::Bottom:
      start = -kQuarter;
      break;
    case FillOrigin::Right:
      start = 0;
      break;
    case FillOrigin::Top:
      start = kQuarter;
      break;
    case FillOrigin::Left:
      start = 2 * kQuarter;
      break;
  }
  const float dir = item.fillClockwise ? -1.0f : 1.0f;
  const float sweep = item.fillAmount * 4 * kQuarter;
  auto point = [&](float a) {
    const Vec2 q = SquareEdge(a);
    return m.At((q.x + 1) * 0.5f, (q.y + 1) * 0.5f);
  };
  const UiVertex center = m.At(0.5f, 0.5f);
  // Step from corner to corner, so each triangle's outer edge lies on one side of the square.
  float done = 0;
  // The small tolerance stops rounding residue from adding a sliver triangle at the end.
  while (done < sweep - 1e-6f) {
    const float a = start + dir * done;
    // The next corner direction (45 degrees + k * 90) strictly ahead in the sweep.
    const float rel = (a - kQuarter / 2) / kQuarter;
    // The 1e-4 matters when a already lies on a corner: rounding could otherwise pick the same
    // corner again, giving a step of zero and no progress. From the bottom (-90 degrees)
    // clockwise, rel is -1.5 and k is -2, so the next corner is -135; from there k is -3, giving
    // -225.
    const float k = dir > 0 ? std::floor(rel + 1e-4f) + 1 : std::ceil(rel - 1e-4f) - 1;
    const float corner = kQuarter / 2 + k * kQuarter;
    // Stops at the corner or at the end of the sweep, whichever comes first. A quarter fill from
    // the bottom takes two steps of 45 degrees.
    const float step = std::min(std::fabs(corner - a), sweep - done);
    out.insert(out.end(), {center, point(a), point(a + dir * step)});
    done += step;
  }
}

void Shape(const UiDrawItem& item, const Mapper& m, std::vector<UiVertex>& out) {
  switch (item.kind) {
    case UiDrawKind::Image:
    case UiDrawKind::RawImage:
      Quad(m, 0, 0, 1, 1, out);
      return;
    case UiDrawKind::SlicedImage:
      if (item.sprite) Sliced(item, m, out);
      return;
    case UiDrawKind::FilledImage: {
      const float f = item.fillAmount;
      if (f <= 0) return;
      if (f >= 1) {
        Quad(m, 0, 0, 1, 1, out);
        return;
      }
      switch (item.fillMethod) {
        case FillMethod::Horizontal:
          // Place and texture are cut together, so the picture is cropped, not squeezed: 0.3 from
          // the right draws s from 0.7 to 1. Origins other than Right fill from the left.
          if (item.fillOrigin == FillOrigin::Right)
            Quad(m, 1 - f, 0, 1, 1, out);
          else
            Quad(m, 0, 0, f, 1, out);
          return;
        case FillMethod::Vertical:
          if (item.fillOrigin == FillOrigin::Top)
            Quad(m, 0, 1 - f, 1, 1, out);
          else
            Quad(m, 0, 0, 1, f, out);
          return;
        case FillMethod::Radial360:
          Radial(item, m, out);
          return;
      }
      return;
    }
    case UiDrawKind::Text:
      return;
  }
}

}  // namespace

void AppendImageMesh(const UiDrawItem& item, std::vector<UiVertex>& out) {
  if (item.kind == UiDrawKind::Text) return;
  const Mapper m = MakeMapper(item);
  // Kept between calls: every image of every frame comes through here.
  static std::vector<UiVertex> shape;
  shape.clear();
  Shape(item, m, shape);
  if (shape.empty()) return;
  if (item.outline) {
    const Vec2 o = item.outlineOffset;
    for (const Vec2 shift : {Vec2(o.x, o.y), Vec2(o.x, -o.y), Vec2(-o.x, o.y), Vec2(-o.x, -o.y)})
      for (UiVertex v : shape) {
        v.position += shift;
        v.color = item.outlineColor;
        out.push_back(v);
      }
  }
  out.insert(out.end(), shape.begin(), shape.end());
}

}  // namespace engine::ui
