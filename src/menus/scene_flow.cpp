// The scene chain: what each menu scene does when it starts and when its buttons are pressed.
#include "menus/scene_flow.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "menus/app_controller.hpp"
#include "menus/level_selection.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"

namespace menus {

// Moves the player between scenes by index and fills in the loading and menu screens on the way.
// Splash, BackBtn and Nextbtn load scene 1, Playbtn loads 2 and GlanvoyBtn 3, while the loading
// hub asks RouteFromHub. Choices cross a scene change in AppController's static members, so a
// button sets them before it loads, and MainManager's Start reads one to pick its panel. Timed
// work runs as sequences that yield to the frame loop.
Links Links::Load() {
  const auto json = engine::Resources::LoadJson("Links");
  const auto ctx = engine::Resources::Context("Links");
  Links l;
  l.RateUs = engine::Field<std::string>(json, "RateUs", ctx);
  l.MoreGames = engine::Field<std::string>(json, "MoreGames", ctx);
  return l;
}

void PlaySound(std::string_view name) {
  if (AudioManager::instance) AudioManager::instance->PlaySound(name);
}

void StopSound(std::string_view name) {
  if (AudioManager::instance) AudioManager::instance->StopSound(name);
}

namespace {
AdsManager* Ads() { return AdsManager::instance.get(); }
}  // namespace

}  // namespace menus

using menus::PlaySound;
using menus::StopSound;

// --- Splash

void Splash::Start() { StartSequence(Run()); }

engine::Sequence Splash::Run() {
  co_await engine::Wait(waitTime);
  engine::SceneManager::LoadScene(1);
}

// --- Loading displays

void LoadingDisplay::ShowProgress(float progress) {
  // The label is worked out from the fill, not the raw progress, so it agrees with the bar.
  const float fill = menus::ProgressFill(progress);
  if (sliderBar) sliderBar->SetFillAmount(fill);
  if (loadingText) loadingText->SetText(fmt::format("{}%", menus::ProgressPercent(fill)));
}

// Both callers start the load before this runs, so waitFirst delays only the display. The
// operation is taken by value so that the sequence shares its ownership across the waits.
engine::Sequence LoadingDisplay::Follow(std::shared_ptr<engine::AsyncOperation> op,
                                        bool waitFirst) {
  if (waitFirst) co_await engine::Wait(waitTime);
  if (sliderBar) sliderBar->SetFillAmount(0);
  while (!op->isDone) {
    ShowProgress(op->progress);
    // Hands the frame back; without it the loop would spin and the frame could not end.
    co_await engine::NextFrame();
  }
}

void LoadScene::LoadScene1(int sceneNum) {
  if (loadingPanel) loadingPanel->SetActive(true);
  StartSequence(Follow(engine::SceneManager::LoadSceneAsync(sceneNum), false));
}

void Loading::Start() {
  destination_ = menus::RouteFromHub();
  if (destination_ < 0) {
    engine::Log::Warning("Loading hub entered with no destination; staying here");
    return;
  }
  if (loadingPanel) loadingPanel->SetActive(true);
  StartSequence(Follow(engine::SceneManager::LoadSceneAsync(destination_), true));
}

void Loading::LoadScene(int) {
  if (loadingPanel) loadingPanel->SetActive(true);
}

// --- Main menu

void MainManager::Start() {
  if (FeaturesLocked()) {
    if (FocusImg) FocusImg->SetActive(true);
    for (auto& t : TutorialImg)
      if (t) t->SetActive(true);
    // Held back, not dead: they look locked and a press says what opens them.
    for (auto& b : Btns) {
      if (!b) continue;
      if (auto* img = b->gameObject().GetComponent<engine::ui::Image>()) {
        engine::Vec4 c = img->color();
        c.a = 0.6f;
        img->SetColor(c);
      }
      if (auto* lock = b->gameObject().transform().Find("Lock")) lock->gameObject().SetActive(true);
    }
    if (Subtitle) Subtitle->gameObject().SetActive(false);
  } else if (Subtitle) {
    Subtitle->SetText(ProgressLine());
    Subtitle->gameObject().SetActive(true);
  }
  StopSound("KalvoranSong1");
  StopSound("KalvoranSong");
  PlaySound("Gameplay");
  // Nextbtn on the mode screen sets this flag and BackBtn clears it, which is how the same menu
  // opens on either panel.
  if (AppController::IsFromModeSelection) {
    if (MainMenuPanel) MainMenuPanel->SetActive(false);
    if (CharacterSelectionPanel) CharacterSelectionPanel->SetActive(true);
  }
}

// Only the key's presence counts; a stored 0 would unlock as well.
bool MainManager::FeaturesLocked() const { return !engine::Prefs::HasKey(kFinishedKey); }

