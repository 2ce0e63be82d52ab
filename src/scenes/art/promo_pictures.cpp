// Painting the promotion pictures. Each is a small scene in the menus' style: a soft sky or
// wall, rounded hills and ground, and the game's own icons as the actors, scaled from their
// painted sprites. Sizes are in hundredths of the picture's height, so one composition serves
// the square tile, the wide banner and the house ad's landscape picture alike; a wider picture
// shows more of the scenery around the same subject.
#include "scenes/art/promo_pictures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "platform/render/painter.hpp"
#include "platform/render/sprite.hpp"

namespace art {
namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

Color Hex(uint32_t rgb, float a = 1.0f) { return Color::Hex(rgb, a); }

// A picture in height-hundredths: `U(x, y)` maps to pixels, `W` is the width in the same unit.
struct Stage {
  Painter& p;
  float u;  // pixels per unit
  float W;  // width in units
  float cx() const { return W * 0.5f; }
  Vec2 U(float x, float y) const { return {x * u, y * u}; }
  float S(float v) const { return v * u; }
};

// Samples a sprite's picture with bilinear filtering at (x, y) in its own pixels.
void Sample(const Image& img, int ox, int oy, int w, int h, float x, float y, float out[4]) {
  x = std::clamp(x, 0.0f, static_cast<float>(w - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(h - 1));
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  for (int c = 0; c < 4; ++c) {
    // Premultiplied, so transparent edges do not bleed dark fringes.
    auto v = [&](int sx, int sy) {
      const uint8_t* px = img.at(ox + sx, oy + sy);
      return c == 3 ? px[3] / 255.0f : px[c] / 255.0f * (px[3] / 255.0f);
    };
    out[c] = (v(x0, y0) * (1 - fx) + v(x1, y0) * fx) * (1 - fy) +
             (v(x0, y1) * (1 - fx) + v(x1, y1) * fx) * fy;
  }
}

// Draws a registered sprite centred at `c`, `size` units across, optionally mirrored.
void Stamp(Stage& s, const char* sprite, Vec2 c, float size, bool mirror = false) {
  const engine::Sprite* sp = engine::Sprites::Find(sprite);
  if (!sp || !sp->texture)
    throw std::logic_error(std::string("promotion picture needs sprite ") + sprite +
                           "; register the game's sprites first");
  const Image& src = sp->texture->image();
  const int px = std::max(1, static_cast<int>(std::lround(s.S(size))));
  Image layer(px, px);
  const float scale = static_cast<float>(sp->w) / static_cast<float>(px);
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      float v[4];
      const float sx = (static_cast<float>(mirror ? px - 1 - x : x) + 0.5f) * scale - 0.5f;
      const float sy = (static_cast<float>(y) + 0.5f) * scale - 0.5f;
      Sample(src, sp->x, sp->y, sp->w, sp->h, sx, sy, v);
      uint8_t* d = layer.at(x, y);
      const float a = v[3];
      for (int k = 0; k < 3; ++k)
        d[k] = static_cast<uint8_t>(
            std::lround(std::clamp(a > 0 ? v[k] / a : 0.0f, 0.0f, 1.0f) * 255));
      d[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  s.p.Composite(layer, s.U(c.x, c.y) - Vec2(static_cast<float>(px) * 0.5f));
}

void Sky(Stage& s, uint32_t top, uint32_t bottom) {
  s.p.FillRoundedRect({0, 0}, s.U(s.W, 100), 0,
                      Paint::Vertical(0, Hex(top), s.S(100), Hex(bottom)));
}

void Sun(Stage& s, Vec2 c, float r) {
  s.p.FillCircle(s.U(c.x, c.y), s.S(r * 1.6f), Hex(0xfff59d, 0.35f));
  s.p.FillCircle(s.U(c.x, c.y), s.S(r), Hex(0xffee58));
}

void Cloud(Stage& s, Vec2 c, float r) {
  for (const Vec2 o : {Vec2(-1.1f, 0.25f), Vec2(0, 0), Vec2(1.1f, 0.3f)})
    s.p.FillCircle(s.U(c.x + o.x * r, c.y + o.y * r), s.S(r * (o.x == 0 ? 1.0f : 0.75f)),
                   Hex(0xffffff, 0.92f));
}

// Rolling hills along `y`, repeated across the whole width.
void Hills(Stage& s, float y, float r, uint32_t colour) {
  for (float x = -r * 0.5f; x < s.W + r; x += r * 1.4f)
    s.p.FillEllipse(s.U(x, y), {s.S(r), s.S(r * 0.45f)}, Hex(colour));
  s.p.FillRoundedRect(s.U(0, y), s.U(s.W, 100), 0, Hex(colour));
}

// Ploughed rows from the horizon to the bottom edge.
void FieldRows(Stage& s, float top, uint32_t soil, uint32_t furrow) {
  s.p.FillRoundedRect(s.U(0, top), s.U(s.W, 100), 0,
                      Paint::Vertical(s.S(top), Hex(soil), s.S(100), Hex(furrow)));
  for (float y = top + 5; y < 100; y += 7 + (y - top) * 0.18f)
    s.p.Line(s.U(0, y), s.U(s.W, y), s.S(0.9f + (y - top) * 0.04f), Hex(furrow, 0.7f));
}

void Rays(Stage& s, Vec2 c, int count, Color colour) {
  const float len = std::max(s.W, 100.0f);
  for (int i = 0; i < count; ++i) {
    const float a0 = (static_cast<float>(i) + 0.0f) / count * 2 * kPi;
    const float a1 = (static_cast<float>(i) + 0.5f) / count * 2 * kPi;
    s.p.FillPolygon({s.U(c.x, c.y), s.U(c.x + std::cos(a0) * len, c.y + std::sin(a0) * len),
                     s.U(c.x + std::cos(a1) * len, c.y + std::sin(a1) * len)},
                    colour);
  }
}

// ---------------------------------------------------------------- the pictures

// The crop mode: a ploughed field and the tractor working it, wheat ripening behind.
void CropField(Stage& s) {
  Sky(s, 0x81d4fa, 0xe1f5fe);
  Sun(s, {s.W - 16, 16}, 8);
  Cloud(s, {18, 18}, 6);
  Hills(s, 44, 26, 0x9ccc65);
  FieldRows(s, 52, 0xa1887f, 0x6d4c41);
  for (float x = 6; x < s.W; x += 11) Stamp(s, "Wheat", {x, 48}, 16);
  Stamp(s, "Tractor", {s.cx() - 4, 66}, 62);
}

// The transport mode: the tractor pulling a trolley of animals along a lane.
void Transport(Stage& s) {
  Sky(s, 0x80deea, 0xe0f7fa);
  Cloud(s, {s.W - 22, 16}, 7);
  Cloud(s, {14, 24}, 5);
  Hills(s, 50, 30, 0x8bc34a);
  s.p.FillRoundedRect(s.U(0, 76), s.U(s.W, 92), 0, Hex(0xbcaaa4));
  for (float x = 2; x < s.W; x += 12)
    s.p.Line(s.U(x, 84), s.U(x + 5, 84), s.S(1.2f), Hex(0xefebe9));
  // Fence posts along the lane.
  for (float x = 3; x < s.W; x += 9)
    s.p.FillRoundedRect(s.U(x, 58), s.U(x + 2, 74), s.S(0.8f), Hex(0x8d6e63));
  s.p.Line(s.U(0, 62), s.U(s.W, 62), s.S(1.5f), Hex(0xa1887f));
  s.p.Line(s.U(0, 69), s.U(s.W, 69), s.S(1.5f), Hex(0xa1887f));
  const float x0 = s.cx() - 44;
  // The trolley: a wooden crate on two wheels, the animals looking over its side.
  Stamp(s, "Avatar2", {x0 + 14, 50}, 22);
  Stamp(s, "Avatar3", {x0 + 32, 52}, 20);
  Stamp(s, "Avatar5", {x0 + 23, 46}, 18);
  s.p.FillRoundedRect(s.U(x0, 54), s.U(x0 + 46, 76), s.S(3),
                      Paint::Vertical(s.S(54), Hex(0xffb74d), s.S(76), Hex(0xe65100)));
  for (float y : {61.0f, 68.0f})
    s.p.Line(s.U(x0 + 2, y), s.U(x0 + 44, y), s.S(1.2f), Hex(0xbf360c, 0.6f));
  s.p.Line(s.U(x0 + 46, 72), s.U(x0 + 56, 74), s.S(2), Hex(0x424242));
  for (float x : {x0 + 12, x0 + 34}) {
    s.p.FillCircle(s.U(x, 78), s.S(7), Hex(0x212121));
    s.p.FillCircle(s.U(x, 78), s.S(3.5f), Hex(0xffca28));
  }
  Stamp(s, "Tractor", {x0 + 74, 66}, 42);
}

// The contract mode: the yard's workshop and fuel pump, a job paid in coins.
void Contract(Stage& s) {
  Sky(s, 0xffcc80, 0xfff3e0);
  Sun(s, {18, 20}, 9);
  Hills(s, 58, 28, 0xaed581);
  s.p.FillRoundedRect(s.U(0, 78), s.U(s.W, 100), 0, Hex(0x9e9e9e));
  const float c = s.cx();
  // The workshop: a red shed with a rolling door and a wrench sign.
  s.p.FillRoundedPolygon({s.U(c - 40, 40), s.U(c - 12, 22), s.U(c + 16, 40)}, s.S(2),
                         Hex(0x6d4c41));
  s.p.FillRoundedRect(s.U(c - 36, 38), s.U(c + 12, 80), s.S(2.5f),
                      Paint::Vertical(s.S(38), Hex(0xef5350), s.S(80), Hex(0xb71c1c)));
  s.p.FillRoundedRect(s.U(c - 28, 52), s.U(c + 4, 80), s.S(1.5f), Hex(0xcfd8dc));
  for (float y = 56; y < 80; y += 5)
    s.p.Line(s.U(c - 27, y), s.U(c + 3, y), s.S(0.8f), Hex(0x90a4ae));
  Stamp(s, "Wrench", {c - 12, 34}, 14);
  // The fuel pump beside it.
  Stamp(s, "Fuel", {c + 28, 62}, 38);
  Stamp(s, "Coin", {c + 44, 34}, 16);
  Stamp(s, "Coin", {c + 36, 26}, 12);
}

// The garage: a tractor on the turntable under the lights, stars for its upgrades.
void Garage(Stage& s) {
  Sky(s, 0x37474f, 0x607d8b);
  for (float x = 4; x < s.W; x += 14)
    s.p.FillRoundedRect(s.U(x, 0), s.U(x + 1.2f, 62), 0, Hex(0x263238, 0.5f));
  s.p.FillRoundedRect(s.U(0, 62), s.U(s.W, 100), 0,
                      Paint::Vertical(s.S(62), Hex(0x90a4ae), s.S(100), Hex(0x546e7a)));
  const float c = s.cx();
  s.p.FillPolygon({s.U(c - 6, 0), s.U(c + 6, 0), s.U(c + 40, 84), s.U(c - 40, 84)},
                  Hex(0xfff9c4, 0.22f));
  s.p.FillEllipse(s.U(c, 80), {s.S(40), s.S(9)}, Hex(0x263238));
  s.p.FillEllipse(s.U(c, 78), {s.S(40), s.S(9)},
                  Paint::Vertical(s.S(69), Hex(0xeceff1), s.S(87), Hex(0xb0bec5)));
  Stamp(s, "Tractor", {c, 54}, 56);
  Stamp(s, "ArrowLeft", {c - 50, 56}, 18);
  Stamp(s, "Arrow", {c + 50, 56}, 18);
  for (int i = 0; i < 3; ++i) Stamp(s, "Star", {c - 12 + 12.0f * i, 14}, 12);
}

// The prize wheel, mid-spin, coins flying off it.
void LuckyWheel(Stage& s) {
  Sky(s, 0x7e57c2, 0x4527a0);
  const Vec2 c{s.cx(), 54};
  Rays(s, c, 16, Hex(0xffffff, 0.08f));
  // The wedges in the wheel's own colours (its disc sprite is white, tinted per wedge).
  const uint32_t wedges[] = {0xef5350, 0xffca28, 0x66bb6a, 0x42a5f5, 0xab47bc, 0xffa726};
  for (int i = 0; i < 12; ++i) {
    std::vector<Vec2> fan = {s.U(c.x, c.y)};
    for (int k = 0; k <= 6; ++k) {
      const float a =
          (static_cast<float>(i) + static_cast<float>(k) / 6.0f) / 12.0f * 2 * kPi + 0.2f;
      fan.push_back(s.U(c.x + std::cos(a) * 39, c.y + std::sin(a) * 39));
    }
    s.p.FillPolygon(fan, Hex(wedges[i % 6]));
  }
  Stamp(s, "WheelRim", c, 84);
  Stamp(s, "WheelHub", c, 20);
  Stamp(s, "WheelPointer", {c.x, 12}, 20);
  Stamp(s, "Coin", {c.x - 46, 30}, 14);
  Stamp(s, "Gem", {c.x + 46, 32}, 14);
  Stamp(s, "Coin", {c.x + 44, 78}, 12);
}

// The daily rewards calendar: days ticked off, the gift of the seventh waiting.
void Calendar(Stage& s) {
  Sky(s, 0xfff8e1, 0xffe0b2);
  Rays(s, {s.cx(), 50}, 12, Hex(0xffca28, 0.18f));
  const float c = s.cx();
  s.p.FillRoundedRect(s.U(c - 42, 14), s.U(c + 42, 92), s.S(6), Hex(0x8d6e63));
  s.p.FillRoundedRect(s.U(c - 40, 12), s.U(c + 40, 88), s.S(6), Hex(0xfffdf7));
  s.p.FillRoundedRect(s.U(c - 40, 12), s.U(c + 40, 28), s.S(6), Hex(0xe53935));
  for (float x : {c - 24, c + 24})
    s.p.FillRoundedRect(s.U(x - 2, 6), s.U(x + 2, 18), s.S(2), Hex(0x616161));
  // Six days in two rows of three, the seventh large on the right.
  for (int i = 0; i < 6; ++i) {
    const float x = c - 36 + 15.0f * static_cast<float>(i % 3);
    const float y = 33 + 27.0f * static_cast<float>(i / 3);
    const bool done = i < 4;
    s.p.FillRoundedRect(s.U(x, y), s.U(x + 13, y + 23), s.S(2.5f), Hex(done ? 0xc5e1a5 : 0xffe0b2));
    Stamp(s, done ? "Check" : "Coin", {x + 6.5f, y + 11.5f}, 11);
  }
  s.p.FillRoundedRect(s.U(c + 10, 33), s.U(c + 36, 83), s.S(3), Hex(0xffcc80));
  Stamp(s, "Gift", {c + 23, 58}, 24);
}

// The harvest mode: a golden field seen from above, a swiped path cut through it and the
// harvester at its end, the finger that drew it still on the glass.
void Harvest(Stage& s) {
  s.p.FillRoundedRect({0, 0}, s.U(s.W, 100), 0,
                      Paint::Vertical(0, Hex(0x9ccc65), s.S(100), Hex(0x689f38)));
  const float c = s.cx();
  const float fx0 = std::max(4.0f, c - 60), fx1 = std::min(s.W - 4, c + 60);
  s.p.FillRoundedRect(s.U(fx0, 8), s.U(fx1, 92), s.S(5), Hex(0xfbc02d));
  for (float x = fx0 + 5; x < fx1 - 2; x += 9)
    for (float y = 14; y < 90; y += 10) Stamp(s, "Wheat", {x, y}, 10);
  // The cut path: stubble where the harvester has been.
  const std::vector<Vec2> path = {s.U(fx0 + 6, 78), s.U(c - 20, 70), s.U(c - 6, 44),
                                  s.U(c + 18, 34)};
  s.p.Polyline(path, s.S(14), Hex(0xd7b56d));
  s.p.Polyline(path, s.S(10), Hex(0xe6c98a));
  Stamp(s, "Harvester", {c + 26, 30}, 30);
  for (float t = 0; t < 1; t += 0.2f)
    s.p.FillCircle(s.U(c + 34 + 10 * t, 74 - 14 * t), s.S(1.4f), Hex(0xffffff, 0.5f + 0.5f * t));
  Stamp(s, "Hand", {c + 48, 62}, 24);
}

struct Entry {
  const char* name;
  // The game's own name of the part the picture shows: a tile or ad wearing the picture
  // carries it as its title.
  const char* title;
  std::function<void(Stage&)> paint;
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"crop_field", "Crops", CropField},      {"transport", "Transport", Transport},
      {"contract", "Contracts", Contract},     {"garage", "Garage", Garage},
      {"wheel", "Lucky Wheel", LuckyWheel},    {"calendar", "Daily reward", Calendar},
      {"harvest", "Harvest mode", Harvest},
  };
  return entries;
}

// Rounds the corners by fading the alpha outside a rounded rectangle.
void RoundCorners(Image& img, float r) {
  const Vec2 lo(0), hi(static_cast<float>(img.width), static_cast<float>(img.height));
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      if (fx > r && fx < hi.x - r) continue;
      if (fy > r && fy < hi.y - r) continue;
      const float d = Painter::SdRoundedRect({fx, fy}, lo, hi, r);
      const float keep = std::clamp(0.5f - d, 0.0f, 1.0f);
      uint8_t* px = img.at(x, y);
      px[3] = static_cast<uint8_t>(std::lround(px[3] * keep));
    }
}

}  // namespace

const std::vector<std::string>& PromoPictureNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.emplace_back(e.name);
    return out;
  }();
  return names;
}

bool IsPromoPicture(std::string_view name) {
  const auto& names = PromoPictureNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string PromoPictureTitle(std::string_view name) {
  for (const Entry& e : Entries())
    if (name == e.name) return e.title;
  throw std::invalid_argument("no promotion picture " + std::string(name));
}

Image PaintPromoPicture(std::string_view name, int width, int height) {
  const auto& entries = Entries();
  const auto it =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return name == e.name; });
  if (it == entries.end()) throw std::invalid_argument("no promotion picture " + std::string(name));
  Image img(width, height);
  Painter p(img);
  const float u = static_cast<float>(height) / 100.0f;
  Stage s{p, u, static_cast<float>(width) / u};
  it->paint(s);
  RoundCorners(img, std::min(width, height) * 0.08f);
  return img;
}

}  // namespace art
