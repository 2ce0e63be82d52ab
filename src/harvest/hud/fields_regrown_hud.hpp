// The notice shown once per round when every field has been harvested and the first one grows
// back with tougher crops, and the one a layout brings the first time it is played (a new crop
// kind, a new obstacle); it only closes.
#pragma once

#include <string>

#include "harvest/core/hud.hpp"
#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"  // before selectable.hpp, which needs Graphic complete
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

class FieldsRegrownHudView : public BaseHud {
 public:
  static constexpr const char* kMessage = "All fields harvested! The fields grow back tougher.";

  static constexpr const char* kTitle = "A new season";
  static constexpr const char* kNewTitle = "Something new";

  engine::ui::Button* CloseButton() const { return _closeButton.get(); }
  // The window's title and message, as the layout names them ("Window/Title/Text",
  // "Window/Text"); the round's words unless a layout's notice replaces them.
  void SetWords(const std::string& title, const std::string& message);
  std::string Message() const;
  std::string Title() const;

  void OnEnable() override {}
  void OnDisable() override {}

  // Set by the layout.
  engine::Ref<engine::ui::Button> _closeButton;
};

class FieldsRegrownHudMediator : public Core::UI::Mediator<FieldsRegrownHudView> {
 public:
  // Covers play; the back key does what its close button does.
  bool IsModal() const override { return true; }
  bool Back() override {
    OnCloseButtonClick();
    return true;
  }

  ~FieldsRegrownHudMediator() override;

 protected:
  void Show() override;
  void Hide() override;

 private:
  void OnCloseButtonClick();

  Managers::HudManager* _hudManager = nullptr;
  // The words the view had when first shown: a view built again for a turned window gets them.
  bool _worded = false;
  std::string _title;
  std::string _message;

 public:
  using Injections = Injection::Fields<&FieldsRegrownHudMediator::_hudManager>;
};

}  // namespace Game::UI::Hud
