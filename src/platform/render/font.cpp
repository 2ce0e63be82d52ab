// Finding the font files and baking their glyphs into a distance-field atlas.
#include "platform/render/font.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"

namespace engine {
namespace {

// Distance-field margin around each glyph in baked pixels, and the value scale.
constexpr int kPadding = 5;
constexpr unsigned char kOnEdge = 128;
// Distance values per baked pixel, chosen so the field runs out exactly at the margin: 128 / 5 is
// 25.6 a pixel, so 5 pixels outside the outline the value is 128 - 5 * 25.6 = 0.
constexpr float kDistScale = 128.0f / kPadding;
constexpr int kAtlasWidth = 1024;

// stbtt_fontinfo points into the font data instead of copying it, so the two live together and the
// bytes must not change or move after stbtt_InitFont. Faces share the object by shared_ptr.
struct FontFile {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
};

// Code points baked beyond Latin-1: typographic marks and the symbols the menus use.
constexpr uint32_t kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                         0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x221E,
                                         0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2714, 0x2715};

// Names are in order of preference within one folder; an earlier folder beats an earlier name.
const char* const kRegularNames[] = {"DejaVuSans.ttf", "LiberationSans-Regular.ttf", "FreeSans.ttf",
                                     "NotoSans-Regular.ttf"};
const char* const kBoldNames[] = {"DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf",
                                  "FreeSansBold.ttf", "NotoSans-Bold.ttf"};

// An empty file counts as a failure too, so the caller never parses zero bytes.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Room for every glyph both faces can bake (about 420 at 32 px): a run fills only a part.
constexpr int kAtlasHeight = 1024;

// The faces must stay at a fixed address: each measured glyph keeps a pointer to its face, and
// Regular and Bold hand out references to them.
struct State {
  std::vector<std::string> folders = Fonts::DefaultSearchPaths();
  bool baked = false;
  FontFace regular;
  FontFace bold;
  TexturePtr atlas;
  // Shelf packing as glyphs arrive: the shelf being filled and where the next glyph goes.
  int shelfX = 1, shelfY = 1, shelfHeight = 0;
  bool atlasFullLogged = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

// The work comes in two stages. Ensure runs Bake once, which opens the files and has Prepare
// measure the glyphs; BakeGlyph then draws a glyph's picture when it is first asked for.
struct FontBaker {
  static std::shared_ptr<FontFile> Open(const std::vector<std::string>& folders,
                                        const char* const* names, size_t count,
                                        std::string& pathOut) {
    // A missing or unreadable file only moves the search on to the next name. When nothing is
    // found, pathOut keeps its old value.
    for (const std::string& folder : folders)
      for (size_t n = 0; n < count; ++n) {
        const std::string path = folder + "/" + names[n];
        auto file = std::make_shared<FontFile>();
        if (!ReadFile(path, file->bytes)) continue;
        const int offset = stbtt_GetFontOffsetForIndex(file->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&file->info, file->bytes.data(), offset)) {
          Log::Warningf("Font file '{}' could not be read", path);
          continue;
        }
        pathOut = path;
        return file;
      }
    return nullptr;
  }

