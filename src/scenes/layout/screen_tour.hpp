// A walk through every screen and panel of the game the way a player gets there: taps on the
// widgets by name through the real pointer path, the back key to leave. At each stop the
// layout rules are checked and, when a picture hook is given, the screen is saved. The
// layout checker (`furrow --screens OUT`) and the layout test both walk it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenes/layout/layout_rules.hpp"

namespace scenes::layout {

struct TourHooks {
  // Runs one frame of the game.
  std::function<void()> frame;
  // Saves the screen as it is drawn now under the stop's name; may be empty (headless).
  std::function<bool(const std::string& name)> picture;
  // Only the menus (the main menu and its panels, the mode screen), not the two games.
  bool menusOnly = false;
};

struct TourResult {
  std::vector<std::string> stops;     // the screens and panels visited, in order
  std::vector<std::string> problems;  // every broken rule and every step that failed
};

// Starts from the splash on the current (fresh) preference store.
TourResult RunScreenTour(const TourHooks& hooks);

}  // namespace scenes::layout
