// The tractor garage of the main menu: the turntable scene, its view and the garage's panel.
#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/prefab.hpp"

class CharacterSelection;

namespace scenes {

// The display model of tractor `index` of the catalogue: the farm level's own model.
engine::Prefab GarageTractorModel(int index);

struct GarageParts {
  CharacterSelection* selection = nullptr;
  engine::GameObject* panel = nullptr;      // the garage's interface (CharacterSelection.Ui)
  engine::GameObject* turntable = nullptr;  // CharacterSelection.PlayerPos
};

// Builds the garage into the main menu: a turntable away from everything else with its own
// camera drawing into a picture the panel shows, and the panel (hidden) on the canvas.
// turnOff lists the main menu's objects the garage hides while it is shown.
GarageParts BuildGarage(engine::Scene& scene, engine::Transform& canvasRoot,
                        const std::vector<engine::GameObject*>& turnOff);

}  // namespace scenes
