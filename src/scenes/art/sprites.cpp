// Painting the game's sprites. Every picture is drawn on a transparent square (panels and
// buttons on smaller squares with nine-slice borders), lit from the top left, with a soft
// shadow below where it sits on the interface.
#include "scenes/art/sprites.hpp"

#include <cmath>
#include <functional>

#include "platform/render/painter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/rich_text.hpp"

namespace art {
namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vec2;
using engine::Vec4;

// Paints the interface's icons, avatars, crops, vehicles, panels and buttons in code, and
// registers them by name. A drawing function works on a painter; Icon, Shape, Panel or Button
// wraps the work in a Picture, and Add hands that to the engine and records the name. The engine
// runs the stored closure when it needs the image. RegisterGameSprites drives all this, then adds
// the reward pictures and the aliases that rich text looks up. The name list is the one piece of
// shared state that changes, and it is empty until registration.
constexpr int kIcon = 128;
constexpr float kPi = 3.14159265f;

Color Hex(uint32_t rgb, float a = 1.0f) { return Color::Hex(rgb, a); }
const Color kInk = Hex(0x3b2a1e);  // outlines and eyes: a warm near-black
const Color kWhite = Hex(0xffffff);

// Held inside a function so that it is built on first use, whatever order the program's other
// static objects start in.
std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

// A square picture and how to paint it. Pictures are painted when first drawn: painting all
// of them took most of the start-up, and a headless run never draws one.
struct Picture {
  // Edge length in pixels. Add announces this size to the engine before anything is painted, so
  // paint must return an image of exactly this size.
  int size;
  std::function<Image()> paint;
};

// Registration goes ahead even for a name already listed; only the list is protected from
// duplicates. Running the whole setup twice therefore leaves each name in it once, at its first
// position.
void Add(const std::string& name, Picture picture, Vec4 border = Vec4(0)) {
  engine::Sprites::RegisterPainted(name, picture.size, picture.size, std::move(picture.paint),
                                   border);
  auto& names = Names();
  for (const auto& n : names)
    if (n == name) return;
  names.push_back(name);
}

// Paints a square icon with the usual soft shadow under it.
Picture Icon(std::function<void(Painter&)> paint, int size = kIcon, bool shadow = true) {
  // The closure owns its copy of the drawing function, since it may run long after the caller's
  // has gone. The shadow is added last, from the finished silhouette, so holes cut by the drawing
  // count too.
  return {size, [paint = std::move(paint), size, shadow] {
            Image img(size, size);
            Painter p(img);
            paint(p);
            if (shadow) p.DropShadow({0, 3}, 3, Hex(0x000000, 0.35f));
            return img;
          }};
}

// Because y grows downwards, positive degrees turn clockwise on the screen: a point 10 to the
// right of c, turned by 90, ends up 10 below it.
Vec2 Rotate(Vec2 v, Vec2 c, float degrees) {
  const float a = degrees * kPi / 180.0f;
  const Vec2 d = v - c;
  return c + Vec2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

// Takes half the width and height, not the full size, and returns the corners in order around the
// shape. Centre (66, 60) with half (50, 29) and no turn spans (16, 31) to (116, 89).
std::vector<Vec2> RotatedRect(Vec2 c, Vec2 half, float degrees) {
  return {
      Rotate(c + Vec2(-half.x, -half.y), c, degrees), Rotate(c + Vec2(half.x, -half.y), c, degrees),
      Rotate(c + Vec2(half.x, half.y), c, degrees), Rotate(c + Vec2(-half.x, half.y), c, degrees)};
}

// A faint white ellipse that must be drawn late, over the surface it lights, whose colours show
// through.
void Gloss(Painter& p, Vec2 c, Vec2 radii, float degrees, float alpha = 0.35f) {
  p.FillEllipse(c, radii, Hex(0xffffff, alpha), degrees);
}

// ---------------------------------------------------------------- currency

void PaintCoin(Painter& p) {
  // The centre is 2 pixels above the middle: with radius 57 the coin spans 5 to 119 and leaves
  // room for the shadow below.
  const Vec2 c(64, 62);
  p.FillCircle(c, 57, Paint::Vertical(6, Hex(0xffe27a), 120, Hex(0xd98c00)));
  // The inner disc runs from dark to light, opposite to the outer one, which makes it look sunken.
  p.FillCircle(c, 45, Paint::Vertical(18, Hex(0xf5b400), 108, Hex(0xffe58a)));
  p.Ring(c, 45, 3, Hex(0xc47f00));
  // The same star 2 pixels lower and darker, left showing as a lower edge under the bright one.
  p.FillStar(c + Vec2(0, 2), 27, 12, 5, Hex(0xd18f00), 0, 3);
  p.FillStar(c, 27, 12, 5, Paint::Vertical(36, Hex(0xfff4c0), 88, Hex(0xffcf3a)), 0, 3);
  Gloss(p, {44, 30}, {17, 7}, -35);
}

void PaintGem(Painter& p) {
  const Color light = Hex(0xb3f0ff), mid = Hex(0x40c4ff), deep = Hex(0x0091ea),
              dark = Hex(0x0162a8);
  // The corner points are shared by neighbouring facets, so they meet without gaps. The gradients
  // below repeat the heights 26, 50 and 114 as plain numbers; if a point moves up or down, those
  // must move with it.
  const Vec2 tl(40, 26), tr(88, 26), r(114, 50), l(14, 50), tip(64, 114);
  const Vec2 ml(50, 50), mr(78, 50);
  p.FillRoundedPolygon({tl, tr, r, tip, l}, 4, Hex(0x01497c));
  p.FillPolygon({l, tl, ml}, Paint::Vertical(26, light, 50, mid));
  p.FillPolygon({tl, tr, mr, ml}, Paint::Vertical(26, Hex(0xe6fbff), 50, light));
  p.FillPolygon({tr, r, mr}, Paint::Vertical(26, mid, 50, deep));
  p.FillPolygon({l, ml, tip}, Paint::Vertical(50, mid, 114, deep));
  p.FillPolygon({ml, mr, tip}, Paint::Vertical(50, light, 114, mid));
  p.FillPolygon({mr, r, tip}, Paint::Vertical(50, deep, 114, dark));
  // Sparkle.
  p.FillStar({46, 36}, 9, 2.2f, 4, kWhite);
}

void PaintCash(Painter& p) {
  // A second note peeking out behind the first.
  p.FillRoundedPolygon(RotatedRect({66, 60}, {50, 29}, -9), 7, Hex(0x2e7d32));
  // The inner rectangle is 4 pixels smaller on each side, which leaves a dark border.
  p.FillRoundedPolygon(RotatedRect({66, 60}, {46, 25}, -9), 5, Hex(0x66bb6a));
  const Vec2 lo(12, 40), hi(116, 98);
  p.FillRoundedRect(lo, hi, 9, Hex(0x2e7d32));
  p.FillRoundedRect(lo + Vec2(3), hi - Vec2(3), 7,
                    Paint::Vertical(42, Hex(0x9ccc65), 96, Hex(0x43a047)));
  p.StrokeRoundedRect(lo + Vec2(9), hi - Vec2(9), 4, 2.5f, Hex(0x2e7d32, 0.8f));
  for (Vec2 k : {Vec2(26, 54), Vec2(102, 54), Vec2(26, 84), Vec2(102, 84)})
    p.FillCircle(k, 4, Hex(0x2e7d32, 0.7f));
  const Vec2 c(64, 69);
  p.FillCircle(c, 19, Hex(0xc5e1a5));
  p.Ring(c, 19, 2.5f, Hex(0x2e7d32));
  // The dollar sign: two bowls of an S and the stroke through it.
  p.Line(c + Vec2(0, -14), c + Vec2(0, 14), 3.5f, Hex(0x1b5e20));
  // Angles run clockwise from the right, so 270 is the top. The upper bowl goes from its bottom
  // round the left to the upper right; the lower goes from its top at 270 through 0 to 150. Both
  // sweep 240 degrees and overlap near the note's centre, which joins them into an S.
  p.Arc(c + Vec2(0, -5), 6.5f, 90, 330, 4, Hex(0x1b5e20));
  p.Arc(c + Vec2(0, 5), 6.5f, 270, 150, 4, Hex(0x1b5e20));
  Gloss(p, {40, 50}, {20, 5}, -8, 0.25f);
}

// ---------------------------------------------------------------- icons

void PaintAd(Painter& p) {
  // Stand and foot come first so that the screen covers their upper ends.
  p.FillRoundedRect({38, 96}, {90, 106}, 4, Hex(0x455a64));
  p.FillPolygon({{56, 86}, {72, 86}, {76, 98}, {52, 98}}, Hex(0x546e7a));
  p.FillRoundedRect({8, 18}, {120, 92}, 13, Paint::Vertical(18, Hex(0x546e7a), 92, Hex(0x263238)));
  p.FillRoundedRect({16, 26}, {112, 84}, 7, Paint::Vertical(26, Hex(0xffab40), 84, Hex(0xff5722)));
  Gloss(p, {44, 34}, {26, 6}, -6, 0.3f);
  p.FillRoundedPolygon({{54, 41}, {54, 69}, {79, 55}}, 4, kWhite);
}

void PaintLock(Painter& p) {
  const Paint steel = Paint::Vertical(20, Hex(0xeceff1), 70, Hex(0x90a4ae));
  // The shackle is drawn twice, 13 wide in the dark colour and then 8 wide in steel, leaving a 2.5
  // pixel outline on both sides. All dark parts must come before the steel ones, or a dark leg
  // would cut across the bright arc. The legs start at x = 41 and 87, which is 64 minus and plus
  // the arc's radius of 23.
  p.Arc({64, 52}, 23, 180, 360, 13, Hex(0x607d8b));
  p.Line({41, 52}, {41, 66}, 13, Hex(0x607d8b));
  p.Line({87, 52}, {87, 66}, 13, Hex(0x607d8b));
  p.Arc({64, 52}, 23, 180, 360, 8, steel);
  p.Line({41, 52}, {41, 66}, 8, steel);
  p.Line({87, 52}, {87, 66}, 8, steel);
  // Painted after the shackle, whose legs run down to 66, so the body hides their ends.
  p.FillRoundedRect({24, 60}, {104, 118}, 13, Hex(0xc77800));
  p.FillRoundedRect({27, 63}, {101, 115}, 11,
                    Paint::Vertical(63, Hex(0xffd54f), 115, Hex(0xffa000)));
  p.FillCircle({64, 82}, 9, Hex(0x5d4037));
  p.FillRoundedPolygon({{60, 84}, {68, 84}, {71, 101}, {57, 101}}, 1.5f, Hex(0x5d4037));
  Gloss(p, {46, 70}, {14, 4}, -10, 0.35f);
}

void PaintCheck(Painter& p) {
  const std::vector<Vec2> mark = {{26, 66}, {52, 92}, {104, 36}};
  // The white stroke is 10 wider than the green one on top, giving a 5 pixel border.
  p.Polyline(mark, 30, kWhite);
  p.Polyline(mark, 20, Paint::Vertical(36, Hex(0x8bd34a), 92, Hex(0x2e9d3a)));
}

void PaintCheckCircle(Painter& p) {
  p.FillCircle({64, 62}, 56, Hex(0x1b8a2f));
  p.FillCircle({64, 62}, 52, Paint::Vertical(10, Hex(0x8bd34a), 114, Hex(0x2e9d3a)));
  p.Polyline({{38, 64}, {56, 82}, {92, 44}}, 15, kWhite);
  Gloss(p, {46, 32}, {20, 8}, -30, 0.25f);
}

// The left arrow is the right one mirrored about x = 64, so the tip at 114 moves to 14 and the
// tail at 14 to 114. Any change to the shape reaches both arrows.
std::vector<Vec2> ArrowShape(bool left) {
  std::vector<Vec2> pts = {{14, 47}, {66, 47}, {66, 20}, {114, 64}, {66, 108}, {66, 81}, {14, 81}};
  if (left)
    for (Vec2& v : pts) v.x = 128 - v.x;
  return pts;
}

void PaintArrow(Painter& p, bool left) {
  // Both fills use the same points and differ only in rounding, 6 for the dark pass and 2 for the
  // light one, so the dark one has to come first.
  p.FillRoundedPolygon(ArrowShape(left), 6, Hex(0xe65100));
  auto inner = ArrowShape(left);
  p.FillRoundedPolygon(inner, 2, Paint::Vertical(20, Hex(0xffe082), 108, Hex(0xffa000)));
  // 84 is 44 mirrored, 128 - 44, to follow the flipped shape.
  Gloss(p, {left ? 84.0f : 44.0f, 55}, {22, 4}, 0, 0.35f);
}

void PaintStar(Painter& p, bool filled) {
  // The centre is below the middle because a five-pointed star reaches further up than down: 60
  // above it, to y = 8, but only about 48.5 below, to 116.5.
  const Vec2 c(64, 68);
  if (filled) {
    p.FillStar(c, 60, 27, 5, Hex(0xe67e00), 0, 8);
    p.FillStar(c, 54, 24, 5, Paint::Vertical(14, Hex(0xfff176), 118, Hex(0xffa000)), 0, 6);
    p.FillStar(c + Vec2(-2, -4), 26, 12, 5, Hex(0xffffff, 0.25f), 0, 3);
  } else {
    // Same centre and radii as the filled star, so swapping one for the other in a rating row
    // moves nothing.
    p.FillStar(c, 60, 27, 5, Hex(0x757575), 0, 8);
    p.FillStar(c, 54, 24, 5, Paint::Vertical(14, Hex(0xd6d6d6), 118, Hex(0x9e9e9e)), 0, 6);
  }
}

void PaintClose(Painter& p) {
  p.FillCircle({64, 62}, 54, Hex(0x9d1c1c));
  p.FillCircle({64, 62}, 50, Paint::Vertical(12, Hex(0xff7a6b), 112, Hex(0xd32f2f)));
  // The strokes cross at (64, 62), the centre of the disc.
  p.Line({44, 42}, {84, 82}, 14, kWhite);
  p.Line({84, 42}, {44, 82}, 14, kWhite);
  Gloss(p, {48, 30}, {20, 7}, -30, 0.3f);
}

void PaintGear(Painter& p) {
  const Vec2 c(64, 62);
  const Color body = Hex(0x78909c), edge = Hex(0x455a64);
  // First pass: dark teeth, each reaching from 34 to 54 pixels from the centre. Adding 90 degrees
  // turns the rectangle so that its second half size, 10, lies along the radius.
  for (int i = 0; i < 8; ++i)
    p.FillRoundedPolygon(RotatedRect(c + Vec2(std::cos(i * kPi / 4), std::sin(i * kPi / 4)) * 44.0f,
                                     {9, 10}, static_cast<float>(i) * 45.0f + 90.0f),
                         3, edge);
  p.FillCircle(c, 44, edge);
  p.FillCircle(c, 40, Paint::Vertical(20, Hex(0xcfd8dc), 104, body));
  // Second pass: the light teeth come after the light disc and start at 37, inside its radius of
  // 40. Teeth and body therefore merge with no dark line between them, while the dark pass still
  // shows around the outside.
  for (int i = 0; i < 8; ++i)
    p.FillRoundedPolygon(RotatedRect(c + Vec2(std::cos(i * kPi / 4), std::sin(i * kPi / 4)) * 44.0f,
                                     {6, 7}, static_cast<float>(i) * 45.0f + 90.0f),
                         2, Paint::Vertical(10, Hex(0xcfd8dc), 114, body));
  p.FillCircle(c, 17, edge);
  // Cuts a real hole instead of painting one, leaving a 4 pixel dark ring around it. It must stay
  // last, or a later fill could close the hole.
  p.EraseCircle(c, 13);
}

void PaintHome(Painter& p) {
  p.FillRoundedPolygon({{64, 14}, {116, 60}, {12, 60}}, 5, Hex(0xc62828));
  p.FillRoundedPolygon({{64, 20}, {106, 57}, {22, 57}}, 3,
                       Paint::Vertical(20, Hex(0xff8a65), 57, Hex(0xe53935)));
  // The walls start at 56, above the roof's lower edge at 60, so no gap opens between them.
  p.FillRoundedRect({26, 56}, {102, 114}, 5, Hex(0x8d6e63));
  p.FillRoundedRect({29, 58}, {99, 111}, 4, Paint::Vertical(58, Hex(0xfff3e0), 111, Hex(0xffcc80)));
  p.FillRoundedRect({54, 76}, {74, 111}, 3, Hex(0x6d4c41));
  p.FillCircle({70, 95}, 2, Hex(0xffd54f));
}

void PaintPlay(Painter& p) {
  p.FillCircle({64, 62}, 54, Hex(0x1b8a2f));
  p.FillCircle({64, 62}, 50, Paint::Vertical(12, Hex(0x8bd34a), 112, Hex(0x2e9d3a)));
  // The triangle's corners average out at about (64.7, 62), so it looks centred on the disc
  // although it reaches further right than left.
  p.FillRoundedPolygon({{52, 38}, {52, 86}, {90, 62}}, 5, kWhite);
}

void PaintPause(Painter& p) {
  p.FillCircle({64, 62}, 54, Hex(0x0d47a1));
  p.FillCircle({64, 62}, 50, Paint::Vertical(12, Hex(0x64b5f6), 112, Hex(0x1e88e5)));
  // Both bars and the gap between them are 12 wide, which centres the pair on x = 64.
  p.FillRoundedRect({46, 40}, {58, 84}, 3, kWhite);
  p.FillRoundedRect({70, 40}, {82, 84}, 3, kWhite);
}

void PaintRestart(Painter& p) {
  p.FillCircle({64, 62}, 54, Hex(0xbf360c));
  p.FillCircle({64, 62}, 50, Paint::Vertical(12, Hex(0xffb74d), 112, Hex(0xf57c00)));
  // An arc whose end is smaller than its start runs on through 0. From 300 to 240 it covers 300
  // degrees and leaves a 60 degree gap at the top; the arrowhead then covers the end at 300.
  p.Arc({64, 64}, 24, 300, 240, 10, kWhite);
  p.FillRoundedPolygon({{70, 26}, {90, 42}, {66, 50}}, 2, kWhite);
}

// The speaker body is the same in both states, so toggling the sound changes only what is to its
// right.
void PaintSpeaker(Painter& p, bool on) {
  const Color c = Hex(0x37474f);
  p.FillRoundedRect({18, 46}, {44, 80}, 4, c);
  p.FillRoundedPolygon({{40, 48}, {68, 24}, {68, 102}, {40, 78}}, 3, c);
  if (on) {
    // 315 to 45 passes through 0, the right-hand side, so each wave is a quarter circle facing
    // away from the speaker.
    p.Arc({64, 63}, 20, 315, 45, 8, c);
    p.Arc({64, 63}, 36, 315, 45, 8, c);
  } else {
    p.Line({82, 48}, {110, 78}, 9, Hex(0xe53935));
    p.Line({110, 48}, {82, 78}, 9, Hex(0xe53935));
  }
}

void PaintMusic(Painter& p, bool on) {
  const Color c = Hex(0x37474f);
  p.FillEllipse({42, 94}, {15, 11}, c, -20);
  p.FillEllipse({92, 84}, {15, 11}, c, -20);
  p.Line({54, 92}, {54, 30}, 7, c);
  p.Line({104, 82}, {104, 20}, 7, c);
  p.FillPolygon({{51, 28}, {107, 17}, {107, 34}, {51, 45}}, c);
  // Drawn last so that the red stroke crosses both notes and the beam.
  if (!on) p.Line({16, 16}, {112, 112}, 10, Hex(0xe53935));
}

void PaintGift(Painter& p) {
  const Paint ribbon = Paint::Vertical(30, Hex(0xfff176), 116, Hex(0xf9a825));
  p.FillRoundedRect({18, 54}, {110, 116}, 6,
                    Paint::Vertical(54, Hex(0x4fc3f7), 116, Hex(0x0277bd)));
  // The lid is 6 pixels wider than the box on each side and overlaps its top. The ribbon follows
  // because it has to cross both, and the knot comes last to hide where the loops meet.
  p.FillRoundedRect({12, 40}, {116, 60}, 6, Paint::Vertical(40, Hex(0x81d4fa), 60, Hex(0x0288d1)));
  p.FillRoundedRect({56, 40}, {72, 116}, 2, ribbon);
  p.FillEllipse({48, 32}, {17, 10}, Hex(0xf9a825), 25);
  p.FillEllipse({80, 32}, {17, 10}, Hex(0xf9a825), -25);
  p.FillEllipse({48, 32}, {11, 5}, Hex(0xfff59d), 25);
  p.FillEllipse({80, 32}, {11, 5}, Hex(0xfff59d), -25);
  p.FillCircle({64, 38}, 8, ribbon);
}

void PaintTrophy(Painter& p) {
  const Paint gold = Paint::Vertical(14, Hex(0xfff176), 110, Hex(0xf9a825));
  // The handles are whole rings; the cup painted next hides their inner parts.
  p.Ring({28, 44}, 14, 7, Hex(0xf9a825));
  p.Ring({100, 44}, 14, 7, Hex(0xf9a825));
  p.FillRoundedPolygon({{28, 16}, {100, 16}, {92, 60}, {76, 78}, {52, 78}, {36, 60}}, 6, gold);
  p.FillRoundedRect({56, 76}, {72, 96}, 2, Hex(0xf9a825));
  p.FillRoundedRect({38, 94}, {90, 114}, 5, Hex(0x8d6e63));
  p.FillStar({64, 44}, 15, 7, 5, Hex(0xffffff, 0.8f), 0, 1.5f);
  Gloss(p, {44, 30}, {5, 14}, 0, 0.35f);
}

void PaintFuel(Painter& p) {
  p.FillRoundedRect({26, 20}, {98, 116}, 10,
                    Paint::Vertical(20, Hex(0xef5350), 116, Hex(0xb71c1c)));
  p.FillRoundedRect({38, 34}, {86, 58}, 4, Hex(0xffcdd2));
  p.FillRoundedPolygon({{98, 34}, {112, 46}, {112, 88}, {106, 94}, {100, 88}, {104, 50}, {98, 44}},
                       2, Hex(0x424242));
  p.FillPolygon({{44, 74}, {64, 74}, {58, 86}, {70, 86}, {50, 106}, {54, 92}, {42, 92}},
                Hex(0xffeb3b));
}

void PaintWrench(Painter& p) {
  const Color steel = Hex(0x90a4ae), edge = Hex(0x455a64);
  p.Line({40, 90}, {88, 42}, 22, edge);
  p.Line({40, 90}, {88, 42}, 16, Paint::Vertical(40, Hex(0xeceff1), 96, steel));
  p.FillCircle({92, 38}, 22, edge);
  p.FillCircle({92, 38}, 18, Paint::Vertical(18, Hex(0xeceff1), 60, steel));
  // Opens the jaw. The cut is centred 8 pixels right of and above the head's centre, in line with
  // the handle, and the 45 degree turn lays its longer side along that line, so it breaks out at
  // the upper right.
  p.ErasePolygon(RotatedRect({100, 30}, {8, 14}, 45));
  p.FillCircle({36, 94}, 17, edge);
  p.FillCircle({36, 94}, 13, Paint::Vertical(80, Hex(0xeceff1), 110, steel));
  // The eye can be cut only after both discs beneath it are filled.
  p.EraseCircle({36, 94}, 6);
}

void PaintHand(Painter& p) {
  const Color skin = Hex(0xffe0b2), line = Hex(0x8d6e63);
  const std::vector<Vec2> hand = {{50, 18},  {58, 14},   {66, 20},  {66, 54},  {92, 60},
                                  {104, 70}, {100, 100}, {86, 118}, {54, 118}, {34, 92},
                                  {26, 72},  {34, 66},   {50, 78}};
  p.FillRoundedPolygon(hand, 6, line);
  p.FillRoundedPolygon(hand, 2.5f, Paint::Vertical(14, kWhite, 118, skin));
  p.Line({66, 56}, {66, 72}, 2.5f, line);
  p.Line({80, 60}, {80, 74}, 2.5f, line);
}

// An emoji-style face for the inline sheet.
void PaintFace(Painter& p, bool sad) {
  // Both moods share the head and the highlight and differ only in features. The gradient's centre
  // is up and to the left, matching the light on the other icons.
  const Vec2 c(64, 64);
  p.FillCircle(c, 56, Hex(0xe69500));
  p.FillCircle(c, 52, Paint::Radial({50, 44}, 72, Hex(0xfff176), Hex(0xffb300)));
  if (sad) {
    p.FillEllipse({46, 56}, {6, 9}, kInk);
    p.FillEllipse({82, 56}, {6, 9}, kInk);
    p.Line({34, 44}, {52, 38}, 5, kInk);
    p.Line({94, 44}, {76, 38}, 5, kInk);
    // A frown is the top of a circle: the arc's centre is at 106, well below the mouth, and 235 to
    // 305 is the stretch around its highest point, at y = 86. Smiles on the avatars use 30 to 150,
    // the bottom of a circle.
    p.Arc({64, 106}, 20, 235, 305, 6, kInk);
    p.FillEllipse({90, 74}, {5, 8}, Hex(0x4fc3f7));
  } else {
    p.FillCircle({46, 54}, 11, kWhite);
    p.FillCircle({82, 54}, 11, kWhite);
    // The pupils sit 1 right and 2 down from the whites' centres, which makes the eyes look
    // slightly down.
    p.FillCircle({47, 56}, 6, kInk);
    p.FillCircle({83, 56}, 6, kInk);
    p.FillEllipse({64, 90}, {11, 14}, kInk);
    p.FillEllipse({64, 96}, {7, 6}, Hex(0xe57373));
  }
  Gloss(p, {44, 26}, {18, 7}, -25, 0.3f);
}

// ---------------------------------------------------------------- avatars

void Eyes(Painter& p, Vec2 l, Vec2 r, float size) {
  // Both glints go to the upper left, not mirrored, because they reflect the same light. At size
  // 4.5 the glint is about 1.6 left, 2 up and 1.8 in radius.
  for (Vec2 e : {l, r}) {
    p.FillEllipse(e, {size, size * 1.25f}, kInk);
    p.FillCircle(e + Vec2(-size * 0.35f, -size * 0.45f), size * 0.4f, kWhite);
  }
}

void Cheeks(Painter& p, Vec2 l, Vec2 r, float size, Color c = Hex(0xff8a80, 0.55f)) {
  p.FillEllipse(l, {size, size * 0.65f}, c);
  p.FillEllipse(r, {size, size * 0.65f}, c);
}

// Has to come first, since it fills the whole disc and would cover anything drawn before it.
void AvatarBase(Painter& p, Color bg) {
  p.FillCircle({64, 64}, 62, Paint::Vertical(2, bg, 126, bg.Scaled(0.8f)));
}

void AvatarFinish(Painter& p) {
  // Has to come last. The clip trims whatever sticks out of the disc, such as shoulders and ears,
  // and the white ring follows it so that its own edge is not trimmed.
  p.ClipCircle({64, 64}, 62);
  p.Ring({64, 64}, 60, 5, Hex(0xffffff, 0.9f));
}

void PaintFarmerBoy(Painter& p) {
  AvatarBase(p, Hex(0x81d4fa));
  const Color skin = Hex(0xffcc80);
  // The shoulders run down to 140, past the 128 pixel picture, so their lower rounded corners
  // never show.
  p.FillRoundedRect({30, 104}, {98, 140}, 18, Hex(0x1e88e5));
  p.FillRoundedRect({44, 104}, {52, 140}, 2, Hex(0x1565c0));
  p.FillRoundedRect({76, 104}, {84, 140}, 2, Hex(0x1565c0));
  p.FillCircle({31, 74}, 8, skin.Scaled(0.95f));
  p.FillCircle({97, 74}, 8, skin.Scaled(0.95f));
  p.FillCircle({64, 74}, 33, Paint::Vertical(40, skin, 108, Hex(0xf5b36b)));
  Eyes(p, {52, 72}, {76, 72}, 4.5f);
  Cheeks(p, {44, 86}, {84, 86}, 7);
  p.Arc({64, 82}, 12, 30, 150, 4, kInk);
  // The crown and its band go over the head, and the brim follows to cover the band's lower edge.
  p.FillRoundedRect({36, 14}, {92, 50}, 16, Paint::Vertical(14, Hex(0xfff176), 50, Hex(0xfbc02d)));
  p.FillRoundedRect({36, 38}, {92, 48}, 2, Hex(0xe53935));
  p.FillEllipse({64, 50}, {52, 11}, Paint::Vertical(40, Hex(0xffee58), 60, Hex(0xf9a825)));
  AvatarFinish(p);
}

void PaintFarmerGirl(Painter& p) {
  AvatarBase(p, Hex(0xf8bbd0));
  const Color skin = Hex(0xffd6a5), hair = Hex(0xa0522d);
  p.FillRoundedRect({30, 104}, {98, 140}, 18, Hex(0x43a047));
  // Hair in two layers: the bunches and the large disc go behind the face, and the two tilted
  // ellipses after it form the fringe over the forehead.
  p.FillCircle({26, 84}, 13, hair);
  p.FillCircle({102, 84}, 13, hair);
  p.FillCircle({64, 66}, 40, hair);
  p.FillCircle({64, 76}, 32, Paint::Vertical(44, skin, 108, Hex(0xf7b98a)));
  p.FillEllipse({50, 46}, {22, 10}, hair, 20);
  p.FillEllipse({80, 46}, {18, 9}, hair, -20);
  p.FillRoundedRect({22, 74}, {32, 82}, 3, Hex(0xe53935));
  p.FillRoundedRect({96, 74}, {106, 82}, 3, Hex(0xe53935));
  Eyes(p, {52, 74}, {76, 74}, 4.5f);
  Cheeks(p, {44, 88}, {84, 88}, 7);
  p.Arc({64, 84}, 11, 30, 150, 4, Hex(0xc62828));
  AvatarFinish(p);
}

void PaintCow(Painter& p) {
  AvatarBase(p, Hex(0xaed581));
  const Color hide = Hex(0xfafafa);
  // Each right-hand ear part mirrors the left one: x becomes 128 - x and the angle changes sign.
  p.FillEllipse({26, 52}, {16, 9}, Hex(0xeeeeee), -25);
  p.FillEllipse({102, 52}, {16, 9}, Hex(0xeeeeee), 25);
  p.FillEllipse({26, 52}, {9, 5}, Hex(0xf8bbd0), -25);
  p.FillEllipse({102, 52}, {9, 5}, Hex(0xf8bbd0), 25);
  p.FillRoundedPolygon({{40, 36}, {34, 16}, {46, 30}}, 3, Hex(0xfff8e1));
  p.FillRoundedPolygon({{88, 36}, {94, 16}, {82, 30}}, 3, Hex(0xfff8e1));
  p.FillEllipse({64, 66}, {36, 40}, hide);
  p.FillEllipse({48, 50}, {12, 10}, kInk, 20);
  p.FillEllipse({86, 70}, {9, 12}, kInk, -10);
  Eyes(p, {52, 62}, {76, 62}, 4.5f);
  // The muzzle is painted after the patches, so it covers the bottom of the one on the cheek.
  p.FillEllipse({64, 94}, {28, 19}, Paint::Vertical(76, Hex(0xffc1cc), 112, Hex(0xf48fb1)));
  p.FillEllipse({54, 94}, {4, 6}, Hex(0xad1457));
  p.FillEllipse({74, 94}, {4, 6}, Hex(0xad1457));
  AvatarFinish(p);
}

void PaintPig(Painter& p) {
  AvatarBase(p, Hex(0xffe0b2));
  const Color pink = Hex(0xf8a5c2), dark = Hex(0xe57399);
  // The ears are full triangles whose lower corners disappear behind the head.
  p.FillRoundedPolygon({{30, 44}, {30, 14}, {54, 32}}, 5, dark);
  p.FillRoundedPolygon({{98, 44}, {98, 14}, {74, 32}}, 5, dark);
  p.FillCircle({64, 70}, 42, Paint::Vertical(28, Hex(0xfcc2d7), 112, pink));
  Eyes(p, {48, 60}, {80, 60}, 4.5f);
  Cheeks(p, {36, 78}, {92, 78}, 7, Hex(0xff6f91, 0.45f));
  p.FillEllipse({64, 86}, {20, 14}, Paint::Vertical(72, Hex(0xf48fb1), 100, dark));
  p.FillEllipse({57, 86}, {3.5f, 5.5f}, Hex(0xad1457));
  p.FillEllipse({71, 86}, {3.5f, 5.5f}, Hex(0xad1457));
  AvatarFinish(p);
}

void PaintChick(Painter& p) {
  AvatarBase(p, Hex(0x80cbc4));
  p.FillEllipse({60, 14}, {6, 12}, Hex(0xfbc02d), -20);
  p.FillEllipse({70, 16}, {5, 10}, Hex(0xfbc02d), 25);
  p.FillCircle({64, 72}, 44, Paint::Radial({52, 56}, 64, Hex(0xfff59d), Hex(0xfbc02d)));
  Eyes(p, {48, 64}, {80, 64}, 5);
  Cheeks(p, {38, 82}, {90, 82}, 7, Hex(0xff8a65, 0.5f));
  p.FillRoundedPolygon({{52, 78}, {76, 78}, {64, 94}}, 3, Hex(0xff8f00));
  // A thin dark line splits the single beak shape into an upper and a lower half.
  p.Line({56, 84}, {72, 84}, 1.5f, Hex(0xe65100));
  AvatarFinish(p);
}

void PaintSheep(Painter& p) {
  AvatarBase(p, Hex(0x9fa8da));
  const Color wool = Hex(0xfafafa), shade = Hex(0xe0e0e0);
  // The grey tufts need a loop of their own: drawn in pairs with the white ones, each grey tuft
  // would cover part of its white neighbour. The white ring is slightly smaller and 2 pixels
  // higher, so grey shows mainly underneath.
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) / 10.0f * 2 * kPi;
    p.FillCircle(Vec2(64, 62) + Vec2(std::cos(a) * 36, std::sin(a) * 34), 16, shade);
  }
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) / 10.0f * 2 * kPi;
    p.FillCircle(Vec2(64, 60) + Vec2(std::cos(a) * 34, std::sin(a) * 32), 14, wool);
  }
  p.FillEllipse({28, 66}, {13, 7}, Hex(0x6d4c41), -20);
  p.FillEllipse({100, 66}, {13, 7}, Hex(0x6d4c41), 20);
  p.FillEllipse({64, 74}, {24, 30}, Paint::Vertical(44, Hex(0x8d6e63), 104, Hex(0x5d4037)));
  // These tufts come after the face and cover its top edge, so the fleece seems to grow over the
  // forehead.
  for (Vec2 c : {Vec2(52, 40), Vec2(64, 36), Vec2(76, 40), Vec2(58, 46), Vec2(70, 46)})
    p.FillCircle(c, 9, wool);
  p.FillCircle({54, 70}, 6, kWhite);
  p.FillCircle({74, 70}, 6, kWhite);
  p.FillCircle({55, 71}, 3.5f, kInk);
  p.FillCircle({75, 71}, 3.5f, kInk);
  p.Arc({64, 88}, 7, 30, 150, 3, Hex(0x3e2723));
  AvatarFinish(p);
}

