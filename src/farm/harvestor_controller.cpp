// The tractor's implements registry.
#include "farm/harvestor_controller.hpp"

// Publishes the implements registry through Instance, and on destruction clears it only while it
// still points here.
void HarvestorController::Start() { Instance = this; }

void HarvestorController::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}
