// Harvest level layouts: the text files in assets/harvest/layouts/ and the grid they describe.
//
// A layout file is a few header lines and then a grid, one text line per row:
//
//   name: Home Field
//   crops: w=Wheat c=Corn
//   #######
//   #S.www#
//   #.#cc.#
//   #######
//
// Header lines are "key: value" and come before the grid; the keys are "name" (optional),
// "par" (optional: the slide planner's move count), "notice" (optional: a sentence shown the
// first time the layout is played, for what it brings that is new) and "crops" (the legend:
// one lowercase letter per crop kind, the kind named as in GameConfig).
// Blank lines may stand around the header and after the grid, not inside it.
// Grid cells: '#' wall, '.' ground, 'S' the vehicle's spawn (ground; exactly one), a legend
// letter for a crop tile on ground, ' ' nothing (outside the field). Rows may differ in
// length; whatever lies beyond the end of a row is outside. Every cell the vehicle could stand
// on must be closed in by walls, so no slide can leave the field, and no gap may sit inside
// the walls. A layout needs at least one crop tile, or its level could never be completed.
//
// World mapping: cell (col, row), counted from the top-left character, is the world point
// (x = col, y = 0, z = -row); one unit per cell, the ground at y = 0. The top of the text is
// therefore world +Z, which is where an upward swipe sends the vehicle, and the text reads as
// the field seen from above with the camera looking up the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/resources/resources.hpp"

namespace Game::Level {

enum class CellKind : uint8_t { Outside, Ground, Wall, Crop };

struct CellPos {
  int32_t col = 0;
  int32_t row = 0;
  bool operator==(const CellPos&) const = default;
};

struct CropLegend {
  char letter = 0;
  std::string name;
};

struct CropTile {
  CellPos cell;
  int32_t kind = 0;  // index into Layout::crops
};

// What the level builder needs to place colliders the vehicle's rays meet as intended: the
// wall ray runs 1.5 units above the ground and the crop ray 0.5 units above it.
namespace Geometry {
inline constexpr float kCellSize = 1.0f;
inline constexpr float kGroundHeight = 0.0f;
// A wall's pivot is its cell centre on the ground (the vehicle's height), so "one cell short
// of the wall" is a cell centre at the vehicle's height. Its box reaches above the wall ray.
inline constexpr float kWallHeight = 2.0f;
// A tile's box reaches the crop ray but stays under the wall ray, so walls are seen over it.
inline constexpr float kTileHeight = 1.0f;
inline constexpr float kWallRayHeight = 1.5f;
inline constexpr float kCropRayHeight = 0.5f;
// How far the vehicle looks for a wall; a wall farther away is never driven to.
inline constexpr float kWallRayDistance = 100.0f;
}  // namespace Geometry

struct Layout {
  std::string fileName;
  std::string name;
  int32_t width = 0;            // the longest row
  int32_t height = 0;           // rows
  std::vector<CellKind> cells;  // row after row, width × height
  std::vector<CropLegend> crops;
  std::vector<CropTile> tiles;  // in reading order
  std::vector<CellPos> walls;   // in reading order
  int32_t firstGridLine = 1;    // line of the file where row 0 is written
  CellPos spawn;
  // The slide planner's move count for the layout ("par: N"); 0 when the file gives none.
  int32_t par = 0;
  // Shown once when the layout is first played ("notice: ..."): what it brings that is new.
  std::string notice;

  bool Contains(CellPos p) const {
    return p.col >= 0 && p.row >= 0 && p.col < width && p.row < height;
  }
  // Outside for a cell off the grid.
  CellKind At(CellPos p) const;
  // The index in `tiles` of the tile on `p`, or -1.
  int32_t TileAt(CellPos p) const;

  std::vector<int32_t> tileIndex;  // per cell: index in `tiles` or -1
};

glm::vec3 CellToWorld(CellPos cell);
// The cell whose centre is nearest to `world` (height ignored).
CellPos WorldToCell(glm::vec3 world);

// A layout that cannot be played. The message reads "file:line:column: problem" (or
// "file:line: problem" where no single column is at fault).
class LayoutError : public engine::AssetError {
 public:
  LayoutError(const std::string& file, int32_t line, int32_t column, const std::string& problem);
  int32_t line() const { return _line; }
  int32_t column() const { return _column; }  // 0 when the whole line is meant

 private:
  int32_t _line;
  int32_t _column;
};

// Reads a layout; throws LayoutError. The first form takes any crop name, the second only the
// names in `knownCrops`.
Layout Parse(std::string_view text, std::string_view fileName);
Layout Parse(std::string_view text, std::string_view fileName,
             const std::vector<std::string>& knownCrops);

// The shipped layouts, in the order of assets/harvest/layouts/index.txt (one file name a line).
// Throws engine::AssetError (a LayoutError for a bad layout) naming the file and line.
std::vector<Layout> LoadLayouts(const std::vector<std::string>& knownCrops);

// The layout as it grows back after every field has been harvested `tier` times: each crop is
// replaced by the one `tier` places tougher in `cropOrder` (the configuration's order, easiest
// first), the toughest staying what it is. Crops not in the order are kept.
Layout RaiseCrops(Layout layout, int32_t tier, const std::vector<std::string>& cropOrder);
// Refuses (LayoutError at the first such tile) a layout with a crop tile that no sequence of
// slides from the spawn crosses: walled in, off every slide line, or beyond the wall ray.
void CheckFinishable(const Layout& layout);

}  // namespace Game::Level
