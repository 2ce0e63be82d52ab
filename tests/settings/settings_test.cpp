// The settings panel: defaults on a fresh install, the switches, quality, control schemes,
// sensitivity, the toggle button, and the settings surviving a restart.
#include <gtest/gtest.h>

#include "audio/audio_manager.hpp"
#include "audio/game_sounds.hpp"
#include "menus/menu_fixture.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/input/input.hpp"
#include "platform/render/sprite.hpp"
#include "platform/vehicle/vehicle_controls.hpp"
#include "settings/settings_manager.hpp"

using menus_test::MenuTest;

namespace {

// Fixture for the settings tests. Drive controls, quality level and mixer are reached through
// static calls and not through the fixture's scene, so it resets them around each test; otherwise
// a scheme, level or muted volume set by one test could show up in the next.
class Settings : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::DriveControls::Reset();
    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kDefaultLevel);
  }
  void TearDown() override {
    MenuTest::TearDown();
    engine::DriveControls::Reset();
    // 0 dB is the level both switches have when on. A test that ends with music off would
    // otherwise leave -80 behind in the mixer.
    GameSounds::Mixer()->SetFloat("SfxVolume", 0);
    GameSounds::Mixer()->SetFloat("MusicVolume", 0);
  }
  // Needs a scene holding the panel: the lookup is dereferenced with no null check, so tests call
  // OpenPanel() first.
  static SettingsManager& Manager() {
    return *engine::FindObject("SettingsPanel")->GetComponent<SettingsManager>();
  }
  // Index of the image showing the green sprite, or -1 when none does. A second green image
  // records a failure but does not stop the loop, so the last one's index is returned.
  static int Chosen(const std::vector<engine::Ref<engine::ui::Image>>& images) {
    int chosen = -1;
    for (size_t k = 0; k < images.size(); ++k)
      if (images[k]->sprite() == engine::Sprites::Get("ButtonGreen")) {
        EXPECT_EQ(chosen, -1) << "exactly one button of a group looks chosen";
        chosen = static_cast<int>(k);
      }
    return chosen;
  }
  static float Db(const char* parameter) {
    // 99 is neither of the levels the tests expect, 0 and -80, so a lookup that writes nothing
    // fails the comparison.
    float db = 99;
    GameSounds::Mixer()->GetFloat(parameter, db);
    return db;
  }
  void OpenPanel() {
    Open(1);
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(IsShown("SettingsPanel"));
  }
};

