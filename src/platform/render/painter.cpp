// Signed-distance shapes, paints and compositing for the CPU painter.
#include "platform/render/painter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rasterises shapes into an 8-bit RGBA image on the CPU. A shape method supplies a bounding box
// and a signed distance function; Fill or Erase hands both to ForCoverage, which turns the
// distance at each pixel centre into coverage. Fill then asks the Paint for a colour and passes it
// to Blend, while Erase only lowers alpha. Composite skips the distance step and sends layer
// pixels straight to Blend, and DropShadow builds on it together with BlurImage. The image stores
// straight alpha, so code that mixes pixels has to weight colours by alpha and divide it out
// again.
constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp
// comes first so that the result fits in 0..255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

// Angle of v in degrees in [0, 360), measured like the image: 0 = +x, 90 = +y (down).
float AngleOf(Vec2 v) {
  // atan2 returns -180 to 180, so the upper half of the image comes out negative and is shifted by
  // a full turn: (0, -1) gives -90, then 270.
  float a = std::atan2(v.y, v.x) * 180.0f / kPi;
  if (a < 0) a += 360.0f;
  return a;
}

}  // namespace

// ---------------------------------------------------------------- paints

Paint Paint::Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor) {
  Paint p;
  p.kind = Kind::Linear;
  p.a = fromColor;
  p.b = toColor;
  p.p0 = from;
  p.p1 = to;
  return p;
}

Paint Paint::Vertical(float top, Color topColor, float bottom, Color bottomColor) {
  // Both points have x = 0, so the gradient depends on y alone.
  return Linear({0, top}, topColor, {0, bottom}, bottomColor);
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.a = inner;
  p.b = outer;
  p.p0 = centre;
  // The radius travels in p1.x, where At reads it back.
  p.p1 = {radius, 0};
  return p;
}

Color Paint::At(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return a;
    case Kind::Linear: {
      // Projects p onto the gradient line: from (0, 0) to (0, 10), the point (7, 5) gives 50 / 100
      // = 0.5. If both ends coincide, t stays 0 and the start colour is used, which avoids a
      // division by zero.
      const Vec2 d = p1 - p0;
      const float len2 = glm::dot(d, d);
      const float t = len2 > 0 ? glm::dot(p - p0, d) / len2 : 0;
      return Color::Lerp(a, b, t);
    }
    case Kind::Radial: {
      // A radius of zero or less is replaced by 1 to keep the division defined.
      const float r = p1.x > 0 ? p1.x : 1;
      return Color::Lerp(a, b, glm::length(p - p0) / r);
    }
  }
  return a;
}

// ---------------------------------------------------------------- distances

float Painter::SdCircle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float Painter::SdRoundedRect(Vec2 p, Vec2 min, Vec2 max, float r) {
  const Vec2 c = (min + max) * 0.5f;
  const Vec2 h = (max - min) * 0.5f;
  // The radius is capped at half the shorter side, so a 10 x 4 box with radius 5 gets radius 2 and
  // becomes a capsule.
  r = std::min(r, std::min(h.x, h.y));
  // q is measured from the box shrunk by r. Outside that inner box the length term gives the
  // distance; inside it the min term gives a negative depth. Subtracting r moves the outline back
  // out and rounds the corners.
  const Vec2 q = glm::abs(p - c) - h + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Painter::SdSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // Clamping h keeps the nearest point between the ends, which is what gives lines their round
  // caps. When a equals b, h is 0 and the result is the distance to that point.
  const float h = len2 > 0 ? Clamp01(glm::dot(pa, ba) / len2) : 0;
  return glm::length(pa - ba * h);
}

float Painter::SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
  // Too few points enclose no area; the huge distance means zero coverage everywhere.
  if (v.size() < 3) return 1e9f;
  // d holds the smallest squared distance until the end, so only one square root is needed. s is
  // the sign and starts as outside.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    const float ee = glm::dot(e, e);
    const Vec2 b = w - e * (ee > 0 ? Clamp01(glm::dot(w, e) / ee) : 0.0f);
    d = std::min(d, glm::dot(b, b));
    // Tests whether a horizontal ray from p crosses this edge. One end is compared with >= and the
    // other with <, so a vertex level with p is not counted twice and a horizontal edge never
    // counts. Each crossing flips s, so p is inside after an odd number of them.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// ---------------------------------------------------------------- pixels

