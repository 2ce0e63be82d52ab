// The installed ad networks.
#include "platform/ads/ad_networks.hpp"

#include <stdexcept>

namespace engine::AdNetworks {
namespace {
// Two plain pointers hold the installed networks without owning them; Install replaces both, and
// the accessors hand them out as references or throw when empty.
AdUnitNetwork* g_units = nullptr;
PlacementNetwork* g_placements = nullptr;
}  // namespace

void Install(AdUnitNetwork* units, PlacementNetwork* placements) {
  g_units = units;
  g_placements = placements;
}

void Uninstall() {
  g_units = nullptr;
  g_placements = nullptr;
}

// The comparison matters when networks are swapped: destroying the old one after its successor was
// installed leaves the successor in place.
void Forget(const AdUnitNetwork* units) {
  if (g_units == units) g_units = nullptr;
}

void Forget(const PlacementNetwork* placements) {
  if (g_placements == placements) g_placements = nullptr;
}

bool HasUnits() { return g_units != nullptr; }
bool HasPlacements() { return g_placements != nullptr; }

AdUnitNetwork& Units() {
  if (!g_units) throw std::logic_error("no ad-unit network is installed");
  return *g_units;
}

PlacementNetwork& Placements() {
  if (!g_placements) throw std::logic_error("no placement network is installed");
  return *g_placements;
}

}  // namespace engine::AdNetworks
