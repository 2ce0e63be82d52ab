// Any bytes as a data file: the one JSON path, the harvest and farm readers and the typed field
// readers either read it or raise an AssetError naming the file; no library exception and no
// fault gets past them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "harvest/flow/game_config.hpp"
#include "platform/resources/resources.hpp"
#include "scenes/farm/farm_level_data.hpp"

namespace {

// The farm readers take asset names, so the input is written into an assets folder of its own.
const std::string& Root() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "furrow-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::create_directories(pattern + "/farm");
    engine::Resources::SetRoot(pattern);
    return pattern;
  }();
  return root;
}

void ReadAsFarmFiles(const std::string& text) {
  for (const char* name : {"/level.json", "/farm/modes.json"}) {
    std::ofstream(Root() + name, std::ios::binary | std::ios::trunc) << text;
  }
  try {
    (void)scenes::farm::LoadLevel("level");
  } catch (const engine::AssetError&) {
  }
  try {
    (void)scenes::farm::LoadModes();
  } catch (const engine::AssetError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadAsFarmFiles(text);
  nlohmann::json json;
  try {
    json = engine::Resources::ParseJson(text, "fuzz.json");
  } catch (const engine::AssetError&) {
    return 0;
  }
  const engine::AssetContext ctx("fuzz.json");
  try {
    (void)Game::Config::GameConfig::FromJson(json, ctx);
  } catch (const engine::AssetError&) {
  }
  // The small readers every asset is made of, over whatever members the input has.
  try {
    (void)engine::FieldOr<std::string>(json, "RateUs", std::string(), ctx);
    (void)engine::FieldOr<std::vector<float>>(json, "accent", {}, ctx);
    (void)engine::FieldOr<int32_t>(json, "sortOrder", 0, ctx);
    (void)engine::FieldOrIn<double>(json, "fillDelaySeconds", 1.0, 0.0, 60.0, ctx);
    const auto& inner = engine::ObjectFieldOr(json, "localNetwork", ctx);
    (void)engine::FieldOr<bool>(inner, "enabled", false, ctx);
  } catch (const engine::AssetError&) {
  }
  return 0;
}
