// The task card in the real farm level holds every objective text the career ships (and the
// walking task) inside itself, at the phone, desktop and old-monitor shapes and at every text
// size, clear of the field's progress bar and of the pause and settings buttons.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "farm/hint_texts.hpp"
#include "farm/ui_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/ui_kit.hpp"
#include "support/harness.hpp"

using namespace engine;

namespace {

// One run of the test: the screen's size in pixels and the value stored under kTextSizeKey before
// the level loads.
struct CardCase {
  int w, h, textSize;
};

// The component is used without a check, so `go` must be a widget that carries a RectTransform.
ui::UiRect ScreenRect(const Ref<GameObject>& go) {
  return go->GetComponent<ui::RectTransform>()->GetWorldRect();
}

// Two rects meet only when they share more than half a pixel both ways, so neighbours with a
// common edge pass: an overlap 200 wide and 0.4 high does not count.
bool Meet(const ui::UiRect& a, const ui::UiRect& b) {
  const ui::UiRect i = ui::UiRect::Intersect(a, b);
  return i.width > 0.5f && i.height > 0.5f;
}

// The casts drop fractions, so a failure of less than a pixel can print as rects that seem to fit.
std::string Show(const ui::UiRect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.width)) + "x" +
         std::to_string(static_cast<int>(r.height)) + ")";
}

// Members are destroyed in reverse order, so the harness, whose engine the ads are built on, goes
// last.
class TaskCard : public ::testing::TestWithParam<CardCase> {
 protected:
  void SetUp() override {
    AppController::ResetForTests();
    store_ = PrefStore::OpenMemory();
    // Prefs gets a bare pointer while store_ keeps ownership, which is why TearDown detaches it
    // before the store dies.
    Prefs::Use(store_.get());
    ads_ = std::make_unique<testing_support::FakeAdNetworks>(h_.engine());
    h_.engine().SetBuildTable(scenes::BuildTable());
  }
  void TearDown() override {
    // The level is replaced by an empty scene first, while the ads and the preferences it ran with
    // are still in place.
    h_.engine().LoadSceneNow([](engine::Scene&) {});
    ads_.reset();
    Prefs::Use(nullptr);
    // Time scale and screen size are global and would otherwise carry over into the next case.
    Time::SetTimeScale(1);
    Screen::SetSize(1280, 720);
    AppController::ResetForTests();
  }

  testing_support::Harness h_;
  std::unique_ptr<testing_support::FakeAdNetworks> ads_;
  std::unique_ptr<PrefStore> store_;
};

