// Routing through the loading hub and the progress numbers it shows.
#include "menus/app_controller.hpp"

#include <algorithm>
#include <cmath>

// Statics carry a button press from one scene to the scene that loads after it, and RouteFromHub
// turns the pending flags into a scene number. Load progress becomes a bar fill, then a whole
// percent.
void AppController::ResetForTests() {
  SelectedMode = SelectedLevel = selectedPlayer = 0;
  IsNextBtn = IsHomeBtn = IsFromMainMenu = IsFromModeSelection = false;
  IsFromCharacterSelection = IsModeBack = IsGlanvoyBtn = IsFromHarvestMode = false;
}

namespace menus {

int RouteFromHub() {
  struct Route {
    bool* flag;
    int scene;
  };
  const Route order[] = {
      {&AppController::IsNextBtn, 4},      {&AppController::IsHomeBtn, 1},
      {&AppController::IsFromMainMenu, 4}, {&AppController::IsFromCharacterSelection, 2},
      {&AppController::IsGlanvoyBtn, 5},
  };
  // With IsNextBtn and IsHomeBtn both set, one call returns 4 and the next returns 1.
  for (const Route& r : order)
    if (*r.flag) {
      *r.flag = false;
      return r.scene;
    }
  return -1;
}

float ProgressFill(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

int ProgressPercent(float fill) { return static_cast<int>(std::trunc(fill * 100.0f)); }

}  // namespace menus
