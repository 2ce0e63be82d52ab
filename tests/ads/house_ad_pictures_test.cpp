// The house ads' and promotion tiles' pictures: painted scenes of the game's parts, told apart
// at a glance, and the local network's choice of which one shows: never the part the player is
// in, and never the same one twice in a row while there is another to show.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/custom_ad_data.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/art/promo_pictures.hpp"
#include "scenes/art/sprites.hpp"
#include "scenes/build_table.hpp"
#include "scenes/layout/layout_rules.hpp"
#include "support/harness.hpp"

using testing_support::Harness;

namespace {

// The local network as the game sets it up, with the shipped house ads, filling every load
// quickly.
engine::LocalAdSettings ShippedHouseAds() {
  engine::LocalAdSettings settings;
  settings.failureShare = 0;
  settings.fillDelaySeconds = 0.2f;
  settings.houseAd = CrossPromotion::HouseAd();
  settings.houseAds = CrossPromotion::HouseAds();
  return settings;
}

// Mean difference per channel, 0 (same) to 1.
double Difference(const engine::Image& a, const engine::Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]) / 255.0;
  return sum / static_cast<double>(a.rgba.size());
}

TEST(PromoPictures, EveryPictureIsItsOwnSceneAtEverySize) {
  art::RegisterGameSprites();
  const auto& names = art::PromoPictureNames();
  ASSERT_GE(names.size(), 5u);
  // The tile, the banner and the house ad's shapes.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{64, 64}, {128, 32}, {96, 54}}) {
    std::vector<engine::Image> painted;
    for (const auto& n : names) {
      painted.push_back(art::PaintPromoPicture(n, w, h));
      const engine::Image& img = painted.back();
      ASSERT_EQ(img.width, w);
      ASSERT_EQ(img.height, h);
      EXPECT_EQ(img.at(w / 2, h / 2)[3], 255) << n << " fills its picture";
      EXPECT_LT(img.at(0, 0)[3], 128) << n << " has rounded corners";
    }
    for (size_t i = 0; i < painted.size(); ++i)
      for (size_t j = i + 1; j < painted.size(); ++j)
        EXPECT_GT(Difference(painted[i], painted[j]), 0.08)
            << names[i] << " and " << names[j] << " look alike at " << w << "x" << h;
  }
  EXPECT_THROW(art::PaintPromoPicture("nothing", 8, 8), std::invalid_argument);
}

TEST(PromoPictures, ShippedAdsAndTilesShowTheGamesParts) {
  art::RegisterGameSprites();
  const auto ads = CrossPromotion::HouseAds();
  ASSERT_GE(ads.size(), 5u);
  std::set<std::string> sprites;
  for (const auto& ad : ads) {
    EXPECT_TRUE(ad.part == "farm" || ad.part == "harvest" || ad.part == "menu") << ad.title;
    const engine::Sprite* s = engine::Sprites::Find(ad.sprite);
    ASSERT_NE(s, nullptr) << ad.title;
    EXPECT_GT(s->w, s->h) << ad.title << ": the house ad's picture is landscape";
    sprites.insert(ad.sprite);
  }
  EXPECT_EQ(sprites.size(), ads.size()) << "each house ad has its own picture";
  // Wherever the player is, at least two other parts' ads are left to take turns.
  for (const char* part : {"farm", "harvest", "menu"}) {
    int others = 0;
    for (const auto& ad : ads) others += ad.part != part;
    EXPECT_GE(others, 2) << part;
  }
  EXPECT_EQ(scenes::PartOfGame(4), "farm");
  EXPECT_EQ(scenes::PartOfGame(5), "harvest");
  EXPECT_EQ(scenes::PartOfGame(1), "menu");

  // The tiles are the game's painted scenes too, not patterns: different pictures each.
  const auto icons = Tovo_CustomAdData::Load("icons");
  std::vector<engine::Image> tiles;
  for (const AdData& ad : icons->_ads) tiles.push_back(ad._bannerSprite->texture->image());
  ASSERT_GE(tiles.size(), 2u);
  for (size_t i = 1; i < tiles.size(); ++i)
    EXPECT_GT(Difference(tiles[0], tiles[i]), 0.08) << icons->_ads[i]._name;

  // Every ad and tile is titled with the part of the game its picture shows.
  const nlohmann::json file = engine::Resources::LoadJson("promoted");
  std::vector<const nlohmann::json*> entries = {&file["houseAd"]};
  for (const auto& ad : file["houseAds"]) entries.push_back(&ad);
  for (const char* set : {"banner", "icons"})
    for (const auto& ad : file["sets"][set]["_ads"]) entries.push_back(&ad);
  for (const nlohmann::json* e : entries) {
    const std::string title = e->contains("title") ? (*e)["title"] : (*e)["_name"];
    EXPECT_EQ(title, art::PromoPictureTitle((*e)["art"]["picture"].get<std::string>()));
  }

  try {
    Tovo_CustomAdData::FromJson(
        nlohmann::json::parse(R"({"_ads": [{"_name": "A", "_link": "a", "_bannerSprite": "pic",
          "_color": [1, 1, 1, 1], "art": {"picture": "moon"}}]})"),
        engine::AssetContext("p.json"));
    ADD_FAILURE() << "an unknown picture loads";
  } catch (const engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("_ads[0].art.picture"), std::string::npos) << e.what();
  }
}

