// The menu HUD: the garage on top, and behind it the picture of its own camera, rendered into a
// target made for this showing and released when the HUD closes.
#include "harvest/hud/game_menu_hud.hpp"

#include <string>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/button_wiring.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/level/collectibles.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/layout.hpp"

namespace Game::UI::Hud {

void GameMenuHudView::OnModelChanged(Domain::GameModel& model) {
  if (auto* cash = _cashText.get()) cash->SetText(std::to_string(model.Cash));
}

GameMenuHudMediator::~GameMenuHudMediator() = default;

void GameMenuHudMediator::Show() {
  GameMenuHudView& view = *View();
  view.Model(&_gameManager->Model);
  ShowPreview();
  _hudManager->ShowAdditional<PlayersHudMediator>();
  Wire(view._backButton, this, [this] { OnBackButtonClick(); });
}

void GameMenuHudMediator::Rehome(IHud* view, bool shown) {
  if (!shown || View() == nullptr) {
    Mediator::Rehome(view, shown);
    return;
  }
  Unwire(View()->_backButton, this);
  ReleaseRenderTarget();
  Mediate(view);
  GameMenuHudView& moved = *View();
  moved.IsActive(true);
  moved.Model(&_gameManager->Model);
  ShowPreview();
  Wire(moved._backButton, this, [this] { OnBackButtonClick(); });
}

void GameMenuHudMediator::ShowPreview() {
  GameMenuHudView& view = *View();
  const int width = engine::Screen::width();
  const int height = engine::Screen::height();
  engine::Camera* camera = view.Camera();
  if (camera != nullptr) {
    camera->orthographicSize = static_cast<float>(height) / 2.0f;
    // The preview camera draws only while the menu is open.
    camera->gameObject().SetActive(true);
  }
  // The renderer gives every render target a depth buffer.
  _renderTarget = engine::MakeRenderTexture(width, height);
  if (camera != nullptr) camera->targetTexture = _renderTarget;
  if (engine::ui::RawImage* raw = view.RawImage()) {
    auto* fitter = raw->gameObject().GetComponent<engine::ui::AspectRatioFitter>();
    // A screen without height has no aspect; the fitter keeps the one it had.
    if (fitter != nullptr && height > 0) {
      fitter->SetAspectRatio(static_cast<float>(width) / static_cast<float>(height));
    }
    raw->gameObject().SetActive(true);
    raw->SetTexture(_renderTarget);
  }
}

void GameMenuHudMediator::Hide() {
  GameMenuHudView& view = *View();
  Unwire(view._backButton, this);
  _hudManager->HideAdditional<PlayersHudMediator>();
  ReleaseRenderTarget();
}

void GameMenuHudMediator::ReleaseRenderTarget() {
  GameMenuHudView* view = View();
  if (view != nullptr) {
    if (engine::Camera* camera = view->Camera()) {
      if (camera->targetTexture == _renderTarget) camera->targetTexture.reset();
      camera->gameObject().SetActive(false);
    }
    if (engine::ui::RawImage* raw = view->RawImage()) {
      if (raw->texture() == _renderTarget) raw->SetTexture(nullptr);
    }
  }
  _renderTarget.reset();
}

void GameMenuHudMediator::OnBackButtonClick() {
  // The menu state's exit closes this HUD.
  _gameStateManager->SwitchToState<States::GamePlayState>();
}

}  // namespace Game::UI::Hud
