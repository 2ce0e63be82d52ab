// Settings panel and its toggle.
#include "settings/settings_manager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/input/device_tilt.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/vehicle/vehicle_controls.hpp"

namespace settings {
namespace {

// Clamps the stored number into lo..hi and writes a changed one back, so the next read does not
// warn again. The write is not flushed here. Needs lo <= hi, as std::clamp does.
int32_t RepairedInt(const char* key, int32_t def, int32_t lo, int32_t hi) {
  const int32_t stored = engine::Prefs::GetInt(key, def);
  const int32_t fixed = std::clamp(stored, lo, hi);
  if (fixed != stored) {
    engine::Log::Warningf("Stored {} = {} is out of range; using {}", key, stored, fixed);
    engine::Prefs::SetInt(key, fixed);
  }
  return fixed;
}

void SetVolume(engine::AudioMixer* mixer, const char* parameter, bool on) {
  if (mixer) mixer->SetFloat(parameter, on ? kOnDb : kOffDb);
}

}  // namespace

// The upper bound follows the engine's present number of levels, so a stored level above it drops
// to the highest.
int32_t StoredQuality() {
  return RepairedInt("Quality", engine::QualitySettings::kDefaultLevel, 0,
                     engine::QualitySettings::count() - 1);
}

int32_t StoredControl() { return RepairedInt("Control", 0, 0, kControlSchemes - 1); }

float StoredSensitivity() {
  const float stored = engine::Prefs::GetFloat("Senstivity", kDefaultSensitivity);
  // NaN is caught first because std::clamp would pass it through. It also compares unequal to the
  // default, so the repair below is written. A stored 9 reads as 5.
  const float fixed = std::isnan(stored) ? kDefaultSensitivity
                                         : std::clamp(stored, kMinSensitivity, kMaxSensitivity);
  if (fixed != stored) {
    engine::Log::Warningf("Stored Senstivity = {} is out of range; using {}", stored, fixed);
    engine::Prefs::SetFloat("Senstivity", fixed);
  }
  return fixed;
}

bool StoredSfxOn() { return engine::Prefs::GetInt("Sfx", 1) != 0; }
bool StoredMusicOn() { return engine::Prefs::GetInt("Music", 1) != 0; }

bool HasMotionSensor() {
  const std::string platform = engine::Application::platform();
  return platform == "Android" || platform == "iOS" || engine::DeviceTilt::Available();
}

void ApplyStored(engine::AudioMixer* mixer) {
  // The tilt scheme steers by the device's roll where there is one (a phone's browser hands it
  // to the page a moment after the page asks, so the reader is set before a reading arrives).
  // Without a motion sensor the tilt reads nothing: its pedals stay on screen and the keys or
  // the gamepad's stick steer, as its button says.
  engine::DeviceTilt::Listen();
  const std::string platform = engine::Application::platform();
  // On Android and iOS the tilt reader is left as it was.
  if (platform != "Android" && platform != "iOS")
    engine::DriveControls::SetTiltReader(engine::DeviceTilt::Read);
  engine::QualitySettings::SetQualityLevel(StoredQuality());
  SetVolume(mixer, "SfxVolume", StoredSfxOn());
  SetVolume(mixer, "MusicVolume", StoredMusicOn());
  engine::DriveControls::SetScheme(StoredControl());
  engine::DriveControls::SetSensitivity(StoredSensitivity());
}

}  // namespace settings

// Turns the whole row off before lighting one image, so the previous choice cannot stay lit. An
// index outside the row leaves it all off, and empty entries are skipped.
void SettingsManager::SetHighlight(std::vector<engine::Ref<engine::ui::Image>>& _btns, int i) {
  for (auto& b : _btns)
    if (b) b->SetSprite(_OffBtnSprite);
  if (i >= 0 && i < static_cast<int>(_btns.size()) && _btns[static_cast<size_t>(i)])
    _btns[static_cast<size_t>(i)]->SetSprite(_OnBtnSprite);
}

// Applies and stores q as given; StoredQuality clamps it only on a later read, so the caller
// should pass a valid level.
void SettingsManager::SetQuality(int q) {
  SetHighlight(QualityImage, q);
  engine::QualitySettings::SetQualityLevel(q);
  engine::Prefs::SetInt("Quality", q);
  engine::Prefs::Save();
}

void SettingsManager::SetMobileController(int index) {
  SetHighlight(ControllerImages, index);
  engine::DriveControls::SetScheme(index);
  engine::Prefs::SetInt("Control", index);
  engine::Prefs::Save();
}

// Flips the stored value, not a flag of the panel. With nothing stored the sound counts as on, so
// the first press turns it off.
void SettingsManager::SwithcSFX() {
  const bool next = engine::Prefs::GetInt("Sfx", 1) != 1;
  engine::Log::Info(std::string("SFX: ") + (next ? "True" : "False"));
  SetSFX(next);
}

void SettingsManager::SwithcMusic() {
  const bool next = engine::Prefs::GetInt("Music", 1) != 1;
  SetMusic(next);
  engine::Log::Info(std::string("Music: ") + (next ? "True" : "False"));
}

void SettingsManager::SetSenstivity() {
  if (!senstivitySlider) return;
  const float v = senstivitySlider->value();
  engine::DriveControls::SetSensitivity(v);
  engine::Prefs::SetFloat("Senstivity", v);
  engine::Prefs::Save();
}

// Image 0 is the on side and image 1 the off side, so sfxImage must be filled in that order;
// SetMusic uses musicImage the same way.
void SettingsManager::SetSFX(bool sfx) {
  SetHighlight(sfxImage, sfx ? 0 : 1);
  settings::SetVolume(_mixer.get(), "SfxVolume", sfx);
  engine::Prefs::SetInt("Sfx", sfx ? 1 : 0);
  engine::Prefs::Save();
}

void SettingsManager::SetMusic(bool music) {
  SetHighlight(musicImage, music ? 0 : 1);
  settings::SetVolume(_mixer.get(), "MusicVolume", music);
  engine::Prefs::SetInt("Music", music ? 1 : 0);
  engine::Prefs::Save();
}

// Runs each time the component is enabled and puts the repaired stored values through the panel's
// own setters, so images, engine and prefs agree.
void SettingsManager::Init() {
  const float sensitivity = settings::StoredSensitivity();
  // Set without notifying, so showing the value does not set off the slider's change handler.
  if (senstivitySlider) senstivitySlider->SetValueWithoutNotify(sensitivity);
  engine::DriveControls::SetSensitivity(sensitivity);
  // Not flushed here; the Save in SetQuality below covers it.
  engine::Prefs::SetFloat("Senstivity", sensitivity);
  SetQuality(settings::StoredQuality());
  SetSFX(settings::StoredSfxOn());
  SetMusic(settings::StoredMusicOn());
  SetMobileController(settings::StoredControl());
}

// The flag alone decides and the panel itself is not asked, so isPanelActive must match how the
// panel starts.
void SettingsBtn::OnSettingsBtn() {
  isPanelActive = !isPanelActive;
  if (_panel) _panel->SetActive(isPanelActive);
  if (_btnImage) _btnImage->SetSprite(isPanelActive ? _closeBtnSprite : _settingBtnSprite);
}