engine::HouseAdContent Ad(const char* sprite, const char* part) {
  engine::HouseAdContent c;
  c.sprite = sprite;
  c.part = part;
  return c;
}

TEST(HouseAdChoice, TakesTurnsAvoidingThePartOnScreen) {
  Harness h;
  struct Case {
    const char* what;
    std::vector<engine::HouseAdContent> ads;
    std::string part;
    std::vector<std::string> expected;  // sprites of the next ads in turn
  };
  const std::vector<Case> cases = {
      {"in turn, skipping the player's part",
       {Ad("h", "harvest"), Ad("f1", "farm"), Ad("m", "menu"), Ad("f2", "farm")},
       "farm",
       {"h", "m", "h", "m"}},
      {"no part known: every ad", {Ad("h", "harvest"), Ad("f", "farm")}, "", {"h", "f", "h"}},
      {"one ad left: it repeats rather than showing the player's part",
       {Ad("h", "harvest"), Ad("f", "farm")},
       "harvest",
       {"f", "f"}},
      {"none left: the default house ad", {Ad("h", "harvest")}, "harvest", {"default", "default"}},
  };
  for (const Case& c : cases) {
    engine::LocalAdSettings s;
    s.houseAd.sprite = "default";
    s.houseAds = c.ads;
    s.failureShare = 0;
    s.fillDelaySeconds = 0;
    engine::LocalAdNetwork net(h.engine(), s);
    net.SetPartOnScreen([&c] { return c.part; });
    net.placements().Initialize("game", true, nullptr);
    h.Frame();
    std::vector<std::string> shown;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(net.NextHouseAd(c.part).sprite, c.expected[i]) << c.what;
      net.placements().Load("p", nullptr);
      h.Frames(2);
      net.placements().Show("p", nullptr);
      shown.push_back(net.houseAdContent() ? net.houseAdContent()->sprite : "nothing shown");
      net.CloseHouseAd();
      h.Frame();
    }
    EXPECT_EQ(shown, c.expected) << c.what;
  }
}

// Through the desktop network on the frame loop: interstitials and the placement ad shown one
// after another in each part of the game, the panel's picture being the chosen ad's.
TEST(HouseAdChoice, RealNetworkNeverShowsThePlayersPartNorTheSameAdTwice) {
  engine::Application::ResetToDefaults();
  art::RegisterGameSprites();
  Harness h;
  const engine::LocalAdSettings settings = ShippedHouseAds();
  engine::LocalAdNetwork net(h.engine(), settings);
  net.Install();
  std::string part;
  net.SetPartOnScreen([&part] { return part; });

  AdsManager* m = nullptr;
  h.Build([&](engine::Scene& s) {
    m = &s.Create("Ads").AddComponent<AdsManager>();
    m->bHasBanner = true;
    m->bShowBannerAtStart = true;
    m->PlacementGameId = "desktop";
  });
  h.Seconds(3);  // the placement load starts after the banner's, then fills
  for (const char* where : {"harvest", "farm", "menu"}) {
    part = where;
    std::string previous;
    std::set<std::string> seen;
    for (int i = 0; i < 6; ++i) {
      if (i == 0 && part == "harvest") {  // the placement client once, the ad units after
        ASSERT_TRUE(
            h.FramesUntil([&] { return net.placements().isLoaded("Interstitial_Android"); }));
        m->ShowPlacementAd();
      } else {
        ASSERT_TRUE(h.FramesUntil([&] { return m->interstitial && m->interstitial->IsLoaded(); }));
        m->ShowInter();
      }
      h.Frame();
      ASSERT_TRUE(net.houseAdShowing()) << where << " ad " << i;
      const engine::HouseAdContent& ad = *net.houseAdContent();
      EXPECT_NE(ad.part, part) << ad.title << " shown in its own part";
      EXPECT_NE(ad.sprite, previous) << ad.title << " shown twice in a row";
      auto* picture = net.promotionPanelObject()->transform().Find("Picture");
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->gameObject().GetComponent<engine::ui::Image>()->sprite(),
                engine::Sprites::Find(ad.sprite));
      previous = ad.sprite;
      seen.insert(ad.sprite);
      net.CloseHouseAd();
      h.Frame();
    }
    EXPECT_GE(seen.size(), 3u) << "the ads take turns in " << where;
  }
  engine::AdNetworks::Uninstall();
  engine::Application::ResetToDefaults();
}

