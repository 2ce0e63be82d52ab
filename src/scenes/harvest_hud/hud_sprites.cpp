// Simple shapes for the harvest HUDs: a rounded panel, a circle, and stand-in icons used when
// the game's painted sprites are not registered.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/painter.hpp"
#include "platform/render/sprite.hpp"
#include "scenes/harvest_hud/harvest_hud_builder.hpp"

namespace Scenes::HarvestHud {

namespace {

using engine::Vec2;
using engine::Vec4;

// Every coordinate in PaintShape is written for this 64-pixel square, so changing the size means
// redrawing the shapes.
constexpr int kSize = 64;

// Signed distance (pixels, negative inside) -> RGBA image, antialiased over one pixel.
engine::Image Paint(const std::function<float(Vec2)>& distance,
                    const std::function<Vec4(Vec2)>& color) {
  engine::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // y grows upward in shape space.
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(kSize - y) - 0.5f);
      // The edge fades over one pixel: a distance of -0.5 or less gives 1, 0 gives 0.5, and 0.5 or
      // more gives 0. This holds only if the distance function changes by about one per pixel near
      // the edge.
      const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
      const Vec4 c = color(p);
      uint8_t* px = image.at(x, y);
      // Channels must lie in 0 to 1, because nothing clamps them before the narrowing cast.
      // Coverage scales only the alpha, so edge pixels keep their full colour instead of
      // darkening.
      px[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
      px[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
      px[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
      px[3] = static_cast<uint8_t>(std::lround(c.a * coverage * 255.0f));
    }
  }
  return image;
}

// Folds the point into one quadrant and measures from a box shrunk by the radius, which then
// rounds the corners. With half 31 and radius 20, a point 31 right of the centre gives q = (20,
// -11) and distance 0, while the box corner gives about 8.3, outside. Keep the radius no larger
// than the smaller half.
float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - center) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Circle(Vec2 p, Vec2 center, float radius) { return glm::length(p - center) - radius; }

// Distance to the nearest point of the segment, so the ends are round. The width is a half
// thickness: 6 draws a stroke 12 pixels thick. The ends a and b must differ, or the division is
// zero by zero.
float Segment(Vec2 p, Vec2 a, Vec2 b, float width) {
  const Vec2 pa = p - a;
  const Vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - width;
}

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Distance to a convex triangle given counter-clockwise: the largest edge-plane distance.
  const auto edge = [&](Vec2 e0, Vec2 e1) {
    const Vec2 d = glm::normalize(e1 - e0);
    // The cross product is positive to the left of the edge, so its negation is negative inside.
    // Corners given clockwise would make the largest value positive everywhere, and the triangle
    // would vanish.
    return -(d.x * (p.y - e0.y) - d.y * (p.x - e0.x));
  };
  return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

const Vec2 kCentre(kSize / 2.0f, kSize / 2.0f);
Vec4 White(Vec2) { return Vec4(1); }

engine::Image PaintShape(const std::string& shape) {
  if (shape == "Rounded") {
    // A half size of 31 puts the edge one pixel inside the image, leaving room for the fade: the
    // outermost pixel centres lie 0.5 outside and come out clear.
    return Paint([](Vec2 p) { return RoundedBox(p, kCentre, Vec2(31), 20); }, White);
  }
  if (shape == "Circle") {
    return Paint([](Vec2 p) { return Circle(p, kCentre, 31); }, White);
  }
  if (shape == "Coin") {
    return Paint([](Vec2 p) { return Circle(p, kCentre, 30); },
                 [](Vec2 p) {
                   const float r = glm::length(p - kCentre);
                   const bool rim = r > 23.0f;
                   // The mark reaches 18 from the centre (14 of length plus 4 of round end), short
                   // of the rim at 23, so the two never meet.
                   const bool mark = Segment(p, Vec2(32, 18), Vec2(32, 46), 4) < 0;
                   if (rim) return Vec4(0.86f, 0.60f, 0.10f, 1);
                   if (mark) return Vec4(0.93f, 0.70f, 0.16f, 1);
                   return Vec4(1.0f, 0.84f, 0.25f, 1);
                 });
  }
  if (shape == "Ad") {
    return Paint([](Vec2 p) { return RoundedBox(p, kCentre, Vec2(30, 24), 10); },
                 [](Vec2 p) {
                   const bool play = Triangle(p, Vec2(24, 18), Vec2(46, 32), Vec2(24, 46)) < 0;
                   return play ? Vec4(1) : Vec4(0.91f, 0.26f, 0.30f, 1);
                 });
  }
  if (shape == "Check") {
    return Paint(
        [](Vec2 p) {
          // The smaller of two distances joins the shapes. Both strokes share the point (26, 18),
          // so their round ends form the elbow.
          return std::min(Segment(p, Vec2(12, 34), Vec2(26, 18), 6),
                          Segment(p, Vec2(26, 18), Vec2(52, 48), 6));
        },
        [](Vec2) { return Vec4(0.30f, 0.80f, 0.30f, 1); });
  }
  if (shape == "Lock") {
    return Paint(
        [](Vec2 p) {
          const float body = RoundedBox(p, Vec2(32, 22), Vec2(20, 16), 4);
          // Taking the absolute value turns the disc into a ring from radius 8 to 16. The next
          // line keeps only the part above y = 38, the top of the body, and the legs at x = 20 and
          // 44 carry the ring's middle line down into the body.
          const float shackle = std::abs(Circle(p, Vec2(32, 40), 12)) - 4;
          const float upper = std::max(shackle, 38 - p.y);
          const float legs = std::min(Segment(p, Vec2(20, 38), Vec2(20, 30), 4),
                                      Segment(p, Vec2(44, 38), Vec2(44, 30), 4));
          return std::min({body, upper, legs});
        },
        [](Vec2) { return Vec4(0.85f, 0.85f, 0.88f, 1); });
  }
  if (shape == "Star") {
    // Five points: a triangle per point and the pentagon between them.
    return Paint(
        [](Vec2 p) {
          constexpr float kOuter = 30.0f;
          constexpr float kInner = 12.5f;
          // Tips stand every 72 degrees from straight up, with inner corners 36 degrees to either
          // side. For i = 0 the angles are 54, 90 and 126, and 126 is also the right corner of i =
          // 1, so neighbouring points meet. Right, tip, left is the counter-clockwise order
          // Triangle needs.
          const auto corner = [](float radius, int i, float turn) {
            const float a = glm::radians(90.0f + 72.0f * static_cast<float>(i) + turn);
            return kCentre + Vec2(std::cos(a), std::sin(a)) * radius;
          };
          float d = 1e9f;
          for (int i = 0; i < 5; ++i) {
            const Vec2 tip = corner(kOuter, i, 0);
            const Vec2 right = corner(kInner, i, -36);
            const Vec2 left = corner(kInner, i, 36);
            d = std::min({d, Triangle(p, right, tip, left), Triangle(p, kCentre, right, left)});
          }
          return d;
        },
        White);
  }
  if (shape == "Arrow") {
    return Paint(
        [](Vec2 p) {
          // The shaft runs to x = 40, past the head's base at 36, so no gap opens between them.
          return std::min(Segment(p, Vec2(10, 32), Vec2(40, 32), 6),
                          Triangle(p, Vec2(36, 12), Vec2(58, 32), Vec2(36, 52)));
        },
        White);
  }
  // Any name not matched above ends here, as a nearly square panel, rather than failing.
  return Paint([](Vec2 p) { return RoundedBox(p, kCentre, Vec2(31), 4); }, White);
}

struct Icon {
  const char* name;     // what the layouts ask for
  const char* painted;  // the game's painted sprite, when registered
  const char* standIn;  // the shape painted here otherwise
};
constexpr Icon kIcons[] = {{"CashIcon", "Cash", "Coin"},    {"AdsIcon", "AdsIcon", "Ad"},
                           {"CheckIcon", "Check", "Check"}, {"LockIcon", "Lock", "Lock"},
                           {"ArrowIcon", "Arrow", "Arrow"}, {"StarIcon", "HarvestStar", "Star"}};

// Returns a pointer into the static table, or null when the name has no row, which HudSprite then
// takes as a shape name.
const Icon* FindIcon(const std::string& name) {
  for (const Icon& icon : kIcons) {
    if (name == icon.name) return &icon;
  }
  return nullptr;
}

// ---- vehicle icons: a side view facing right, on a 128-pixel square, lit from the top left.

using engine::Color;
using engine::Painter;

void IconWheel(Painter& p, Vec2 c, float r, Color hub) {
  p.FillCircle(c, r, Color::Hex(0x262626));
  p.Ring(c, r * 0.74f, r * 0.08f, Color::Hex(0x444444));
  p.FillCircle(c, r * 0.46f,
               engine::Paint::Vertical(c.y - r * 0.5f, Color::Lerp(hub, Color(1, 1, 1), 0.25f),
                                       c.y + r * 0.5f, hub.Scaled(0.8f)));
  p.FillCircle(c, r * 0.14f, Color::Hex(0x555555));
}

void IconGlass(Painter& p, Vec2 lo, Vec2 hi) {
  p.FillRoundedRect(
      lo, hi, 4, engine::Paint::Vertical(lo.y, Color::Hex(0xe1f5fe), hi.y, Color::Hex(0x81d4fa)));
  // The glint rises from lower left to upper right. A pane from (56, 26) to (82, 46) gets a line
  // from (62, 40) to (72, 32), so panes need to be wider than 16 and taller than 12 to keep that
  // slant.
  p.Line(lo + Vec2(6, hi.y - lo.y - 6), lo + Vec2(hi.x - lo.x - 10, 6), 3,
         Color::Hex(0xffffff, 0.6f));
}

// Here y grows downward, unlike in the shapes above. Later calls paint over earlier ones, so the
// order within a case matters. A new kind without a case would draw nothing.
void PaintVehicle(Painter& p, Game::Config::PlayerViewKind kind, Color body, Color accent) {
  using Kind = Game::Config::PlayerViewKind;
  const Color dark = body.Scaled(0.62f);
  const auto shade = [&](float top, float bottom) {
    return engine::Paint::Vertical(top, Color::Lerp(body, Color(1, 1, 1), 0.3f), bottom,
                                   body.Scaled(0.75f));
  };
  switch (kind) {
    case Kind::Mower:
      p.FillRoundedRect({20, 60}, {84, 80}, 6, shade(60, 80));           // fender
      p.FillRoundedRect({56, 52}, {108, 84}, 10, shade(52, 84));         // bonnet
      p.FillRoundedRect({104, 58}, {112, 80}, 3, Color::Hex(0x333333));  // grille
      p.Line({30, 60}, {30, 22}, 5, Color::Hex(0x333333));               // roll frame
      p.Line({30, 22}, {60, 22}, 5, Color::Hex(0x333333));
      p.Line({60, 22}, {60, 54}, 5, Color::Hex(0x333333));
      p.FillRoundedRect({22, 14}, {68, 22}, 4, accent);                // canopy
      p.FillRoundedRect({36, 50}, {52, 58}, 3, Color::Hex(0x333333));  // seat
      p.FillRoundedRect({92, 92}, {126, 102}, 4, accent);              // mower deck
      IconWheel(p, {42, 92}, 26, accent);
      IconWheel(p, {96, 98}, 14, accent);
      break;
    case Kind::Forager:
      p.Arc({54, 50}, 34, 190, 320, 9, dark);  // spout
      p.FillRoundedRect({12, 44}, {92, 94}, 8, shade(44, 94));
      p.FillRoundedRect({52, 22}, {84, 50}, 6, dark);
      IconGlass(p, {56, 26}, {82, 46});
      p.FillRoundedPolygon({{92, 72}, {122, 80}, {122, 96}, {92, 94}}, 3, accent);
      IconWheel(p, {68, 98}, 20, accent);
      IconWheel(p, {28, 104}, 14, accent);
      break;
    case Kind::Harvester:
    case Kind::Combine:
    case Kind::Crawler: {
      const bool big = kind != Kind::Harvester;
      if (big) p.Line({14, 40}, {52, 20}, 7, accent);  // auger
      p.FillRoundedRect({12, big ? 30.0f : 36.0f}, {92, 92}, 8, shade(30, 92));
      p.FillRoundedRect({20, 40}, {50, 58}, 3, dark.WithAlpha(0.5f));  // tank hatch
      p.FillRoundedRect({58, 8}, {92, 40}, 6, dark);
      IconGlass(p, {62, 12}, {90, 36});
      const float reel = big ? 16.0f : 13.0f;
      p.FillRoundedPolygon({{90, 70}, {126, 76}, {126, 96}, {90, 92}}, 3, accent);
      p.Ring({108, 64}, reel, 3, accent.Scaled(0.85f));
      // Each line crosses the full diameter, so four of them, an eighth of a turn apart, make
      // eight spokes.
      for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 0.785398f;
        const Vec2 d(std::cos(a) * reel, std::sin(a) * reel);
        p.Line(Vec2(108, 64) - d, Vec2(108, 64) + d, 2.5f, accent.Scaled(0.85f));
      }
      if (kind == Kind::Crawler) {
        p.FillRoundedRect({10, 88}, {92, 120}, 16, Color::Hex(0x262626));  // track
        // Wheels of radius 11 set 25 apart leave 3 pixels between them, centred on the track's
        // height.
        for (float x : {26.0f, 51.0f, 76.0f}) IconWheel(p, {x, 104}, 11, accent);
        p.FillRoundedRect({12, 60}, {92, 66}, 2, accent);  // stripe
      } else {
        IconWheel(p, {70, 96}, big ? 24.0f : 22.0f, accent);
        IconWheel(p, {30, 104}, 14, accent);
      }
      break;
    }
  }
}

}  // namespace

