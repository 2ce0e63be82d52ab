// The registry of the farm level's interface objects, and the in-level menu buttons: pause,
// settings, next level, restart, home and the objective box. Leaving the level always goes
// through the loading hub with a routing flag set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine {
class Animator;
struct Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Quorrel {
class WayPoint;
}

class UiManager : public engine::Behaviour {
 public:
  // Set when the component is created, so every other component's first frame can use it.
  static inline engine::Ref<UiManager> Instance;

  engine::Ref<engine::ui::Text> ObjectiveText;
  // The task card's progress line (patches done while the field is worked); empty otherwise.
  engine::Ref<engine::ui::Text> ObjectiveProgress;
  engine::Ref<engine::GameObject> FadeSprite;
  engine::Ref<engine::GameObject> DoorBtn;
  engine::Ref<engine::GameObject> TpsBtn;
  engine::Ref<engine::GameObject> AttachBtn;
  engine::Ref<engine::GameObject> TransportBtn;
  engine::Ref<engine::GameObject> FuelBtn;
  engine::Ref<engine::GameObject> RepairBtn;
  engine::Ref<engine::GameObject> VehicleUi;
  engine::Ref<engine::GameObject> OtherUi;
  engine::Ref<engine::GameObject> PloughBtn;
  engine::Ref<engine::GameObject> StopPloghBtn;
  engine::Ref<engine::GameObject> HarvestBtn;
  engine::Ref<engine::GameObject> StopHarvestBtn;
  engine::Ref<engine::GameObject> GrainFillOutBtn;
  engine::Ref<engine::GameObject> FuelImgObj;
  engine::Ref<engine::GameObject> RepairImgObj;
  engine::Ref<engine::GameObject> CropImgObj;
  engine::Ref<engine::GameObject> ObjectiveImg;
  engine::Ref<engine::GameObject> PauseBtn;
  engine::Ref<engine::GameObject> SettingBtn;
  engine::Ref<engine::GameObject> SettingPanel;
  engine::Ref<engine::GameObject> SoundOnButton;
  engine::Ref<engine::GameObject> SoundOffButton;
  engine::Ref<engine::GameObject> CutSceneObj;
  engine::Ref<engine::Animator> TaskBox;
  engine::Ref<Quorrel::WayPoint> WayPointMarker;
  engine::Ref<engine::ui::Image> CropFillImg;
  engine::Ref<engine::ui::Image> FuelFillImg;
  engine::Ref<engine::ui::Image> RepairFillImg;
  engine::Ref<engine::ui::Image> MachineIconImg;
  engine::Ref<engine::ui::Text> CropFillPercent;
  engine::Ref<engine::ui::Text> RewardText;
  engine::Ref<engine::ui::Text> CutSceneObjText;
  std::vector<const engine::Sprite*> IconImg;
  engine::Ref<engine::GameObject> Winpanel;
  engine::Ref<engine::GameObject> Pausepanel;

  UiManager();
  void OnDestroy() override;
  // Escape opens the pause panel, as the pause button would.
  void Update() override;

  void NextBtnFn();
  void RestartBtnfn();
  void HomeBtnfn();
  void PauseBtnfn();
  void ResumeBtnfn();
  void SettingBtnFn();
  void SettingBackBtnFn();
  void OpenTaskBox();
  // Presses the task or tool button on screen as a click would (the keyboard's E); false when
  // none is shown.
  bool PressShownTask();

  // Fires a trigger on the animator of an object (the fade sprite), showing it first.
  static void Fire(engine::GameObject* object, const char* trigger);
};

// Keeps the task card round its text at every screen shape and text size: the card grows
// downwards to hold the text at the size asked for, and only when it would reach too far down
// does the text step down (never below `least`, and then the card grows on, so no line is ever
// cut). It stays left of the settings button and of the field's progress bar; where the screen
// is too narrow for both on one row, the bar goes under the card. Checked when the text, the
// progress line or the canvas changes.
class TaskCardFit : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> card;      // anchored top left, pivot at its top left
  engine::Ref<engine::ui::Text> text;        // the objective, in a box filling the card's body
  engine::Ref<engine::ui::Text> progress;    // the title row's count
  engine::Ref<engine::GameObject> bar;       // the field's progress panel, top centre
  float wanted = 24;                         // the objective's size the text setting asks for
  float least = 24;                          // and the smallest it may step down to
  float titleRow = 36;                       // the title row's depth above the text
  static constexpr float kMargin = 20;       // from the screen's edges
  static constexpr float kGap = 12;          // between the card and its neighbours
  static constexpr float kBaseWidth = 460;   // the card's width where there is room
  static constexpr float kMinHeight = 100;
  static constexpr float kRightReserve = 190;  // the pause and settings buttons
  static constexpr float kTallest = 0.3f;      // of the canvas height, before the text steps down

  void LateUpdate() override;
  // Lays the card out now (tests, and the first frame).
  void Fit();

 private:
  std::string lastText_;
  engine::Vec2 lastCanvas_{-1, -1};
  std::optional<float> barY_;  // the bar's own row, kept for when there is room again
};

// Shows or hides a registry object that the scene may have left out.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);