// ---------------------------------------------------------------- crops

void PaintWheat(Painter& p) {
  const Color stalk = Hex(0xc49a2c), grain = Hex(0xf9a825), grainLight = Hex(0xffd54f);
  struct Ear {
    Vec2 base, tip;
  };
  const Ear ears[3] = {{{58, 120}, {34, 26}}, {{64, 120}, {64, 14}}, {{70, 120}, {96, 26}}};
  // A stalk stops 35% of the way back from the tip, hidden among the grains; for the middle ear
  // that is y = 14 + 106 * 0.35, about 51. Drawing all the stalks first keeps them from crossing a
  // neighbouring ear.
  for (const Ear& e : ears) p.Line(e.base, e.tip + (e.base - e.tip) * 0.35f, 4, stalk);
  for (const Ear& e : ears) {
    // Base and tip must differ, or the normalised direction would be undefined. For the upright
    // ear dir is (0, -1), side is (1, 0) and deg is -90, so the same code lays out all three ears.
    const Vec2 dir = glm::normalize(e.tip - e.base);
    const Vec2 side(-dir.y, dir.x);
    const float deg = std::atan2(dir.y, dir.x) * 180.0f / kPi;
    for (int k = 0; k < 5; ++k) {
      // Five pairs of grains, 8 to 44 pixels back from the tip. Working towards the base makes
      // each pair overlap the one before it.
      const Vec2 at = e.tip - dir * (8.0f + 9.0f * static_cast<float>(k));
      for (float s : {-1.0f, 1.0f}) {
        const Vec2 g = at + side * (6.0f * s) - dir * 2.0f;
        // The bristle comes before its grain, which then hides the root. It leans outwards by 4
        // over its length of 16, and s picks the side.
        p.Line(g, g + dir * 16.0f + side * (4.0f * s), 1.2f, Hex(0xd4a534));
        p.FillEllipse(g, {8, 4.5f}, grain, deg + 30.0f * s);
        // The highlight is moved a pixel towards the ear's middle and a pixel towards its tip.
        p.FillEllipse(g - side * s + dir, {4.5f, 2}, grainLight, deg + 30.0f * s);
      }
    }
    p.FillEllipse(e.tip, {7, 4}, grain, deg);
  }
  p.FillRoundedRect({52, 92}, {76, 100}, 3, Hex(0x8d6e63));
}

