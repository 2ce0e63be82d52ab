// A mode's root bringing up the picked level.
#include "farm/carrier_mode.hpp"

#include <string>

#include "menus/app_controller.hpp"
#include "platform/core/log.hpp"

// Takes the index picked in the menus and either copies that entry's template or wakes its scene
// object; each failure is logged and leaves level_ empty, so level() then returns null.
void CarrierMode::Start() {
  const int index = AppController::SelectedLevel;
  // Rejects a negative pick or one past the end before indexing: with three levels, 0 to 2 pass.
  if (index < 0 || index >= static_cast<int>(Levels.size())) {
    engine::Log::Error("farm: mode '" + gameObject().name() + "' has no level " +
                       std::to_string(index));
    return;
  }
  CarrierLevel& entry = Levels[index];
  if (canspawn) {
    if (!entry.Template) {
      engine::Log::Error("farm: level " + std::to_string(index) + " has no template");
      return;
    }
    level_ = &engine::Instantiate(entry.Template, Parent ? &Parent->transform() : nullptr);
  } else if (entry.Object) {
    // Other entries' objects are left as they are, so they must already be inactive.
    entry.Object->SetActive(true);
    level_ = entry.Object;
  } else {
    engine::Log::Error("farm: level " + std::to_string(index) + " is not in the scene");
  }
}
