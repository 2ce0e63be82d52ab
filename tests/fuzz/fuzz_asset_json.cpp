// Any bytes as a data file: the one JSON path and the typed readers either read it or raise an
// AssetError naming the file; no library exception and no fault gets past them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "harvest/flow/game_config.hpp"
#include "platform/resources/resources.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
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
