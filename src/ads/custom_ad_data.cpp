// Reading the promoted apps and painting their pictures.
#include "ads/custom_ad_data.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "scenes/art/promo_pictures.hpp"

namespace {

constexpr int kDefaultArtWidth = 512;
constexpr int kDefaultArtHeight = 128;
constexpr int kMaxArtSide = 2048;

// Clamping comes first because the gradient can push a channel past 1: a full channel at shade
// 1.15 would be 293, which wraps to 37 in eight bits instead of staying at 255.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

engine::Vec4 ReadColour(const nlohmann::json& entry, const engine::AssetContext& ctx) {
  const auto c = engine::Field<std::vector<float>>(entry, "_color", ctx);
  if (c.size() != 4) ctx.Member("_color").Fail("expected four numbers (red, green, blue, alpha)");
  // The range test is written as a negation so that a NaN, which fails both comparisons, is
  // rejected as well.
  for (float v : c)
    if (!(v >= 0.0f && v <= 1.0f)) ctx.Member("_color").Fail("colour parts must be from 0 to 1");
  return {c[0], c[1], c[2], c[3]};
}

// What an entry's "art" asks for: one of the game's painted scenes ("picture") or a
// pattern on the entry's colour, at a size.
struct Art {
  std::string picture;
  std::string pattern;
  int width = kDefaultArtWidth;
  int height = kDefaultArtHeight;
};

// The width and height passed in are the fallbacks for an "art" that leaves them out. An entry
// with no "art" at all returns here with empty names, which RegisterArt turns into a plain
// gradient at the default 512 by 128.
Art ReadArt(const nlohmann::json& owner, const engine::AssetContext& ctx,
            int width = kDefaultArtWidth, int height = kDefaultArtHeight) {
  Art a;
  a.width = width;
  a.height = height;
  const auto it = owner.find("art");
  if (it == owner.end()) return a;
  const nlohmann::json& art = *it;
  const engine::AssetContext ac = ctx.Member("art");
  a.picture = engine::FieldOr<std::string>(art, "picture", "", ac);
  // The name is checked while the asset is read, because the painting itself may run much later,
  // at the first draw.
  if (!a.picture.empty() && !art::IsPromoPicture(a.picture)) {
    std::string known;
    for (const auto& n : art::PromoPictureNames()) known += (known.empty() ? "" : ", ") + n;
    ac.Member("picture").Fail("unknown picture \"" + a.picture + "\" (known: " + known + ")");
  }
  a.pattern = engine::FieldOr<std::string>(art, "pattern", "", ac);
  a.width = engine::FieldOr(art, "width", a.width, ac);
  a.height = engine::FieldOr(art, "height", a.height, ac);
  // Both sides are checked after the fallbacks are applied, so the limits hold for whichever value
  // won.
  if (a.width < 1 || a.width > kMaxArtSide) ac.Member("width").Fail("must be from 1 to 2048");
  if (a.height < 1 || a.height > kMaxArtSide) ac.Member("height").Fail("must be from 1 to 2048");
  return a;
}

// A painted scene waits until it is first drawn: it is made of the game's icons, which are
// registered after the ads are read, and a headless run never draws it.
const engine::Sprite* RegisterArt(const std::string& sprite, const Art& a, engine::Vec4 colour) {
  // A picture wins over a pattern when an entry gives both, and the entry's colour then plays no
  // part in the painting.
  if (!a.picture.empty()) {
    // The lambda holds its own copies of the name and size. The callers pass a temporary Art, so a
    // captured reference would dangle by the time the scene is painted.
    return engine::Sprites::RegisterPainted(sprite, a.width, a.height,
                                            [picture = a.picture, w = a.width, h = a.height] {
                                              return art::PaintPromoPicture(picture, w, h);
                                            });
  }
  return engine::Sprites::Register(
      sprite, CrossPromotion::PaintPicture(a.pattern, colour, a.width, a.height));
}

}  // namespace

