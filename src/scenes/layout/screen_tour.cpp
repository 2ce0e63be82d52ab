// The walk through the screens: a returning player's taps, and the back key out of each panel.
#include "scenes/layout/screen_tour.hpp"

#include <fmt/format.h>

#include "harvest/flow/game_config.hpp"
#include "harvest/level/slide_planner.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/harvest/harvest_scene.hpp"

namespace scenes::layout {

namespace {

using engine::GameObject;

class Tour {
 public:
  explicit Tour(const TourHooks& hooks) : h_(hooks) {}

  TourResult Run() {
    if (!WaitFor("MainMenuPanel", 900)) return Done();
    if (WaitFor("ChangenameBox", 30)) {
      Stop("name_box");
      Tap("SaveNameButton");
    }
    if (!FirstRunMenu()) return Done();
    Stop("main_menu");
    Panel("settings", "SettingsButton", "SettingsPanel", "SettingsCloseButton");
    Panel("profile", "ProfileButton", "ProfilePanel", "ProfileCloseButton");
    Panel("daily_rewards", "DailyRewardButton", "DailyPanel", "DailyCloseButton");
    if (Tap("DailyRewardButton") && WaitFor("DailyPanel")) {
      Panel("daily_gift", "DailyGiftButton", "DailyGiftPopup", "GiftCloseButton");
      Back("DailyPanel");
    }
    Panel("lucky_wheel", "SpinWheelButton", "SpinPanel", "SpinCloseButton");
    Panel("garage", "GarageButton", "CharacterSelectionPanel", "BackBtn1");

    if (!Tap("PlayButton") || !WaitFor("FarmCard", 300)) return Done();
    Stop("mode_screen");
    if (Tap("Mode0Level0") && WaitFor("NextButton", 30)) Stop("mode_level_picked");
    Back("FarmCard");
    if (!WaitFor("MainMenuPanel", 300)) return Done();
    if (h_.menusOnly) return Done();

    // The harvest mode: play, pause, home.
    if (Tap("PlayButton") && WaitFor("HarvestCard", 300) && Tap("HarvestButton") &&
        WaitForTap("PauseButton", 1800)) {
      Frames(60);
      Stop("harvest_play");
      HarvestTurned();
      HarvestGarage();
      if (Tap("PauseButton") && WaitFor("PausePanel", 60)) {
        WaitForAd();
        Stop("harvest_pause");
        Back("PausePanel");
      }
      // The first field, played with the arrow keys as the planner solves it.
      PlayFirstField();
      if (WaitForTap("HomeButton", 900)) {
        Frames(30);
        Stop("harvest_level_complete");
        Tap("HomeButton");
      }
    }
    if (!WaitFor("MainMenuPanel", 900)) return Done();

    // The farm career: a level through the garage, its intro, the HUD and the pause panel.
    if (Tap("PlayButton") && WaitFor("FarmCard", 300) && Tap("Mode0Level0") &&
        WaitFor("NextButton", 30) && Tap("NextButton") && WaitFor("GarageNextButton", 300)) {
      Stop("garage_to_level");
      if (Tap("GarageNextButton") && WaitFor("CutScene", 1800)) {
        Frames(30);
        Stop("farm_intro");
        if (WaitForTap("PauseBtn", 1800)) {
          Frames(30);
          Stop("farm_hud");
          if (Tap("PauseBtn") && WaitFor("Pausepanel", 60)) {
            WaitForAd();
            Stop("farm_pause");
            Back("Pausepanel");
          }
          FarmTurned();
        }
      }
    }
    return Done();
  }

 private:
  TourResult Done() { return std::move(r_); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) h_.frame();
  }

  void Fail(const std::string& what) { r_.problems.push_back(fmt::format("[{}] {}", where_, what)); }

  bool WaitFor(const std::string& name, int maxFrames = 120) {
    for (int i = 0; i <= maxFrames; ++i) {
      if (FindShown(name)) return true;
      h_.frame();
    }
    Fail(fmt::format("\"{}\" never showed", name));
    return false;
  }

  // Until the widget is shown and a tap would reach it (intros and fades over it are done).
  bool WaitForTap(const std::string& name, int maxFrames) {
    for (int i = 0; i <= maxFrames; ++i) {
      if (GameObject* go = FindShown(name); go && Reachable(*go)) return true;
      h_.frame();
    }
    Fail(fmt::format("\"{}\" never took a tap", name));
    return false;
  }

  // A pause screen asks for its big banner: it is judged with the banner up when one fills
  // within a few seconds (the local network sometimes fails a request, as a real one does).
  void WaitForAd() {
    for (int i = 0; i < 240 && !AdShown(); ++i) h_.frame();
  }

  bool Tap(const std::string& name) {
    GameObject* go = FindShown(name);
    if (go == nullptr) {
      Fail(fmt::format("no \"{}\" to tap", name));
      return false;
    }
    if (!Reachable(*go)) {
      Fail(fmt::format("\"{}\" does not take a tap (something covers it)", PathOf(*go)));
      return false;
    }
    const engine::Vec2 at = go->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center();
    engine::Input::SetPointer(at);
    engine::Input::PointerDown(0, at);
    h_.frame();
    engine::Input::PointerUp(0, at);
    h_.frame();
    h_.frame();
    return true;
  }

