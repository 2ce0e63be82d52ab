// Paints the page's favicon and app icons with the game's own painter, at build time:
//
//   furrow_web_icons OUT_DIR
//
// writes favicon.ico (16, 32 and 48 pixels), icon-180.png (the home-screen icon phones ask
// for by name), icon-192.png, icon-512.png and icon-maskable-512.png (full bleed, the picture
// inside the middle four fifths, for launchers that cut their own shape). The picture is the
// game's red tractor on a ploughed field under a sun, painted at each size rather than scaled,
// so the small ones stay crisp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/color.hpp"
#include "platform/render/image_io.hpp"
#include "platform/render/painter.hpp"

namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Vec2;

constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) { return Color::Hex(rgb, alpha); }

// The painter in a 128-unit square placed anywhere on the image.
struct Canvas {
  Painter& p;
  float unit;  // pixels per unit
  Vec2 origin;
  Vec2 At(Vec2 v) const { return origin + v * unit; }
  float L(float v) const { return v * unit; }
  Paint Vertical(float top, Color a, float bottom, Color b) const {
    return Paint::Vertical(At({0, top}).y, a, At({0, bottom}).y, b);
  }
  void Rect(Vec2 a, Vec2 b, float r, const Paint& paint) const {
    p.FillRoundedRect(At(a), At(b), L(r), paint);
  }
  void Circle(Vec2 c, float r, const Paint& paint) const { p.FillCircle(At(c), L(r), paint); }
  void Line(Vec2 a, Vec2 b, float w, const Paint& paint) const {
    p.Line(At(a), At(b), L(w), paint);
  }
};

void Wheel(const Canvas& c, Vec2 at, float r) {
  c.Circle(at, r, Hex(0x212121));
  c.p.Ring(c.At(at), c.L(r * 0.78f), c.L(r * 0.08f), Hex(0x424242));
  c.Circle(at, r * 0.5f, c.Vertical(at.y - r * 0.5f, Hex(0xffee58), at.y + r * 0.5f, Hex(0xf9a825)));
  c.Circle(at, r * 0.18f, Hex(0x616161));
}

// The tractor, facing right, its wheels resting on y = 100 of the unit square.
void Tractor(const Canvas& c) {
  const Paint red = c.Vertical(30, Hex(0xff6f60), 92, Hex(0xc62828));
  c.Rect({96, 22}, {101, 56}, 2, Hex(0x424242));  // exhaust
  c.Rect({60, 56}, {118, 88}, 8, red);           // bonnet
  for (float x : {98.0f, 104.0f, 110.0f}) c.Line({x, 64}, {x, 80}, 2, Hex(0x8e1c1c));
  c.Rect({22, 24}, {66, 90}, 6, red);  // cab
  c.Rect({18, 18}, {70, 28}, 4, Hex(0x424242));
  c.Rect({30, 32}, {60, 60}, 4, c.Vertical(32, Hex(0xe1f5fe), 60, Hex(0x81d4fa)));
  c.Line({36, 54}, {52, 36}, 3, Hex(0xffffff, 0.6f));
  Wheel(c, {40, 88}, 26);
  Wheel(c, {100, 96}, 16);
}

// The whole picture in a size x size image; `bleed` fills every pixel (a maskable icon) and
// keeps the tractor inside the safe middle.
Image PaintIcon(int size, bool bleed) {
  Image img(size, size);
  Painter p(img);
  const float s = static_cast<float>(size);
  const float radius = bleed ? 0.0f : s * 0.22f;
  const float horizon = s * 0.58f;
  // Sky, then the field below the horizon with its furrows running to the far side.
  p.FillRoundedRect({0, 0}, {s, s}, radius,
                    Paint::Vertical(0, Hex(0x4fc3f7), horizon, Hex(0xe1f5fe)));
  Image field(size, size);
  Painter f(field);
  f.FillRoundedRect({0, 0}, {s, s}, radius,
                    Paint::Vertical(horizon, Hex(0x9ccc65), s, Hex(0x558b2f)));
  f.ErasePolygon({{0, 0}, {s, 0}, {s, horizon}, {0, horizon}});
  for (int i = -4; i <= 4; ++i) {
    const float far = s * 0.5f + static_cast<float>(i) * s * 0.06f;
    const float near = s * 0.5f + static_cast<float>(i) * s * 0.3f;
    f.Line({far, horizon}, {near, s * 1.05f}, std::max(1.0f, s * 0.018f), Hex(0x33691e, 0.45f));
  }
  p.Composite(field);
  p.FillCircle({s * 0.8f, s * 0.2f}, s * 0.1f, Hex(0xffd54f));
  // The tractor stands on the field, a little left of the middle.
  const float scale = bleed ? 0.62f : 0.78f;
  const float unit = s * scale / 128.0f;
  const Vec2 origin(s * 0.5f - 64 * unit, s * 0.86f - 112 * unit);
  Image shadowed(size, size);
  Painter t(shadowed);
  Tractor(Canvas{t, unit, origin});
  t.DropShadow({0, std::max(1.0f, s * 0.015f)}, std::max(1, size / 64), Hex(0x000000, 0.35f));
  p.Composite(shadowed);
  return img;
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x & 0xff));
  v.push_back(static_cast<uint8_t>((x >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xffff);
  Put16(v, x >> 16);
}

// An .ico of PNG pictures (every browser reads PNG entries).
bool WriteIco(const std::string& path, const std::string& scratch, const std::vector<int>& sizes) {
  std::vector<std::vector<uint8_t>> pngs;
  for (int size : sizes) {
    const std::string file = scratch + "/favicon-" + std::to_string(size) + ".png";
    std::vector<uint8_t> bytes;
    if (!engine::WritePng(file, PaintIcon(size, false)) || !ReadBytes(file, bytes)) return false;
    std::remove(file.c_str());
    pngs.push_back(std::move(bytes));
  }
  std::vector<uint8_t> ico;
  Put16(ico, 0);
  Put16(ico, 1);  // an icon
  Put16(ico, static_cast<unsigned>(sizes.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    ico.push_back(static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]));
    ico.push_back(static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]));
    ico.push_back(0);  // no palette
    ico.push_back(0);
    Put16(ico, 1);   // planes
    Put16(ico, 32);  // bits per pixel
    Put32(ico, static_cast<uint32_t>(pngs[i].size()));
    Put32(ico, offset);
    offset += static_cast<uint32_t>(pngs[i].size());
  }
  for (const auto& png : pngs) ico.insert(ico.end(), png.begin(), png.end());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: furrow_web_icons OUT_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = WriteIco(dir + "/favicon.ico", dir, {16, 32, 48});
  for (int size : {180, 192, 512})
    ok = engine::WritePng(dir + "/icon-" + std::to_string(size) + ".png", PaintIcon(size, false)) &&
         ok;
  ok = engine::WritePng(dir + "/icon-maskable-512.png", PaintIcon(512, true)) && ok;
  if (!ok) {
    std::fprintf(stderr, "furrow_web_icons: could not write the icons into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
