// Builders of the menu scenes: splash (0), main menu (1), mode screen (2), loading hub (3).
#pragma once

#include "platform/core/engine.hpp"

namespace scenes {

void BuildSplash(engine::Scene& scene);
void BuildMainMenu(engine::Scene& scene);
void BuildModeScreen(engine::Scene& scene);
void BuildLoadingHub(engine::Scene& scene);

// The services that live for the whole process, created by the first scene that runs.
void EnsureProcessServices(engine::Scene& scene);

}  // namespace scenes
