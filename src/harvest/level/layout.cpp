// Parsing layout files. Every refusal names the file and the line (and the column where one
// character is at fault), because a bad layout stops the game's start-up.
#include "harvest/level/layout.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "harvest/level/slide_planner.hpp"

namespace Game::Level {
namespace {

constexpr std::string_view kLayoutsFolder = "harvest/layouts";
constexpr std::string_view kIndexFile = "index.txt";
// Far beyond any field a player can see, and small enough that a bad file loads in moments.
constexpr int32_t kMaxGridSide = 256;
// Lengths are compared with string sizes, so a UTF-8 letter of two bytes counts as two characters
// here and in the notice limit.
constexpr size_t kMaxNameLength = 64;
// A notice is one sentence or two on the screen.
constexpr size_t kMaxNoticeLength = 160;
constexpr size_t kMaxLayouts = 1000;

// The text is a view into the caller's buffer, not a copy, so a Line must not outlive the text it
// was split from.
struct Line {
  int32_t number = 0;
  std::string_view text;
};

// Blank lines are kept and counted, so numbers match what an editor shows: "a\n\nb\n" gives 1 "a",
// 2 "" and 3 "b". Empty text gives no lines.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int32_t number = 1;
  size_t start = 0;
  // A final line end closes the last line; it does not open another.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Files with Windows line ends leave a '\r' here. Trim doesn't remove it, and in a grid row it
    // would be refused as an unknown cell.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// A character as a message can show it.
std::string Shown(char c) {
  // A plain char may be signed, which would make bytes from 0x80 up negative; the cast keeps their
  // value. A tab is shown as \x09.
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u >= 0x7f) return fmt::format("\\x{:02x}", u);
  return std::string(1, c);
}

// Parses one text, once. The header must come first because grid letters are looked up in its
// legend, and the enclosure check needs the finished cells. The known crop list is borrowed, and a
// null one accepts any crop name.
class Parser {
 public:
  Parser(std::string_view text, std::string_view fileName,
         const std::vector<std::string>* knownCrops)
      : _lines(SplitLines(text)), _file(fileName), _knownCrops(knownCrops) {}

  Layout Run() {
    _layout.fileName = _file;
    size_t i = ReadHeader();
    ReadGrid(i);
    CheckEnclosed();
    // A member isn't moved out by a plain return, so the move is spelled out. It leaves the parser
    // spent: Run is good for one call.
    return std::move(_layout);
  }

 private:
  // Column 0 stands for the whole line. Since this never returns, callers go on as if the tested
  // condition holds.
  [[noreturn]] void Fail(int32_t line, int32_t column, const std::string& problem) const {
    throw LayoutError(_file, line, column, problem);
  }

