// The ad networks the running game uses. The app installs its networks once at start-up
// (tests install fakes); game components reach them here instead of carrying them in fields.
#pragma once

namespace engine {

class AdUnitNetwork;
class PlacementNetwork;

namespace AdNetworks {

// Either may be null to leave that network out. A network that is destroyed while installed
// uninstalls itself.
void Install(AdUnitNetwork* units, PlacementNetwork* placements);
void Uninstall();
void Forget(const AdUnitNetwork* units);
void Forget(const PlacementNetwork* placements);

bool HasUnits();
bool HasPlacements();
// Asking for a network that was never installed is a wiring mistake and throws.
AdUnitNetwork& Units();
PlacementNetwork& Placements();

}  // namespace AdNetworks
}  // namespace engine
