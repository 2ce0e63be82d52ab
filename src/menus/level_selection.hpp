// The level grid of the mode screen: one button per level of the picked mode, locked or open by
// the progress stored for that mode, and the outline that marks the newest or the picked level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

class ModeLevelManager;

namespace menus {

// Levels per farm mode; the farm level's last level index is kLevelsPerMode - 1.
inline constexpr int kLevelsPerMode = 10;
inline constexpr int kFarmModes = 3;

// "uLevels" + mode: the highest open level of the mode.
std::string UnlockedLevelsKey(int mode);
// The stored highest open level of the mode; a negative value reads as 0.
int32_t UnlockedLevel(int mode);

}  // namespace menus

class LevelBtn : public engine::Behaviour {
 public:
  int32_t id = 0;
  engine::Ref<engine::ui::Text> Leveltext;
  engine::Ref<engine::GameObject> _stars;
  engine::Ref<engine::GameObject> _lockObj;
  engine::Ref<engine::ui::Button> _btn;
  engine::Ref<engine::GameObject> _outLine;
  bool locked = true;
  engine::Ref<ModeLevelManager> _MLM;

  void Start() override { UpdateUi(); }
  // Bound to the button.
  void SelectLevel();
  void UpdateOutline();

 private:
  void UpdateUi();
};

class ModeLevelManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<::LevelBtn>> LevelBtn;
  engine::Ref<engine::GameObject> Nextbtn;

  void Start() override;
  void SelectLevel(int _id);
};