void Painter::Blend(int x, int y, Color c, float coverage) {
  const float sa = c.a * coverage;
  if (sa <= 0) return;
  // x and y must already lie within the image; ForCoverage and Composite both clip before calling.
  uint8_t* d = img_.at(x, y);
  if (d[3] == 0 || sa >= 1.0f) {
    // Nothing underneath shows through: the source as it is.
    d[0] = ToByte(c.r);
    d[1] = ToByte(c.g);
    d[2] = ToByte(c.b);
    // d[3] still holds the old alpha here, so it must be written last. An empty pixel takes the
    // source alpha, and an opaque source gives 1.
    d[3] = ToByte(d[3] == 0 ? sa : 1.0f);
    return;
  }
  const float da = d[3] / 255.0f;
  // Source-over on straight alpha. With sa = 0.5 over da = 0.5, oa is 0.75 and k is 0.25, so the
  // source supplies two thirds of the colour and the old pixel one third.
  const float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  const float k = da * (1 - sa);
  d[0] = ToByte((c.r * sa + d[0] / 255.0f * k) / oa);
  d[1] = ToByte((c.g * sa + d[1] / 255.0f * k) / oa);
  d[2] = ToByte((c.b * sa + d[2] / 255.0f * k) / oa);
  d[3] = ToByte(oa);
}

namespace {
// Calls visit(x, y, coverage) for every pixel of [lo, hi] (plus a pixel of margin, clipped to
// the image) that the shape covers at all; coverage is 0..1 from the signed distance.
template <typename Sdf, typename Visit>
void ForCoverage(const Image& img, Vec2 lo, Vec2 hi, const Sdf& sdf, Visit&& visit) {
  // The margin is needed because an edge still gives partial coverage up to half a pixel outside
  // the shape. x1 and y1 are exclusive, and a box wholly off the image leaves the loops empty.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
  const int x1 = std::min(img.width, static_cast<int>(std::ceil(hi.x)) + 1);
  const int y1 = std::min(img.height, static_cast<int>(std::ceil(hi.y)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // A centre exactly on the outline gets 0.5; half a pixel inside reaches 1 and half a pixel
      // outside reaches 0.
      const float cov = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
      if (cov > 0) visit(x, y, p, cov);
    }
}
}  // namespace

template <typename Sdf>
void Painter::Fill(Vec2 lo, Vec2 hi, const Sdf& sdf, const Paint& paint) {
  ForCoverage(img_, lo, hi, sdf,
              [&](int x, int y, Vec2 p, float cov) { Blend(x, y, paint.At(p), cov); });
}

template <typename Sdf>
void Painter::Erase(Vec2 lo, Vec2 hi, const Sdf& sdf) {
  ForCoverage(img_, lo, hi, sdf, [&](int x, int y, Vec2, float cov) {
    uint8_t* d = img_.at(x, y);
    // Only alpha changes: 200 at half coverage becomes 100. The colour bytes stay behind, but once
    // alpha is 0 Blend overwrites them.
    d[3] = ToByte(d[3] / 255.0f * (1 - cov));
  });
}

// ---------------------------------------------------------------- shapes

void Painter::Clear(Color c) {
  // Writes the bytes directly instead of blending, so a transparent colour really empties the
  // image.
  for (int y = 0; y < img_.height; ++y)
    for (int x = 0; x < img_.width; ++x) {
      uint8_t* d = img_.at(x, y);
      d[0] = ToByte(c.r);
      d[1] = ToByte(c.g);
      d[2] = ToByte(c.b);
      d[3] = ToByte(c.a);
    }
}

void Painter::FillCircle(Vec2 c, float r, const Paint& paint) {
  Fill(
      c - Vec2(r), c + Vec2(r), [&](Vec2 p) { return SdCircle(p, c, r); }, paint);
}

void Painter::FillEllipse(Vec2 c, Vec2 radii, const Paint& paint, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const float ca = std::cos(a), sa = std::sin(a);
  // The box uses the larger radius in both directions so that it holds the ellipse at any
  // rotation.
  const float m = std::max(radii.x, radii.y);
  Fill(
      c - Vec2(m), c + Vec2(m),
      [&](Vec2 p) {
        const Vec2 d = p - c;
        // Turns the point back by the angle, so the ellipse can be measured along its own axes.
        const Vec2 q(d.x * ca + d.y * sa, -d.x * sa + d.y * ca);
        const float k0 = glm::length(q / radii);
        const float k1 = glm::length(q / (radii * radii));
        // An approximate distance that is exactly 0 on the outline and exact everywhere for a
        // circle. k1 is 0 only at the centre, where the depth is the smaller radius. Both radii
        // must be non-zero because q is divided by them.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(radii.x, radii.y);
      },
      paint);
}

void Painter::Ring(Vec2 c, float r, float width, const Paint& paint) {
  const float h = width * 0.5f;
  Fill(
      c - Vec2(r + h), c + Vec2(r + h),
      [&](Vec2 p) { return std::abs(glm::length(p - c) - r) - h; }, paint);
}

void Painter::Arc(Vec2 c, float r, float a0, float a1, float width, const Paint& paint) {
  const float h = width * 0.5f;
  // Wraps the sweep into [0, 360), so 350 to 10 becomes 20 degrees. The inner fmod can be
  // negative, hence the added turn and second fmod.
  const float span = std::fmod(std::fmod(a1 - a0, 360.0f) + 360.0f, 360.0f);
  const float s0 = a0 * kPi / 180.0f, s1 = (a0 + span) * kPi / 180.0f;
  const Vec2 e0 = c + Vec2(std::cos(s0), std::sin(s0)) * r;
  const Vec2 e1 = c + Vec2(std::cos(s1), std::sin(s1)) * r;
  Fill(
      c - Vec2(r + h), c + Vec2(r + h),
      [&](Vec2 p) {
        // The point's angle measured from a0. Adding 720 keeps the value positive before fmod for
        // any a0.
        const float rel = std::fmod(AngleOf(p - c) - std::fmod(a0, 360.0f) + 720.0f, 360.0f);
        if (rel <= span) return std::abs(glm::length(p - c) - r) - h;
        // Outside the sweep, the distance to the nearer end point forms the round caps.
        return std::min(glm::length(p - e0), glm::length(p - e1)) - h;
      },
      paint);
}

void Painter::FillRoundedRect(Vec2 min, Vec2 max, float radius, const Paint& paint) {
  Fill(
      min, max, [&](Vec2 p) { return SdRoundedRect(p, min, max, radius); }, paint);
}

void Painter::StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float width, const Paint& paint) {
  const float h = width * 0.5f;
  Fill(
      min - Vec2(h), max + Vec2(h),
      [&](Vec2 p) { return std::abs(SdRoundedRect(p, min, max, radius)) - h; }, paint);
}

