// Screenshot checks of the menus, rendered offscreen in landscape and portrait: the main menu,
// the garage with a tractor on the turntable, the level grid, the profile and the settings
// panel. Every shown button lies on the screen and clear of the other buttons of its screen.
// Set FURROW_MENU_SHOTS to a folder to keep the pictures. Skipped without a GL context.
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/menu_fixture.hpp"
#include "platform/app/window_backend.hpp"
#include "platform/render/image_io.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_system.hpp"

using menus_test::MenuTest;

namespace {

// Renders the menus offscreen at two screen sizes and judges them by button rectangles and sampled
// pixels instead of stored reference pictures. A test calls Start first, which sets the screen
// size and attaches the backend, then opens a scene, runs a few frames, checks the layout and
// takes a shot. Widget rectangles locate the pixels to sample, and colours are compared with each
// other by wide margins, so exact shades do not matter.
struct Rgb {
  int r, g, b;
};

class MenuScreenshots : public MenuTest, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  // Must run before Open, so that the scene is built at the size under test. GTEST_SKIP returns
  // from this method only, which is why each test asks IsSkipped() straight afterwards.
  void Start() {
    const engine::Vec2 size = GetParam();
    engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    backend_ = engine::CreateBackend(engine::BackendKind::Offscreen, static_cast<int>(size.x),
                                     static_cast<int>(size.y), {});
    if (!backend_->hasGl()) GTEST_SKIP() << "no GL context for offscreen rendering";
    backend_->SetUiSource(
        [](std::vector<engine::ui::UiDrawItem>& out) { engine::ui::CollectDrawList(out); });
    backend_->Attach(h_.engine());
  }
  void TearDown() override {
    // The backend lets go of the engine before the base class empties the scene and resets the
    // rest.
    if (backend_) backend_->Detach();
    backend_.reset();
    MenuTest::TearDown();
  }
  engine::Image Shot(const std::string& name) {
    engine::Image shot;
    // EXPECT rather than ASSERT, since a fatal check cannot be used in a method that returns a
    // value.
    EXPECT_TRUE(backend_->CaptureFrame(shot));
    if (const char* dir = std::getenv("FURROW_MENU_SHOTS")) {
      const engine::Vec2 s = GetParam();
      // The size is part of the name, as in main_menu_1280x720.png, so the two runs do not
      // overwrite each other.
      engine::WritePng(std::string(dir) + "/" + name + "_" + std::to_string(int(s.x)) + "x" +
                           std::to_string(int(s.y)) + ".png",
                       shot);
    }
    return shot;
  }
  static Rgb At(const engine::Image& image, engine::Vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
    // Widget positions count y from the bottom and image rows from the top. At height 720, y 0
    // reads row 719, while y 720 gives -1 and is clamped to row 0.
    const int y = std::clamp(image.height - 1 - static_cast<int>(p.y), 0, image.height - 1);
    const uint8_t* px = image.at(x, y);
    return {px[0], px[1], px[2]};
  }
  static engine::ui::UiRect Rect(const std::string& name) {
    // Brings the rectangles up to date before one is read; the named object has to exist.
    engine::ui::UpdateLayout();
    return engine::FindObject(name)->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
  }
  // Every shown button under root is on the screen and overlaps no other shown button there
  // (a button's own parts and buttons inside it are its own business).
  void ExpectTidy(const std::string& root) {
    engine::ui::UpdateLayout();
    const engine::Vec2 screen = GetParam();
    std::vector<engine::ui::Button*> shown;
    for (auto* b : engine::FindObject(root)->GetComponentsInChildren<engine::ui::Button>())
      if (b->gameObject().activeInHierarchy()) shown.push_back(b);
    // Without this an empty panel would pass, as the loops would check nothing.
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
      const auto r = shown[i]->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
      const std::string& n = shown[i]->gameObject().name();
      // Half a pixel of slack on each side absorbs rounding in the layout.
      EXPECT_GE(r.x, -0.5f) << n;
      EXPECT_GE(r.y, -0.5f) << n;
      EXPECT_LE(r.xMax(), screen.x + 0.5f) << n;
      EXPECT_LE(r.yMax(), screen.y + 0.5f) << n;
      for (size_t j = i + 1; j < shown.size(); ++j) {
        if (shown[i]->transform().IsChildOf(shown[j]->transform()) ||
            shown[j]->transform().IsChildOf(shown[i]->transform()))
          continue;
        const auto q = shown[j]->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
        // Two rectangles are apart when one ends before the other begins on either axis. An
        // overlap of up to one pixel is let through: an xMax of 101 against an x of 100 still
        // counts as apart.
        const bool apart = r.xMax() <= q.x + 1 || q.xMax() <= r.x + 1 || r.yMax() <= q.y + 1 ||
                           q.yMax() <= r.y + 1;
        EXPECT_TRUE(apart) << n << " overlaps " << shown[j]->gameObject().name();
      }
    }
  }
  // How many sampled pixels inside rect differ clearly from its corner colour.
  static double Busy(const engine::Image& shot, engine::ui::UiRect rect) {
    // The reference colour is taken 4 px inside the corner, so the result is meaningful only where
    // that spot shows background.
    const Rgb bg = At(shot, {rect.x + 4, rect.y + 4});
    int busy = 0, n = 0;
    // Samples every 6 px and leaves out a 10 px margin, so a frame or border does not count as
    // content.
    for (float y = rect.y + 10; y < rect.yMax() - 10; y += 6)
      for (float x = rect.x + 10; x < rect.xMax() - 10; x += 6) {
        const Rgb p = At(shot, {x, y});
        ++n;
        // The differences of the three channels are added up: 20 + 20 + 21 = 61 counts, 60 does
        // not.
        if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 60) ++busy;
      }
    // A rectangle no more than 20 px wide or high yields no samples and gives 0 instead of a
    // division by zero.
    return n ? static_cast<double>(busy) / n : 0;
  }

  std::unique_ptr<engine::RenderBackend> backend_;
};

