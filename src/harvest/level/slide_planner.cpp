// The slide planner. Stops form a directed graph (a slide is not always reversible), so the
// greedy search also checks that a move does not strand the vehicle where tiles it could
// still have reached are out of reach; for that each strongly connected group of stops knows
// every tile that can be cut from it.
#include "harvest/level/slide_planner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Game::Level {
namespace {

// The wall ray starts at the vehicle's cell centre and meets a wall's box half a cell before
// its pivot, so a wall k cells away is seen while k − 0.5 is within the ray's reach.
const int32_t kMaxWallCells = static_cast<int32_t>(std::floor(Geometry::kWallRayDistance + 0.5f));

class Bits {
 public:
  explicit Bits(size_t size = 0) : _words((size + 63) / 64, 0) {}
  void Set(size_t i) { _words[i / 64] |= uint64_t{1} << (i % 64); }
  void Reset(size_t i) { _words[i / 64] &= ~(uint64_t{1} << (i % 64)); }
  bool Test(size_t i) const { return (_words[i / 64] >> (i % 64)) & 1u; }
  bool None() const {
    return std::all_of(_words.begin(), _words.end(), [](uint64_t w) { return w == 0; });
  }
  void Or(const Bits& o) {
    for (size_t i = 0; i < _words.size(); ++i) _words[i] |= o._words[i];
  }
  void And(const Bits& o) {
    for (size_t i = 0; i < _words.size(); ++i) _words[i] &= o._words[i];
  }
  bool SubsetOf(const Bits& o) const {
    for (size_t i = 0; i < _words.size(); ++i) {
      if (_words[i] & ~o._words[i]) return false;
    }
    return true;
  }

 private:
  std::vector<uint64_t> _words;
};

}  // namespace

glm::vec3 ToWorld(SlideDirection direction) {
  switch (direction) {
    case SlideDirection::Right:
      return {1.0f, 0.0f, 0.0f};
    case SlideDirection::Left:
      return {-1.0f, 0.0f, 0.0f};
    case SlideDirection::Up:
      return {0.0f, 0.0f, 1.0f};
    case SlideDirection::Down:
      return {0.0f, 0.0f, -1.0f};
  }
  return {0.0f, 0.0f, 0.0f};
}

CellPos Step(CellPos cell, SlideDirection direction) {
  switch (direction) {
    case SlideDirection::Right:
      return {cell.col + 1, cell.row};
    case SlideDirection::Left:
      return {cell.col - 1, cell.row};
    case SlideDirection::Up:
      return {cell.col, cell.row - 1};
    case SlideDirection::Down:
      return {cell.col, cell.row + 1};
  }
  return cell;
}

const char* ToString(SlideDirection direction) {
  switch (direction) {
    case SlideDirection::Right:
      return "right";
    case SlideDirection::Left:
      return "left";
    case SlideDirection::Up:
      return "up";
    case SlideDirection::Down:
      return "down";
  }
  return "?";
}

// The stops reachable from one start, the slides between them and what each slide cuts.
struct SlidePlanner::Graph {
  struct Edge {
    int32_t to = -1;  // node, or -1 when the vehicle cannot move that way
    uint32_t tilesBegin = 0;
    uint32_t tilesEnd = 0;  // range in `edgeTiles`
  };

  std::vector<CellPos> nodes;
  std::vector<std::array<Edge, 4>> edges;
  std::vector<int32_t> edgeTiles;
  std::vector<int32_t> component;  // per node
  std::vector<Bits> reach;         // per component: every tile cuttable from it