void PaintCorn(Painter& p) {
  p.FillEllipse({64, 58}, {22, 46}, Paint::Vertical(12, Hex(0xfff176), 104, Hex(0xfbc02d)), 0);
  for (int row = 0; row < 9; ++row)
    for (int col = -2; col <= 2; ++col) {
      const float y = 22.0f + static_cast<float>(row) * 8.5f;
      // Half the width available to kernels at this height, from the equation of an ellipse: about
      // 12.5 in the top row and almost 20 near the middle. The max keeps the square root defined
      // if a row is ever placed beyond the cob's ends.
      const float half = 20.0f * std::sqrt(std::max(0.0f, 1.0f - std::pow((y - 58) / 46, 2.0f)));
      // Columns close up as the cob narrows, and odd rows shift 3 pixels to the right for a
      // staggered pattern.
      const float x = 64.0f + static_cast<float>(col) * half * 0.38f + (row % 2 ? 3.0f : 0.0f);
      // Drops kernels that would touch the edge. In row 3 half is about 19.5: column 2 lands 17.8
      // from the middle, over the limit of 16.5, while column -2 lands only 11.8 away and stays.
      // The shift costs each odd row its rightmost kernel.
      if (std::abs(x - 64) > half - 3) continue;
      p.FillEllipse({x, y}, {3.6f, 3.2f}, Hex(0xf9a825, 0.55f));
      p.FillCircle({x - 1, y - 1}, 1.4f, Hex(0xfffde7, 0.7f));
    }
  // The husk leaves follow the kernels so that they wrap over the sides of the cob.
  p.FillPolygon({{64, 122}, {30, 40}, {44, 44}, {60, 96}},
                Paint::Vertical(40, Hex(0x9ccc65), 122, Hex(0x558b2f)));
  p.FillPolygon({{64, 122}, {98, 40}, {84, 44}, {68, 96}},
                Paint::Vertical(40, Hex(0x8bc34a), 122, Hex(0x33691e)));
  p.Line({64, 104}, {64, 124}, 6, Hex(0x689f38));
}

