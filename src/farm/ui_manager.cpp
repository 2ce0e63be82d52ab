// The farm level's interface registry and its menu buttons.
#include "farm/ui_manager.hpp"

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "menus/back_key.hpp"
#include "farm/game_manager.hpp"
#include "farm/tutorial.hpp"
#include "menus/app_controller.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/selectable.hpp"

namespace {

constexpr int kLoadingHub = 3;

void Click() {
  if (AudioManager* a = AudioManager::instance.get()) a->PlaySound("BtnClick");
}
AdsManager* Ads() { return AdsManager::instance.get(); }
bool Driving() {
  GameManager* gm = GameManager::Instance.get();
  return gm && gm->IsDriver;
}

}  // namespace

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

UiManager::UiManager() { Instance = this; }

void UiManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
  // Whatever road leaves a paused level (a load from elsewhere, a quit to the menu), the
  // next scene must not start frozen.
  if (engine::Engine::HasCurrent() && engine::Time::timeScale() == 0) engine::Time::SetTimeScale(1);
}

void UiManager::Fire(engine::GameObject* object, const char* trigger) {
  if (!object) return;
  object->SetActive(true);
  if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

bool UiManager::PressShownTask() {
  // The task buttons first (only one zone offers at a time), then the tool's own button.
  const engine::Ref<engine::GameObject>* order[] = {
      &DoorBtn,   &AttachBtn,  &TransportBtn,  &FuelBtn,    &RepairBtn,
      &GrainFillOutBtn, &PloughBtn, &StopPloghBtn, &HarvestBtn, &StopHarvestBtn};
  for (const auto* field : order) {
    engine::GameObject* go = field->get();
    if (!go || !go->activeInHierarchy()) continue;
    auto* button = go->GetComponent<engine::ui::Button>();
    if (!button || !button->IsInteractable()) continue;
    button->onClick().Invoke();
    return true;
  }
  return false;
}

void UiManager::Update() {
  // E (or Enter) presses the task button on screen, for a player on the keyboard.
  if ((engine::Input::GetKeyDown(engine::Key::E) || engine::Input::GetKeyDown(engine::Key::Enter)) &&
      !engine::Input::GetKey(engine::Key::Escape)) {
    const bool menuOpen = (Pausepanel && Pausepanel->activeSelf()) ||
                          (SettingPanel && SettingPanel->activeSelf()) ||
                          (Winpanel && Winpanel->activeSelf());
    if (!menuOpen) PressShownTask();
  }
  // The keyboard's way to the pause panel, offered exactly when the pause button is; a second
  // Escape takes the player back, as Resume does (or Back from the settings).
  if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
  // A panel the back key just closed is not a reason to do anything else.
  if (BackKeyClose::HandledThisFrame()) return;
  if (SettingPanel && SettingPanel->activeSelf()) {
    SettingBackBtnFn();
    return;
  }
  if (Pausepanel && Pausepanel->activeSelf()) {
    ResumeBtnfn();
    return;
  }
  const bool pauseOffered = PauseBtn && PauseBtn->activeInHierarchy();
  const bool won = Winpanel && Winpanel->activeSelf();
  if (pauseOffered && !won) PauseBtnfn();
}

void UiManager::NextBtnFn() {
  Click();
  if (AdsManager* ads = Ads()) ads->CloseBigBanner();
  AppController::SelectedLevel += 1;
  engine::SceneManager::LoadScene(kLoadingHub);
  if (AdsManager* ads = Ads()) ads->ShowInter();
  AppController::IsNextBtn = true;
  engine::Prefs::SetInt(Tutorial::kFinishedKey, 1);
  // The win panel is no pause, but a settings panel left open under it would be; the next
  // level must not start frozen.
  engine::Time::SetTimeScale(1);
}

void UiManager::RestartBtnfn() {
  Click();
  if (AdsManager* ads = Ads()) ads->CloseBigBanner();
  if (AdsManager* ads = Ads()) ads->ShowInter();
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(kLoadingHub);
  AppController::IsNextBtn = true;
}

void UiManager::HomeBtnfn() {
  Click();
  if (AdsManager* ads = Ads()) ads->CloseBigBanner();
  if (AdsManager* ads = Ads()) ads->ShowPlacementAd();
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene(kLoadingHub);
  AppController::IsHomeBtn = true;
}

void UiManager::PauseBtnfn() {
  Click();
  if (AdsManager* ads = Ads()) ads->ShowBigBanner();
  SetShown(VehicleUi, false);
  SetShown(Pausepanel, true);
  engine::Time::SetTimeScale(0);
}

void UiManager::ResumeBtnfn() {
  Click();
  if (AdsManager* ads = Ads()) ads->CloseBigBanner();
  if (Driving()) SetShown(VehicleUi, true);
  SetShown(Pausepanel, false);
  engine::Time::SetTimeScale(1);
  if (AdsManager* ads = Ads()) ads->ShowPlacementAd();
}

void UiManager::SettingBtnFn() {
  Click();
  engine::Time::SetTimeScale(0);
  SetShown(VehicleUi, false);
  SetShown(SettingPanel, true);
}

void UiManager::SettingBackBtnFn() {
  Click();
  if (Driving()) SetShown(VehicleUi, true);
  engine::Time::SetTimeScale(1);
  SetShown(SettingPanel, false);
}

void UiManager::OpenTaskBox() {
  if (TaskBox) TaskBox->SetTrigger("OpenBox");
}
