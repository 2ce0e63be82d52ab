// House advertising for the maker's other apps: a banner that rotates through the promoted
// entries with a transition, and a fixed tile that shows one entry. Tapping either opens the
// entry's store page. Everything comes from local data; nothing is requested from a network.
#pragma once

#include <memory>
#include <string>

#include "ads/custom_ad_data.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/graphic.hpp"

// The rotating banner. Its waits run on real time, so it keeps turning while the game is
// paused; disabling it stops the rotation where it is and enabling it continues from there.
class Tovo_CustomAdManager : public engine::Behaviour {
 public:
  static constexpr const char* kTransitionTrigger = "animate";

  float _waitTime = 2;
  float _transitionTime = 1;
  std::shared_ptr<const Tovo_CustomAdData> _AdsData;
  bool _useCustomColor = true;
  engine::Ref<engine::ui::Image> AdImg;
  engine::Ref<engine::ui::Image> NextImg;
  engine::Ref<engine::ui::Image> AdIcon;
  engine::Ref<engine::ui::Image> NameBG;
  engine::Ref<engine::ui::Text> NameText;
  engine::Ref<engine::ui::Outline> _outline;
  engine::Ref<engine::Animator> _nextAnim;
  std::string _link;
  int32_t _i = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Bound to the banner: opens the entry on show.
  // Opens the entry's store page through the game's link opener; false when nothing opened.
  bool OpenAd();

  void ChangeAd();
  void LoadNextAd();

 private:
  engine::Sequence Rotate();
};

// The fixed tile: shows the entry at _i for its whole life.
class Tovo_CustomIconAdManager : public engine::Behaviour {
 public:
  std::shared_ptr<const Tovo_CustomAdData> _AdsData;
  bool _useCustomColor = true;
  // Each new tile takes the entry after the one the previous tile showed (over the process),
  // so coming back to the menu shows another picture; off, the tile shows _i as set.
  bool _rotate = false;
  engine::Ref<engine::ui::Image> AdImg;
  engine::Ref<engine::ui::Image> AdIcon;
  std::string _link;
  int32_t _i = 0;

  void Start() override;
  // Opens the entry's store page through the game's link opener; false when nothing opened.
  bool OpenAd();
  void LoadAd();
};
