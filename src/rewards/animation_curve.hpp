// An easing curve given by keys (time, value, slopes in and out), evaluated with cubic Hermite
// pieces between keys. The wheel's spin curves are data of this kind in assets/rewards/.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources/resources.hpp"

namespace rewards {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys must be in strictly rising time order.
  explicit AnimationCurve(std::vector<CurveKey> keys);

  // Before the first key the first value, after the last the last value.
  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }

  // An array of keys, each [time, value] or [time, value, inTangent, outTangent]; a key
  // without slopes gets the slope of the line through its neighbours.
  static AnimationCurve FromJson(const nlohmann::json& json, const engine::AssetContext& context);

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace rewards
