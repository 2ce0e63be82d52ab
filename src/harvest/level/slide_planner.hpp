// Plans sliding moves over a layout: the vehicle slides in one of four directions until it
// stands one cell short of the next wall (crop tiles never stop it) and cuts every tile it
// passes over. Used to prove that a layout can be finished and by the bot that plays it.
//
// The model follows the driving rules: a slide needs a wall within the wall ray's reach
// (otherwise the vehicle only turns), a wall right ahead only bumps, and a slide from cell P
// cuts the tiles from the cell after P up to and including the cell it stops on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "harvest/level/layout.hpp"

namespace Game::Level {

// Up is the top of the layout text, world +Z; Right is world +X.
enum class SlideDirection : uint8_t { Right, Left, Up, Down };

inline constexpr std::array<SlideDirection, 4> kSlideDirections = {
    SlideDirection::Right, SlideDirection::Left, SlideDirection::Up, SlideDirection::Down};

// The world direction of a swipe that starts the slide.
glm::vec3 ToWorld(SlideDirection direction);
CellPos Step(CellPos cell, SlideDirection direction);
const char* ToString(SlideDirection direction);

struct SlideMove {
  SlideDirection direction = SlideDirection::Right;
  CellPos from;
  CellPos to;
  int32_t cut = 0;  // tiles this move is the first to pass over
};

struct SlidePlan {
  std::vector<SlideMove> moves;
  // Tiles the plan leaves standing (none when the layout can be finished from the start).
  std::vector<CellPos> uncovered;
  bool Complete() const { return uncovered.empty(); }
};

class SlidePlanner {
 public:
  // Keeps a reference: the layout must outlive the planner.
  explicit SlidePlanner(const Layout& layout);

  // Where a slide from `from` ends. `from` itself when the vehicle cannot move that way: a
  // wall right ahead, or no wall within the wall ray's reach.
  CellPos Slide(CellPos from, SlideDirection direction) const;

  // A plan from the spawn that passes over every tile it can.
  SlidePlan Plan() const;
  // The same from `start` with the tiles marked in `alreadyCut` (indexed like layout.tiles;
  // shorter means the rest stand) gone, for a level half played.
  SlidePlan PlanFrom(CellPos start, const std::vector<bool>& alreadyCut) const;

  // Tiles no sequence of slides from the spawn ever passes over.
  std::vector<CellPos> UnreachableTiles() const;

 private:
  struct Graph;

  const Layout& _layout;
};

}  // namespace Game::Level