void PaintCarrot(Painter& p) {
  const std::vector<Vec2> root = {{40, 40}, {88, 40}, {70, 116}, {62, 120}, {58, 116}};
  p.FillRoundedPolygon(root, 8, Paint::Linear({40, 40}, Hex(0xffb74d), {90, 60}, Hex(0xef6c00)));
  // The short marks drift right by a small fraction of y - 40, following the root as it narrows:
  // the first starts at about x = 51.9.
  for (float y : {56.0f, 72.0f, 88.0f})
    p.Line({50 + (y - 40) * 0.12f, y}, {60 + (y - 40) * 0.1f, y + 2}, 2.5f, Hex(0xe65100, 0.7f));
  p.Line({80 - 4, 64}, {72, 66}, 2.5f, Hex(0xe65100, 0.7f));
  // Three leaves fanned at -25, 0 and 25 degrees, with their feet at about the height where the
  // root begins.
  p.FillEllipse({52, 20}, {7, 20}, Hex(0x689f38), -25);
  p.FillEllipse({64, 16}, {7, 22}, Hex(0x7cb342), 0);
  p.FillEllipse({76, 20}, {7, 20}, Hex(0x558b2f), 25);
}

void PaintCabbage(Painter& p) {
  const Vec2 c(64, 68);
  p.FillCircle(c, 52, Paint::Radial({54, 56}, 70, Hex(0x9ccc65), Hex(0x33691e)));
  for (int i = 0; i < 7; ++i) {
    const float a = static_cast<float>(i) / 7.0f * 360.0f;
    const float r = a * kPi / 180.0f;
    // Adding 90 turns each leaf's long side across the radius, so the seven wrap around the heart.
    // They reach 30 + 16 = 46, inside the outer disc of 52, which shows as a dark rim.
    p.FillEllipse(c + Vec2(std::cos(r), std::sin(r)) * 30.0f, {24, 16}, Hex(0x7cb342, 0.85f),
                  a + 90);
  }
  p.FillCircle(c + Vec2(-2, -2), 26, Paint::Radial({56, 56}, 34, Hex(0xe6ee9c), Hex(0x9ccc65)));
  p.Arc(c, 18, 200, 340, 2.5f, Hex(0x689f38));
  p.Arc(c + Vec2(4, 6), 10, 180, 300, 2.5f, Hex(0x689f38));
  for (int i = 0; i < 7; ++i) {
    // The 0.2 radian offset, about 11 degrees, moves the veins off the leaves' centre lines. They
    // begin at 28, roughly where the heart ends.
    const float r = static_cast<float>(i) / 7.0f * 2 * kPi + 0.2f;
    p.Line(c + Vec2(std::cos(r), std::sin(r)) * 28.0f, c + Vec2(std::cos(r), std::sin(r)) * 48.0f,
           2, Hex(0xdcedc8, 0.7f));
  }
}

