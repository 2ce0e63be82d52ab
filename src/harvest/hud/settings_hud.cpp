// The settings HUD: close, and the two developer buttons of debug builds.
#include "harvest/hud/settings_hud.hpp"

#include "harvest/hud/button_wiring.hpp"
#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/prefs.hpp"

namespace Game::UI::Hud {

SettingsHudMediator::~SettingsHudMediator() = default;

void SettingsHudMediator::Show() {
  SettingsHudView& view = *View();
  // Decides visibility only. The handlers are wired below in either case, so Hide can unwire them
  // without asking again.
  const bool debug = engine::Application::isDebugBuild();
  SetShown(view._addCashButton, debug);
  SetShown(view._resetButton, debug);
  Wire(view._closeButton, this, [this] { OnCloseButtonClick(); });
  Wire(view._addCashButton, this, [this] { OnAddCashButtonClick(); });
  Wire(view._resetButton, this, [this] { OnResetButtonClick(); });
}

void SettingsHudMediator::Hide() {
  SettingsHudView& view = *View();
  Unwire(view._closeButton, this);
  Unwire(view._addCashButton, this);
  Unwire(view._resetButton, this);
}

void SettingsHudMediator::OnCloseButtonClick() {
  _hudManager->HideAdditional<SettingsHudMediator>();
}

void SettingsHudMediator::OnAddCashButtonClick() {
  Domain::GameModel& model = _gameManager->Model;
  model.AddCash(_cash);
  // Announced after the cash is added, so whatever observes the model redraws with the new sum;
  // Save then keeps it.
  model.SetChanged();
  model.Save();
}

void SettingsHudMediator::OnResetButtonClick() {
  // The farm career's keys go too.
  engine::Prefs::DeleteAll();
  // Writes the deletion out before the scene changes, so the game starting over does not depend on
  // a later save to make the wipe last.
  engine::Prefs::Save();
  engine::SceneManager::LoadScene(kFirstScene);
}

}  // namespace Game::UI::Hud