TEST_F(Settings, FirstOpeningShowsTheDefaultsAndStoresTheFiveKeys) {
  // The keys must be absent beforehand, or the reads further down would not prove that opening the
  // panel stored them.
  for (const char* key : {"Sfx", "Music", "Quality", "Control", "Senstivity"})
    EXPECT_FALSE(engine::Prefs::HasKey(key));
  OpenPanel();
  SettingsManager& m = Manager();
  // For the two switches button 0 is On and goes with a stored 1, button 1 is Off with a stored 0.
  // Quality and control store the button's index itself.
  EXPECT_EQ(Chosen(m.sfxImage), 0);
  EXPECT_EQ(Chosen(m.musicImage), 0);
  EXPECT_EQ(Chosen(m.QualityImage), 1);
  EXPECT_EQ(Chosen(m.ControllerImages), 0);
  EXPECT_EQ(static_cast<int>(m.QualityImage.size()), engine::QualitySettings::count());
  EXPECT_FLOAT_EQ(m.senstivitySlider->value(), 3.0f);
  EXPECT_FLOAT_EQ(Db("SfxVolume"), 0);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0);
  // The fallback of -1 differs from every default, so a missing key cannot pass; with 0 as
  // fallback, an unwritten Control would look right.
  EXPECT_EQ(engine::Prefs::GetInt("Sfx", -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt("Music", -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt("Quality", -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt("Control", -1), 0);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Senstivity", -1), 3.0f);
  // The gear closes it again and shows its close icon only while open.
  ASSERT_TRUE(Click("SettingsCloseButton"));
  EXPECT_FALSE(IsShown("SettingsPanel"));
  auto* toggle = engine::FindObject("SettingsButton")->GetComponent<SettingsBtn>();
  // The panel was closed by another button, yet the toggle's flag must follow, since its next
  // press flips that flag.
  EXPECT_FALSE(toggle->isPanelActive);
  EXPECT_EQ(toggle->_btnImage->sprite(), engine::Sprites::Get("Settings"));
}

TEST_F(Settings, TheEffectsSwitchPressedTwice) {
  OpenPanel();
  // Cleared after opening, so the two lines counted below come from the two presses alone.
  engine::Log::ClearRecent();
  Manager().SwithcSFX();
  // -80 dB scales the amplitude by 10^(-80/20) = 0.0001, which is as good as silent.
  EXPECT_FLOAT_EQ(Db("SfxVolume"), -80);
  EXPECT_EQ(Chosen(Manager().sfxImage), 1);
  Manager().SwithcSFX();
  EXPECT_FLOAT_EQ(Db("SfxVolume"), 0);
  EXPECT_EQ(Chosen(Manager().sfxImage), 0);
  std::vector<std::string> lines;
  for (const auto& l : engine::Log::Recent())
    if (l.find("SFX: ") != std::string::npos) lines.push_back(l);
  // Fatal on a mismatch, because the next lines index into the vector.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("SFX: False"), std::string::npos);
  EXPECT_NE(lines[1].find("SFX: True"), std::string::npos);
  // Through the buttons: Off silences the music, On again restores it, On twice stays on.
  ASSERT_TRUE(Click("Music1"));
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -80);
  ASSERT_TRUE(Click("Music0"));
  // The second tap tells setting from flipping: a button that merely flipped the switch would end
  // at -80 with 0 stored.
  ASSERT_TRUE(Click("Music0"));
  EXPECT_FLOAT_EQ(Db("MusicVolume"), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Music"), 1);
}

TEST_F(Settings, SchemesQualityAndSensitivityTakeEffectAtOnce) {
  OpenPanel();
  ASSERT_TRUE(Click("Control2"));
  EXPECT_EQ(Chosen(Manager().ControllerImages), 2);
  EXPECT_EQ(engine::DriveControls::scheme(), 2);
  EXPECT_EQ(engine::Prefs::GetInt("Control"), 2);
  ASSERT_TRUE(Click("Quality0"));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(engine::Prefs::GetInt("Quality"), 0);
  // Read before the slider moves, while sensitivity is still the default 3, as the baseline for
  // the comparison below.
  const float atDefault = engine::DriveControls::ShapeSteer(0.5f);
  Manager().senstivitySlider->SetValue(5);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Senstivity"), 5);
  EXPECT_FLOAT_EQ(engine::DriveControls::sensitivity(), 5);
  EXPECT_GT(engine::DriveControls::ShapeSteer(0.5f), atDefault * 1.01f)
      << "5 steers harder than the default 3";
  Manager().senstivitySlider->SetValue(1);
  EXPECT_LT(engine::DriveControls::gain(), 1.0f) << "1 steers more gently than the default 3";
}

TEST_F(Settings, StoredSettingsApplyAtTheNextLaunchWithoutOpeningThePanel) {
  // Music, control, sensitivity and quality all differ from their defaults, so untouched defaults
  // cannot pass. Sfx stays on to show that muting the music leaves the effects alone.
  engine::Prefs::SetInt("Music", 0);
  engine::Prefs::SetInt("Sfx", 1);
  engine::Prefs::SetInt("Control", 3);
  engine::Prefs::SetFloat("Senstivity", 4);
  engine::Prefs::SetInt("Quality", 0);
  // A fresh process: the services are made by whichever scene opens first, here the splash
  // the game starts on.
  ASSERT_FALSE(AudioManager::instance) << "no scene of an earlier test is left";
  Open(0);
  EXPECT_FLOAT_EQ(Db("MusicVolume"), -80);
  EXPECT_FLOAT_EQ(Db("SfxVolume"), 0);
  EXPECT_EQ(engine::DriveControls::scheme(), 3);
  EXPECT_FLOAT_EQ(engine::DriveControls::sensitivity(), 4);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  // No motion sensor here: the pointer's place does not steer the tilt scheme.
  engine::Input::SetPointer({1270, 300});
  EXPECT_FLOAT_EQ(engine::DriveControls::ReadTilt(), 0.0f);
}

TEST_F(Settings, TheTiltButtonSaysHowADesktopSteers) {
  OpenPanel();
  auto* label = engine::FindObject("Control1")->transform().Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().GetComponent<engine::ui::Text>()->text(), "Tilt\nkeys/stick");
}

TEST_F(Settings, TheToggleFlipsItsOwnFlag) {
  h_.Build([](engine::Scene& s) {
    auto& panel = s.Create("Panel");
    // Starts hidden to agree with the toggle's flag, which the first press turns to true.
    panel.SetActive(false);
    auto& b = s.Create("Toggle").AddComponent<SettingsBtn>();
    b._panel = &panel;
  });
  auto* b = engine::FindObject("Toggle")->GetComponent<SettingsBtn>();
  b->OnSettingsBtn();
  EXPECT_TRUE(b->isPanelActive);
  EXPECT_TRUE(b->_panel->activeSelf());
  b->OnSettingsBtn();
  EXPECT_FALSE(b->_panel->activeSelf());
}

}  // namespace