void Painter::FillPolygon(const std::vector<Vec2>& pts, const Paint& paint) {
  FillRoundedPolygon(pts, 0, paint);
}

void Painter::FillRoundedPolygon(const std::vector<Vec2>& pts, float radius, const Paint& paint) {
  if (pts.size() < 3) return;
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Subtracting the radius pushes the outline outwards by that much, and the box grows to match. A
  // radius of 0 keeps the corners sharp.
  Fill(
      lo - Vec2(radius), hi + Vec2(radius), [&](Vec2 p) { return SdPolygon(p, pts) - radius; },
      paint);
}

void Painter::Line(Vec2 a, Vec2 b, float width, const Paint& paint) {
  const float h = width * 0.5f;
  Fill(
      glm::min(a, b) - Vec2(h), glm::max(a, b) + Vec2(h),
      [&](Vec2 p) { return SdSegment(p, a, b) - h; }, paint);
}

void Painter::Polyline(const std::vector<Vec2>& pts, float width, const Paint& paint) {
  if (pts.size() < 2) return;
  const float h = width * 0.5f;
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // One pass over the union, so joins do not blend twice.
  Fill(
      lo - Vec2(h), hi + Vec2(h),
      [&](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
          d = std::min(d, SdSegment(p, pts[i], pts[i + 1]));
        return d - h;
      },
      paint);
}