void PaintSunflower(Painter& p) {
  const Vec2 c(64, 52);
  p.Line({64, 80}, {64, 124}, 6, Hex(0x558b2f));
  p.FillEllipse({50, 104}, {14, 6}, Hex(0x7cb342), -30);
  p.FillEllipse({78, 98}, {14, 6}, Hex(0x689f38), 30);
  for (int i = 0; i < 14; ++i) {
    const float a = static_cast<float>(i) / 14.0f * 360.0f;
    const float r = a * kPi / 180.0f;
    // Here the angle is used unchanged, so petals point outwards, unlike the cabbage leaves. They
    // span 16 to 44 from the centre, and the seed disc of radius 22 painted afterwards hides their
    // inner ends.
    p.FillEllipse(c + Vec2(std::cos(r), std::sin(r)) * 30.0f, {14, 7},
                  Hex(i % 2 ? 0xffca28 : 0xffb300), a);
  }
  p.FillCircle(c, 22, Paint::Radial({58, 46}, 26, Hex(0x8d6e63), Hex(0x4e342e)));
  for (int i = 0; i < 10; ++i) {
    const float r = static_cast<float>(i) / 10.0f * 2 * kPi;
    p.FillCircle(c + Vec2(std::cos(r), std::sin(r)) * 12.0f, 2.2f, Hex(0x3e2723, 0.8f));
  }
}

