// Fonts for the interface: TrueType faces baked once into one signed-distance atlas, so text
// stays crisp from small labels to big titles. The faces are looked up at run time in a search
// list (the game's assets first, then the system's font folders). Without a font the faces
// report themselves missing and text is drawn as small boxes: a log line, never a crash.
//
// Metrics are in pixels of the baked size (kBakeSize); multiply by fontSize / kBakeSize.
// Glyph boxes are relative to the pen on the baseline, y up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.hpp"

namespace engine {

class FontFace;

struct Glyph {
  float advance = 0;
  // Quad around the glyph (with the distance-field margin), pen-relative, y up.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Texture coordinates of that quad: u left..right, t top..bottom as stored.
  float u0 = 0, t0 = 0, u1 = 0, t1 = 0;
  bool visible = false;  // false for spaces
  int index = 0;         // glyph index in the font file
  // The distance field is drawn into the atlas the first time the glyph is laid out for
  // drawing (Fonts::EnsureBaked); until then the texture coordinates are zero.
  bool baked = false;
  const FontFace* face = nullptr;
};

class FontFace {
 public:
  static constexpr float kBakeSize = 32.0f;

  bool loaded() const { return loaded_; }
  const std::string& path() const { return path_; }
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // negative: below the baseline
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The glyph for a code point, or the replacement glyph ('?') when the font lacks it.
  // Never null.
  const Glyph& Get(uint32_t codepoint) const;
  // Extra advance between two glyphs (negative pulls them together).
  float Kerning(const Glyph& left, const Glyph& right) const;

 private:
  friend struct FontBaker;
  bool loaded_ = false;
  std::string path_;
  float ascent_ = 0.8f * kBakeSize;
  float descent_ = -0.2f * kBakeSize;
  float lineGap_ = 0.0f;
  float scale_ = 1;
  std::vector<Glyph> ascii_;                       // 0..255
  std::vector<std::pair<uint32_t, Glyph>> extra_;  // sorted by code point
  Glyph fallback_;
  std::shared_ptr<void> info_;  // the parsed font and its file bytes
};

namespace Fonts {
// Regular and bold faces, loaded on first use (their glyphs' pictures when first drawn). Always
// returns a face; check loaded().
const FontFace& Regular();
const FontFace& Bold();
// Picks a face by a widget's font name ("" = regular; a name containing "Bold" = bold).
const FontFace& ByName(const std::string& name, bool bold);
// The atlas both faces live in; the white sprite's texture stands in when no font loaded.
const TexturePtr& Atlas();
// Draws the glyph's distance field into the atlas if it is not there yet, so its texture
// coordinates are valid. Only the glyphs a run shows are ever baked.
void EnsureBaked(const Glyph& glyph);
// True when the atlas holds distance fields (a font was found), false for the box stand-in.
bool IsDistanceField();
// Folders searched for the font files, in order; replaces the defaults and forgets the
// faces baked so far (tests use it to check the missing-font path).
void SetSearchPaths(std::vector<std::string> folders);
std::vector<std::string> DefaultSearchPaths();
}  // namespace Fonts

}  // namespace engine
