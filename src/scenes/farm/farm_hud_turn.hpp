// The farm level's interface built again in place when the window changes shape or size during
// play, and what of the run it carries from the old widgets to the new ones: which widgets are
// shown, their words, bars, pictures and fades, the clips they were playing, the marker's
// objective and the time a hint has left. The level itself is not touched.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

namespace engine {
struct Sprite;
}

namespace scenes::farm {

// Hides its object a while after it was shown (a hint that has said its piece), on game time.
class HideAfter : public engine::Behaviour {
 public:
  float seconds = 12;
  void OnEnable() override { left_ = seconds; }
  void Update() override;
  float left() const { return left_; }
  void SetLeft(float left) { left_ = left; }

 private:
  float left_ = 0;
};

// The canvases of one build of the level's interface and the objects the managers reach.
struct HudBuilt {
  std::vector<engine::Ref<engine::GameObject>> canvases;
  engine::Ref<engine::GameObject> vehicleCanvas;
  engine::Ref<engine::GameObject> walkCanvas;
  std::vector<engine::Ref<engine::GameObject>> driveHints;
  std::vector<engine::Ref<engine::GameObject>> walkHints;
  // The rewarded videos' manager and notices: they live on from one build to the next, since a
  // video on screen pays only the manager that showed it.
  engine::Ref<engine::GameObject> videos;
};

// What the run holds in the interface's widgets, read by each widget's path under its canvas
// (its name, and its place among same-named siblings), so the same widget of a new build takes
// it whatever its new size and place.
class HudCarry {
 public:
  static HudCarry Capture(const std::vector<engine::Ref<engine::GameObject>>& canvases);
  void Restore(const std::vector<engine::Ref<engine::GameObject>>& canvases) const;

 private:
  struct Widget {
    bool shown = false;
    bool hasText = false;
    std::string text;
    bool hasImage = false;
    float fill = 1;
    const engine::Sprite* sprite = nullptr;
    bool hasGroup = false;
    float alpha = 1;
    std::string clip;
    float clipTime = 0;
    bool hasHint = false;
    float hintLeft = 0;
  };
  struct Marker {
    bool found = false;
    engine::Ref<engine::GameObject> player, target;
    bool leadsToPatch = false, isHide = false;
    float hideRange = 0, clampDirection = -1, distance = 0;
  };
  std::unordered_map<std::string, Widget> widgets_;
  Marker marker_;
};

// Watches the screen during the level and, when its size changes (or the text size is changed in
// the level's settings), builds the interface again for it in place of the old one (`rebuild`
// makes the new one and wires the managers to it), with the run's state carried over and every
// finger let go.
class HudRelayOut : public engine::Behaviour {
 public:
  HudBuilt built;
  // Builds the interface anew in place of `was`, handing on the rewarded videos' object, and
  // points the managers at it; returns what it made.
  std::function<HudBuilt(const HudBuilt& was, engine::GameObject* videos)> rebuild;

  void Awake() override;
  void Update() override;
  // Builds the interface again now, for the screen as it is.
  void RelayOut();
  int builtWidth() const { return width_; }
  int builtHeight() const { return height_; }

 private:
  int width_ = -1;
  int height_ = -1;
  int textSize_ = 100;
};

}  // namespace scenes::farm
