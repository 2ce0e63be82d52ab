// The ad network the desktop build ships: both clients served on this machine,
// nothing sent anywhere. A request fills after a short delay, a share of
// requests fails (drawn from the engine's seeded generator, so a seeded run
// fails the same requests), and a shown ad is a full-screen house ad drawn with
// the widgets: a panel promoting something of the game's own choosing, a
// countdown and a close button. A rewarded video pays only once its countdown
// ran out; closing it early earns nothing. Loaded banners draw as strips at
// their positions.
//
// While the device reports no internet every call does nothing (as with any
// client); a request that is in flight when the connection goes fails with a
// network error.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_units.hpp"
#include "platform/ads/placements.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/resources/resources.hpp"

namespace engine {

// What the house ad and the banner strips say. The game fills it; the defaults
// are neutral.
struct HouseAdContent {
  std::string title = "Something new to play";
  std::string message;
  // Colour of the promotion panel and the banner strips, rgba 0..1.
  Vec4 accent{0.18f, 0.45f, 0.22f, 1.0f};
  // A registered sprite shown on the panel; empty for none.
  std::string sprite;
  // The page a press on a banner strip opens through the application's link opener; empty
  // for none.
  std::string link;
  // The part of the game the ad shows ("harvest", "farm", "menu"…); while the player is in
  // that part the network picks another. Empty: shown anywhere.
  std::string part;

  // Fields left out keep `defaults`; a wrong type fails naming the field.
  static HouseAdContent FromJson(const nlohmann::json& json, const AssetContext& context,
                                 HouseAdContent defaults);
};

struct LocalAdSettings {
  // Seconds of real time from a load request to its answer.
  float fillDelaySeconds = 1.0f;
  // Share of load requests that fail with no fill, 0..1.
  float failureShare = 0.1f;
  // Seconds of real time a shown ad counts down; a rewarded video pays when it
  // reaches 0.
  float countdownSeconds = 5.0f;
  // The house ad's canvas order; banner strips draw one below it. Above every
  // game canvas.
  int sortingOrder = 30000;
  // What the banner strips say, and the full-screen ad when `houseAds` has nothing to show.
  HouseAdContent houseAd;
  // The full-screen ads taken in turn, skipping those that show the part the player is in
  // and the one shown last, so two in a row differ whenever there is a choice.
  std::vector<HouseAdContent> houseAds;

  // Fields left out keep their defaults; a value of the wrong type or out of
  // range fails with the file and the field named.
  static LocalAdSettings FromJson(const nlohmann::json& json, const AssetContext& context);
};

class GameObject;

class LocalAdNetwork : public EngineSystem {
 public:
  static constexpr const char* kRewardType = "Reward";

  explicit LocalAdNetwork(Engine& engine, LocalAdSettings settings = {});
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  AdUnitNetwork& units();
  PlacementNetwork& placements();
  // Makes both clients the game's ad networks (AdNetworks).
  void Install();

  // Changes apply from the next request and the next shown ad.
  LocalAdSettings& settings() { return settings_; }
  const LocalAdSettings& settings() const { return settings_; }

  // --- the house ad on screen
  bool houseAdShowing() const;
  // Seconds left on the countdown (0 once it ran out, or when nothing is
  // shown).
  float countdownRemaining() const;
  bool countdownFinished() const;
  // The house ad's canvas object, its close button and its promotion panel;
  // null when none.
  GameObject* houseAdObject() const;
  GameObject* closeButtonObject() const;
  GameObject* promotionPanelObject() const;
  // What the close button does.
  void CloseHouseAd();
  // What the full-screen ad on screen shows; null when none.
  const HouseAdContent* houseAdContent() const;

  // Tells the network which part of the game the player is in when an ad opens (the game's
  // scene, for example); without it every house ad is eligible.
  void SetPartOnScreen(std::function<std::string()> part) { partOnScreen_ = std::move(part); }
  // The house ad the next full-screen ad will show, given the part the player is in.
  const HouseAdContent& NextHouseAd(const std::string& part) const;

  // The strip objects drawn for the banners on screen, in the order of
  // AdUnitNetwork::banners.
  std::vector<GameObject*> bannerStrips() const;

  // Ticks the countdown and brings the banner strips in line with the banners
  // on screen.
  void PollInput() override;

 private:
  class Units;
  class Placements;
  struct HouseAd;
  struct Strip;
  friend class Units;
  friend class Placements;

  bool presenterBusy() const;
  bool houseAdForUnit(uint64_t adId) const;
  void houseAdSetAd(std::weak_ptr<FullScreenAd> ad);
  void OpenHouseAd(bool rewarded, uint64_t adId, std::string placementId);
  void CloseHouseAdQuietly();
  void BuildHouseAdWidgets();
  int NextHouseAdIndex(const std::string& part) const;
  void UpdateCountdownText();
  void SyncBannerStrips();
  void BannerPressed(uint64_t bannerId);
  double now() const;

  Engine* engine_;
  LocalAdSettings settings_;
  std::unique_ptr<Units> units_;
  std::unique_ptr<Placements> placements_;
  std::unique_ptr<HouseAd> houseAd_;
  std::vector<Strip> strips_;
  std::function<std::string()> partOnScreen_;
  int lastHouseAd_ = -1;  // index into houseAds of the ad shown last, -1 before any
  Ref<GameObject> stripCanvas_;
};

}  // namespace engine
