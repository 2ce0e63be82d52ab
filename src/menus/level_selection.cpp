// Level buttons and their manager.
#include "menus/level_selection.hpp"

#include <algorithm>

#include "menus/app_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"

namespace menus {

std::string UnlockedLevelsKey(int mode) { return "uLevels" + std::to_string(mode); }

int32_t UnlockedLevel(int mode) {
  const std::string key = UnlockedLevelsKey(mode);
  // Winning the last level leaves it one past the end, which is fine: every level is open.
  // Below 0 would lock level 0 as well, so a negative value reads as 0.
  return std::max<int32_t>(engine::Prefs::GetInt(key, 0), 0);
}

}  // namespace menus

void LevelBtn::UpdateUi() {
  if (Leveltext) Leveltext->SetText("Level " + std::to_string(id + 1));
  const int32_t unlocked = menus::UnlockedLevel(AppController::SelectedMode);
  if (id <= unlocked) locked = false;
  if (_lockObj) _lockObj->SetActive(locked);
  if (_btn) _btn->SetInteractable(!locked);
  if (_outLine) _outLine->SetActive(id == unlocked);
}

void LevelBtn::SelectLevel() {
  AppController::SelectedLevel = id;
  if (_MLM) _MLM->SelectLevel(id);
}

void LevelBtn::UpdateOutline() {
  if (_outLine) _outLine->SetActive(id == AppController::SelectedLevel);
}

void ModeLevelManager::Start() {
  for (auto& b : LevelBtn) {
    engine::Log::Debug("foreach");
    if (b) b->_MLM = this;
  }
}

void ModeLevelManager::SelectLevel(int) {
  for (auto& b : LevelBtn)
    if (b) b->UpdateOutline();
  if (Nextbtn) Nextbtn->SetActive(true);
}
