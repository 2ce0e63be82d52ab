// The data files the game reads, all read once before the first frame.
#pragma once

namespace app {

// Reads and checks every data file the scenes read later (links, the harvest configuration
// and its layouts). Throws engine::AssetError naming the file and the field or line.
void ReadEveryAsset();

}  // namespace app
