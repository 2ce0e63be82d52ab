// Cross-promotion: the banner's rotation order and wrap on real time, continuing after a
// disable, taps during a transition, the tile's index, and the promoted-apps asset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/custom_ad_data.hpp"
#include "ads/custom_ad_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/harness.hpp"

using engine::Application;
using engine::GameObject;
using testing_support::Harness;
namespace ui = engine::ui;

namespace {

// Each entry names a different sprite, which matters because the fixture tells entries apart by
// comparing sprite pointers. Gamma has no art block, so the rotation also runs with an entry that
// leaves it out.
const char* kThreeEntries = R"({"_ads": [
  {"_name": "Alpha", "_link": "org.example.alpha", "_bannerSprite": "test_promo_a",
   "_color": [1, 0, 0, 1], "art": {"pattern": "dots", "width": 16, "height": 8}},
  {"_name": "Beta", "_link": "org.example.beta", "_bannerSprite": "test_promo_b",
   "_color": [0, 1, 0, 1], "art": {"pattern": "waves", "width": 16, "height": 8}},
  {"_name": "Gamma", "_link": "org.example.gamma", "_bannerSprite": "test_promo_c",
   "_color": [0, 0, 1, 1]}
]})";

// Parses the entries afresh for each test and hands the same shared list to the banner or tile
// under test. The raw banner and manager pointers refer to objects in the built scene and stay
// null until BuildBanner runs, so Shown, Incoming and BannerCentre must not be called before it.
class CrossPromotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The opener and the record of opened URLs are static, so they are reset on both sides of a
    // test to keep one test's taps out of the next.
    Application::ResetToDefaults();
    // Takes the place of a real opener, so a tap launches nothing; the attempt is read back
    // through openedUrls().
    Application::SetUrlOpener([](const std::string&) { return true; });
    data = std::make_shared<const Tovo_CustomAdData>(Tovo_CustomAdData::FromJson(
        nlohmann::json::parse(kThreeEntries), engine::AssetContext("promoted.json")));
  }
  void TearDown() override { Application::ResetToDefaults(); }

  // Assigns all of the manager's references inside one build callback, before the test steps any
  // time. The list is taken from data at this point, so a test that wants other entries must
  // replace data first.
  Tovo_CustomAdManager& BuildBanner() {
    h.Build([&](engine::Scene&) {
      GameObject& canvas = ui::CreateCanvas("Menu");
      banner = &ui::CreateWidget("Promo banner", &canvas.transform());
      banner->GetComponent<ui::RectTransform>()->SetSizeDelta({512, 128});
      auto& img = banner->AddComponent<ui::Image>();
      auto& outline = banner->AddComponent<ui::Outline>();
      auto& anim = banner->AddComponent<engine::Animator>();
      GameObject& next = ui::CreateWidget("Next", &banner->transform());
      auto& nextImg = next.AddComponent<ui::Image>();
      // The children lie over the banner, so they are taken out of raycasts; a tap at the centre
      // then lands on the banner itself, which carries the Button.
      nextImg.SetRaycastTarget(false);
      GameObject& icon = ui::CreateWidget("Icon", &banner->transform());
      auto& iconImg = icon.AddComponent<ui::Image>();
      iconImg.SetRaycastTarget(false);
      GameObject& nameBg = ui::CreateWidget("Name", &banner->transform());
      auto& nameBgImg = nameBg.AddComponent<ui::Image>();
      nameBgImg.SetRaycastTarget(false);
      auto& nameText = ui::CreateWidget("Label", &nameBg.transform()).AddComponent<ui::Text>();
      nameText.SetRaycastTarget(false);

      auto& m = banner->AddComponent<Tovo_CustomAdManager>();
      m._AdsData = data;
      m.AdImg = &img;
      m.NextImg = &nextImg;
      m.AdIcon = &iconImg;
      m.NameBG = &nameBgImg;
      m.NameText = &nameText;
      m._outline = &outline;
      m._nextAnim = &anim;
      // Capturing m by reference binds to the component and not to the local name, so the listener
      // stays valid after this build callback returns, for as long as the component lives.
      banner->AddComponent<ui::Button>().onClick().AddListener([&m] { m.OpenAd(); });
      manager = &m;
    });
    return *manager;
  }

  int Shown() const { return IndexOf(manager->AdImg->sprite()); }
  int Incoming() const { return IndexOf(manager->NextImg->sprite()); }
  // Compares pointers, so it finds an entry only if the image uses the very sprite held in data.
  // It returns -1 when nothing matches, which is how the tests see that no entry has been loaded
  // yet.
  int IndexOf(const engine::Sprite* s) const {
    for (size_t i = 0; i < data->_ads.size(); ++i)
      if (data->_ads[i]._bannerSprite == s) return static_cast<int>(i);
    return -1;
  }
  engine::Vec2 BannerCentre() const {
    return banner->GetComponent<ui::RectTransform>()->GetWorldRect().center();
  }

  Harness h;
  std::shared_ptr<const Tovo_CustomAdData> data;
  GameObject* banner = nullptr;
  Tovo_CustomAdManager* manager = nullptr;
};

