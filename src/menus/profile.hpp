// The player profile (avatar and name), the press feel of buttons and the screenshot key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace menus {

// Longest name the profile keeps, in characters; the name box takes no more.
inline constexpr int kMaxPlayerName = 16;

// The first `maxChars` UTF-8 characters of s, never cutting a character in two.
std::string CutToCharacters(const std::string& s, int maxChars);

// The stored "SelectedAvatar", repaired into 0..count-1 on read (a repaired value is written
// back with a log line).
int32_t StoredAvatar(int count);
// The stored "PlayerName", cut to kMaxPlayerName characters on read in the same way.
std::string StoredPlayerName();

}  // namespace menus

class AvatarsSel : public engine::Behaviour {
 public:
  static constexpr const char* kGuest = "Guest";
  static inline const engine::Vec4 kSelectedFrame{1.0f, 0.84f, 0.1f, 1};
  static inline const engine::Vec4 kOtherFrame{1, 1, 1, 1};

  engine::Ref<engine::GameObject> ChangenameBox;
  std::vector<const engine::Sprite*> Avatars;
  std::vector<engine::Ref<engine::ui::Image>> avatarBorders;
  static inline int32_t selectedAvatar = 0;
  engine::Ref<engine::ui::InputField> NameInput;
  std::string playerName;
  engine::Ref<engine::ui::Image> profileImage1;
  engine::Ref<engine::ui::Text> nameText1;

  void Start() override;
  void LoadStats();
  void SelectAvatar(int id);
  void SaveName();
  void ChangeName();

 private:
  // Selects the name input and starts the edit, so the keyboard goes there.
  void FocusNameInput();
};

// Shrinks its control while it is pressed and springs it back on release.
class ButtonAnimation : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler {
 public:
  bool _depensOnInteactability = true;
  engine::Ref<engine::ui::Button> _buttonCached;
  float _animationDurationIn = 0.05f;
  float _animationDurationOut = 0.15f;
  float _toScaleIn = 0.9f;
  float _toScaleOut = 1.2f;
  float _amplitude = 1;
  engine::Ref<engine::ui::RectTransform> _rectTransform;

  void Awake() override;
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  void PlayScaleIn();
  void PlayScaleOut();
  bool IsInteractable();
};

// Saves a numbered screenshot when C goes down (not while the player is typing a name).
class CaptureScreenshot : public engine::Behaviour {
 public:
  std::string pathToYourFile = "Screenshots/";
  std::string fileName = "ScreenShot_";
  std::string fileType = ".png";
  int32_t _number = 0;

  void Update() override;
  // Takes the next number and asks the renderer for the file; returns the path.
  std::string Capture();
  // The data folder the screenshots folder is made in: beside the preference store.
  static std::string DataFolder();
};
