// Layout text from anywhere: parsing either gives a layout or a LayoutError, and a parsed
// layout always survives the finishability check and the slide planner without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "harvest/level/layout.hpp"
#include "harvest/level/slide_planner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Game::Level::Layout layout;
  try {
    layout = Game::Level::Parse(text, "fuzz.txt");
  } catch (const Game::Level::LayoutError&) {
    return 0;
  }
  const Game::Level::SlidePlanner planner(layout);
  const auto plan = planner.Plan();
  (void)plan;
  try {
    Game::Level::CheckFinishable(layout);
  } catch (const Game::Level::LayoutError&) {
  }
  return 0;
}
