// The loading splash: the bar fills over the configured duration, then the HUD closes itself.
#include "harvest/hud/splash_screen_hud.hpp"

#include <string>
#include <utility>

#include "platform/app/application.hpp"
#include "platform/core/time.hpp"

namespace Game::UI::Hud {

namespace {
using TickHandler = Core::Delegate<void()>;
}

SplashScreenHudMediator::~SplashScreenHudMediator() = default;

void SplashScreenHudMediator::Show() {
  if (auto* version = View()->AppVersionText()) {
    // Appended rather than concatenated: GCC 12's optimiser warns falsely on "v" + string.
    std::string text = "v";
    text += engine::Application::version();
    version->SetText(std::move(text));
  }
  _duration = _config->SplashScreenDuration;
  DrawBar();
  _timer->TICK().Add(TickHandler::Of<&SplashScreenHudMediator::OnTick>(this));
}

void SplashScreenHudMediator::Hide() {
  _timer->TICK().Remove(TickHandler::Of<&SplashScreenHudMediator::OnTick>(this));
}

void SplashScreenHudMediator::DrawBar() {
  // 0 / 0 on a zero duration gives NaN, which the image reads as an empty bar; the HUD closes
  // on that same tick.
  if (SplashScreenHudView* view = View()) {
    if (auto* bar = view->FillBarImage())
      bar->SetFillAmount(static_cast<float>(_elapsed / _duration));
  }
}

void SplashScreenHudMediator::OnTick() {
  // Drawn before the time is added: the HUD closes without ever drawing a full bar.
  DrawBar();
  _elapsed += engine::Time::deltaTime();
  if (_duration <= _elapsed) {
    _timer->TICK().Remove(TickHandler::Of<&SplashScreenHudMediator::OnTick>(this));
    _hudManager->HideAdditional<SplashScreenHudMediator>();
  }
}

}  // namespace Game::UI::Hud
