// First-run hints.
#include "farm/tutorial.hpp"

#include "platform/prefs/prefs.hpp"

// Only the key's presence in the preferences counts, not its value; once it exists, Start leaves
// the hints as they are.
bool Tutorial::HintsDue() { return !engine::Prefs::HasKey(kFinishedKey); }

void Tutorial::Start() {
  if (!HintsDue()) return;
  for (auto& hint : TutorialImg)
    if (hint) hint->SetActive(true);
}
