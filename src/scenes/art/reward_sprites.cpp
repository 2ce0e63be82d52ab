// Painting the rewards' pictures: coin and gem heaps, the jackpot, the chest, and the parts of
// the prize wheel (its disc for the coloured wedges, rim, hub and pointer). Same light and
// outlines as the rest of the game's icons.
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/painter.hpp"
#include "platform/render/sprite.hpp"

namespace art {
namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vec2;

// Draws the reward pictures and the parts of the prize wheel, and registers each under a name. The
// drawing functions take a painter and paint back to front, so later shapes cover earlier ones.
// Registration wraps each of them in a closure that makes a blank square image, runs the function
// on it and adds the shadow if asked. The engine keeps these closures and runs one when its
// picture is needed, so nothing is painted during registration itself.
constexpr int kIcon = 128;
constexpr float kPi = 3.14159265f;

Color Hex(uint32_t rgb, float a = 1.0f) { return Color::Hex(rgb, a); }

// The shadow comes after the drawing because it is made from the finished silhouette. This
// function shares its name with the class engine::Paint, yet Paint::Vertical below still finds the
// class, since C++ ignores functions when it looks up a name before "::".
Image Paint(int size, const std::function<void(Painter&)>& paint, bool shadow = true) {
  Image img(size, size);
  Painter p(img);
  paint(p);
  if (shadow) p.DropShadow({0, 3}, 3, Hex(0x000000, 0.35f));
  return img;
}

// A coin seen at a slant: the darker copy lies 0.18 r lower and shows as its edge. For r = 30 the
// face is 30 by 16.5 and the edge 5.4 pixels.
void Coin(Painter& p, Vec2 c, float r) {
  p.FillEllipse(c + Vec2(0, r * 0.18f), Vec2(r, r * 0.55f), Hex(0xc47f00));
  p.FillEllipse(c, Vec2(r, r * 0.55f),
                Paint::Vertical(c.y - r * 0.55f, Hex(0xffe58a), c.y + r * 0.55f, Hex(0xf5b400)));
  p.FillEllipse(c, Vec2(r * 0.66f, r * 0.34f), Hex(0xffcf3a));
  p.FillEllipse(c + Vec2(-r * 0.3f, -r * 0.18f), Vec2(r * 0.3f, r * 0.1f), Hex(0xffffff, 0.45f));
}

void CoinStack(Painter& p) {
  // Stacked from the bottom up, at y = 104, 90, 76 and 62. The 14 pixel step is less than a coin's
  // half height, so each coin hides part of the one below.
  for (int i = 0; i < 4; ++i) Coin(p, Vec2(44, 104 - i * 14.0f), 30);
  for (int i = 0; i < 3; ++i) Coin(p, Vec2(86, 106 - i * 14.0f), 30);
  Coin(p, Vec2(66, 52), 30);
}

void Gem(Painter& p, Vec2 c, float s) {
  const Vec2 tl = c + Vec2(-0.45f, -0.5f) * s, tr = c + Vec2(0.45f, -0.5f) * s;
  const Vec2 r = c + Vec2(0.95f, -0.1f) * s, l = c + Vec2(-0.95f, -0.1f) * s;
  const Vec2 tip = c + Vec2(0, 0.95f) * s;
  p.FillRoundedPolygon({tl, tr, r, tip, l}, 3, Hex(0x01497c));
  p.FillPolygon({tl, tr, r, l}, Paint::Vertical(tl.y, Hex(0xe6fbff), r.y, Hex(0x7fdcff)));
  p.FillPolygon({l, r, tip}, Paint::Vertical(l.y, Hex(0x40c4ff), tip.y, Hex(0x0162a8)));
  p.FillPolygon({c + Vec2(0.1f, -0.1f) * s, r, tip}, Hex(0x0091ea, 0.8f));
}

void GemStack(Painter& p) {
  Gem(p, {40, 86}, 30);
  Gem(p, {90, 88}, 30);
  Gem(p, {64, 52}, 36);
  p.FillStar({52, 34}, 10, 2.5f, 4, Hex(0xffffff));
}

void Jackpot(Painter& p) {
  const Vec2 c(64, 64);
  // A burst of rays behind a big starred coin.
  for (int i = 0; i < 12; ++i) {
    // Twelve rays 30 degrees apart. d points outwards and n lies across it, so a ray widens from
    // 12 pixels at the centre to 24 at radius 62. Its far corners reach about 63, just inside the
    // 64 available.
    const float a = static_cast<float>(i) * kPi / 6.0f;
    const Vec2 d(std::cos(a), std::sin(a));
    const Vec2 n(-d.y, d.x);
    p.FillPolygon(
        {c + n * 6.0f, c + d * 62.0f + n * 12.0f, c + d * 62.0f - n * 12.0f, c - n * 6.0f},
        Hex(i % 2 ? 0xff7043 : 0xffd54f, 0.9f));
  }
  p.FillCircle(c, 40, Paint::Vertical(24, Hex(0xffe27a), 104, Hex(0xd98c00)));
  p.FillCircle(c, 31, Paint::Vertical(33, Hex(0xf5b400), 95, Hex(0xffe58a)));
  p.FillStar(c, 22, 10, 5, Paint::Vertical(42, Hex(0xfff4c0), 86, Hex(0xffb300)), 0, 2);
  p.FillEllipse({50, 40}, {12, 5}, Hex(0xffffff, 0.4f), -35);
}

void Chest(Painter& p) {
  const Color ink = Hex(0x3b2a1e);
  // Lid, body, the gold bands and the lock.
  p.FillRoundedRect({12, 30}, {116, 66}, 16, ink);
  p.FillRoundedRect({16, 33}, {112, 64}, 13, Paint::Vertical(33, Hex(0xc98a55), 64, Hex(0x8d5a33)));
  p.FillRoundedRect({12, 60}, {116, 116}, 8, ink);
  p.FillRoundedRect({16, 64}, {112, 112}, 6,
                    Paint::Vertical(64, Hex(0xb0733f), 112, Hex(0x6d4223)));
  // Covers the seam where the lid, ending at 66, and the body, starting at 60, overlap.
  p.FillRoundedRect({12, 58}, {116, 66}, 1, Hex(0xf5b400));
  p.FillRoundedRect({26, 30}, {38, 116}, 3, Hex(0xf5b400));
  p.FillRoundedRect({90, 30}, {102, 116}, 3, Hex(0xf5b400));
  p.FillRoundedRect({54, 54}, {74, 80}, 5, Paint::Vertical(54, Hex(0xfff4c0), 80, Hex(0xd98c00)));
  p.FillCircle({64, 65}, 3.5f, ink);
  p.FillEllipse({44, 40}, {16, 4}, Hex(0xffffff, 0.3f), -8);
}

// A plain disc, coloured and cut into wedges by the images that use it.
void Disc(Painter& p) { p.FillCircle({128, 128}, 126, Hex(0xffffff)); }

void Rim(Painter& p) {
  const Vec2 c(128, 128);
  p.Ring(c, 119, 16, Paint::Vertical(0, Hex(0xffe27a), 256, Hex(0xc47f00)));
  p.Ring(c, 110, 3, Hex(0x8a5a00));
  for (int i = 0; i < 16; ++i) {
    // Sixteen lights, 22.5 degrees apart, sit on the gold ring's own radius. Their even number
    // lets the two colours alternate all the way round.
    const float a = static_cast<float>(i) * kPi / 8.0f;
    const Vec2 at = c + Vec2(std::cos(a), std::sin(a)) * 119.0f;
    p.FillCircle(at, 5.5f, Hex(i % 2 ? 0xfffde7 : 0xff8a65));
  }
}

void Hub(Painter& p) {
  const Vec2 c(64, 64);
  p.FillCircle(c, 56, Hex(0x3b2a1e));
  p.FillCircle(c, 52, Paint::Vertical(12, Hex(0xffe27a), 116, Hex(0xd98c00)));
  p.FillStar(c, 34, 15, 5, Paint::Vertical(30, Hex(0xfff4c0), 98, Hex(0xffb300)), 0, 3);
  p.FillEllipse({46, 34}, {16, 6}, Hex(0xffffff, 0.4f), -30);
}

void Pointer(Painter& p) {
  // Points down onto the wheel.
  const std::vector<Vec2> outer = {{20, 14}, {108, 14}, {64, 118}};
  p.FillRoundedPolygon(outer, 8, Hex(0x3b2a1e));
  p.FillRoundedPolygon({{28, 20}, {100, 20}, {64, 106}}, 5,
                       Paint::Vertical(20, Hex(0xff7b72), 106, Hex(0xc62828)));
  p.FillCircle({64, 34}, 9, Hex(0xfff4c0));
}

}  // namespace

void RegisterRewardSprites() {
  // Painted when first shown: the first screen shows none of them.
  const auto lazy = [](std::string name, int size, void (*paint)(Painter&), bool shadow = true) {
    // Captured by value, because the closure runs long after these parameters are gone.
    engine::Sprites::RegisterPainted(std::move(name), size, size,
                                     [=] { return Paint(size, paint, shadow); });
  };
  lazy("CoinStack", kIcon, CoinStack);
  lazy("GemStack", kIcon, GemStack);
  lazy("Jackpot", kIcon, Jackpot);
  lazy("Chest", kIcon, Chest);
  // The disc and the rim nearly fill their squares, so they go without a shadow.
  lazy("WheelDisc", 256, Disc, false);
  lazy("WheelRim", 256, Rim, false);
  lazy("WheelHub", kIcon, Hub);
  lazy("WheelPointer", kIcon, Pointer);
}

}  // namespace art
