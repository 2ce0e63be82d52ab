// The harvest scene's level templates and its pause, resume, restart and home buttons; and the
// component that brings the scene's controller objects in one call after its first frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"

class HarvestGameManager : public engine::Behaviour {
 public:
  // One template per shipped layout; each holds the object tagged "Level" with its LevelView.
  std::vector<engine::Prefab> Levels;
  // The template of a layout grown back tougher (tier 1 and up); without it every tier plays
  // the shipped templates.
  std::function<engine::Prefab(int32_t layout, int32_t tier)> TierLevel;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::GameObject> TutorialPanel;

  // The last started manager.
  static inline engine::Ref<HarvestGameManager> Instance;

  void Start() override;

  // Instantiates the layout of level n. Levels past the last layout play the layouts again
  // from the first, grown back tougher: layout n mod the number of layouts, at tier n div the
  // number of layouts. A level spawned before by this manager is destroyed first, so a
  // start-up run again in place never plays over a second field.
  engine::GameObject& Spawn(int32_t n);
  // How many rounds of the layouts differ: past the last, the crops cannot grow tougher. Set by
  // the scene (one per crop); 1 without tougher rounds.
  int32_t Rounds = 1;
  // The last level that plays something new: the hardest round's last layout (the last layout
  // when there is one round).
  int32_t LastLevel() const;
  // The level a stored "Level" value plays: below 0 is the first, beyond LastLevel the last.
  int32_t PlayableLevel(int32_t stored) const;
  // The level after n: past the last, the hardest round starts again.
  int32_t NextLevel(int32_t n) const;
  // Which layout level n plays.
  int32_t LayoutIndex(int32_t n) const;
  // How many times every field had been harvested before level n: 0 on the first round.
  int32_t Tier(int32_t n) const;

  // The highest tier whose notice the player has seen.
  static constexpr const char* kTierSeenKey = "HarvestTierSeen";
  // The highest level whose layout notice the player has seen.
  static constexpr const char* kNoticeSeenKey = "HarvestNoticeSeen";

  void Home();
  void Restart();
  void pause();
  void Resume();
  void Tutorial();

  static constexpr const char* kTutorialKey = "HarvestTutorial";
  static constexpr float kTutorialDelay = 1.0f;
  static constexpr int kMainMenuScene = 1;
  static constexpr int kHarvestScene = 5;

 private:
  engine::Ref<engine::GameObject> _spawned;
};

class GameInitializer : public engine::Behaviour {
 public:
  engine::Prefab Controllers;

  void Start() override;

 private:
  void CreateControllers();
};
