// The scene chain: what each menu scene does when it starts and when its buttons are pressed.
#include "menus/scene_flow.hpp"

#include <fmt/format.h>

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"

namespace menus {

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
  const float fill = menus::ProgressFill(progress);
  if (sliderBar) sliderBar->SetFillAmount(fill);
  if (loadingText) loadingText->SetText(fmt::format("{}%", menus::ProgressPercent(fill)));
}

engine::Sequence LoadingDisplay::Follow(std::shared_ptr<engine::AsyncOperation> op,
                                        bool waitFirst) {
  if (waitFirst) co_await engine::Wait(waitTime);
  if (sliderBar) sliderBar->SetFillAmount(0);
  while (!op->isDone) {
    ShowProgress(op->progress);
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
  if (!engine::Prefs::HasKey("TutorialFinished")) {
    if (FocusImg) FocusImg->SetActive(true);
    for (auto& t : TutorialImg)
      if (t) t->SetActive(true);
    for (auto& b : Btns)
      if (b) b->SetInteractable(false);
  }
  StopSound("KalvoranSong1");
  StopSound("KalvoranSong");
  PlaySound("Gameplay");
  if (AppController::IsFromModeSelection) {
    if (MainMenuPanel) MainMenuPanel->SetActive(false);
    if (CharacterSelectionPanel) CharacterSelectionPanel->SetActive(true);
  }
}

void MainManager::Playbtn() {
  PlaySound("BtnClick");
  if (auto* ads = menus::Ads()) ads->ShowInter();
  engine::SceneManager::LoadScene(2);
}

void MainManager::DailyActive() {
  PlaySound("BtnClick");
  if (DailyReward) DailyReward->SetActive(true);
  if (DailyRewardPanel) DailyRewardPanel->SetActive(true);
}

void MainManager::SpinActive() {
  PlaySound("BtnClick");
  if (SpinPanel) SpinPanel->SetActive(true);
}

void MainManager::CharacterPanel() {
  PlaySound("BtnClick");
  if (CharacterSpawnPoint) CharacterSpawnPoint->SetActive(true);
  for (auto& o : TurnOffObject)
    if (o) o->SetActive(false);
}

void MainManager::RateUs() {
  PlaySound("BtnClick");
  engine::Application::OpenURL(menus::Links::Load().RateUs);
}

void MainManager::MoreGames() {
  PlaySound("BtnClick");
  engine::Application::OpenURL(menus::Links::Load().MoreGames);
}

// --- Mode screen

void ModeManager::Start() {
  StopSound("Gameplay");
  PlaySound("MainMenu");
}

void ModeManager::Selectmode(int i) {
  PlaySound("BtnClick");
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
