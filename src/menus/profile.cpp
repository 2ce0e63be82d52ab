// Profile, button press feel and the screenshot key.
#include "menus/profile.hpp"

#include <algorithm>
#include <filesystem>

#include "menus/scene_flow.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/data_dir.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/event_system.hpp"

namespace menus {

// Keeps the player's avatar and name in the preference store, shrinks and restores pressed
// buttons, and writes numbered screenshots. AvatarsSel reads both values through LoadStats, where
// the Stored functions repair what they find before the scene shows it; SaveName writes first and
// then calls LoadStats, so the label shows what was stored. Opening the name box also selects its
// input, which the screenshot key checks before it acts.
std::string CutToCharacters(const std::string& s, int maxChars) {
  size_t at = 0;
  int chars = 0;
  while (at < s.size() && chars < maxChars) {
    const auto lead = static_cast<unsigned char>(s[at]);
    // The lead byte gives the character's length: 0xC3 shifted right by 5 is 6, so two bytes. What
    // matches no shorter form counts as four.
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    // A character whose last bytes are missing is dropped whole.
    if (at + len > s.size()) break;
    at += len;
    ++chars;
  }
  return s.substr(0, at);
}

int32_t StoredAvatar(int count) {
  const int32_t stored = engine::Prefs::GetInt("SelectedAvatar", 0);
  // The inner max keeps the upper bound at 0 for an empty list, since clamp needs low <= high.
  // With 5 avatars a stored 9 becomes 4.
  const int32_t fixed = std::clamp<int32_t>(stored, 0, std::max(count - 1, 0));
  if (fixed != stored) {
    engine::Log::Warningf("Stored SelectedAvatar {} is not an avatar; using {}", stored, fixed);
    engine::Prefs::SetInt("SelectedAvatar", fixed);
  }
  return fixed;
}

std::string StoredPlayerName() {
  const std::string stored = engine::Prefs::GetString("PlayerName", "");
  std::string fixed = CutToCharacters(stored, kMaxPlayerName);
  if (fixed != stored) {
    engine::Log::Warningf("Stored PlayerName of {} bytes cut to {} characters", stored.size(),
                          kMaxPlayerName);
    engine::Prefs::SetString("PlayerName", fixed);
  }
  return fixed;
}

}  // namespace menus

// --- AvatarsSel

void AvatarsSel::Start() {
  LoadStats();
  // A missing key reads as 0, so the name box opens by itself once; the mark is saved before it
  // opens, and closing it unnamed does not bring it back.
  if (engine::Prefs::GetInt("firstTime", 0) <= 0) {
    engine::Prefs::SetInt("firstTime", 2);
    engine::Prefs::Save();
    if (ChangenameBox) ChangenameBox->SetActive(true);
    // The box opens ready to type into.
    FocusNameInput();
  }
}

void AvatarsSel::LoadStats() {
  selectedAvatar = menus::StoredAvatar(static_cast<int>(Avatars.size()));
  SelectAvatar(selectedAvatar);
  if (profileImage1 && selectedAvatar < static_cast<int32_t>(Avatars.size()))
    profileImage1->SetSprite(Avatars[static_cast<size_t>(selectedAvatar)]);
  // playerName stays empty when none is stored; only the label gets the guest name.
  playerName = menus::StoredPlayerName();
  // Nobody has typed a name yet: the menu still greets someone.
  if (nameText1) nameText1->SetText(playerName.empty() ? kGuest : playerName);
}

void AvatarsSel::SelectAvatar(int id) {
  selectedAvatar = id;
  // Resetting all frames first leaves at most one highlighted. The profile picture does not change
  // here but at the next LoadStats.
  for (auto& b : avatarBorders)
    if (b) b->SetColor(kOtherFrame);
  if (id >= 0 && id < static_cast<int>(avatarBorders.size()) &&
      avatarBorders[static_cast<size_t>(id)])
    avatarBorders[static_cast<size_t>(id)]->SetColor(kSelectedFrame);
  engine::Prefs::SetInt("SelectedAvatar", id);
  engine::Prefs::Save();
}