TEST_F(CrossPromotionTest, BannerCyclesEveryThreeSecondsOnRealTimeAndWraps) {
  Tovo_CustomAdManager& m = BuildBanner();
  h.engine().SetTimeScale(0);  // a paused game does not stop the rotation
  EXPECT_EQ(Shown(), 0) << "the first entry is there from the moment the banner is enabled";
  EXPECT_EQ(m.NameText->text(), "Alpha");

  // Samples at 0.25, 0.75, ... 9.75 s, clear of the frames where entries switch.
  std::vector<int> shown, incoming, wantShown, wantIncoming;
  h.Seconds(0.25);
  for (double t = 0.25; t < 10; t += 0.5) {
    shown.push_back(Shown());
    incoming.push_back(Incoming());
    // Truncation gives the number of completed three-second slots: 2.75 s is slot 0, 3.25 s is
    // slot 1, and 9.25 s is slot 3, which the modulo wraps back to entry 0.
    const int slot = static_cast<int>(t / 3.0);
    wantShown.push_back(slot % 3);
    // Transitions start at 2, 5, 8 s; each loads the entry after the one on show.
    const int lastTransition = static_cast<int>(std::floor((t - 2.0) / 3.0));
    // Before 2 s nothing has been loaded, so -1 is expected. The floor above matters here: at 1.75
    // s the quotient is about -0.08, which floor takes to -1 where a plain cast would give 0. At
    // 8.25 s it is 2, so the incoming entry is (2 + 1) % 3 = 0.
    wantIncoming.push_back(lastTransition < 0 ? -1 : (lastTransition + 1) % 3);
    h.Seconds(0.5);
  }
  EXPECT_EQ(shown, wantShown);
  EXPECT_EQ(incoming, wantIncoming);
  // The loop leaves the clock at 10.25 s, short of the fourth transition due at 11 s.
  auto* anim = m._nextAnim.get();
  // Transitions began at 2, 5 and 8 s.
  EXPECT_EQ(anim->firedTriggers(), (std::vector<std::string>(3, "animate")));
  EXPECT_EQ(m.NameBG->color(), data->_ads[static_cast<size_t>(Shown())]._color);
}

// At 4 s the banner has made its 2 s transition and its 3 s switch, so entry 1 is on show and one
// trigger has fired. The seven disabled seconds would otherwise hold further transitions. Enabling
// moves to entry 2 at once and starts a new cycle, so 2.5 s later the incoming entry has wrapped
// to 0.
TEST_F(CrossPromotionTest, DisablingStopsTheRotationAndEnablingContinuesWhereItStopped) {
  Tovo_CustomAdManager& m = BuildBanner();
  h.Seconds(4);
  ASSERT_EQ(Shown(), 1);
  m.SetEnabled(false);
  h.Seconds(7);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(m._nextAnim->firedTriggers().size(), 1u);
  m.SetEnabled(true);
  EXPECT_EQ(Shown(), 2) << "the next entry, not the first";
  h.Seconds(2.5);
  EXPECT_EQ(Incoming(), 0);
}

TEST_F(CrossPromotionTest, TappingDuringATransitionOpensTheEntryStillOnShow) {
  BuildBanner();
  // 2.4 s falls between the transition start at 2 s and the switch at 3 s, the window in which the
  // two images hold different entries.
  h.Seconds(2.4);
  ASSERT_EQ(Shown(), 0);
  ASSERT_EQ(Incoming(), 1);
  h.Tap(BannerCentre());
  EXPECT_EQ(Application::openedUrls(),
            std::vector<std::string>{std::string(CrossPromotion::kDefaultStoreLinkPrefix) +
                                     "org.example.alpha"});
}

