// The fields-grown-back notice.
#include "harvest/hud/fields_regrown_hud.hpp"

#include "harvest/hud/button_wiring.hpp"

namespace Game::UI::Hud {

namespace {

// Fills the notice's two labels and carries their words over to a rebuilt view. Labels are found
// by path below the view's object; when the node or its text is missing, writing does nothing and
// reading gives an empty string. The mediator copies the words at its first showing and writes
// that copy back at later ones, replacing whatever the view then holds.
engine::ui::Text* LabelAt(engine::GameObject& root, std::string_view path) {
  engine::Transform* t = root.transform().Find(path);
  return t != nullptr ? t->gameObject().GetComponent<engine::ui::Text>() : nullptr;
}

}  // namespace

void FieldsRegrownHudView::SetWords(const std::string& title, const std::string& message) {
  if (engine::ui::Text* t = LabelAt(gameObject(), "Window/Title/Text")) t->SetText(title);
  if (engine::ui::Text* t = LabelAt(gameObject(), "Window/Text")) t->SetText(message);
}

std::string FieldsRegrownHudView::Message() const {
  engine::ui::Text* t =
      LabelAt(const_cast<FieldsRegrownHudView*>(this)->gameObject(), "Window/Text");
  return t != nullptr ? t->text() : std::string();
}

std::string FieldsRegrownHudView::Title() const {
  engine::ui::Text* t =
      LabelAt(const_cast<FieldsRegrownHudView*>(this)->gameObject(), "Window/Title/Text");
  return t != nullptr ? t->text() : std::string();
}

FieldsRegrownHudMediator::~FieldsRegrownHudMediator() = default;

void FieldsRegrownHudMediator::Show() {
  // A flag marks the first showing because empty strings are valid words to keep.
  if (!_worded) {
    _worded = true;
    _title = View()->Title();
    _message = View()->Message();
  } else {
    View()->SetWords(_title, _message);
  }
  Wire(View()->_closeButton, this, [this] { OnCloseButtonClick(); });
}

void FieldsRegrownHudMediator::Hide() { Unwire(View()->_closeButton, this); }

// The close button and Back() both end here, so the two ways out behave alike.
void FieldsRegrownHudMediator::OnCloseButtonClick() {
  _hudManager->HideAdditional<FieldsRegrownHudMediator>();
}

}  // namespace Game::UI::Hud