TEST_P(MenuScreenshots, MainMenuProfileAndSettings) {
  Start();
  if (IsSkipped()) return;
  engine::Prefs::SetInt("TutorialFinished", 1);
  Open(1);
  h_.Frames(3);
  ExpectTidy("MainMenuPanel");
  engine::Image shot = Shot("main_menu");
  const Rgb play = At(shot, Rect("PlayButton").center() + engine::Vec2(-120, 0));
  EXPECT_GT(play.g, play.r + 40) << "Play is green";
  EXPECT_GT(Busy(shot, Rect("PromoBanner")), 0.2) << "the banner shows a picture";

  ASSERT_TRUE(Click("ProfileButton"));
  h_.Frames(2);
  ExpectTidy("ProfilePanel");
  shot = Shot("profile");
  for (int k = 0; k < 6; ++k)
    EXPECT_GT(Busy(shot, Rect("AvatarFrame" + std::to_string(k))), 0.2) << "avatar " << k;
  ASSERT_TRUE(Click("ProfileCloseButton"));

  ASSERT_TRUE(Click("SettingsButton"));
  h_.Frames(2);
  ExpectTidy("SettingsPanel");
  shot = Shot("settings");
  // 0.35 of the width left of the centre is 15% in from the left edge, on the button's face and
  // away from its middle.
  const Rgb on = At(shot, Rect("Sfx0").center() + engine::Vec2(-Rect("Sfx0").width * 0.35f, 0));
  const Rgb off = At(shot, Rect("Sfx1").center() + engine::Vec2(-Rect("Sfx1").width * 0.35f, 0));
  EXPECT_GT(on.g, on.r + 30) << "the chosen button is green";
  EXPECT_GT(off.b, off.r + 60) << "the other is blue";
}

TEST_P(MenuScreenshots, GarageWithATractorOnTheTurntable) {
  Start();
  if (IsSkipped()) return;
  // Set before Open so that the garage comes up by itself, without a click in the main menu.
  AppController::IsFromModeSelection = true;
  Open(1);
  h_.Frames(4);
  ExpectTidy("CharacterSelectionPanel");
  const engine::Image shot = Shot("garage");
  EXPECT_GT(Busy(shot, Rect("TurntableView")), 0.15) << "the turntable shows the tractor";
  // The biggest tractor still fits its picture: the picture's rim shows the backdrop.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(Click("NextTractorButton"));
  h_.Frames(3);
  const engine::Image big = Shot("garage_goliath");
  const engine::ui::UiRect view = Rect("TurntableView");
  EXPECT_GT(Busy(big, view), 0.15);
  const Rgb corner = At(big, {view.x + 6, view.y + 6});
  // Walks two rows, 4 px inside the lower and upper edges, and compares each sample with the
  // corner. A model reaching past its picture would break the even backdrop there.
  for (float x = view.x + 6; x < view.xMax() - 6; x += 12)
    for (float y : {view.y + 4, view.yMax() - 4}) {
      const Rgb p = At(big, {x, y});
      EXPECT_LT(std::abs(p.r - corner.r) + std::abs(p.g - corner.g) + std::abs(p.b - corner.b), 40)
          << "rim at " << x << "," << y;
    }
}

TEST_P(MenuScreenshots, LevelGrid) {
  Start();
  if (IsSkipped()) return;
  // A stored 3 opens levels 0 to 3, so level 0 is a sample of an open button and level 7 of a
  // locked one.
  engine::Prefs::SetInt("uLevels0", 3);
  Open(2);
  // Picking a level also brings up the next button, which puts it into the overlap check.
  ASSERT_TRUE(Click("Mode0Level1"));
  h_.Frames(2);
  ExpectTidy("ModeCanvas");
  const engine::Image shot = Shot("level_grid");
  const Rgb open = At(shot, Rect("Mode0Level0").center() + engine::Vec2(-45, 0));
  const Rgb locked = At(shot, Rect("Mode0Level7").center() + engine::Vec2(-45, 0));
  EXPECT_GT(open.r, open.b + 80) << "an open level is bright orange";
  EXPECT_LT(locked.r, open.r - 60) << "a locked level is shaded";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuScreenshots,
                         ::testing::Values(engine::Vec2(1280, 720), engine::Vec2(720, 1280)),
                         [](const auto& info) {
                           // Names the runs by shape, so a failure tells which of the two sizes it
                           // came from.
                           return info.param.x > info.param.y ? "Landscape" : "Portrait";
                         });

}  // namespace
