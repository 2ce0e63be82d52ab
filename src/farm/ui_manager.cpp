// The farm level's interface registry and its menu buttons.
#include "farm/ui_manager.hpp"

#include <algorithm>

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
#include "menus/text_fit.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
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
  // Only the driver's controls are put away (and brought back on resuming): hidden while the
  // farmer walks, they would stay away once he got in.
  if (Driving()) SetShown(VehicleUi, false);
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
  if (Driving()) SetShown(VehicleUi, false);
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

namespace {

// The height the objective takes at `size` in a box `width` wide.
float TextHeight(const engine::ui::Text& t, float width, float size) {
  static engine::TextLayout laid;
  engine::TextLayoutParams p;
  p.size = engine::Vec2(width, 10000);
  p.fontSize = size;
  p.lineSpacing = t.lineSpacing();
  p.alignment = engine::ui::TextAnchor::UpperLeft;
  p.wrap = true;
  p.font = t.font();
  engine::LayoutText(*t.runs(), p, laid);
  return laid.extent.y;
}

}  // namespace

void TaskCardFit::LateUpdate() {
  if (!card || !text) return;
  auto* rt = card->GetComponent<engine::ui::RectTransform>();
  engine::ui::RectTransform* parent = rt ? rt->parentRect() : nullptr;
  if (!parent) return;
  const engine::Vec2 canvas = parent->rect().size();
  if (text->text() == lastText_ && canvas == lastCanvas_) return;
  Fit();
}

void TaskCardFit::Fit() {
  namespace ui = engine::ui;
  using engine::Vec2;
  auto* rt = card ? card->GetComponent<ui::RectTransform>() : nullptr;
  ui::RectTransform* parent = rt ? rt->parentRect() : nullptr;
  auto* textRt = text ? text->GetComponent<ui::RectTransform>() : nullptr;
  if (!parent || !textRt) return;
  const Vec2 canvas = parent->rect().size();
  lastText_ = text->text();
  lastCanvas_ = canvas;

  // Side by side with the bar where the room left of it takes most of the card's width;
  // otherwise the card takes the row up to the buttons and the bar comes under it.
  auto* barRt = bar ? bar->GetComponent<ui::RectTransform>() : nullptr;
  const Vec2 barSize = barRt ? barRt->sizeDelta() : Vec2(0);
  const float besideBar = canvas.x * 0.5f - barSize.x * 0.5f - kGap - kMargin;
  const float belowButtons = canvas.x - kRightReserve - kGap - kMargin;
  const bool beside = !barRt || besideBar >= kBaseWidth * 0.8f;
  const float width = std::max(
      200.0f, beside ? std::min({kBaseWidth, besideBar, belowButtons}) : std::min(belowButtons, 560.0f));

  // Deep enough for the text at the size asked for; past the tallest card the text steps
  // down, and below its least size the card grows on.
  constexpr float kSide = 16, kFoot = 12;
  const float textWidth = width - 2 * kSide;
  const float tallest = std::max(kMinHeight, canvas.y * kTallest);
  float size = wanted;
  float height = titleRow + TextHeight(*text, textWidth, size) + kFoot;
  while (height > tallest && size > least) {
    size = std::max(least, size * 0.92f);
    height = titleRow + TextHeight(*text, textWidth, size) + kFoot;
  }
  height = std::max(kMinHeight, height);
  text->SetFontSize(size);
  // A grown label's own fitter would step it again: it keeps the size chosen here.
  if (auto* fit = text->GetComponent<TextFit>()) {
    fit->wanted = size;
    fit->least = size;
  }
  rt->SetSizeDelta(Vec2(width, height));
  textRt->SetOffsetMin(Vec2(kSide, kFoot * 0.5f));
  textRt->SetOffsetMax(Vec2(-kSide, -titleRow));

  if (barRt) {
    if (!barY_) barY_ = barRt->anchoredPosition().y;
    const float y = beside ? *barY_ : -(kMargin + height + kGap + barSize.y * 0.5f);
    barRt->SetAnchoredPosition(Vec2(barRt->anchoredPosition().x, y));
  }
}
