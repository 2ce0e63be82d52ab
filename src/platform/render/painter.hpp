// A small CPU painter for the pictures the game draws itself: anti-aliased circles, rings,
// ellipses, rounded rectangles, polygons, stars and thick lines, filled with flat colours or
// gradients, composited over what is already there.
//
// Coordinates are image pixels with the origin at the top-left corner and y growing down
// (the rows of engine::Image); pixel (x, y) covers [x, x + 1) x [y, y + 1). Every shape is
// drawn through its signed distance, so edges get one pixel of smooth coverage.
#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/texture.hpp"

namespace engine {

// What a shape is filled with.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color a = Colors::white;  // solid colour, gradient start or centre
  Color b = Colors::white;  // gradient end or rim
  Vec2 p0{0, 0};            // linear: start point; radial: centre
  Vec2 p1{0, 0};            // linear: end point; radial: (radius, unused)

  Paint() = default;
  Paint(Color c) : a(c), b(c) {}  // NOLINT: a colour is a paint
  static Paint Solid(Color c) { return Paint(c); }
  static Paint Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor);
  // Top to bottom over [top, bottom] (the usual shading of a button or a panel).
  static Paint Vertical(float top, Color topColor, float bottom, Color bottomColor);
  static Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
  Color At(Vec2 p) const;
};

class Painter {
 public:
  explicit Painter(Image& target) : img_(target) {}

  Image& image() { return img_; }
  int width() const { return img_.width; }
  int height() const { return img_.height; }

  void Clear(Color c = Colors::clear);

  void FillCircle(Vec2 centre, float radius, const Paint& paint);
  // An ellipse turned by `degrees` (clockwise on the image).
  void FillEllipse(Vec2 centre, Vec2 radii, const Paint& paint, float degrees = 0);
  // A ring centred on the circle of `radius`, `width` thick.
  void Ring(Vec2 centre, float radius, float width, const Paint& paint);
  // Part of a ring from angle a0 to a1 (degrees, 0 = +x, clockwise on the image since y is
  // down), with round ends.
  void Arc(Vec2 centre, float radius, float a0, float a1, float width, const Paint& paint);
  void FillRoundedRect(Vec2 min, Vec2 max, float radius, const Paint& paint);
  void StrokeRoundedRect(Vec2 min, Vec2 max, float radius, float width, const Paint& paint);
  // Any simple or self-touching polygon (non-zero winding).
  void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
  // A polygon with its corners rounded by `radius` (the shape grows by it).
  void FillRoundedPolygon(const std::vector<Vec2>& points, float radius, const Paint& paint);
  // A thick line with round caps.
  void Line(Vec2 a, Vec2 b, float width, const Paint& paint);
  // Connected thick lines with round joins.
  void Polyline(const std::vector<Vec2>& points, float width, const Paint& paint);
  // A star of `points` tips; `degrees` turns it (0 = a tip straight up).
  void FillStar(Vec2 centre, float outerRadius, float innerRadius, int points, const Paint& paint,
                float degrees = 0, float cornerRadius = 0);

  // Cuts coverage out of what is there (holes: a keyhole, the inside of a ring).
  void EraseCircle(Vec2 centre, float radius);
  void ErasePolygon(const std::vector<Vec2>& points);
  // Keeps only what lies inside the circle (round avatars, badges).
  void ClipCircle(Vec2 centre, float radius);

  // Draws `layer` over the image at `offset`, each pixel's colour multiplied by tint.
  void Composite(const Image& layer, Vec2 offset = Vec2(0), Color tint = Colors::white);
  // The image's own shape as a soft shadow under it: the silhouette blurred, tinted and
  // offset, then the picture on top.
  void DropShadow(Vec2 offset, int blurRadius, Color shadow);

  // Visits the points of a regular polygon (star, gear teeth...) around a centre.
  static std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int sides, float degrees = 0);

  // The signed distance painters: negative inside, in pixels. Public for tests and for
  // shapes built from several pieces.
  static float SdCircle(Vec2 p, Vec2 c, float r);
  static float SdRoundedRect(Vec2 p, Vec2 min, Vec2 max, float r);
  static float SdSegment(Vec2 p, Vec2 a, Vec2 b);
  static float SdPolygon(Vec2 p, const std::vector<Vec2>& pts);

 private:
  template <typename Sdf>
  void Fill(Vec2 lo, Vec2 hi, const Sdf& sdf, const Paint& paint);
  template <typename Sdf>
  void Erase(Vec2 lo, Vec2 hi, const Sdf& sdf);
  void Blend(int x, int y, Color c, float coverage);

  Image& img_;
};

// A box blur of the whole image (three passes look close to a gaussian).
Image BlurImage(const Image& src, int radius);

}  // namespace engine
