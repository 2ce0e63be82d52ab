// The best stars per layout, under one key each in the preference store.
#include "harvest/flow/stars.hpp"

#include <algorithm>

#include "platform/prefs/prefs.hpp"

namespace Game::Domain {

namespace {
std::string Key(const std::string& layoutFile) { return "HarvestStars." + layoutFile; }
}  // namespace

int32_t BestStars(const std::string& layoutFile) {
  return std::clamp(engine::Prefs::GetInt(Key(layoutFile), 0), 0, 3);
}

int32_t KeepBestStars(const std::string& layoutFile, int32_t stars) {
  const int32_t best = std::max(BestStars(layoutFile), std::clamp(stars, 0, 3));
  engine::Prefs::SetInt(Key(layoutFile), best);
  return best;
}

}  // namespace Game::Domain
