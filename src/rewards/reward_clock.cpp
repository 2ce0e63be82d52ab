// The reward clock.
#include "rewards/reward_clock.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/prefs.hpp"

namespace rewards::RewardClock {
namespace {

// Where the clock stood at a moment of the game's running time. Tied to one store and one
// engine: another store is another player, another engine another run.
struct Base {
  const engine::PrefStore* store = nullptr;
  const engine::Engine* engine = nullptr;
  double running = 0;
  int64_t ticks = 0;
};

Base& base() {
  static Base b;
  return b;
}

// Written back only when it moved on this far, so a menu left open does not write every frame.
constexpr int64_t kWriteEvery = 30 * engine::TimeSpan::kTicksPerSecond;

int64_t Stored() {
  const std::string text = engine::Prefs::GetString(kKey);
  int64_t ticks = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, ticks);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return 0;
  return ticks;
}

int64_t Advance() {
  const engine::Engine* eng = engine::Engine::HasCurrent() ? &engine::Engine::Current() : nullptr;
  const double running = eng ? static_cast<double>(engine::Time::realtimeSinceStartup()) : 0.0;
  const int64_t stored = Stored();
  Base& b = base();
  int64_t ticks = engine::Time::Now().Ticks();
  // The base is this store's only while the store keeps up with it (it is written at least
  // every kWriteEvery): a base far ahead of the store belongs to a store since replaced or wiped.
  const bool same = b.store == &engine::Prefs::Current() && b.engine == eng &&
                    running >= b.running && b.ticks - stored <= kWriteEvery * 2;
  if (same) {
    const auto ran = static_cast<int64_t>((running - b.running) *
                                          static_cast<double>(engine::TimeSpan::kTicksPerSecond));
    ticks = std::max(ticks, b.ticks + ran);
  }
  ticks = engine::DateTime::FromTicks(std::max(ticks, stored)).Ticks();
  b = {&engine::Prefs::Current(), eng, running, ticks};
  if (ticks - stored >= kWriteEvery) engine::Prefs::SetString(kKey, std::to_string(ticks));
  return ticks;
}

}  // namespace

engine::DateTime Now() { return engine::DateTime::FromTicks(Advance()); }

engine::DateTime Stamp() {
  const int64_t ticks = Advance();
  if (Stored() != ticks) engine::Prefs::SetString(kKey, std::to_string(ticks));
  return engine::DateTime::FromTicks(ticks);
}

engine::TimeSpan Left(engine::DateTime since, engine::TimeSpan interval) {
  const engine::TimeSpan left{interval.ticks - (Now() - since).ticks};
  return {std::clamp<int64_t>(left.ticks, 0, std::max<int64_t>(interval.ticks, 0))};
}

}  // namespace rewards::RewardClock
