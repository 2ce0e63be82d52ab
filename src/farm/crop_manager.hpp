// A crop patch: a stack of layers switched by the working colliders of the implements. The
// first tagged contact counts the patch once through the class-level iscrossed event.
#pragma once

#include <string_view>

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

class CropManager : public engine::Behaviour {
 public:
  using PatchCrossed = engine::CallbackList<>;
  // Raised once per patch, on its first tagged contact; class-level, outlives the scene.
  static inline PatchCrossed iscrossed;

  // The work tags the patches react to, as the implements' working colliders carry them.
  static constexpr std::string_view kPlough = "Plough";
  static constexpr std::string_view kSmallWheat = "SmallWheat";
  static constexpr std::string_view kFertilizer = "Fertilizer";
  static constexpr std::string_view kWater = "Water";
  static constexpr std::string_view kPest = "Pest";
  static constexpr std::string_view kHarvester = "harvester";
  static constexpr std::string_view kCropRemover = "CropRemover";
  static constexpr std::string_view kPlaner = "Planer";

  engine::Ref<engine::GameObject> Plough;
  engine::Ref<engine::GameObject> SmallFeilds;
  engine::Ref<engine::GameObject> WaterFeilds;
  engine::Ref<engine::GameObject> DullSmallFeilds;
  engine::Ref<engine::GameObject> MidGrowFeild;
  engine::Ref<engine::GameObject> DustMidGrowFeild;
  engine::Ref<engine::GameObject> GrownWheat;
  engine::Ref<engine::GameObject> CuttedWheat;
  engine::Ref<engine::GameObject> WhiteFeild;
  bool onecheck = false;
  // A marker over the patch shown while the field is worked and the patch is not yet counted,
  // so the patches left are plain from the driving camera (the level manager shows it).
  engine::Ref<engine::GameObject> Unworked;

  static constexpr float kInitDelay = 1.0f;

  void Start() override;
  void cropinit();
  void OnTriggerEnter(engine::Collider& other) override;
  void CheckOneTimeCon();
};
