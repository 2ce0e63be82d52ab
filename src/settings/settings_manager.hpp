// The farm career's settings: sound effects and music switches, graphics quality, the driving
// control scheme and the steering sensitivity, each applied at once and stored with a flush;
// and the toggle button that opens and closes a settings panel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace settings {

inline constexpr float kMinSensitivity = 1;
inline constexpr float kMaxSensitivity = 5;
inline constexpr float kDefaultSensitivity = 3;
inline constexpr int kControlSchemes = 4;
inline constexpr float kOnDb = 0;
inline constexpr float kOffDb = -80;

// The stored values, repaired to the nearest valid one when read (a repaired value is written
// back with a log line): quality into the engine's levels, the scheme into 0..3, the
// sensitivity into 1..5 (3 when it is not a number).
int32_t StoredQuality();
int32_t StoredControl();
float StoredSensitivity();
bool StoredSfxOn();
bool StoredMusicOn();

// A phone or tablet build has a tilt sensor, and so has a page that the browser hands
// orientation readings; a desktop has not.
bool HasMotionSensor();

// Applies every stored setting to the mixer, the renderer and the driving controls without a
// panel: the game calls it once at start-up, so a player who muted the music hears silence
// at the next launch too.
void ApplyStored(engine::AudioMixer* mixer);

}  // namespace settings

class SettingsManager : public engine::Behaviour {
 public:
  const engine::Sprite* _OnBtnSprite = nullptr;
  const engine::Sprite* _OffBtnSprite = nullptr;
  std::vector<engine::Ref<engine::ui::Image>> sfxImage;
  std::vector<engine::Ref<engine::ui::Image>> musicImage;
  std::vector<engine::Ref<engine::ui::Image>> QualityImage;
  std::vector<engine::Ref<engine::ui::Image>> ControllerImages;
  engine::Ref<engine::ui::Slider> senstivitySlider;
  engine::AudioMixerPtr _mixer;
  bool turnOff = false;

  void OnEnable() override { Init(); }

  void SetQuality(int q);
  void SetMobileController(int index);
  void SwithcSFX();
  void SwithcMusic();
  void SetSenstivity();
  void SetSFX(bool sfx);
  void SetMusic(bool music);
  void Init();

 private:
  void SetHighlight(std::vector<engine::Ref<engine::ui::Image>>& _btns, int i);
};

class SettingsBtn : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _panel;
  const engine::Sprite* _closeBtnSprite = nullptr;
  const engine::Sprite* _settingBtnSprite = nullptr;
  engine::Ref<engine::ui::Image> _btnImage;
  bool isPanelActive = false;

  void OnSettingsBtn();
};
