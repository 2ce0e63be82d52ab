// The tractor garage: the catalogue of tractors, the turntable that shows one of them, browsing,
// buying with coins and picking the tractor the farm level spawns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/sequence.hpp"
#include "platform/render/sprite.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

enum class UnlockType : int32_t { coins = 0, gems = 1, reward = 2, videoAd = 3 };

// What every catalogue entry has: a name, a price and how it is meant to be unlocked.
struct ItemInfo {
  std::string itemName;
  std::string itemDescription;
  UnlockType _unlockType = UnlockType::coins;
  int32_t itemPrice = 10;
  std::string _unlockTip = "Can be unlocked through rewards";
  int32_t videoAdcount = 0;
  const engine::Sprite* _itemSprite = nullptr;

  int32_t cost() const { return itemPrice; }
};

// The three ratings of a tractor, each on a 0 to 100 scale.
struct Tovo_WeaponStats {
  float _Control = 0;
  float _Speed = 0;
  float _Acceleration = 0;
};

struct PlayerData : ItemInfo {
  int32_t _weaponId = 0;
  Tovo_WeaponStats _stats;
  // The display model put on the turntable.
  engine::Prefab _model;
};

// The tractor catalogue, in display order. The index is the tractor index everywhere.
struct AllPlayerData {
  std::vector<PlayerData> _player;

  // Reads {"_player": [{"itemName", "itemPrice", "_stats": {"_Control", "_Speed",
  // "_Acceleration"}, ...}, ...]}. Models are not data: the scene gives each entry its model.
  // A bad entry stops start-up with the file and the field.
  static AllPlayerData FromJson(const nlohmann::json& json, const engine::AssetContext& ctx);
  static AllPlayerData Load(const std::string& asset = "AllPlayerData");
};

namespace menus {
// "Cars" + index: the tractor is owned.
std::string OwnedTractorKey(int index);
}  // namespace menus

class CharacterSelection : public engine::Behaviour {
 public:
  std::shared_ptr<const AllPlayerData> Player;
  engine::Ref<engine::ui::Button> NextButton;
  engine::Ref<engine::ui::Button> PreviousButton;
  int32_t i = 0;
  engine::Ref<engine::GameObject> LockedImage;
  engine::Ref<engine::GameObject> SelectButton;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> buyWarning;
  // Says why Next did not take the tractor on show (it is not the player's yet).
  engine::Ref<engine::GameObject> lockedWarning;
  engine::Ref<engine::ui::Text> lockedWarningText;
  engine::Ref<engine::GameObject> Nextbtn;
  engine::Ref<engine::GameObject> BackBtn1;
  engine::Ref<engine::GameObject> BackBtn2;
  engine::Ref<engine::GameObject> Ui;
  engine::Ref<engine::GameObject> FocusImg;
  engine::Ref<engine::ui::Image> ControlBarImg;
  engine::Ref<engine::ui::Image> SpeedBarImg;
  engine::Ref<engine::ui::Image> AccelearationBarImg;
  engine::Ref<engine::ui::Text> PriceText;
  engine::Ref<engine::GameObject> PlayerPos;
  std::vector<engine::Ref<engine::GameObject>> TurnOffObject;
  engine::Ref<engine::GameObject> _currentweapon;
  // The tractor's name and the mark on the tractor that is picked; either may be left empty.
  engine::Ref<engine::ui::Text> NameText;
  engine::Ref<engine::GameObject> SelectedMark;

  static constexpr float kWarningSeconds = 1.0f;
  static constexpr float kLockedWarningSeconds = 3.0f;

  void Start() override;
  void UpdatePlayer();
  void nextPlayer();
  void PreviousPlayer();
  void Sel();
  void Buy();
  void BackBtn();
  void Back();
  void Next();

 private:
  int Count() const;
  void ShowStatus();
  engine::Sequence SwapModel(uint64_t generation);
  engine::Sequence BuyWarning();
  uint64_t swapGeneration_ = 0;
  engine::SequenceHandle warning_{};
  engine::SequenceHandle lockedWarning_{};
  engine::Sequence LockedWarning();
};

// Turns a model on a turntable: slowly on its own, and by dragging across this widget (the
// garage's own, scoped to its picture; the farm level's DragRotate reads drags anywhere).
class TurntableDrag : public engine::Component,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::ui::IInitializePotentialDragHandler {
 public:
  engine::Ref<engine::GameObject> target;
  float spinSpeed = 18;           // degrees a second while nobody drags
  float degreesPerPixel = 0.45f;  // a drag across the screen turns it about two full turns
  // Seconds after a drag before the slow spin takes over again.
  float resumeDelay = 1.5f;

  void Update() override;
  void OnInitializePotentialDrag(engine::ui::PointerEventData& data) override;
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
  bool dragging() const { return dragging_; }

 private:
  bool dragging_ = false;
  float idle_ = 1e9f;
};