void PaintPumpkin(Painter& p) {
  const Vec2 c(64, 74);
  const Paint orange = Paint::Radial({54, 62}, 60, Hex(0xffb74d), Hex(0xe65100));
  // The side lobes come first so that the middle one overlaps them and reads as the nearest. The
  // two arcs then mark the creases on it: 100 to 260 on the left, and -80 to 80, its mirror image,
  // on the right.
  p.FillEllipse(c + Vec2(-26, 0), {26, 38}, orange, 0);
  p.FillEllipse(c + Vec2(26, 0), {26, 38}, orange, 0);
  p.FillEllipse(c, {30, 42}, Paint::Radial({58, 60}, 50, Hex(0xffcc80), Hex(0xef6c00)), 0);
  p.Arc(c, 20, 100, 260, 2.5f, Hex(0xbf360c, 0.6f));
  p.Arc(c, 20, -80, 80, 2.5f, Hex(0xbf360c, 0.6f));
  p.FillRoundedRect({58, 22}, {70, 40}, 3, Hex(0x6d4c41));
  p.FillEllipse({80, 30}, {12, 6}, Hex(0x7cb342), -20);
}

// ---------------------------------------------------------------- vehicles (side views, facing
// right)

void Wheel(Painter& p, Vec2 c, float r) {
  // Everything scales with r except the 1 pixel inset of the tread. The lugs stick out past the
  // tyre: for r = 28 they reach about 30.9, which matters when placing a wheel near the edge of
  // the picture.
  p.FillCircle(c, r, Hex(0x212121));
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) / 12.0f * 2 * kPi;
    p.FillCircle(c + Vec2(std::cos(a), std::sin(a)) * (r - 1), r * 0.14f, Hex(0x212121));
  }
  p.Ring(c, r * 0.78f, r * 0.08f, Hex(0x424242));
  p.FillCircle(c, r * 0.5f,
               Paint::Vertical(c.y - r * 0.5f, Hex(0xffee58), c.y + r * 0.5f, Hex(0xf9a825)));
  p.FillCircle(c, r * 0.18f, Hex(0x616161));
}

