// Stars for a finished field: how close the player's slides came to the layout's par. The best
// result per layout is kept, so a replay can only add stars.
#pragma once

#include <cstdint>
#include <string>

namespace Game::Domain {

// 3 at par or better, 2 within half as many slides again, 1 otherwise; 0 when no par is known.
constexpr int32_t StarsFor(int32_t moves, int32_t par) {
  if (par <= 0) return 0;
  if (moves <= par) return 3;
  // moves <= 1.5 par, in whole numbers.
  if (static_cast<int64_t>(moves) * 2 <= static_cast<int64_t>(par) * 3) return 2;
  return 1;
}

// The best stars stored for the layout file; 0 before its first finish.
int32_t BestStars(const std::string& layoutFile);
// Keeps `stars` when better than the stored best; returns the best after the call.
int32_t KeepBestStars(const std::string& layoutFile, int32_t stars);

}  // namespace Game::Domain
