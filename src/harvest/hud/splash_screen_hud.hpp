// The loading bar that covers the start of every level; it closes itself once the configured
// duration has passed.
#pragma once

#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_config.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"

namespace Game::UI::Hud {

class SplashScreenHudView : public BaseHud {
 public:
  engine::ui::Image* FillBarImage() const { return _fillBarImage.get(); }
  engine::ui::Text* AppVersionText() const { return _appVersionText.get(); }

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Image> _fillBarImage;
  engine::Ref<engine::ui::Text> _appVersionText;
};

class SplashScreenHudMediator : public Core::UI::Mediator<SplashScreenHudView> {
 public:
  ~SplashScreenHudMediator() override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void DrawBar();
  void OnTick();

  Managers::HudManager* _hudManager = nullptr;
  Config::GameConfig* _config = nullptr;
  Core::Timer* _timer = nullptr;
  float _duration = 0;
  // In double precision: summed in floats, sixty frames a second reach 2 s only on the 121st
  // frame, and the bar is meant to last exactly its duration.
  double _elapsed = 0;

 public:
  using Injections =
      Injection::Fields<&SplashScreenHudMediator::_hudManager, &SplashScreenHudMediator::_config,
                        &SplashScreenHudMediator::_timer>;
};

}  // namespace Game::UI::Hud