  void Key(engine::Key k) {
    engine::Input::SetKey(k, true);
    h_.frame();
    engine::Input::SetKey(k, false);
    h_.frame();
    h_.frame();
  }

  // The back key takes the panel (or screen) away.
  void Back(const std::string& name) {
    Key(engine::Key::Escape);
    Frames(20);
    if (FindShown(name)) Fail(fmt::format("the back key left \"{}\" open", name));
  }

  void Stop(const std::string& name) {
    where_ = name;
    Frames(40);  // panels finish coming in
    r_.stops.push_back(name);
    for (const Broken& b : CheckScreen()) Fail(b.Describe());
    if (h_.picture && !h_.picture(name)) Fail("could not save the picture");
  }

  // Opened by a tap, seen, closed by the back key; opened again and closed by its own button.
  void Panel(const std::string& stop, const std::string& opener, const std::string& panel,
             const std::string& close) {
    if (!Tap(opener) || !WaitFor(panel)) return;
    Stop(stop);
    Back(panel);
    if (!Tap(opener) || !WaitFor(panel)) return;
    Frames(20);
    Tap(close);
    Frames(20);
    if (FindShown(panel)) Fail(fmt::format("\"{}\" left \"{}\" open", close, panel));
  }

  // The farm level turned to the other shape while it is played, then back: its HUD and its
  // pause panel are laid out again for each and keep the rules there. Checked without a picture
  // (the tour's surface keeps its size), at every size of the tour.
  void FarmTurned() {
    const int w = engine::Screen::width();
    const int hgt = engine::Screen::height();
    const std::string was = where_;
    const auto check = [this](const char* at, const char* shown) {
      where_ = at;
      Frames(30);
      if (!FindShown(shown)) Fail(fmt::format("the turned level lost its \"{}\"", shown));
      for (const Broken& b : CheckScreen()) Fail(b.Describe());
    };
    engine::Screen::SetSize(hgt, w);
    check("farm_hud_turned", "PauseBtn");
    if (Tap("PauseBtn") && WaitFor("Pausepanel", 60)) {
      WaitForAd();
      check("farm_pause_turned", "Pausepanel");
      Back("Pausepanel");
    }
    engine::Screen::SetSize(w, hgt);
    check("farm_hud_turned_back", "PauseBtn");
    where_ = was;
  }

  // The first run's menu, with its hint over Play; then the player comes back to the menu a
  // returning player, every button open (a first run holds all but Play back).
  bool FirstRunMenu() {
    Stop("main_menu_first_run");
    engine::Prefs::SetInt("TutorialFinished", 1);
    if (!Tap("PlayButton") || !WaitFor("FarmCard", 300)) return false;
    Back("FarmCard");
    return WaitFor("MainMenuPanel", 300);
  }

  void PlayFirstField() {
    const auto config = Game::Config::GameConfig::Load();
    const auto& layouts = scenes::harvest::ShippedLayouts(*config);
    if (layouts.empty()) return;
    const Game::Level::SlidePlanner planner(layouts.front());
    for (const Game::Level::SlideMove& move : planner.Plan().moves) {
      using D = Game::Level::SlideDirection;
      const engine::Key k = move.direction == D::Up     ? engine::Key::Up
                            : move.direction == D::Down ? engine::Key::Down
                            : move.direction == D::Left ? engine::Key::Left
                                                        : engine::Key::Right;
      Key(k);
      Frames(90);  // the slide runs out
    }
  }

  // The harvest field turned between the two reference shapes while it is played: its screens
  // are laid out again for the other shape and keep the rules there. Checked without a picture
  // (the tour's surface keeps its size), and only where the other shape is one of the tour's.
  void HarvestTurned() {
    const int w = engine::Screen::width();
    const int hgt = engine::Screen::height();
    if (!((w == 1280 && hgt == 720) || (w == 720 && hgt == 1280))) return;
    const std::string was = where_;
    where_ = "harvest_play_turned";
    engine::Screen::SetSize(hgt, w);
    Frames(20);
    if (!FindShown("PauseButton")) Fail("the turned field lost its play screen");
    for (const Broken& b : CheckScreen()) Fail(b.Describe());
    engine::Screen::SetSize(w, hgt);
    Frames(20);
    where_ = was;
  }

  // The harvest garage, through the field's own Garage button: closed by the back key, then
  // by its Back button, and the field takes taps again.
  void HarvestGarage() {
    Panel("harvest_garage", "MenuButton", "PlayersHud", "BackButton");
    WaitForTap("PauseButton", 120);
  }

  const TourHooks& h_;
  TourResult r_;
  std::string where_ = "start";
};

}  // namespace

TourResult RunScreenTour(const TourHooks& hooks) { return Tour(hooks).Run(); }

}  // namespace scenes::layout