void RegisterVehicleIcon(const Game::Config::PlayerConfig& vehicle) {
  // An existing sprite wins, so of two vehicles sharing an icon name the first one registered sets
  // the colours.
  if (vehicle.Icon.empty() || engine::Sprites::Find(vehicle.Icon) != nullptr) return;
  const Game::Config::PlayerViewKind kind = vehicle.View;
  const Color body(vehicle.BodyColor);
  const Color accent(vehicle.AccentColor);
  // The closure holds copies of the kind and colours, not the vehicle reference, so it does not
  // depend on how long the config lives.
  engine::Sprites::RegisterPainted(vehicle.Icon, 128, 128, [kind, body, accent] {
    engine::Image image(128, 128);
    Painter p(image);
    PaintVehicle(p, kind, body, accent);
    p.DropShadow({0, 3}, 3, Color::Hex(0x000000, 0.35f));
    return image;
  });
}

// The name must not be null. "CashIcon" looks for the sprite "Cash" first, then falls back to the
// shape "Coin" under the key "HarvestHud.Coin", painted once and found again on later calls. The
// painted sprite is looked up on every call, so one registered later takes over.
const engine::Sprite* HudSprite(const char* name) {
  const std::string wanted(name);
  const Icon* icon = FindIcon(wanted);
  if (icon != nullptr) {
    if (const engine::Sprite* painted = engine::Sprites::Find(icon->painted)) return painted;
  }
  const std::string shape = icon != nullptr ? icon->standIn : wanted;
  const std::string key = "HarvestHud." + shape;
  if (const engine::Sprite* made = engine::Sprites::Find(key)) return made;
  // Panels stretch by their corners only.
  const float border = shape == "Rounded" ? 24.0f : 0.0f;
  return engine::Sprites::Register(key, PaintShape(shape), Vec4(border));
}

}  // namespace Scenes::HarvestHud