  Graph(const SlidePlanner& planner, CellPos start) {
    const Layout& layout = planner._layout;
    const size_t tileCount = layout.tiles.size();
    std::vector<int32_t> nodeOf(layout.cells.size(), -1);
    auto cellIndex = [&](CellPos p) {
      return static_cast<size_t>(p.row) * static_cast<size_t>(layout.width) +
             static_cast<size_t>(p.col);
    };
    auto addNode = [&](CellPos p) {
      nodeOf[cellIndex(p)] = static_cast<int32_t>(nodes.size());
      nodes.push_back(p);
      edges.emplace_back();
    };
    addNode(start);
    for (size_t n = 0; n < nodes.size(); ++n) {
      for (size_t d = 0; d < 4; ++d) {
        const CellPos from = nodes[n];
        const CellPos to = planner.Slide(from, kSlideDirections[d]);
        if (to == from) continue;
        Edge edge;
        edge.tilesBegin = static_cast<uint32_t>(edgeTiles.size());
        for (CellPos p = from; !(p == to);) {
          p = Step(p, kSlideDirections[d]);
          const int32_t tile = layout.TileAt(p);
          if (tile >= 0) edgeTiles.push_back(tile);
        }
        edge.tilesEnd = static_cast<uint32_t>(edgeTiles.size());
        if (nodeOf[cellIndex(to)] < 0) addNode(to);
        edge.to = nodeOf[cellIndex(to)];
        edges[n][d] = edge;
      }
    }
    FindComponents();
    reach.assign(componentCount, Bits(tileCount));
    // Tarjan numbers components so that every slide leads to the same component or to one
    // numbered lower, so one pass upward fills each from those below it.
    std::vector<std::vector<int32_t>> members(componentCount);
    for (size_t n = 0; n < nodes.size(); ++n) {
      members[static_cast<size_t>(component[n])].push_back(static_cast<int32_t>(n));
    }
    for (size_t c = 0; c < componentCount; ++c) {
      for (const int32_t n : members[c]) {
        for (const Edge& e : edges[static_cast<size_t>(n)]) {
          if (e.to < 0) continue;
          for (uint32_t t = e.tilesBegin; t < e.tilesEnd; ++t) {
            reach[c].Set(static_cast<size_t>(edgeTiles[t]));
          }
          const auto target = static_cast<size_t>(component[static_cast<size_t>(e.to)]);
          if (target != c) reach[c].Or(reach[target]);
        }
      }
    }
  }

  const Bits& ReachOf(int32_t node) const {
    return reach[static_cast<size_t>(component[static_cast<size_t>(node)])];
  }

 private:
  size_t componentCount = 0;

