// The clock the wheel, the calendar and the daily gift measure their waits on. The device
// clock can be set back and forth at will; this one never goes back, moves on at least with
// the time the game has really run, and follows the device clock only when it is ahead. A
// claim is stamped with it, so a stamp is never later than the clock, and a clock set back
// after a claim (or before one and forward again) pays nothing early. Kept in the store under
// "RewardClock" (ticks in decimal), so it holds across restarts.
#pragma once

#include "platform/core/date_time.hpp"

namespace rewards::RewardClock {

inline constexpr const char* kKey = "RewardClock";

// The moment now: the device clock, or more when it stands behind what was already seen.
engine::DateTime Now();
// Now, written to the store at once: every claim takes its stamp from here.
engine::DateTime Stamp();
// Time left of a wait of `interval` that began at `since`: never below zero and never more
// than the interval, whatever the stored moment says.
engine::TimeSpan Left(engine::DateTime since, engine::TimeSpan interval);

}  // namespace rewards::RewardClock
