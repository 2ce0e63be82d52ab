// The build table: which builder makes which scene index.
#include "scenes/build_table.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace scenes {
namespace {

// A turning marker that shows the loop is alive.
class Spinner : public engine::Behaviour {
 public:
  void Update() override { transform().Rotate(engine::Vec3(0, 90.0f * engine::Time::deltaTime(), 0)); }
};

void BuildFirstLight(engine::Scene& scene) {
  auto& marker = scene.Create("Marker");
  marker.AddComponent<Spinner>();
}

}  // namespace

std::vector<engine::SceneBuilder> BuildTable() { return {BuildFirstLight}; }

}  // namespace scenes
