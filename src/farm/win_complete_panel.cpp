// The win panel's last-level notice.
#include "farm/win_complete_panel.hpp"

#include "menus/app_controller.hpp"

// Swaps button for notice only in Start, so SelectedLevel must be set before; either object may be
// unset.
void WinCompletePanel::Start() {
  if (AppController::SelectedLevel != kLastLevel) return;
  if (NextBtn) NextBtn->SetActive(false);
  if (Notisfication) Notisfication->SetActive(true);
}