// The house ad on every screen shape: upright, where the width limits the picture, it spans
// nearly the panel's width; its title and message keep to the panel and nothing is cut.
TEST(HouseAdPanel, PictureAndTextsFitEveryScreenShape) {
  engine::Application::ResetToDefaults();
  art::RegisterGameSprites();
  for (const auto& [w, hgt] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{390, 844}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    engine::Screen::SetSize(w, hgt);
    Harness h;
    const engine::LocalAdSettings settings = ShippedHouseAds();
    engine::LocalAdNetwork net(h.engine(), settings);
    net.Install();
    AdsManager* m = nullptr;
    h.Build([&](engine::Scene& s) {
      m = &s.Create("Ads").AddComponent<AdsManager>();
      m->bHasBanner = false;
      m->PlacementGameId = "desktop";
    });
    ASSERT_TRUE(h.FramesUntil([&] { return m->interstitial && m->interstitial->IsLoaded(); }));
    m->ShowInter();
    h.Frame();
    ASSERT_TRUE(net.houseAdShowing());
    engine::ui::UpdateLayout();
    const auto rectOf = [](engine::Transform& t) {
      return t.gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect();
    };
    engine::Transform& panel = net.promotionPanelObject()->transform();
    const engine::ui::UiRect p = rectOf(panel);
    engine::Transform* picture = panel.Find("Picture");
    ASSERT_NE(picture, nullptr);
    const engine::Sprite* sprite = picture->gameObject().GetComponent<engine::ui::Image>()->sprite();
    ASSERT_NE(sprite, nullptr);
    const engine::ui::UiRect box = rectOf(*picture);
    const float drawn = std::min(box.width, box.height * static_cast<float>(sprite->w) /
                                                static_cast<float>(sprite->h));
    if (hgt > w) {
      EXPECT_GE(drawn, 0.8f * p.width);
    }
    for (const auto& b : scenes::layout::CheckScreen())
      if (b.widget.rfind("House ad", 0) == 0) ADD_FAILURE() << b.Describe();
    net.CloseHouseAd();
    h.Frame();
    engine::AdNetworks::Uninstall();
  }
  engine::Screen::SetSize(1280, 720);
  engine::Application::ResetToDefaults();
}

// The banner strips are house ads too: each shows a painted picture of another part of the game
// beside (in the tall box, above) its title, the picture and the words apart inside the strip.
TEST(HouseAdBanners, StripsShowAnotherPartsPictureAndTitle) {
  engine::Application::ResetToDefaults();
  art::RegisterGameSprites();
  Harness h;
  const engine::LocalAdSettings settings = ShippedHouseAds();
  engine::LocalAdNetwork net(h.engine(), settings);
  net.Install();
  net.SetPartOnScreen([] { return std::string("farm"); });
  auto strip = net.units().CreateBannerView(
      "unit/strip", engine::AdSize::CurrentOrientationAnchoredAdaptive(engine::Screen::width()),
      engine::AdPosition::Bottom);
  auto box = net.units().CreateBannerView("unit/box", engine::AdSize::MediumRectangle(),
                                          engine::AdPosition::BottomLeft);
  strip->LoadAd({});
  box->LoadAd({});
  h.Seconds(0.4);
  h.Frame();
  engine::ui::UpdateLayout();
  const auto strips = net.bannerStrips();
  ASSERT_EQ(strips.size(), 2u);
  const auto rectOf = [](engine::Transform& t) {
    return t.gameObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect();
  };
  for (engine::GameObject* go : strips) {
    SCOPED_TRACE(go->name());
    engine::Transform* picture = go->transform().Find("Picture");
    ASSERT_NE(picture, nullptr) << "a plain coloured strip";
    const engine::Sprite* sprite = picture->gameObject().GetComponent<engine::ui::Image>()->sprite();
    ASSERT_NE(sprite, nullptr);
    const engine::HouseAdContent* shown = nullptr;
    for (const auto& ad : settings.houseAds)
      if (engine::Sprites::Find(ad.sprite) == sprite) shown = &ad;
    ASSERT_NE(shown, nullptr) << "the picture is no house ad's";
    EXPECT_NE(shown->part, "farm") << shown->title << " shown in its own part";
    auto* label = go->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->text(), "AD  " + shown->title);
    const engine::ui::UiRect s = rectOf(go->transform());
    const engine::ui::UiRect p = rectOf(*picture);
    const engine::ui::UiRect l = rectOf(label->transform());
    EXPECT_TRUE(p.x >= s.x && p.xMax() <= s.xMax() && p.y >= s.y && p.yMax() <= s.yMax());
    const bool apart = p.xMax() <= l.x + 0.5f || l.xMax() <= p.x + 0.5f ||
                       p.yMax() <= l.y + 0.5f || l.yMax() <= p.y + 0.5f;
    EXPECT_TRUE(apart) << "the title over its picture";
  }
  engine::AdNetworks::Uninstall();
  engine::Application::ResetToDefaults();
}

}  // namespace