  // Returns the index of the first line that is neither blank nor has a colon, which is where the
  // grid starts, or the line count if there is none. No valid cell is a colon, so a grid row can't
  // be taken for a header.
  size_t ReadHeader() {
    size_t i = 0;
    bool seenName = false;
    bool seenCrops = false;
    for (; i < _lines.size(); ++i) {
      const Line& line = _lines[i];
      if (IsBlank(line.text)) continue;
      const size_t colon = line.text.find(':');
      if (colon == std::string_view::npos) break;
      const std::string_view key = Trim(line.text.substr(0, colon));
      const std::string_view value = Trim(line.text.substr(colon + 1));
      if (key == "name") {
        // A flag is needed because an empty name is accepted, so the stored name can't tell
        // whether the key was seen.
        if (seenName) Fail(line.number, 0, "\"name\" is given twice");
        seenName = true;
        if (value.size() > kMaxNameLength) {
          Fail(line.number, 0,
               fmt::format("the name is longer than {} characters", kMaxNameLength));
        }
        _layout.name = std::string(value);
      } else if (key == "par") {
        int32_t par = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), par);
        // from_chars stops at the first character it can't use, so the end test is what refuses
        // "12x". An empty value, or one too large for 32 bits, comes back as an error.
        if (error != std::errc() || end != value.data() + value.size() || par <= 0) {
          Fail(line.number, 0,
               fmt::format("\"par\" must be a whole number above 0, not \"{}\"", value));
        }
        _layout.par = par;
      } else if (key == "notice") {
        // The stored text can serve as the "seen" mark here because an empty notice is refused
        // just below.
        if (!_layout.notice.empty()) Fail(line.number, 0, "\"notice\" is given twice");
        if (value.empty() || value.size() > kMaxNoticeLength) {
          Fail(line.number, 0, fmt::format("a notice needs 1 to {} characters", kMaxNoticeLength));
        }
        _layout.notice = std::string(value);
      } else if (key == "crops") {
        if (seenCrops) Fail(line.number, 0, "\"crops\" is given twice");
        seenCrops = true;
        ReadLegend(line, value);
      } else {
        Fail(line.number, 0,
             fmt::format("unknown header \"{}\" (expected \"name\", \"par\", \"crops\" or "
                         "\"notice\")",
                         key));
      }
    }
    return i;
  }

  // Splits the value at spaces and tabs and appends one legend entry per piece. An entry's
  // position becomes the kind number of its tiles. Letters must be unique, but two letters may
  // name the same crop.
  void ReadLegend(const Line& line, std::string_view value) {
    size_t pos = 0;
    while (pos < value.size()) {
      while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t')) ++pos;
      if (pos >= value.size()) break;
      size_t end = pos;
      while (end < value.size() && value[end] != ' ' && value[end] != '\t') ++end;
      const std::string_view entry = value.substr(pos, end - pos);
      // The entry is a view into the same buffer as the line, so the pointer difference is its
      // offset. In "crops: w=Wheat c=Corn" the entries are at columns 8 and 16.
      const int32_t column = static_cast<int32_t>(entry.data() - line.text.data()) + 1;
      // The length test comes first so that entry[1] exists, and it also refuses "w=" with no
      // name.
      if (entry.size() < 3 || entry[1] != '=') {
        Fail(line.number, column, fmt::format("crop entry \"{}\" is not letter=Name", entry));
      }
      const char letter = entry[0];
      // Keeping to a-z means that no crop letter can clash with 'S' or the cell symbols, which the
      // grid switch matches first.
      if (letter < 'a' || letter > 'z') {
        Fail(line.number, column,
             fmt::format("crop letter '{}' must be a lowercase letter", Shown(letter)));
      }
      const std::string name(entry.substr(2));
      for (const CropLegend& c : _layout.crops) {
        if (c.letter == letter) {
          Fail(line.number, column, fmt::format("crop letter '{}' is given twice", letter));
        }
      }
      if (_knownCrops &&
          std::find(_knownCrops->begin(), _knownCrops->end(), name) == _knownCrops->end()) {
        // Two columns on, past the letter and '=', is where the name itself starts.
        Fail(line.number, column + 2, fmt::format("unknown crop \"{}\"", name));
      }
      _layout.crops.push_back({letter, name});
      pos = end;
    }
  }

  int32_t CropKind(char c) const {
    for (size_t k = 0; k < _layout.crops.size(); ++k) {
      if (_layout.crops[k].letter == c) return static_cast<int32_t>(k);
    }
    return -1;
  }

  // Works in two passes: the first finds the longest row, the second fills the cells, because a
  // cell's index depends on the final width.
  void ReadGrid(size_t first) {
    if (first >= _lines.size()) {
      Fail(_lines.empty() ? 1 : _lines.back().number, 0, "the layout has no grid");
    }
    _firstGridLine = _lines[first].number;
    size_t end = first;
    while (end < _lines.size() && !IsBlank(_lines[end].text)) ++end;
    // Blank lines after the grid are fine, but any text below one is refused. A row of spaces
    // alone counts as blank, so it ends the grid too.
    for (size_t i = end; i < _lines.size(); ++i) {
      if (!IsBlank(_lines[i].text)) {
        Fail(_lines[i].number, 0, "a blank line inside the grid, or text after it");
      }
    }

    // Both size limits are tested before the cells are allocated, which caps the grid at 256 * 256
    // = 65536 cells. The line reported is the first row too many.
    if (end - first > static_cast<size_t>(kMaxGridSide)) {
      Fail(_lines[first + kMaxGridSide].number, 0,
           fmt::format("the grid has more than {} rows", kMaxGridSide));
    }
    Layout& l = _layout;
    l.firstGridLine = _firstGridLine;
    l.height = static_cast<int32_t>(end - first);
    l.width = 0;
    for (size_t i = first; i < end; ++i) {
      if (_lines[i].text.size() > static_cast<size_t>(kMaxGridSide)) {
        Fail(_lines[i].number, kMaxGridSide + 1,
             fmt::format("the row is wider than {} cells", kMaxGridSide));
      }
      l.width = std::max(l.width, static_cast<int32_t>(_lines[i].text.size()));
    }
    // Every cell starts as Outside, so gaps and the missing ends of short rows need no further
    // writing.
    l.cells.assign(static_cast<size_t>(l.width) * static_cast<size_t>(l.height), CellKind::Outside);
    l.tileIndex.assign(l.cells.size(), -1);

    std::optional<CellPos> spawn;
    for (size_t i = first; i < end; ++i) {
      const Line& line = _lines[i];
      const auto row = static_cast<int32_t>(i - first);
      for (size_t c = 0; c < line.text.size(); ++c) {
        const char ch = line.text[c];
        const CellPos p{static_cast<int32_t>(c), row};
        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(l.width) + c;
        const auto column = static_cast<int32_t>(c) + 1;
        switch (ch) {
          case '#':
            l.cells[at] = CellKind::Wall;
            l.walls.push_back(p);
            break;
          case '.':
            l.cells[at] = CellKind::Ground;
            break;
          case ' ':
            break;
          case 'S':
            // The optional both enforces a single spawn and remembers where it was. Positions are
            // stored from 0 and reported from 1.
            if (spawn) {
              Fail(line.number, column,
                   fmt::format("a second spawn 'S' (the first is on line {}, column {})",
                               _firstGridLine + spawn->row, spawn->col + 1));
            }
            spawn = p;
            l.cells[at] = CellKind::Ground;
            break;
          default: {
            const int32_t kind = CropKind(ch);
            if (kind < 0) {
              Fail(line.number, column,
                   fmt::format("unknown cell '{}' (walls '#', ground '.', spawn 'S', outside ' ', "
                               "or a letter from the crops line)",
                               Shown(ch)));
            }
            l.cells[at] = CellKind::Crop;
            // The index is taken before the push, so it equals the slot the tile is about to fill.
            // With width 7, a first crop at row 1, column index 3 sets tileIndex[10] to 0.
            l.tileIndex[at] = static_cast<int32_t>(l.tiles.size());
            l.tiles.push_back({p, kind});
          }
        }
      }
    }
    // With no cell to blame, the message points at the grid's first line.
    if (!spawn) Fail(_firstGridLine, 0, "the grid has no spawn 'S'");
    l.spawn = *spawn;
    if (l.tiles.empty()) Fail(_firstGridLine, 0, "the grid has no crop tiles");
  }

  // Floods in from beyond the grid through everything that is not a wall: whatever it reaches
  // is outside the field.
  void CheckEnclosed() const {
    const Layout& l = _layout;
    // One extra cell on each side gives the flood a connected ring around the grid, so it can
    // start in a corner and reach every edge. A 7 by 4 grid is flooded as 9 by 6.
    const int32_t w = l.width + 2;
    const int32_t h = l.height + 2;
    std::vector<bool> reached(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    auto blocked = [&](int32_t x, int32_t y) {
      // Cells of the ring fall off the grid, where At answers Outside, so they never block.
      return l.At({x - 1, y - 1}) == CellKind::Wall;  // (x, y) in the padded frame
    };
    std::deque<std::pair<int32_t, int32_t>> queue;
    queue.emplace_back(0, 0);
    reached[0] = true;
    // Only the four straight neighbours are followed, so walls that touch just at their corners
    // still close the field.
    constexpr int32_t kDx[4] = {1, -1, 0, 0};
    constexpr int32_t kDy[4] = {0, 0, 1, -1};
    while (!queue.empty()) {
      const auto [x, y] = queue.front();
      queue.pop_front();
      for (int d = 0; d < 4; ++d) {
        const int32_t nx = x + kDx[d];
        const int32_t ny = y + kDy[d];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const size_t at = static_cast<size_t>(ny) * static_cast<size_t>(w) + nx;
        if (reached[at] || blocked(nx, ny)) continue;
        // Marking a cell when it is queued, not when it is taken out, keeps it from being queued
        // twice.
        reached[at] = true;
        queue.emplace_back(nx, ny);
      }
    }
    for (int32_t row = 0; row < l.height; ++row) {
      for (int32_t col = 0; col < l.width; ++col) {
        // Adding 1 to row and column turns a grid cell back into its place in the padded frame.
        const bool outside =
            reached[static_cast<size_t>(row + 1) * static_cast<size_t>(w) + (col + 1)];
        const CellKind kind = l.At({col, row});
        // Grid rows stand on consecutive lines, as ReadGrid refuses blank ones between them, so
        // the file line is a plain sum.
        const int32_t line = _firstGridLine + row;
        if (outside && (kind == CellKind::Ground || kind == CellKind::Crop)) {
          Fail(line, col + 1,
               "the field is not closed in by walls: this cell can be reached from outside");
        }
        // Spaces the flood reached are simply outside the field; only an unreached one is a hole.
        // Walls pass either way.
        if (!outside && kind == CellKind::Outside) {
          Fail(line, col + 1, "a gap ' ' inside the walls (use '.' for empty ground)");
        }
      }
    }
  }

  std::vector<Line> _lines;
  std::string _file;
  const std::vector<std::string>* _knownCrops;
  Layout _layout;
  int32_t _firstGridLine = 1;
};

