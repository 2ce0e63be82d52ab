// The scene chain's components: splash, loading hub, main menu and mode screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace menus {

// Links the menu opens; settings of the build, read from the asset "Links".
struct Links {
  std::string RateUs;
  std::string MoreGames;
  static Links Load();
};

// Plays a named sound when the audio manager is there.
void PlaySound(std::string_view name);
void StopSound(std::string_view name);

}  // namespace menus

class Splash : public engine::Behaviour {
 public:
  float waitTime = 1.0f;
  engine::Ref<engine::Component> _loading;  // kept as the scene wires it; nothing reads it

  void Start() override;

 private:
  engine::Sequence Run();
};

// Shared by the two loading components: the panel, the bar and the percentage label.
class LoadingDisplay : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> loadingPanel;
  engine::Ref<engine::ui::Image> sliderBar;
  engine::Ref<engine::ui::Text> loadingText;
  float waitTime = 0.2f;

 protected:
  // Follows an asynchronous load, updating the bar once a frame until it is done.
  engine::Sequence Follow(std::shared_ptr<engine::AsyncOperation> op, bool waitFirst);
  void ShowProgress(float progress);
};

class LoadScene : public LoadingDisplay {
 public:
  void Start() override { LoadScene1(1); }
  void LoadScene1(int sceneNum);
};

class Loading : public LoadingDisplay {
 public:
  void Start() override;
  // Shows the panel only; the scene index is not used.
  void LoadScene(int sceneNum);
  int destination() const { return destination_; }

 private:
  int destination_ = -1;
};

class MainManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> MainMenuPanel;
  engine::Ref<engine::GameObject> CharacterSelectionPanel;
  engine::Ref<engine::GameObject> CharacterSpawnPoint;
  engine::Ref<engine::GameObject> DailyReward;
  engine::Ref<engine::GameObject> FocusImg;
  std::vector<engine::Ref<engine::GameObject>> TutorialImg;
  std::vector<engine::Ref<engine::ui::Button>> Btns;
  std::vector<engine::Ref<engine::GameObject>> TurnOffObject;
  // The reward panels the daily reward and spin wheel buttons open.
  engine::Ref<engine::GameObject> DailyRewardPanel;
  engine::Ref<engine::GameObject> SpinPanel;
  // A line of text over the menu that says, for a moment, what a press did or why it did not.
  engine::Ref<engine::GameObject> Notice;
  engine::Ref<engine::ui::Text> NoticeText;
  // Under the title: the player's progress once a first level is finished.
  engine::Ref<engine::ui::Text> Subtitle;

  static constexpr const char* kFinishedKey = "TutorialFinished";
  static constexpr float kNoticeSeconds = 2.5f;

  void Start() override;
  // Until a first level of either mode is finished, the buttons of Btns open nothing: a press
  // says what opens them.
  bool FeaturesLocked() const;
  // True when `feature` may open now; otherwise tells the player what opens it.
  bool Unlocked(const std::string& feature);
  void ShowNotice(const std::string& text);
  // "Next harvest field: 4 · Farm levels won: 2", from the stored progress.
  static std::string ProgressLine();
  void Playbtn();
  void DailyActive();
  void SpinActive();
  void CharacterPanel();
  void RateUs();
  void MoreGames();
  // A promoted game's page: the banner or tile opened it (or not).
  void PromotionOpened(bool opened);

 private:
  engine::Sequence HideNotice(uint64_t serial);
  void OpenLink(const char* what, const std::string& url, const std::string& notice);
  uint64_t noticeSerial_ = 0;
};

class ModeManager : public engine::Behaviour {
 public:
  void Start() override;
  void Selectmode(int i);
  void BackBtn();
  void Nextbtn();
  void GlanvoyBtn();
};