void AvatarsSel::SaveName() {
  menus::PlaySound("BtnClick");
  if (!NameInput) return;
  const std::string& typed = NameInput->text();
  // Only spaces is as good as nothing: nobody is called "   ".
  if (typed.find_first_not_of(" \t") == std::string::npos) NameInput->SetText(kGuest);
  // Reads the input again, because the line above may have replaced blank text with the guest
  // name.
  engine::Prefs::SetString("PlayerName",
                           menus::CutToCharacters(NameInput->text(), menus::kMaxPlayerName));
  engine::Prefs::Save();
  LoadStats();
}

void AvatarsSel::ChangeName() {
  if (NameInput) NameInput->SetText(playerName);
  if (ChangenameBox) ChangenameBox->SetActive(true);
  FocusNameInput();
}

void AvatarsSel::FocusNameInput() {
  if (!NameInput) return;
  if (auto* es = engine::ui::EventSystem::current())
    es->SetSelectedGameObject(&NameInput->gameObject());
  NameInput->ActivateInputField();
}

// --- ButtonAnimation

void ButtonAnimation::Awake() {
  _rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
}

bool ButtonAnimation::IsInteractable() {
  if (!_buttonCached) _buttonCached = gameObject().GetComponent<engine::ui::Button>();
  // Without a button the flag alone decides, and its default of true means no animation.
  if (!_buttonCached) return !_depensOnInteactability;
  return _buttonCached->interactable();
}

void ButtonAnimation::OnPointerDown(engine::ui::PointerEventData&) {
  if (IsInteractable()) PlayScaleIn();
}

void ButtonAnimation::OnPointerUp(engine::ui::PointerEventData&) {
  if (IsInteractable()) PlayScaleOut();
}

// Both run on real time: a pause menu stops game time, and its buttons must still spring back.
void ButtonAnimation::PlayScaleIn() {
  if (!_rectTransform) return;
  engine::Transform& t = _rectTransform->transform();
  // Ends a tween still running on this transform, so a quick press and release do not pull its
  // scale two ways.
  engine::Tweens::Kill(&t);
  engine::Tweens::Scale(t, engine::Vec3(_toScaleIn), _animationDurationIn)
      .SetEase(engine::Ease::InOutQuad)
      .SetUpdate(true);
}

void ButtonAnimation::PlayScaleOut() {
  if (!_rectTransform) return;
  engine::Transform& t = _rectTransform->transform();
  engine::Tweens::Kill(&t);
  engine::Tweens::Scale(t, engine::Vec3(1), _animationDurationOut)
      .SetEase(engine::Ease::OutBack, _amplitude)
      .SetUpdate(true);
}

// --- CaptureScreenshot

std::string CaptureScreenshot::DataFolder() {
  const std::string& prefs = engine::Prefs::Current().Path();
  if (!prefs.empty()) {
    // A bare file name has an empty parent path and falls through to the default folder.
    const auto parent = std::filesystem::path(prefs).parent_path();
    if (!parent.empty()) return parent.string();
  }
  return engine::DefaultDataDir();
}

void CaptureScreenshot::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::C)) return;
  // A C typed into the name box is a letter, not a request for a picture.
  if (auto* es = engine::ui::EventSystem::current()) {
    if (engine::GameObject* sel = es->currentSelectedGameObject()) {
      auto* field = sel->GetComponent<engine::ui::InputField>();
      if (field && field->isFocused()) return;
    }
  }
  Capture();
}

std::string CaptureScreenshot::Capture() {
  // With nothing stored the first number is 2. It is stored before the capture, so a failed one
  // uses up its number.
  const int32_t n = engine::Prefs::GetInt("ScreenShot", 1) + 1;
  _number = n;
  engine::Prefs::SetInt("ScreenShot", n);
  const std::filesystem::path folder = std::filesystem::path(DataFolder()) / pathToYourFile;
  std::error_code ec;
  // The error_code form reports a failure without throwing, and a folder that already exists is no
  // error; after a failure the capture is still tried.
  std::filesystem::create_directories(folder, ec);
  if (ec)
    engine::Log::Warning("Cannot make the screenshots folder " + folder.string() + ": " +
                         ec.message());
  const std::string path = (folder / (fileName + std::to_string(n) + fileType)).string();
  if (engine::Application::CaptureScreenshot(path)) engine::Log::Info("Screenshot " + path);
  return path;
}
