// Cross-promotion data: the promoted apps (name, store id, picture, accent colour) shipped as
// the asset "promoted", and the store link prefix their ids are appended to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/local_ad_network.hpp"
#include "platform/core/math.hpp"
#include "platform/render/sprite.hpp"
#include "platform/resources/resources.hpp"

// One promoted app.
struct AdData {
  std::string _name;
  // The app's store id, appended to the store link prefix.
  std::string _link;
  const engine::Sprite* _bannerSprite = nullptr;
  // Red, green, blue, alpha, 0 to 1.
  engine::Vec4 _color{1, 1, 1, 1};
};

// A list of promoted apps in display order.
class Tovo_CustomAdData {
 public:
  std::vector<AdData> _ads;

  // Reads {"_ads": [{"_name", "_link", "_bannerSprite", "_color", "art"?}, ...]}. A picture
  // that is not registered yet is painted from the entry's "art": one of the game's scenes
  // ("picture") or a pattern on the entry's colour, at its size, so the asset needs no image
  // files. An unknown picture name fails naming the field.
  static Tovo_CustomAdData FromJson(const nlohmann::json& json, const engine::AssetContext& ctx);
  // The set `set` of the asset `asset` ("sets": {"banner": {...}, "icons": {...}}).
  static std::shared_ptr<const Tovo_CustomAdData> Load(const std::string& set,
                                                       const std::string& asset = "promoted");
};

namespace CrossPromotion {

inline constexpr const char* kDefaultStoreLinkPrefix =
    "https://play.google.com/store/apps/details?id=";

// The store's app-page link prefix, a build setting.
std::string& StoreLinkPrefix();
// Reads "storeLinkPrefix" when the asset gives one.
void ReadSettings(const nlohmann::json& json, const engine::AssetContext& ctx);

// What the local ad network's house ad says: the asset's "houseAd", which promotes the game's
// other mode. Its picture is painted like the entries' when it is not registered yet.
engine::HouseAdContent HouseAd(const std::string& asset = "promoted");
// The full-screen house ads the network takes in turn: the asset's "houseAds" (each like
// "houseAd", with the "part" of the game it shows and "art": {"picture", "width", "height"}
// naming one of the game's painted scenes). Empty when the asset lists none.
std::vector<engine::HouseAdContent> HouseAds(const std::string& asset = "promoted");

// Paints a promotion picture: the colour as a soft gradient under a pattern ("stripes",
// "dots", "rows" or "waves"; anything else is plain) and a round emblem at the left.
engine::Image PaintPicture(const std::string& pattern, engine::Vec4 colour, int width, int height);

}  // namespace CrossPromotion