void PaintTractor(Painter& p) {
  const Paint red = Paint::Vertical(30, Hex(0xff6f60), 92, Hex(0xc62828));
  // The exhaust ends where the bonnet starts, and the cab is painted over the bonnet's rear end.
  p.FillRoundedRect({96, 22}, {101, 56}, 2, Hex(0x424242));
  p.FillRoundedRect({60, 56}, {118, 88}, 8, red);
  for (float x : {98.0f, 104.0f, 110.0f}) p.Line({x, 64}, {x, 80}, 2, Hex(0x8e1c1c));
  p.FillRoundedRect({22, 24}, {66, 90}, 6, red);
  p.FillRoundedRect({18, 18}, {70, 28}, 4, Hex(0x424242));
  p.FillRoundedRect({30, 32}, {60, 60}, 4, Paint::Vertical(32, Hex(0xe1f5fe), 60, Hex(0x81d4fa)));
  p.Line({36, 54}, {52, 36}, 3, Hex(0xffffff, 0.6f));
  p.FillRoundedRect({10, 72}, {30, 84}, 3, Hex(0x616161));
  // Wheels go on last, in front of the body. A wheel's y plus its radius gives the ground, here
  // 118 and 117; the other two vehicles use 118 for both wheels, so keep that sum when resizing
  // one.
  Wheel(p, {40, 90}, 28);
  Wheel(p, {100, 100}, 17);
}

void PaintHarvester(Painter& p) {
  const Paint green = Paint::Vertical(24, Hex(0x8bd34a), 96, Hex(0x2e7d32));
  // Unloading auger folded along the back.
  p.Line({18, 30}, {58, 26}, 6, Hex(0x558b2f));
  p.FillRoundedRect({14, 34}, {92, 92}, 8, green);
  p.FillRoundedRect({22, 42}, {50, 60}, 3, Hex(0x1b5e20, 0.35f));
  p.FillRoundedRect({60, 10}, {92, 40}, 6, Hex(0x2e7d32));
  p.FillRoundedRect({64, 14}, {90, 36}, 4, Paint::Vertical(14, Hex(0xe1f5fe), 36, Hex(0x81d4fa)));
  p.Line({70, 32}, {82, 18}, 3, Hex(0xffffff, 0.6f));
  // The header and its reel at the front.
  p.FillRoundedPolygon({{92, 70}, {124, 76}, {124, 94}, {92, 92}}, 3, Hex(0xfdd835));
  p.Ring({110, 66}, 13, 3, Hex(0xf9a825));
  for (int i = 0; i < 4; ++i) {
    // The angles cover only half a turn because each line runs through the hub: four lines at 0,
    // 45, 90 and 135 degrees make eight spokes.
    const float a = static_cast<float>(i) / 4.0f * kPi;
    p.Line(Vec2(110, 66) - Vec2(std::cos(a), std::sin(a)) * 13.0f,
           Vec2(110, 66) + Vec2(std::cos(a), std::sin(a)) * 13.0f, 2.5f, Hex(0xf9a825));
  }
  p.FillCircle({110, 66}, 3.5f, Hex(0x616161));
  Wheel(p, {72, 96}, 22);
  Wheel(p, {30, 104}, 14);
}

void PaintForager(Painter& p) {
  const Paint body = Paint::Vertical(36, Hex(0x64b5f6), 96, Hex(0x1565c0));
  // The spout arching over the cab towards a trailer.
  p.Arc({54, 50}, 34, 190, 320, 9, Hex(0x0d47a1));
  p.Arc({54, 50}, 34, 190, 320, 5, Hex(0x90caf9));
  p.FillRoundedPolygon({{78, 20}, {92, 16}, {94, 26}, {80, 30}}, 2, Hex(0x0d47a1));
  p.FillRoundedRect({12, 44}, {92, 94}, 8, body);
  p.FillRoundedRect({52, 22}, {84, 50}, 6, Hex(0x0d47a1));
  p.FillRoundedRect({56, 26}, {82, 46}, 4, Paint::Vertical(26, Hex(0xe1f5fe), 46, Hex(0x81d4fa)));
  p.Line({62, 42}, {74, 28}, 3, Hex(0xffffff, 0.6f));
  p.FillRoundedRect({20, 54}, {46, 64}, 3, Hex(0xffffff, 0.3f));
  // Row-crop header with its snouts.
  p.FillRoundedPolygon({{92, 72}, {122, 80}, {122, 96}, {92, 94}}, 3, Hex(0xff7043));
  // Each snout is the same slanted shape, leaning forwards from the header's lower edge and placed
  // by x alone.
  for (float x : {100.0f, 110.0f, 120.0f})
    p.FillRoundedPolygon({{x - 5, 94}, {x + 3, 94}, {x + 6, 102}, {x - 2, 102}}, 1.5f,
                         Hex(0xd84315));
  Wheel(p, {68, 98}, 20);
  Wheel(p, {28, 104}, 14);
}

// ---------------------------------------------------------------- panels and buttons

constexpr int kSlice = 96;

// The colours are captured by value, as the closure outlives the call. The opacity applies to both
// edge and face, and no shadow is added.
Picture Panel(Color top, Color bottom, Color edge, float alpha = 1.0f) {
  return {kSlice, [=] {
            Image img(kSlice, kSlice);
            Painter p(img);
            p.FillRoundedRect({2, 2}, {94, 94}, 24, edge.WithAlpha(alpha));
            p.FillRoundedRect(
                {6, 6}, {90, 90}, 20,
                Paint::Vertical(6, top.WithAlpha(alpha), 90, bottom.WithAlpha(alpha)));
            return img;
          }};
}

// Built up from the bottom: a soft dark base, the lip, the face and a gloss strip. The face ends
// at 80 and the lip at 90, so 10 pixels of lip show below and give the button its thickness.
Picture Button(Color top, Color face, Color lip) {
  return {kSlice, [=] {
            Image img(kSlice, kSlice);
            Painter p(img);
            p.FillRoundedRect({2, 6}, {94, 94}, 26, Hex(0x000000, 0.18f));
            p.FillRoundedRect({2, 2}, {94, 90}, 26, lip);
            p.FillRoundedRect({5, 4}, {91, 80}, 23, Paint::Vertical(4, top, 80, face));
            p.FillRoundedRect({14, 9}, {82, 28}, 9, Hex(0xffffff, 0.28f));
            return img;
          }};
}

// Like Icon but without the shadow, which would otherwise become part of the shape and be tinted
// and stretched with it.
Picture Shape(int size, std::function<void(Painter&)> paint) {
  return {size, [size, paint = std::move(paint)] {
            Image img(size, size);
            Painter p(img);
            paint(p);
            return img;
          }};
}

