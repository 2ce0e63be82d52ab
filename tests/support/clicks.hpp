// Clicking the game's own widgets by name, through the real pointer path.
#pragma once

#include <string>

#include "platform/core/prefab.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"

namespace testing_support {

// Taps the centre of the active widget with this name; false when there is none.
inline bool Click(Harness& h, const std::string& name) {
  engine::GameObject* go = engine::FindObject(name);
  if (!go) return false;
  auto* rt = go->GetComponent<engine::ui::RectTransform>();
  if (!rt) return false;
  h.Tap(rt->GetWorldRect().center());
  return true;
}

inline bool IsShown(const std::string& name) {
  engine::GameObject* go = engine::FindObject(name);
  return go && go->activeInHierarchy();
}

}  // namespace testing_support