std::string LocationPrefix(const std::string& file, int32_t line, int32_t column) {
  if (column > 0) return fmt::format("{}:{}:{}: ", file, line, column);
  return fmt::format("{}:{}: ", file, line);
}

// How a file in the assets folder is named in messages, as the resources name their own.
std::string DisplayName(const std::string& relative) {
  const std::filesystem::path root(engine::Resources::Root());
  std::string folder = root.filename().string();
  // A root ending in a slash has an empty last part, so the folder name comes from its parent
  // path: "game/assets/" still gives "assets".
  if (folder.empty()) folder = root.parent_path().filename().string();
  return folder.empty() ? relative : folder + "/" + relative;
}

}  // namespace

// Parse doesn't call this; LoadLayouts does so for each layout. Only the first tile in the
// planner's list is located, while the message gives the count of all of them.
void CheckFinishable(const Layout& layout) {
  const std::vector<CellPos> unreachable = SlidePlanner(layout).UnreachableTiles();
  if (unreachable.empty()) return;
  const CellPos first = unreachable.front();
  throw LayoutError(layout.fileName, layout.firstGridLine + first.row, first.col + 1,
                    fmt::format("no slide from the spawn ever crosses this crop tile ({} of {} "
                                "tiles cannot be cut), so the level cannot be finished",
                                unreachable.size(), layout.tiles.size()));
}