std::vector<Vec2> Painter::RegularPolygon(Vec2 c, float r, int sides, float degrees) {
  std::vector<Vec2> out;
  for (int i = 0; i < sides; ++i) {
    // The -90 puts the first point straight up, since y grows downwards. Four sides give up,
    // right, down, left.
    const float a = (degrees - 90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) *
                    kPi / 180.0f;
    out.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return out;
}

void Painter::FillStar(Vec2 c, float outer, float inner, int points, const Paint& paint,
                       float degrees, float cornerRadius) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate. FillRoundedPolygon grows the shape by cornerRadius, so tips are
    // pulled in first: outer 20 with corner 2 places the vertex at 18 and the drawn tip reaches
    // 20.
    const float r = (i % 2 == 0) ? outer - cornerRadius : inner - cornerRadius * 0.5f;
    const float a =
        (degrees - 90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kPi /
        180.0f;
    pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  FillRoundedPolygon(pts, cornerRadius, paint);
}

void Painter::EraseCircle(Vec2 c, float r) {
  Erase(c - Vec2(r), c + Vec2(r), [&](Vec2 p) { return SdCircle(p, c, r); });
}

void Painter::ErasePolygon(const std::vector<Vec2>& pts) {
  if (pts.size() < 3) return;
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Erase(lo, hi, [&](Vec2 p) { return SdPolygon(p, pts); });
}

void Painter::ClipCircle(Vec2 c, float r) {
  // The negated distance makes the outside of the circle the part to erase, so the box must span
  // the whole image.
  Erase(Vec2(0), Vec2(static_cast<float>(img_.width), static_cast<float>(img_.height)),
        [&](Vec2 p) { return -SdCircle(p, c, r); });
}

// ---------------------------------------------------------------- layers

void Painter::Composite(const Image& layer, Vec2 offset, Color tint) {
  // Offsets are rounded to whole pixels, so layers are never resampled.
  const int ox = static_cast<int>(std::lround(offset.x));
  const int oy = static_cast<int>(std::lround(offset.y));
  for (int y = 0; y < layer.height; ++y) {
    const int ty = y + oy;
    if (ty < 0 || ty >= img_.height) continue;
    for (int x = 0; x < layer.width; ++x) {
      const int tx = x + ox;
      if (tx < 0 || tx >= img_.width) continue;
      const uint8_t* s = layer.at(x, y);
      if (s[3] == 0) continue;
      // The layer's alpha is already in the colour, so coverage is a full 1.
      Blend(tx, ty, Color::Bytes(s[0], s[1], s[2], s[3]) * tint, 1.0f);
    }
  }
}

void Painter::DropShadow(Vec2 offset, int blurRadius, Color shadow) {
  // A copy is needed because Clear wipes the image before the picture is drawn back.
  const Image picture = img_;
  Image silhouette(img_.width, img_.height);
  for (size_t i = 0; i < silhouette.rgba.size(); i += 4) {
    silhouette.rgba[i] = ToByte(shadow.r);
    silhouette.rgba[i + 1] = ToByte(shadow.g);
    silhouette.rgba[i + 2] = ToByte(shadow.b);
    // Every pixel gets the shadow colour and only alpha follows the picture, so the blur softens
    // the shape without mixing in other colours.
    silhouette.rgba[i + 3] = ToByte(picture.rgba[i + 3] / 255.0f * shadow.a);
  }
  const Image soft = BlurImage(silhouette, blurRadius);
  Clear();
  Composite(soft, offset);
  Composite(picture);
}

Image BlurImage(const Image& src, int radius) {
  if (radius <= 0 || src.width <= 0 || src.height <= 0) return src;
  const int w = src.width, h = src.height;
  // Premultiplied floats, so transparent texels do not darken the edges.
  std::vector<float> a(static_cast<size_t>(w) * h * 4), b(a.size());
  for (size_t i = 0; i < a.size(); i += 4) {
    const float al = src.rgba[i + 3] / 255.0f;
    a[i] = src.rgba[i] / 255.0f * al;
    a[i + 1] = src.rgba[i + 1] / 255.0f * al;
    a[i + 2] = src.rgba[i + 2] / 255.0f * al;
    a[i + 3] = al;
  }
  const float norm = 1.0f / static_cast<float>(2 * radius + 1);
  // One line at a time, all four channels together; outside the image counts as clear.
  std::vector<float> line;
  auto pass = [&](const std::vector<float>& in, std::vector<float>& out, bool horizontal) {
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    const size_t step = horizontal ? 4 : static_cast<size_t>(w) * 4;
    // The padding is radius slots in front and radius + 1 behind; the extra one is read by the
    // last window update. Clearing once per pass is enough, because each line overwrites the same
    // n middle slots and never the padding.
    line.assign(static_cast<size_t>(n + 2 * radius + 1) * 4, 0.0f);
    for (int l = 0; l < lines; ++l) {
      const size_t base = horizontal ? static_cast<size_t>(l) * w * 4 : static_cast<size_t>(l) * 4;
      for (int k = 0; k < n; ++k)
        for (int c = 0; c < 4; ++c)
          line[static_cast<size_t>(k + radius) * 4 + c] = in[base + k * step + c];
      float sum[4] = {0, 0, 0, 0};
      // Sums the first window, centred on texel 0.
      for (int k = 0; k < 2 * radius + 1; ++k)
        for (int c = 0; c < 4; ++c) sum[c] += line[static_cast<size_t>(k) * 4 + c];
      for (int k = 0; k < n; ++k) {
        for (int c = 0; c < 4; ++c) {
          out[base + k * step + c] = sum[c] * norm;
          // Slides the window by one: the entering texel is added and the leaving one dropped, so
          // the cost per texel does not depend on the radius.
          sum[c] += line[static_cast<size_t>(k + 2 * radius + 1) * 4 + c] -
                    line[static_cast<size_t>(k) * 4 + c];
        }
      }
    }
  };
  // Each round goes from a to b along rows and back to a along columns, so the result ends in a.
  for (int i = 0; i < 3; ++i) {
    pass(a, b, true);
    pass(b, a, false);
  }
  Image out(w, h);
  for (size_t i = 0; i < a.size(); i += 4) {
    const float al = a[i + 3];
    out.rgba[i + 3] = ToByte(al);
    // Divides alpha back out; nearly clear texels are skipped because the division would blow up.
    if (al > 1e-5f) {
      out.rgba[i] = ToByte(a[i] / al);
      out.rgba[i + 1] = ToByte(a[i + 1] / al);
      out.rgba[i + 2] = ToByte(a[i + 2] / al);
    }
  }
  return out;
}

}  // namespace engine
