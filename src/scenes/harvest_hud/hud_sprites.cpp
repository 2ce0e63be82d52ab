// Simple shapes for the harvest HUDs: a rounded panel, a circle, and stand-in icons used when
// the game's painted sprites are not registered.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/sprite.hpp"
#include "scenes/harvest_hud/harvest_hud_builder.hpp"

namespace Scenes::HarvestHud {

namespace {

using engine::Vec2;
using engine::Vec4;

constexpr int kSize = 64;

// Signed distance (pixels, negative inside) -> RGBA image, antialiased over one pixel.
engine::Image Paint(const std::function<float(Vec2)>& distance,
                    const std::function<Vec4(Vec2)>& color) {
  engine::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // y grows upward in shape space.
      const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(kSize - y) - 0.5f);
      const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
      const Vec4 c = color(p);
      uint8_t* px = image.at(x, y);
      px[0] = static_cast<uint8_t>(std::lround(c.r * 255.0f));
      px[1] = static_cast<uint8_t>(std::lround(c.g * 255.0f));
      px[2] = static_cast<uint8_t>(std::lround(c.b * 255.0f));
      px[3] = static_cast<uint8_t>(std::lround(c.a * coverage * 255.0f));
    }
  }
  return image;
}

float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
  const Vec2 q = glm::abs(p - center) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Circle(Vec2 p, Vec2 center, float radius) { return glm::length(p - center) - radius; }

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
    return -(d.x * (p.y - e0.y) - d.y * (p.x - e0.x));
  };
  return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

const Vec2 kCentre(kSize / 2.0f, kSize / 2.0f);
Vec4 White(Vec2) { return Vec4(1); }

engine::Image PaintShape(const std::string& shape) {
  if (shape == "Rounded") {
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
          return std::min(Segment(p, Vec2(12, 34), Vec2(26, 18), 6),
                          Segment(p, Vec2(26, 18), Vec2(52, 48), 6));
        },
        [](Vec2) { return Vec4(0.30f, 0.80f, 0.30f, 1); });
  }
  if (shape == "Lock") {
    return Paint(
        [](Vec2 p) {
          const float body = RoundedBox(p, Vec2(32, 22), Vec2(20, 16), 4);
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
          return std::min(Segment(p, Vec2(10, 32), Vec2(40, 32), 6),
                          Triangle(p, Vec2(36, 12), Vec2(58, 32), Vec2(36, 52)));
        },
        White);
  }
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

const Icon* FindIcon(const std::string& name) {
  for (const Icon& icon : kIcons) {
    if (name == icon.name) return &icon;
  }
  return nullptr;
}

}  // namespace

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