  // Tarjan's strongly connected components, without recursion so big fields cannot exhaust
  // the stack.
  void FindComponents() {
    const size_t n = nodes.size();
    component.assign(n, -1);
    std::vector<int32_t> index(n, -1);
    std::vector<int32_t> low(n, 0);
    std::vector<bool> onStack(n, false);
    std::vector<int32_t> stack;
    struct Frame {
      int32_t node;
      size_t nextEdge;
    };
    std::vector<Frame> calls;
    int32_t counter = 0;
    auto visit = [&](int32_t v) {
      index[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = counter++;
      stack.push_back(v);
      onStack[static_cast<size_t>(v)] = true;
      calls.push_back({v, 0});
    };
    for (size_t root = 0; root < n; ++root) {
      if (index[root] >= 0) continue;
      visit(static_cast<int32_t>(root));
      while (!calls.empty()) {
        const size_t top = calls.size() - 1;
        const auto v = static_cast<size_t>(calls[top].node);
        if (calls[top].nextEdge < 4) {
          const Edge& e = edges[v][calls[top].nextEdge++];
          if (e.to < 0) continue;
          const auto w = static_cast<size_t>(e.to);
          if (index[w] < 0) {
            visit(e.to);
          } else if (onStack[w]) {
            low[v] = std::min(low[v], index[w]);
          }
          continue;
        }
        calls.pop_back();
        if (low[v] == index[v]) {
          while (true) {
            const auto w = static_cast<size_t>(stack.back());
            stack.pop_back();
            onStack[w] = false;
            component[w] = static_cast<int32_t>(componentCount);
            if (w == v) break;
          }
          ++componentCount;
        }
        if (!calls.empty()) {
          const auto parent = static_cast<size_t>(calls.back().node);
          low[parent] = std::min(low[parent], low[v]);
        }
      }
    }
  }
};

SlidePlanner::SlidePlanner(const Layout& layout) : _layout(layout) {}

CellPos SlidePlanner::Slide(CellPos from, SlideDirection direction) const {
  CellPos p = from;
  for (int32_t steps = 1;; ++steps) {
    const CellPos next = Step(p, direction);
    // Past the grid there is nothing for the wall ray to meet: the vehicle only turns.
    if (!_layout.Contains(next) || steps > kMaxWallCells) return from;
    if (_layout.At(next) == CellKind::Wall) return p;
    p = next;
  }
}

SlidePlan SlidePlanner::Plan() const { return PlanFrom(_layout.spawn, {}); }

SlidePlan SlidePlanner::PlanFrom(CellPos start, const std::vector<bool>& alreadyCut) const {
  const CellKind startKind = _layout.At(start);
  if (startKind == CellKind::Wall || startKind == CellKind::Outside) {
    throw std::invalid_argument(fmt::format("{}: cannot plan from ({}, {}), which is not ground",
                                            _layout.fileName, start.col, start.row));
  }
  const Graph graph(*this, start);
  const size_t tileCount = _layout.tiles.size();
  Bits remaining(tileCount);
  for (size_t t = 0; t < tileCount; ++t) {
    if (t >= alreadyCut.size() || !alreadyCut[t]) remaining.Set(t);
  }

  SlidePlan plan;
  struct Candidate {
    int32_t node;
    size_t direction;
    int32_t gain;
  };
  struct Parent {
    int32_t node = -1;
    size_t direction = 0;
  };
  std::vector<Parent> parents(graph.nodes.size());
  std::vector<bool> seen(graph.nodes.size());
  int32_t current = 0;

  auto moveTiles = [&](int32_t node, size_t d) {
    const auto& e = graph.edges[static_cast<size_t>(node)][d];
    return std::pair(graph.edgeTiles.begin() + e.tilesBegin, graph.edgeTiles.begin() + e.tilesEnd);
  };

  while (true) {
    Bits target = remaining;
    target.And(graph.ReachOf(current));
    if (target.None()) break;

    // Breadth first over stops, one layer of equal move counts at a time: the nearest slide
    // that cuts something wins, the one cutting most among equals, and a slide that keeps
    // every still reachable tile in reach wins over one that does not.
    std::fill(seen.begin(), seen.end(), false);
    seen[static_cast<size_t>(current)] = true;
    std::vector<int32_t> layer{current};
    std::optional<Candidate> chosen;
    std::optional<Candidate> fallback;
    while (!layer.empty() && !chosen) {
      std::vector<Candidate> candidates;
      for (const int32_t u : layer) {
        for (size_t d = 0; d < 4; ++d) {
          if (graph.edges[static_cast<size_t>(u)][d].to < 0) continue;
          int32_t gain = 0;
          const auto [begin, end] = moveTiles(u, d);
          for (auto it = begin; it != end; ++it) gain += target.Test(static_cast<size_t>(*it));
          if (gain > 0) candidates.push_back({u, d, gain});
        }
      }
      std::stable_sort(candidates.begin(), candidates.end(),
                       [](const Candidate& a, const Candidate& b) { return a.gain > b.gain; });
      for (const Candidate& c : candidates) {
        Bits after = target;
        const auto [begin, end] = moveTiles(c.node, c.direction);
        for (auto it = begin; it != end; ++it) after.Reset(static_cast<size_t>(*it));
        const int32_t to = graph.edges[static_cast<size_t>(c.node)][c.direction].to;
        if (after.SubsetOf(graph.ReachOf(to))) {
          chosen = c;
          break;
        }
      }
      if (!chosen && !fallback && !candidates.empty()) fallback = candidates.front();
      std::vector<int32_t> next;
      for (const int32_t u : layer) {
        for (size_t d = 0; d < 4; ++d) {
          const int32_t w = graph.edges[static_cast<size_t>(u)][d].to;
          if (w < 0 || seen[static_cast<size_t>(w)]) continue;
          seen[static_cast<size_t>(w)] = true;
          parents[static_cast<size_t>(w)] = {u, d};
          next.push_back(w);
        }
      }
      layer = std::move(next);
    }
    if (!chosen) chosen = fallback;
    if (!chosen) break;

    std::vector<std::pair<int32_t, size_t>> path{{chosen->node, chosen->direction}};
    for (int32_t n = chosen->node; n != current; n = parents[static_cast<size_t>(n)].node) {
      path.emplace_back(parents[static_cast<size_t>(n)].node,
                        parents[static_cast<size_t>(n)].direction);
    }
    std::reverse(path.begin(), path.end());
    for (const auto& [node, d] : path) {
      SlideMove move;
      move.direction = kSlideDirections[d];
      move.from = graph.nodes[static_cast<size_t>(node)];
      const int32_t to = graph.edges[static_cast<size_t>(node)][d].to;
      move.to = graph.nodes[static_cast<size_t>(to)];
      const auto [begin, end] = moveTiles(node, d);
      for (auto it = begin; it != end; ++it) {
        if (remaining.Test(static_cast<size_t>(*it))) {
          ++move.cut;
          remaining.Reset(static_cast<size_t>(*it));
        }
      }
      plan.moves.push_back(move);
      current = to;
    }
  }

  for (size_t t = 0; t < tileCount; ++t) {
    if (remaining.Test(t)) plan.uncovered.push_back(_layout.tiles[t].cell);
  }
  return plan;
}

std::vector<CellPos> SlidePlanner::UnreachableTiles() const {
  const Graph graph(*this, _layout.spawn);
  std::vector<CellPos> out;
  for (size_t t = 0; t < _layout.tiles.size(); ++t) {
    if (!graph.ReachOf(0).Test(t)) out.push_back(_layout.tiles[t].cell);
  }
  return out;
}

}  // namespace Game::Level