  // Loads a face's metrics and every glyph's box; the distance fields come later.
  static void Prepare(FontFace& face, std::shared_ptr<FontFile> file, const std::string& path) {
    face.loaded_ = true;
    face.path_ = path;
    face.info_ = file;
    const stbtt_fontinfo* info = &file->info;
    // Converts font units to baked pixels. Advances, boxes, line metrics and kerning all use this
    // factor, so they can be added together.
    face.scale_ = stbtt_ScaleForPixelHeight(info, FontFace::kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    // Pixel height covers ascent to descent; keep the font's own proportions.
    face.ascent_ = static_cast<float>(asc) * face.scale_;
    face.descent_ = static_cast<float>(desc) * face.scale_;
    face.lineGap_ = static_cast<float>(gap) * face.scale_;

    // Indexed directly by code point; entries that are not measured stay default, and Get replaces
    // them with the fallback.
    face.ascii_.assign(256, Glyph{});
    auto measure = [&](uint32_t cp, Glyph& g) {
      const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
      // Index 0 is the font's missing-glyph shape, so the entry is left untouched. The space goes
      // on regardless, because text needs its advance.
      if (index == 0 && cp != ' ') return;
      int adv = 0, lsb = 0;
      stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
      g.advance = static_cast<float>(adv) * face.scale_;
      g.index = index;
      g.face = &face;
      // The box the distance field will have: the outline's pixels and the margin around.
      int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
      stbtt_GetGlyphBitmapBoxSubpixel(info, index, face.scale_, face.scale_, 0, 0, &ix0, &iy0, &ix1,
                                      &iy1);
      // Glyphs without an outline, such as the space, keep their advance but stay invisible, so no
      // atlas room is spent on them.
      if (ix0 == ix1 || iy0 == iy1) return;
      g.visible = true;
      g.x0 = static_cast<float>(ix0 - kPadding);
      g.x1 = static_cast<float>(ix1 + kPadding);
      // The library's y grows downwards and the glyph box's upwards, hence the sign change: a top
      // at iy0 = -20 becomes y1 = 25 with the margin.
      g.y1 = static_cast<float>(-(iy0 - kPadding));
      g.y0 = static_cast<float>(-(iy1 + kPadding));
    };
    // Skips 127 to 159, which are control codes without pictures.
    for (uint32_t cp = 32; cp < 256; ++cp)
      if (cp < 127 || cp >= 160) measure(cp, face.ascii_[cp]);
    // kExtraCodepoints is in ascending order and filtered in that order, so extra_ ends up sorted,
    // as the binary search in Get requires. A new code point must go in at its sorted place.
    face.extra_.clear();
    for (uint32_t cp : kExtraCodepoints)
      if (stbtt_FindGlyphIndex(info, static_cast<int>(cp)) != 0) face.extra_.push_back({cp, {}});
    for (auto& e : face.extra_) measure(e.first, e.second);
    // A copy, not a reference: the fallback has its own baked flag and is drawn into the atlas
    // separately from the real question mark.
    face.fallback_ = face.ascii_['?'];
  }

  // Draws one glyph's distance field into the atlas at the next free place.
  static void BakeGlyph(Glyph& g) {
    State& s = S();
    // Set before anything can fail, so a glyph that is blank or finds no room is not tried again
    // on each use.
    g.baked = true;
    if (!g.visible || !g.face || !g.face->info_ || !s.atlas) return;
    const auto* file = static_cast<const FontFile*>(g.face->info_.get());
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The library allocates this bitmap, so each way out after the null check has to release it.
    unsigned char* sdf = stbtt_GetGlyphSDF(&file->info, g.face->scale_, g.index, kPadding, kOnEdge,
                                           kDistScale, &w, &h, &xoff, &yoff);
    if (!sdf) return;
    // With a shelf 20 high the limit is 20 * 5 / 4 + 2 = 27, so a glyph 28 high opens a new shelf.
    // A slightly taller one stays and raises the shelf, which is fine because nothing lies below
    // it yet.
    if (s.shelfX + w + 1 > kAtlasWidth || h > s.shelfHeight * 5 / 4 + 2) {
      // A new shelf when this one is full, or when the glyph is much taller than its row.
      if (s.shelfX > 1) {
        s.shelfY += s.shelfHeight + 1;
        s.shelfX = 1;
        s.shelfHeight = 0;
      }
    }
    // Checked after any move to a new shelf, so it judges the place the glyph would really take.
    if (s.shelfY + h + 1 > kAtlasHeight || w + 2 > kAtlasWidth) {
      if (!s.atlasFullLogged) Log::Warning("Fonts: the glyph atlas is full; new glyphs are blank");
      s.atlasFullLogged = true;
      stbtt_FreeSDF(sdf, nullptr);
      return;
    }
    const int px = s.shelfX, py = s.shelfY;
    // The extra pixel keeps neighbours apart, so filtered sampling at a glyph's edge does not pick
    // up the next one.
    s.shelfX += w + 1;
    s.shelfHeight = std::max(s.shelfHeight, h);
    // Only alpha carries the distance; the colour channels keep the white that Bake filled in.
    Image& img = s.atlas->pixels;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) img.at(px + col, py + row)[3] = sdf[row * w + col];
    stbtt_FreeSDF(sdf, nullptr);
    // The measured box gives way to the bitmap's actual size, so the quad and the texture area
    // match pixel for pixel. The offsets already include the margin.
    g.x0 = static_cast<float>(xoff);
    g.x1 = static_cast<float>(xoff + w);
    g.y1 = static_cast<float>(-yoff);
    g.y0 = static_cast<float>(-(yoff + h));
    g.u0 = static_cast<float>(px) / kAtlasWidth;
    g.u1 = static_cast<float>(px + w) / kAtlasWidth;
    // Row 0 of the bitmap is the glyph's top, so t0 belongs to y1 and t1 to y0.
    g.t0 = static_cast<float>(py) / kAtlasHeight;
    g.t1 = static_cast<float>(py + h) / kAtlasHeight;
    s.atlas->dirty = true;
  }

