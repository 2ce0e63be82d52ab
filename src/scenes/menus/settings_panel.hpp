// The settings panel, built wherever the game offers settings: the main menu and the farm
// level's pause menu.
#pragma once

#include <functional>

#include "platform/core/game_object.hpp"

class SettingsManager;

namespace scenes {

// Builds the panel under parent (a canvas or a full-screen widget), filling it, shown. Its
// close button runs onClose, or just hides the panel when none is given. The panel's
// SettingsManager applies the stored settings each time the panel is shown.
engine::GameObject& BuildSettingsPanel(engine::Transform& parent,
                                       std::function<void()> onClose = nullptr);

}  // namespace scenes
