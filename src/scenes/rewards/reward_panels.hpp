// The main menu's reward panels: the prize wheel, the daily calendar with its reward box and
// the daily gift popup, and the rewarded-video notices. The menu's buttons open them through
// what the builder hands back.
#pragma once

#include "platform/core/engine.hpp"

namespace engine::ui {
class Button;
}

class DailyRewardManager;
class DailyRewards;
class RewardAdPanels;
class RewardBox;
class RewardedAdManager;
class SpinManager;
class SpinWheel;

namespace scenes {

struct RewardedAdServices {
  RewardedAdManager* ads = nullptr;
  RewardAdPanels* panels = nullptr;
};

struct RewardPanels {
  // Both start hidden. Open the wheel with spin->OpenSpinPanel(), the calendar by activating
  // dailyPanel.
  engine::GameObject* spinPanel = nullptr;
  engine::GameObject* dailyPanel = nullptr;
  SpinManager* spin = nullptr;
  SpinWheel* wheel = nullptr;
  DailyRewardManager* calendar = nullptr;
  RewardBox* box = nullptr;
  DailyRewards* gift = nullptr;
  RewardedAdServices video;
};

// Builds every reward panel under the canvas root (a 1280x720 reference canvas). Needs the
// process services (wallet, ad manager, audio) of the scene.
RewardPanels BuildRewardPanels(engine::Transform& canvasRoot);

// The rewarded-video manager and its three notices, for any scene that offers rewarded videos
// (the farm level's win panel asks ads->ShowRewardedAd(1) for its double reward).
RewardedAdServices BuildRewardedAdServices(engine::Transform& canvasRoot);

// Makes a rewarded-video button show when no video is ready yet (its label under "Label").
void WaitForVideo(engine::ui::Button& button, RewardedAdManager* ads);

// Reads the prize files as the panels will, so a bad one stops start-up naming its field
// instead of ending the game when the main menu opens. Needs the sprites registered.
void CheckRewardAssets();

}  // namespace scenes
