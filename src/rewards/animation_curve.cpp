// Keyed easing curves.
#include "rewards/animation_curve.hpp"

#include <fmt/format.h>

namespace rewards {

// Turns timed keys into a smooth curve. FromJson checks the keys and works out missing tangents;
// Evaluate blends the two keys around a time with a cubic Hermite and holds the end values outside
// them. Keys given straight to the constructor are not sorted or checked, so they must already
// rise in time.
AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  size_t i = 1;
  while (i < keys_.size() && keys_[i].time < t) ++i;
  const CurveKey& a = keys_[i - 1];
  const CurveKey& b = keys_[i];
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are value per unit of time, so dt scales them to the segment. Keys (0, 0) and (2, 1)
  // with slopes of 0.5 give 0.5 at time 1.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json,
                                        const engine::AssetContext& ctx) {
  const auto raw = engine::detail::Convert<std::vector<std::vector<float>>>(json, ctx);
  if (raw.size() < 2) ctx.Fail("a curve needs at least two keys");
  std::vector<CurveKey> keys(raw.size());
  std::vector<bool> hasSlopes(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const auto& k = raw[i];
    if (k.size() != 2 && k.size() != 4) {
      ctx.Element(i).Fail(
          fmt::format("a key is [time, value] or [time, value, in, out], got {} "
                      "numbers",
                      k.size()));
    }
    // Equal times would make the divisions by time differences, here and in Evaluate, divide by
    // zero.
    if (i > 0 && k[0] <= raw[i - 1][0]) ctx.Element(i).Fail("key times must rise");
    keys[i] = {k[0], k[1], 0, 0};
    hasSlopes[i] = k.size() == 4;
    if (hasSlopes[i]) {
      keys[i].inTangent = k[2];
      keys[i].outTangent = k[3];
    }
  }
  // A second pass, since a slope needs the next key too. Keys (0, 0), (1, 2), (3, 2) get 2, 2/3
  // and 0: the ends use their one neighbour.
  for (size_t i = 0; i < keys.size(); ++i) {
    if (hasSlopes[i]) continue;
    const CurveKey& l = keys[i == 0 ? 0 : i - 1];
    const CurveKey& r = keys[i + 1 < keys.size() ? i + 1 : i];
    const float slope = (r.value - l.value) / (r.time - l.time);
    keys[i].inTangent = keys[i].outTangent = slope;
  }
  return AnimationCurve(std::move(keys));
}

}  // namespace rewards