  static void Bake() {
    State& s = S();
    // Set even if no font turns up, so the folders are not searched again on each call.
    s.baked = true;
    // Discards the old glyph tables, so glyph references taken before a new bake must be fetched
    // again.
    s.regular = FontFace{};
    s.bold = FontFace{};
    std::string regularPath, boldPath;
    auto regular = Open(s.folders, kRegularNames, std::size(kRegularNames), regularPath);
    auto bold = Open(s.folders, kBoldNames, std::size(kBoldNames), boldPath);
    // One face found is enough: it stands in for the other, here and below, and both then share
    // the same FontFile.
    if (!regular && bold) {
      regular = bold;
      regularPath = boldPath;
    }
    if (!regular) {
      Log::Warning("No font found in the font folders: text is drawn as boxes");
      // Without a font, Prepare is skipped and each character becomes a plain rectangle cut from
      // the white sprite's texture.
      s.atlas = Sprites::White()->texture;
      for (FontFace* f : {&s.regular, &s.bold}) {
        f->ascii_.assign(256, Glyph{});
        for (uint32_t cp = 32; cp < 256; ++cp) {
          Glyph& g = f->ascii_[cp];
          // The advance is wider than the box, which leaves a gap of 0.55 - 0.47 + 0.08 = 0.16 of
          // the bake size between neighbouring boxes.
          g.advance = 0.55f * FontFace::kBakeSize;
          g.visible = cp != ' ' && cp != 160;
          g.x0 = 0.08f * FontFace::kBakeSize;
          g.x1 = 0.47f * FontFace::kBakeSize;
          g.y0 = 0;
          g.y1 = 0.6f * FontFace::kBakeSize;
          // Samples the middle of the texture, away from its borders.
          g.u0 = g.t0 = 0.25f;
          g.u1 = g.t1 = 0.75f;
        }
        f->fallback_ = f->ascii_['?'];
      }
      return;
    }
    if (!bold) {
      bold = regular;
      boldPath = regularPath;
    }
    Prepare(s.regular, regular, regularPath);
    Prepare(s.bold, bold, boldPath);
    Image img(kAtlasWidth, kAtlasHeight);
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
    s.atlas = MakeTexture(std::move(img));
    // Smaller mip levels would average neighbouring glyphs together across the one-pixel gap.
    s.atlas->mipmaps = false;
    // The atlas is new, so packing has to restart at its corner.
    s.shelfX = s.shelfY = 1;
    s.shelfHeight = 0;
    s.atlasFullLogged = false;
    Log::Infof("Fonts: '{}' and '{}', glyphs drawn into a {}x{} atlas as they are first shown",
               regularPath, boldPath, kAtlasWidth, kAtlasHeight);
  }

  static void Ensure() {
    if (!S().baked) Bake();
  }
};

const Glyph& FontFace::Get(uint32_t cp) const {
  if (cp < ascii_.size()) {
    const Glyph& g = ascii_[cp];
    // A zero advance marks a code point the font lacks. The space is exempt, so it can never turn
    // into a question mark.
    if (g.advance > 0 || cp == ' ') return g;
    return fallback_;
  }
  // Finds the first entry not below cp, which may be a larger code point or the end, hence the
  // check that follows.
  auto it = std::lower_bound(extra_.begin(), extra_.end(), cp,
                             [](const auto& e, uint32_t c) { return e.first < c; });
  if (it != extra_.end() && it->first == cp) return it->second;
  return fallback_;
}

// Glyph indices mean something only within one font file, so both glyphs must come from this face.
// Box faces have no file and no kerning.
float FontFace::Kerning(const Glyph& left, const Glyph& right) const {
  if (!loaded_ || !info_) return 0;
  const auto* file = static_cast<const FontFile*>(info_.get());
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&file->info, left.index, right.index)) *
         scale_;
}

namespace Fonts {

std::vector<std::string> DefaultSearchPaths() {
  std::vector<std::string> out;
  // Placed first because Open takes the first match, so this folder overrides the bundled and
  // system fonts.
  if (const char* dir = std::getenv("FURROW_FONT_DIR")) out.emplace_back(dir);
  out.emplace_back(std::string(FURROW_ASSETS_DIR) + "/fonts");
  for (const char* d :
       {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
        "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/freefont",
        "/usr/share/fonts/truetype/noto", "/usr/local/share/fonts", "/Library/Fonts"})
    out.emplace_back(d);
  return out;
}

const FontFace& Regular() {
  FontBaker::Ensure();
  return S().regular;
}

const FontFace& Bold() {
  FontBaker::Ensure();
  return S().bold;
}

const FontFace& ByName(const std::string& name, bool bold) {
  // The match is case-sensitive, and the rest of the name is ignored: "Arial-Bold" gives the bold
  // face, "arial-bold" the regular one unless the flag is set.
  if (bold || name.find("Bold") != std::string::npos) return Bold();
  return Regular();
}

const TexturePtr& Atlas() {
  FontBaker::Ensure();
  return S().atlas;
}

bool IsDistanceField() { return Regular().loaded(); }

// Call this before reading a glyph's texture coordinates; until then only its advance and measured
// box are filled in.
void EnsureBaked(const Glyph& glyph) {
  if (glyph.baked) return;
  FontBaker::Ensure();
  // The glyph lives in one of the faces this file owns; only its picture fields change.
  FontBaker::BakeGlyph(const_cast<Glyph&>(glyph));
}

void SetSearchPaths(std::vector<std::string> folders) {
  State& s = S();
  s.folders = std::move(folders);
  // Nothing is loaded here; the next call that needs a face or the atlas bakes again from the new
  // folders.
  s.baked = false;
}

}  // namespace Fonts
}  // namespace engine
