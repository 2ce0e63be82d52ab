// Every text the farm level says to guide a new player, in one place: the first-run hints of the
// walking and the driving phase, the walking objective and the prompts on the task card. A
// build that speaks of touch controls instead of keys swaps the texts here.
#pragma once

namespace FarmHints {

// The first objective, before the level's own: on foot, to the tractor.
inline constexpr const char* kGetIn = "Walk to the tractor and get in";
// First-run hint while walking.
inline constexpr const char* kWalk =
    "Walk with WASD or the stick to the tractor's door (the yellow arrow leads); E or the "
    "button gets in.";
// First-run hint once driving; it goes after a while.
inline constexpr const char* kDrive =
    "Drive with the arrows or the on-screen controls; let go to slow down. E presses the task "
    "button. Esc pauses.";
// The task card's progress line while a field is worked: "<done>/<count> patches" (kept under
// 16 characters).
inline constexpr const char* kPatchesDone = "%d/%d patches";

}  // namespace FarmHints