namespace CrossPromotion {

// The local static is built on the first call, so the prefix is ready whenever it is asked for.
// Returning a reference lets ReadSettings replace it in place.
std::string& StoreLinkPrefix() {
  static std::string prefix = kDefaultStoreLinkPrefix;
  return prefix;
}

void ReadSettings(const nlohmann::json& json, const engine::AssetContext& ctx) {
  StoreLinkPrefix() = engine::FieldOr(json, "storeLinkPrefix", StoreLinkPrefix(), ctx);
}

engine::HouseAdContent HouseAd(const std::string& asset) {
  const nlohmann::json json = engine::Resources::LoadJson(asset);
  const engine::AssetContext ctx = engine::Resources::Context(asset);
  // The house ad is required, unlike the "houseAds" list, whose absence just gives an empty
  // result. This check also has to precede the at("houseAd") below.
  if (!json.contains("houseAd")) ctx.Member("houseAd").Fail("missing");
  engine::LocalAdSettings settings = engine::LocalAdSettings::FromJson(json, ctx);
  const std::string& sprite = settings.houseAd.sprite;
  // An ad may go without a picture here, so an empty name skips painting. A name already
  // registered keeps its existing picture, and the "art" is then not even read.
  if (!sprite.empty() && !engine::Sprites::Find(sprite)) {
    RegisterArt(sprite, ReadArt(json.at("houseAd"), ctx.Member("houseAd")),
                settings.houseAd.accent);
  }
  return settings.houseAd;
}

std::vector<engine::HouseAdContent> HouseAds(const std::string& asset) {
  const nlohmann::json json = engine::Resources::LoadJson(asset);
  const engine::AssetContext ctx = engine::Resources::Context(asset);
  std::vector<engine::HouseAdContent> out;
  if (!json.contains("houseAds")) return out;
  const nlohmann::json& list = engine::ArrayField(json, "houseAds", ctx);
  const engine::AssetContext lc = ctx.Member("houseAds");
  for (size_t i = 0; i < list.size(); ++i) {
    // The element's own context makes a failure name the position in the list as well as the
    // field.
    const engine::AssetContext ec = lc.Element(i);
    engine::HouseAdContent c = engine::HouseAdContent::FromJson(list[i], ec, {});
    if (c.sprite.empty()) ec.Member("sprite").Fail("must name a sprite");
    // The accent is the base colour for a pattern. This has to run before the move below empties
    // the sprite name.
    if (!engine::Sprites::Find(c.sprite)) RegisterArt(c.sprite, ReadArt(list[i], ec), c.accent);
    out.push_back(std::move(c));
  }
  return out;
}

// Emblem and patterns are measured in heights, so they keep their shape at any width; only the
// gradient spans the width. At 512 by 128 the emblem is centred on (64, 64) with a radius of about
// 41 pixels, and the shade climbs from 0.7 to almost 1.15.
engine::Image PaintPicture(const std::string& pattern, engine::Vec4 colour, int width, int height) {
  engine::Image img(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float emblemR = h * 0.32f;
  const float emblemX = h * 0.5f;
  const float emblemY = h * 0.5f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      // Darker at the left, lighter at the right.
      float shade = 0.7f + 0.45f * (fx / w);
      bool mark = false;
      if (pattern == "stripes") {
        // Adding x and y makes the bands diagonal. At height 128 a band is 23.04 wide, so sums 0
        // to 23 are marked, 24 to 46 are not, and 47 starts the next marked band.
        mark = static_cast<int>((fx + fy) / (h * 0.18f)) % 2 == 0;
      } else if (pattern == "dots") {
        // Each square cell holds one centred dot: at height 128 the cell is 32 pixels and the
        // dot's radius about 9.
        const float cell = h * 0.25f;
        const float dx = std::fmod(fx, cell) - cell * 0.5f;
        const float dy = std::fmod(fy, cell) - cell * 0.5f;
        mark = dx * dx + dy * dy < cell * cell * 0.08f;
      } else if (pattern == "rows") {
        mark = static_cast<int>(fy / (h * 0.125f)) % 2 == 0;
      } else if (pattern == "waves") {
        // The threshold above zero keeps the marked crests narrower than the gaps, a little under
        // a third of each period.
        mark = std::sin(fx / h * 9.0f + fy / h * 2.0f) > 0.55f;
      }
      if (mark) shade *= 0.82f;
      const float ex = fx - emblemX;
      const float ey = fy - emblemY;
      const float d2 = ex * ex + ey * ey;
      uint8_t* p = img.at(x, y);
      // Squared distances avoid a square root per pixel. The emblem ignores both shade and
      // pattern.
      if (d2 < emblemR * emblemR) {
        // A pale disc with a ring, standing in for the app's emblem.
        const bool ring = d2 > (emblemR * 0.82f) * (emblemR * 0.82f);
        const float e = ring ? 0.55f : 1.0f;
        // Mixing in 0.4 keeps the disc visible on dark colours: a black channel gives 102 on the
        // disc and 56 on the ring.
        p[0] = Byte(e * (0.4f + 0.6f * colour.r));
        p[1] = Byte(e * (0.4f + 0.6f * colour.g));
        p[2] = Byte(e * (0.4f + 0.6f * colour.b));
      } else {
        p[0] = Byte(colour.r * shade);
        p[1] = Byte(colour.g * shade);
        p[2] = Byte(colour.b * shade);
      }
      // The picture is opaque whatever alpha the entry's colour has.
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace CrossPromotion

Tovo_CustomAdData Tovo_CustomAdData::FromJson(const nlohmann::json& json,
                                              const engine::AssetContext& ctx) {
  Tovo_CustomAdData data;
  const nlohmann::json& ads = engine::ArrayField(json, "_ads", ctx);
  const engine::AssetContext list = ctx.Member("_ads");
  for (size_t i = 0; i < ads.size(); ++i) {
    const engine::AssetContext ec = list.Element(i);
    const nlohmann::json& e = ads[i];
    AdData ad;
    ad._name = engine::Field<std::string>(e, "_name", ec);
    ad._link = engine::Field<std::string>(e, "_link", ec);
    // The colour must be read before the picture is resolved, since RegisterArt may paint with it.
    ad._color = ReadColour(e, ec);
    const auto sprite = engine::Field<std::string>(e, "_bannerSprite", ec);
    if (sprite.empty()) ec.Member("_bannerSprite").Fail("must name a sprite");
    // Entries that name the same sprite share one picture, painted from the first entry that
    // needed it.
    ad._bannerSprite = engine::Sprites::Find(sprite);
    if (!ad._bannerSprite) ad._bannerSprite = RegisterArt(sprite, ReadArt(e, ec), ad._color);
    data._ads.push_back(std::move(ad));
  }
  return data;
}

// Each call reads the asset again and returns a new read-only list, which several banners or tiles
// can share.
std::shared_ptr<const Tovo_CustomAdData> Tovo_CustomAdData::Load(const std::string& set,
                                                                 const std::string& asset) {
  const nlohmann::json json = engine::Resources::LoadJson(asset);
  const engine::AssetContext ctx = engine::Resources::Context(asset);
  const nlohmann::json& sets = engine::ObjectField(json, "sets", ctx);
  const nlohmann::json& chosen = engine::ObjectField(sets, set.c_str(), ctx.Member("sets"));
  return std::make_shared<const Tovo_CustomAdData>(
      FromJson(chosen, ctx.Member("sets").Member(set)));
}
