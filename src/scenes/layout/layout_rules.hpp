// The rules every screen and panel keeps at every window size, checked on the widgets as they
// are laid out this frame: nothing off screen or cut, no two buttons over each other (and no
// picture over a button), no two labels' glyphs over each other, no text below the readable
// minimum, no button below the touch minimum, and a way out of the top-most panel with no
// second close mark seen behind it. Headless: it reads geometry and font metrics,
// never pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "scenes/ui_kit.hpp"

namespace scenes::layout {

using kit::kMinTextPx;
using kit::kMinTouchPx;

// Marks a view that is a screen of its own (the harvest level-complete screen): while it is
// shown no button of what lies under it may show through its shade, dimmed or not.
class OwnsScreen : public engine::Behaviour {};

// The minimums are the kit's (`kit::kMinTextPx`, `kit::kMinTouchPx`).
struct Broken {
  // "off screen", "clipped", "across its panel", "overlap", "shows through", "field covered", "against the ad",
  // "small text", "small target", "no way out", "text over text", "close mark behind"
  std::string rule;
  std::string widget;  // the widget's path under its canvas
  std::string detail;
  std::string Describe() const { return rule + ": " + widget + (detail.empty() ? "" : " — " + detail); }
};

// Every rule broken by the active widgets of every canvas, now.
std::vector<Broken> CheckScreen();

// The widget's path from its canvas, "MainMenuCanvas/MainMenuPanel/PlayButton".
std::string PathOf(const engine::GameObject& go);
// The first active widget of that name on any canvas, in draw order; null when none.
engine::GameObject* FindShown(const std::string& name);
// Whether an ad network's banner is on screen now.
bool AdShown();
// Whether a tap at the widget's centre reaches it (nothing else on top takes the tap).
bool Reachable(const engine::GameObject& go);

}  // namespace scenes::layout
