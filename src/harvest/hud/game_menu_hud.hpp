// The menu state's HUD: it opens the vehicle garage on top of itself and shows, behind it, what
// its own camera renders into a render target made for each showing.
#pragma once

#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/hud/hud_forward.hpp"
#include "platform/core/object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

class GameMenuHudView : public BaseHudWithModel<Domain::GameModel> {
 public:
  engine::ui::RawImage* RawImage() const { return _rawImage.get(); }
  engine::Camera* Camera() const { return _camera.get(); }
  engine::ui::Button* BackButton() const { return _backButton.get(); }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout. The raw image's object carries an aspect-ratio fitter.
  engine::Ref<engine::ui::Text> _cashText;
  engine::Ref<engine::ui::RawImage> _rawImage;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::ui::Button> _backButton;

 protected:
  void OnModelChanged(Domain::GameModel& model) override;
};

class GameMenuHudMediator : public Core::UI::Mediator<GameMenuHudView> {
 public:
  // Covers play; the back key does what its close button does.
  bool IsModal() const override { return true; }
  bool Back() override {
    OnBackButtonClick();
    return true;
  }

  ~GameMenuHudMediator() override;

  // The target the camera renders into while the HUD is shown; none once it has closed.
  const engine::TexturePtr& RenderTarget() const { return _renderTarget; }

  // The preview moves to the new view with a target of the new screen's shape; the garage on
  // top moves on its own and keeps its choice.
  void Rehome(IHud* view, bool shown) override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnBackButtonClick();
  // Points the view's camera at a new render target the size of the screen, shown behind.
  void ShowPreview();
  void ReleaseRenderTarget();

  Managers::HudManager* _hudManager = nullptr;
  GameManager* _gameManager = nullptr;
  States::GameStateManager* _gameStateManager = nullptr;
  engine::TexturePtr _renderTarget;

 public:
  using Injections =
      Injection::Fields<&GameMenuHudMediator::_hudManager, &GameMenuHudMediator::_gameManager,
                        &GameMenuHudMediator::_gameStateManager>;
};

}  // namespace Game::UI::Hud
