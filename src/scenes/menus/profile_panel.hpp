// The player's profile on the main menu: the chip with picture and name, the panel of avatars
// and the name box.
#pragma once

#include "platform/core/engine.hpp"

class AvatarsSel;

namespace scenes {

struct ProfileParts {
  AvatarsSel* profile = nullptr;
  engine::GameObject* chip = nullptr;   // on the main menu panel, opens the profile panel
  engine::GameObject* panel = nullptr;  // hidden until the chip is pressed
  engine::GameObject* nameBox = nullptr;
};

// The chip goes on menuPanel; the panel and the name box on the canvas root, over everything.
ProfileParts BuildProfile(engine::Scene& scene, engine::Transform& menuPanel,
                          engine::Transform& canvasRoot);

}  // namespace scenes
