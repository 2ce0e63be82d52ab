// Every text the farm level says to guide a new player, in one place: the first-run hints of the
// walking and the driving phase, the walking objective and the prompts on the task card. The
// hints that name controls come in the words of each input (keys, a touch screen, a gamepad);
// the strip shows the one for the input the player last used (engine::ui::InputHint).
#pragma once

namespace FarmHints {

struct ByInput {
  const char* keys;
  const char* touch;
  const char* gamepad;
};

// The first objective, before the level's own: on foot, to the tractor.
inline constexpr const char* kGetIn = "Walk to the tractor and get in";
// First-run hint while walking.
inline constexpr ByInput kWalk = {
    "Walk with WASD or the stick to the tractor's door (the yellow arrow leads); E or the "
    "button gets in.",
    "Walk with the on-screen controls to the tractor's door (the yellow arrow leads); the "
    "button gets in.",
    "Walk with the left stick to the tractor's door (the yellow arrow leads); A or the button "
    "gets in.",
};
// First-run hint once driving; it goes after a while.
inline constexpr ByInput kDrive = {
    "Drive with the arrows or the on-screen controls; let go to slow down. E presses the task "
    "button. Esc pauses.",
    "Hold the pedal and steer with your other thumb; let go to slow down. Tap the task button "
    "when it shows; the pause button is at the top.",
    "Drive with the left stick; let go to slow down. A presses the task button. Start pauses.",
};
// The task card's progress line while a field is worked: "<done>/<count> patches" (kept under
// 16 characters).
inline constexpr const char* kPatchesDone = "%d/%d patches";

}  // namespace FarmHints