void RegisterPanels() {
  // The border has to contain the whole rounded corner, or stretching would distort it. A panel's
  // corner starts 2 pixels in and has radius 24, so it ends at 26, within the 32.
  const Vec4 panelBorder(32, 32, 32, 32);
  Add("Panel", Panel(Hex(0xffffff), Hex(0xeef1f4), Hex(0xc9d1d9)), panelBorder);
  Add("PanelDark", Panel(Hex(0x455a64), Hex(0x263238), Hex(0x607d8b), 0.94f), panelBorder);
  Add("PanelBlue", Panel(Hex(0x4fc3f7), Hex(0x0288d1), Hex(0x01579b)), panelBorder);
  Add("PanelGreen", Panel(Hex(0xaed581), Hex(0x689f38), Hex(0x33691e)), panelBorder);
  Add("PanelWood", Panel(Hex(0xbc8f6a), Hex(0x8d6e63), Hex(0x5d4037)), panelBorder);
  Add("PanelCream", Panel(Hex(0xfff8e1), Hex(0xffecb3), Hex(0xd7a86e)), panelBorder);

  // Buttons: the lip below the face stays inside the bottom border when sliced.
  const Vec4 buttonBorder(32, 36, 32, 32);
  Add("ButtonGreen", Button(Hex(0x9be15d), Hex(0x43a047), Hex(0x2e7d32)), buttonBorder);
  Add("ButtonBlue", Button(Hex(0x6ec6ff), Hex(0x1e88e5), Hex(0x1256a8)), buttonBorder);
  Add("ButtonOrange", Button(Hex(0xffc46b), Hex(0xfb8c00), Hex(0xc25e00)), buttonBorder);
  Add("ButtonRed", Button(Hex(0xff7b72), Hex(0xe53935), Hex(0xa31515)), buttonBorder);
  Add("ButtonYellow", Button(Hex(0xfff08a), Hex(0xffc107), Hex(0xd38b00)), buttonBorder);
  Add("ButtonPurple", Button(Hex(0xc5a8ff), Hex(0x7e57c2), Hex(0x4a2d94)), buttonBorder);
  Add("ButtonGrey", Button(Hex(0xf0f0f0), Hex(0xa7a7a7), Hex(0x6b6b6b)), buttonBorder);
  Add("ButtonWhite", Button(Hex(0xffffff), Hex(0xe9ecef), Hex(0xb8c0c8)), buttonBorder);

  // Plain white shapes the interface tints: round buttons, bars, badges, frames.
  Add("Circle", Shape(64, [](Painter& p) { p.FillCircle({32, 32}, 31, kWhite); }));
  // The same rule at a smaller size: inset 1 plus radius 14 is 15, within the border of 16. The
  // frame below reaches 15 as well, from 3 plus 12.
  Add("RoundedRect",
      Shape(48,
            [](Painter& p) {
              p.FillRoundedRect({1, 1}, {47, 47}, 14, kWhite);
            }),
      Vec4(16, 16, 16, 16));
  Add("Frame",
      Shape(48,
            [](Painter& p) {
              p.StrokeRoundedRect({3, 3}, {45, 45}, 12, 4, kWhite);
            }),
      Vec4(16, 16, 16, 16));
  // Sideways, the 14 pixel borders leave a strip of 4 pixels to stretch. The fill that goes with
  // it is inset by 2, so its borders are 13.
  Add("BarBack",
      Shape(32,
            [](Painter& p) {
              p.FillRoundedRect({0, 4}, {32, 28}, 12, Hex(0x000000, 0.45f));
              p.FillRoundedRect({2, 6}, {30, 26}, 10, Hex(0x1a1a1a, 0.55f));
            }),
      Vec4(14, 14, 14, 14));
  Add("BarFill",
      Shape(32,
            [](Painter& p) {
              p.FillRoundedRect({2, 6}, {30, 26}, 10,
                                Paint::Vertical(6, Hex(0xffffff), 26, Hex(0xd0d0d0)));
              p.FillRoundedRect({6, 8}, {26, 13}, 2.5f, Hex(0xffffff, 0.6f));
            }),
      Vec4(13, 13, 13, 13));
  Add("SoftDot", Shape(64, [](Painter& p) {
        // The outer colour is white at zero opacity, so only the opacity falls towards the rim and
        // a tint keeps its hue.
        p.FillCircle({32, 32}, 31, Paint::Radial({32, 32}, 31, kWhite, Hex(0xffffff, 0.0f)));
      }));
  Add("Shadow",
      Shape(64,
            [](Painter& p) {
              // The rectangle stays 12 pixels away from the edges to give the blur room to spread.
              p.FillRoundedRect({12, 12}, {52, 52}, 14, Hex(0x000000, 0.6f));
              // Replaces the painter's image with its blurred copy. The assignment goes through
              // the painter to the image that Shape returns, so it must be the last step.
              p.image() = engine::BlurImage(p.image(), 6);
            }),
      Vec4(24, 24, 24, 24));
}

// std::function lets one table hold plain drawing functions and the small lambdas that fix a flag
// such as left or on.
struct Entry {
  const char* name;
  std::function<void(Painter&)> paint;
};

}  // namespace

// Declared by hand, as no header provides it. The name, namespace and parameters must match the
// definition, or the program will not link.
void RegisterRewardSprites();  // reward_sprites.cpp

// A picture's position here is its number in rich text: Coin is 0, FaceSad 10, Avatar0 21. Add new
// names at the end, because inserting or reordering changes what existing texts show. Each entry
// must also be a registered sprite name.
const std::vector<std::string>& DefaultSheet() {
  static const std::vector<std::string> sheet = {
      "Coin",      "Gem",     "Cash",    "AdIcon",  "Star",    "Lock",    "Check",
      "Arrow",     "Wheat",   "Corn",    "FaceSad", "Carrot",  "Cabbage", "Tractor",
      "Harvester", "FaceWow", "Forager", "Trophy",  "Gift",    "Fuel",    "Wrench",
      "Avatar0",   "Avatar1", "Avatar2", "Avatar3", "Avatar4", "Avatar5"};
  return sheet;
}

// Returns the live list, not a copy. It holds what passed through Add, in order of first
// registration, panels and buttons included. Aliases are left out, and so are the reward pictures,
// which register with the engine directly.
const std::vector<std::string>& GameSpriteNames() { return Names(); }

void RegisterGameSprites() {
  // The table is needed only during this call. Its order becomes the order of the names reported
  // by GameSpriteNames, while rich text numbering comes from DefaultSheet instead.
  const std::vector<Entry> icons = {
      {"Coin", PaintCoin},
      {"Gem", PaintGem},
      {"Cash", PaintCash},
      {"AdIcon", PaintAd},
      {"Lock", PaintLock},
      {"Check", PaintCheck},
      {"CheckCircle", PaintCheckCircle},
      {"Arrow", [](Painter& p) { PaintArrow(p, false); }},
      {"ArrowLeft", [](Painter& p) { PaintArrow(p, true); }},
      {"Star", [](Painter& p) { PaintStar(p, true); }},
      {"StarEmpty", [](Painter& p) { PaintStar(p, false); }},
      {"Close", PaintClose},
      {"Settings", PaintGear},
      {"Home", PaintHome},
      {"Play", PaintPlay},
      {"Pause", PaintPause},
      {"Restart", PaintRestart},
      {"SoundOn", [](Painter& p) { PaintSpeaker(p, true); }},
      {"SoundOff", [](Painter& p) { PaintSpeaker(p, false); }},
      {"MusicOn", [](Painter& p) { PaintMusic(p, true); }},
      {"MusicOff", [](Painter& p) { PaintMusic(p, false); }},
      {"Gift", PaintGift},
      {"Trophy", PaintTrophy},
      {"Fuel", PaintFuel},
      {"Wrench", PaintWrench},
      {"Hand", PaintHand},
      {"FaceSad", [](Painter& p) { PaintFace(p, true); }},
      {"FaceWow", [](Painter& p) { PaintFace(p, false); }},
      {"Avatar0", PaintFarmerBoy},
      {"Avatar1", PaintFarmerGirl},
      {"Avatar2", PaintCow},
      {"Avatar3", PaintPig},
      {"Avatar4", PaintChick},
      {"Avatar5", PaintSheep},
      {"Wheat", PaintWheat},
      {"Corn", PaintCorn},
      {"Carrot", PaintCarrot},
      {"Cabbage", PaintCabbage},
      {"Sunflower", PaintSunflower},
      {"Pumpkin", PaintPumpkin},
      {"Tractor", PaintTractor},
      {"Harvester", PaintHarvester},
      {"Forager", PaintForager},
  };
  // Icon receives a copy of the drawing function, so the stored pictures do not depend on this
  // local table.
  for (const Entry& e : icons) Add(e.name, Icon(e.paint));
  // The banknote is also the icon rich text asks for by name.
  Add("CashIcon", Icon(PaintCash));
  RegisterPanels();
  // These names bypass Add and therefore its check for duplicates.
  RegisterRewardSprites();

  // Rich text finds sheet entries as "Sheet/N", and a one-picture sheet by its own name.
  const auto& sheet = DefaultSheet();
  // Ties each number to its name: the entry at index 10 makes the sheet's name followed by "/10"
  // stand for FaceSad.
  for (size_t i = 0; i < sheet.size(); ++i)
    engine::Sprites::Alias(std::string(engine::ui::kDefaultSpriteSheet) + "/" + std::to_string(i),
                           sheet[i]);
  // A second name for an existing sprite, with no picture of its own, whereas CashIcon above is
  // registered as a separate one.
  engine::Sprites::Alias("AdsIcon", "AdIcon");
}

}  // namespace art