CellKind Layout::At(CellPos p) const {
  // The bounds test makes any position valid to ask about, which the flood in CheckEnclosed relies
  // on at the ring.
  if (!Contains(p)) return CellKind::Outside;
  return cells[static_cast<size_t>(p.row) * static_cast<size_t>(width) +
               static_cast<size_t>(p.col)];
}

int32_t Layout::TileAt(CellPos p) const {
  if (!Contains(p)) return -1;
  return tileIndex[static_cast<size_t>(p.row) * static_cast<size_t>(width) +
                   static_cast<size_t>(p.col)];
}

glm::vec3 CellToWorld(CellPos cell) {
  // Rows count downwards in the text while z grows upwards, hence the minus: column 3, row 2
  // becomes (3, 0, -2).
  return {static_cast<float>(cell.col) * Geometry::kCellSize, Geometry::kGroundHeight,
          -static_cast<float>(cell.row) * Geometry::kCellSize};
}

CellPos WorldToCell(glm::vec3 world) {
  // Rounding finds the nearest centre, where a plain cast would cut towards zero: x = 2.6, z =
  // -1.4 is column 3, row 1. The result may lie off the grid.
  return {static_cast<int32_t>(std::lround(world.x / Geometry::kCellSize)),
          static_cast<int32_t>(std::lround(-world.z / Geometry::kCellSize))};
}