bool MainManager::Unlocked(const std::string& feature) {
  if (!FeaturesLocked()) return true;
  // Clicks here only on refusal; the callers click after a true result, so a press sounds once
  // either way.
  PlaySound("BtnClick");
  ShowNotice("Finish your first level to open " + feature);
  return false;
}

void MainManager::ShowNotice(const std::string& text) {
  engine::Log::Info("Menu notice: " + text);
  if (NoticeText) NoticeText->SetText(text);
  if (!Notice) return;
  Notice->SetActive(true);
  // Only the latest notice hides it, so a quick second press keeps its own full time.
  StartSequence(HideNotice(++noticeSerial_));
}

engine::Sequence MainManager::HideNotice(uint64_t serial) {
  // Real time, so the notice goes away even when game time is stopped.
  co_await engine::WaitRealtime(kNoticeSeconds);
  // A notice at 0 s has serial 1 and one at 1 s serial 2: at 2.5 s the first finds 2 and leaves
  // the panel up, at 3.5 s the second hides it.
  if (serial == noticeSerial_ && Notice) Notice->SetActive(false);
}

std::string MainManager::ProgressLine() {
  // Level counts from 0, so a stored 3 gives field 4 and a negative value gives 1. Widening before
  // the addition keeps the largest int32 from overflowing.
  const int64_t field = int64_t{std::max(engine::Prefs::GetInt("Level", 0), 0)} + 1;
  int64_t won = 0;
  // A mode's highest open index equals the number of levels before it, so 2, 0 and 0 add up to 2.
  for (int m = 0; m < menus::kFarmModes; ++m) won += menus::UnlockedLevel(m);
  return fmt::format("Next harvest field: {} \u00b7 Farm levels won: {}", field, won);
}

void MainManager::OpenLink(const char* what, const std::string& url, const std::string& notice) {
  engine::Log::Info(fmt::format("{} pressed: opening {}", what, url));
  ShowNotice(engine::Application::OpenURL(url) ? notice : "The page could not be opened");
}

// The attempt to open the page is over when this is called; it only reports the outcome.
void MainManager::PromotionOpened(bool opened) {
  ShowNotice(opened ? "Opening the game's store page..." : "The page could not be opened");
}

// Not held back by Unlocked, so a new player can still get to a first level.
void MainManager::Playbtn() {
  PlaySound("BtnClick");
  if (auto* ads = menus::Ads()) ads->ShowInter();
  engine::SceneManager::LoadScene(2);
}

void MainManager::DailyActive() {
  if (!Unlocked("the daily reward")) return;
  PlaySound("BtnClick");
  if (DailyReward) DailyReward->SetActive(true);
  if (DailyRewardPanel) DailyRewardPanel->SetActive(true);
}

void MainManager::SpinActive() {
  if (!Unlocked("the spin wheel")) return;
  PlaySound("BtnClick");
  if (SpinPanel) SpinPanel->SetActive(true);
}

void MainManager::CharacterPanel() {
  if (!Unlocked("the garage")) return;
  PlaySound("BtnClick");
  if (CharacterSpawnPoint) CharacterSpawnPoint->SetActive(true);
  for (auto& o : TurnOffObject)
    if (o) o->SetActive(false);
}

void MainManager::RateUs() {
  PlaySound("BtnClick");
  OpenLink("Rate us", menus::Links::Load().RateUs, "Opening the game's store page...");
}

void MainManager::MoreGames() {
  PlaySound("BtnClick");
  OpenLink("More games", menus::Links::Load().MoreGames, "Opening our games in the store...");
}

// --- Mode screen

void ModeManager::Start() {
  StopSound("Gameplay");
  PlaySound("MainMenu");
}

void ModeManager::Selectmode(int i) {
  PlaySound("BtnClick");
  // Only records the choice; the scene changes when another button is pressed.
  AppController::SelectedMode = i;
}

void ModeManager::BackBtn() {
  PlaySound("BtnClick");
  AppController::IsFromModeSelection = false;
  engine::SceneManager::LoadScene(1);
  if (auto* ads = menus::Ads()) ads->ShowPlacementAd();
  StopSound("MainMenu");
}

void ModeManager::Nextbtn() {
  PlaySound("BtnClick");
  AppController::IsFromModeSelection = true;
  engine::SceneManager::LoadScene(1);
  if (auto* ads = menus::Ads()) ads->ShowInter();
}

void ModeManager::GlanvoyBtn() {
  PlaySound("BtnClick");
  AppController::IsGlanvoyBtn = true;
  if (auto* ads = menus::Ads()) ads->CloseBanner();
  engine::SceneManager::LoadScene(3);
}