TEST_F(CrossPromotionTest, TileShowsItsEntryAndFallsBackToTheFirst) {
  struct Case {
    int32_t index;
    int shown;
  };
  // With three entries, 1 is in range and is kept, while 7 and -2 lie past either end and must
  // both become 0.
  for (const Case c : {Case{1, 1}, Case{7, 0}, Case{-2, 0}}) {
    SCOPED_TRACE(c.index);
    Tovo_CustomIconAdManager* tile = nullptr;
    h.Build([&](engine::Scene&) {
      GameObject& canvas = ui::CreateCanvas("Menu");
      GameObject& go = ui::CreateWidget("Tile", &canvas.transform());
      auto& img = go.AddComponent<ui::Image>();
      auto& icon = ui::CreateWidget("Icon", &go.transform()).AddComponent<ui::Image>();
      tile = &go.AddComponent<Tovo_CustomIconAdManager>();
      tile->_AdsData = data;
      tile->AdImg = &img;
      tile->AdIcon = &icon;
      tile->_i = c.index;
    });
    h.Frames(3);
    const AdData& want = data->_ads[static_cast<size_t>(c.shown)];
    EXPECT_EQ(tile->AdImg->sprite(), want._bannerSprite);
    EXPECT_EQ(tile->AdIcon->color(), want._color);
    EXPECT_EQ(tile->_i, c.shown) << "reset when out of range, never advanced";
    // The record of opened URLs carries over between loop passes; without clearing it, the second
    // case would compare against two URLs.
    Application::ClearOpenedUrls();
    tile->OpenAd();
    EXPECT_EQ(Application::openedUrls(),
              std::vector<std::string>{CrossPromotion::StoreLinkPrefix() + want._link});
  }
}

TEST_F(CrossPromotionTest, EmptyListShowsNothingAndOpensNothing) {
  data = std::make_shared<const Tovo_CustomAdData>();
  Tovo_CustomAdManager& m = BuildBanner();
  // Four seconds pass the points where a filled list would start a transition and switch entries,
  // so any stepping of the index on an empty list would show below.
  h.Seconds(4);
  EXPECT_EQ(m.AdImg->sprite(), nullptr);
  EXPECT_EQ(m._i, 0);
  m.OpenAd();
  EXPECT_TRUE(Application::openedUrls().empty());
}

TEST(PromotedAsset, ShippedAssetLoadsAndBadEntriesNameTheirField) {
  const auto banner = Tovo_CustomAdData::Load("banner");
  const auto icons = Tovo_CustomAdData::Load("icons");
  ASSERT_GE(banner->_ads.size(), 3u);
  ASSERT_FALSE(icons->_ads.empty());
  for (const AdData& ad : banner->_ads) {
    ASSERT_NE(ad._bannerSprite, nullptr);
    EXPECT_GT(ad._bannerSprite->w, ad._bannerSprite->h) << ad._name << ": banner art is wide";
    EXPECT_FALSE(ad._link.empty());
  }
  // The house ad refers to its sprite by name, so a misspelt name would surface only at lookup;
  // resolving it here catches that.
  const engine::HouseAdContent house = CrossPromotion::HouseAd();
  EXPECT_FALSE(house.title.empty());
  EXPECT_NE(engine::Sprites::Find(house.sprite), nullptr);

  // Each pair holds a broken document and the path its error must contain: two colour components
  // where the valid entries have four, an empty sprite name, a missing name, and an art width of
  // 100000.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {R"({"_ads": [{"_name": "A", "_link": "a", "_bannerSprite": "x", "_color": [1, 1]}]})",
       "_ads[0]._color"},
      {R"({"_ads": [{"_name": "A", "_link": "a", "_bannerSprite": "", "_color": [1, 1, 1, 1]}]})",
       "_ads[0]._bannerSprite"},
      {R"({"_ads": [{"_link": "a", "_bannerSprite": "x", "_color": [1, 1, 1, 1]}]})",
       "_ads[0]._name"},
      {R"({"_ads": [{"_name": "A", "_link": "a", "_bannerSprite": "huge", "_color": [1, 1, 1, 1],
          "art": {"width": 100000}}]})",
       "_ads[0].art.width"},
  };
  // ADD_FAILURE does not end the test, so one wrongly accepted document does not hide the rest.
  // Only AssetError is caught; another exception type fails the test.
  for (const auto& [json, field] : bad) {
    try {
      Tovo_CustomAdData::FromJson(nlohmann::json::parse(json), engine::AssetContext("p.json"));
      ADD_FAILURE() << json;
    } catch (const engine::AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