LayoutError::LayoutError(const std::string& file, int32_t line, int32_t column,
                         const std::string& problem)
    : engine::AssetError(LocationPrefix(file, line, column) + problem),
      _line(line),
      _column(column) {}

// The layout holds its own strings, so the text and the file name are needed only during the call.
Layout Parse(std::string_view text, std::string_view fileName) {
  return Parser(text, fileName, nullptr).Run();
}

Layout Parse(std::string_view text, std::string_view fileName,
             const std::vector<std::string>& knownCrops) {
  return Parser(text, fileName, &knownCrops).Run();
}

// The first bad entry ends the loading with an exception, so a returned list is complete and never
// empty.
std::vector<Layout> LoadLayouts(const std::vector<std::string>& knownCrops) {
  const std::string indexName = fmt::format("{}/{}", kLayoutsFolder, kIndexFile);
  const std::string indexShown = DisplayName(indexName);
  const std::string index = engine::Resources::LoadText(indexName);
  std::vector<Layout> layouts;
  for (const Line& line : SplitLines(index)) {
    const std::string_view entry = Trim(line.text);
    if (entry.empty()) continue;
    const std::string relative = fmt::format("{}/{}", kLayoutsFolder, entry);
    std::string text;
    try {
      text = engine::Resources::LoadText(relative);
    } catch (const engine::AssetError& e) {
      // A file that can't be loaded is reported with the index line that lists it. Parsing stays
      // outside the try, as its errors already carry the layout's own file and line.
      throw engine::AssetError(LocationPrefix(indexShown, line.number, 0) + e.what());
    }
    if (layouts.size() == kMaxLayouts) {
      throw engine::AssetError(LocationPrefix(indexShown, line.number, 0) +
                               fmt::format("more than {} layouts", kMaxLayouts));
    }
    layouts.push_back(Parse(text, DisplayName(relative), knownCrops));
    CheckFinishable(layouts.back());
  }
  if (layouts.empty()) throw engine::AssetError(indexShown + ": lists no layouts");
  return layouts;
}

// Works on its own copy and changes only legend names. Tiles refer to the legend by index, so they
// follow without being touched, even if two entries end up with the same crop.
Layout RaiseCrops(Layout layout, int32_t tier, const std::vector<std::string>& cropOrder) {
  if (tier <= 0 || cropOrder.empty()) return layout;
  const auto last = static_cast<int32_t>(cropOrder.size()) - 1;
  for (CropLegend& legend : layout.crops) {
    const auto found = std::find(cropOrder.begin(), cropOrder.end(), legend.name);
    if (found == cropOrder.end()) continue;
    const auto index = static_cast<int32_t>(found - cropOrder.begin());
    // The cap holds the toughest crop in place: with five crops, index 3 raised by 2 gives min(4,
    // 5) = 4.
    legend.name = cropOrder[static_cast<size_t>(std::min(last, index + tier))];
  }
  return layout;
}

}  // namespace Game::Level