TEST_P(TaskCard, HoldsEveryObjectiveClearOfTheBarAndTheButtons) {
  const CardCase c = GetParam();
  // Screen and text size are set ahead of the load, so the level starts with both.
  Screen::SetSize(c.w, c.h);
  Prefs::SetInt(scenes::kit::kTextSizeKey, c.textSize);
  AppController::SelectedMode = 0;
  AppController::SelectedLevel = 0;
  h_.engine().LoadSceneNow(4);
  h_.Frame(0.05);
  UiManager* ui = UiManager::Instance.get();
  ASSERT_NE(ui, nullptr);
  // The card and the bar as while a field is worked: both up, the count on the title row.
  SetShown(ui->OtherUi, true);
  SetShown(ui->ObjectiveImg, true);
  SetShown(ui->CropImgObj, true);
  ui->ObjectiveProgress->SetText("188/188 patches");

  // A set, so a text shared by several levels is laid out once. The walking task is added by hand
  // because the loop below gathers only the levels' own objectives.
  std::set<std::string> texts{FarmHints::kGetIn};
  const auto modes = scenes::farm::LoadModes();
  for (const auto& mode : modes)
    for (const std::string& level : mode.levels)
      for (const auto& o : scenes::farm::LoadLevel(level).objectives) texts.insert(o.text);
  // Guards against level data that loads nearly empty, which would let the loop below pass having
  // checked little.
  ASSERT_GE(texts.size(), 20u);

  const ui::UiRect screen{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
  TextLayout laid;
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    ui->ObjectiveText->SetText(t);
    // The card at rest (the level's intro ends with its opening pop).
    h_.Frame(0.05);
    // At most 20 frames of 0.05 s, one second in all, ending early once the scale is exactly 1.
    // Measured in mid-pop, the card's rect would be scaled and the checks below would judge the
    // wrong size.
    for (int k = 0; k < 20 && ui->ObjectiveImg->transform().localScale() != Vec3(1); ++k)
      h_.Frame(0.05);
    const ui::UiRect card = ScreenRect(ui->ObjectiveImg);
    const ui::UiRect bar = ScreenRect(ui->CropImgObj);
    // The intersection equals the card only when the card lies wholly on the screen; the same test
    // serves for containment further down.
    EXPECT_EQ(ui::UiRect::Intersect(card, screen), card) << "the card leaves the screen";
    EXPECT_FALSE(Meet(card, bar)) << "card " << Show(card) << " over the bar " << Show(bar);
    EXPECT_EQ(ui::UiRect::Intersect(bar, screen), bar) << "the bar leaves the screen";
    for (const auto* b : {&ui->PauseBtn, &ui->SettingBtn})
      EXPECT_FALSE(Meet(card, ScreenRect(*b)))
          << "the card " << Show(card) << " runs under " << (*b)->name() << " " << Show(ScreenRect(*b));

    // The text, laid out as it is drawn, fits its box, which lies inside the card and under
    // the title row's count.
    const ui::Text& text = *ui->ObjectiveText;
    auto* box = text.gameObject().GetComponent<ui::RectTransform>();
    TextLayoutParams p;
    // The box's own rect is in the same units as the font size, unlike the world rects compared
    // with the screen.
    p.size = box->rect().size();
    p.fontSize = text.fontSize();
    p.lineSpacing = text.lineSpacing();
    p.alignment = text.alignment();
    p.wrap = text.wrap();
    p.font = text.font();
    LayoutText(*text.runs(), p, laid);
    // One unit of slack each way: a box 60 deep accepts text up to 61.
    EXPECT_LE(laid.extent.x, p.size.x + 1) << "a line runs past the card's side";
    EXPECT_LE(laid.extent.y, p.size.y + 1) << laid.lineCount << " lines at " << p.fontSize
                                           << " overflow a box " << p.size.y << " deep";
    const ui::UiRect boxRect = box->GetWorldRect();
    EXPECT_EQ(ui::UiRect::Intersect(boxRect, card), boxRect);
    const ui::UiRect count =
        ui->ObjectiveProgress->gameObject().GetComponent<ui::RectTransform>()->GetWorldRect();
    EXPECT_EQ(ui::UiRect::Intersect(count, card), count) << "the count leaves the card";
    EXPECT_FALSE(Meet(count, boxRect)) << "the count sits on the objective";
    // Font size times pixels per unit is the height on the screen, so 30 units at 0.5 would be 15
    // pixels. This keeps text from passing the fit by being too small to read; the 0.01 absorbs
    // float rounding.
    EXPECT_GE(text.fontSize() * scenes::kit::PixelsPerUnit(), scenes::kit::kMinTextPx - 0.01f);
  }
}

// Four screen shapes, each at three text sizes.
INSTANTIATE_TEST_SUITE_P(
    Sizes, TaskCard,
    ::testing::Values(CardCase{1280, 720, 100}, CardCase{1280, 720, 125}, CardCase{1280, 720, 150},
                      CardCase{720, 1280, 100}, CardCase{720, 1280, 125}, CardCase{720, 1280, 150},
                      CardCase{800, 600, 100}, CardCase{800, 600, 125}, CardCase{800, 600, 150},
                      CardCase{390, 844, 100}, CardCase{390, 844, 125}, CardCase{390, 844, 150}),
    [](const ::testing::TestParamInfo<CardCase>& info) {
      // Gives names such as 390x844_150, unique per case as gtest requires.
      return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "_" +
             std::to_string(info.param.textSize);
    });

}  // namespace
