// The views of the vehicle garage: the list with its preview and action buttons, and one slot
// per vehicle showing its model.
#pragma once

#include <string>
#include <vector>

#include "harvest/core/hud.hpp"
#include "harvest/core/one_listener.hpp"
#include "harvest/hud/players_hud_mediator.hpp"
#include "harvest/level/player.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace Game::UI::Hud {

// Draws one vehicle and reports clicks, but decides nothing. The mediator answers a click by
// changing flags on the models, and each slot redraws from its own.
class PlayerSlotView : public BaseHudWithModel<Level::Player::PlayerModel> {
 public:
  using PlayerModel = Level::Player::PlayerModel;

  // Raised with the slot's model when the slot is clicked.
  Core::OneListener<PlayerModel&> ON_SLOT_CLICK;

  // Set by the slot template.
  engine::Ref<engine::ui::Button> _button;
  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::ui::Text> _labelText;
  engine::Ref<engine::ui::Text> _lvlText;
  // Marks the clicked vehicle, the one previewed. The selected text and check mark below follow
  // IsSelected instead, so two different slots can be marked at once.
  engine::Ref<engine::GameObject> _highlightedImage;
  engine::Ref<engine::GameObject> _selectedText;
  engine::Ref<engine::GameObject> _checkMarkIcon;
  engine::Ref<engine::GameObject> _lockedText;
  // Shown only for a bought vehicle, as is the level text; the locked text takes their place
  // otherwise.
  engine::Ref<engine::GameObject> _statsHolder;
  engine::Ref<engine::ui::Text> _speedText;
  engine::Ref<engine::ui::Text> _collectiblesText;
  // Without it both crop lists stay empty, though their containers are still sized.
  engine::Prefab _collectibleSlotPrefab;
  // Height of the crop-entry template's rectangle.
  float _collectibleSlotPrefabHeight = 0;
  // Holds the crops of the current level; _containerNext holds only those the next level adds.
  engine::Ref<engine::ui::RectTransform> _container;
  engine::Ref<engine::ui::RectTransform> _containerNext;
  // Hidden once the vehicle has no next level.
  engine::Ref<engine::GameObject> _collectiblesNextHolder;
  // Colours the current level and speed while a next level exists; at the last level both are
  // green. Alpha has no effect.
  engine::Vec4 CurrentValueColor{1, 1, 1, 1};

  void UpdateView(PlayerModel& model);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnModelChanged(PlayerModel& model) override { UpdateView(model); }

 private:
  void OnClick();
  // The count is passed in because discarded entries remain children until the end of the frame.
  void SetContainerSize(engine::ui::RectTransform& container, int count);
  std::string CurrentLvlString(float value) const;
  static std::string GreenString(float valueNext);
};

class PlayersHudView : public BaseHudWithModel<Level::Player::PlayerModel> {
 public:
  using PlayerModel = Level::Player::PlayerModel;

  static constexpr float _unitScale = 325.0f;
  static constexpr float _unitRotationY = 15.0f;
  // How far from its pivot, in model units, a preview may reach before it is drawn smaller.
  static constexpr float kPreviewReach = 1.15f;

  // Set by the layout. The preview's parent (its object: transforms have no handle of their own).
  engine::Ref<engine::GameObject> _spawnPlace;
  engine::Ref<engine::ui::RectTransform> _container;
  engine::Prefab _playerSlotPrefab;
  engine::Ref<engine::ui::Button> _selectButton;
  engine::Ref<engine::ui::Button> _buyButton;
  engine::Ref<engine::ui::Button> _upgradeButton;
  engine::Ref<engine::ui::Text> _buyButtonText;
  engine::Ref<engine::ui::Text> _upgradeButtonText;

  const std::vector<engine::Ref<PlayerSlotView>>& SlotViews() const { return _slotViews; }
  engine::ui::Button* SelectButton() const { return _selectButton.get(); }
  engine::ui::Button* BuyButton() const { return _buyButton.get(); }
  engine::ui::Button* UpgradeButton() const { return _upgradeButton.get(); }
  engine::ui::Text* BuyButtonText() const { return _buyButtonText.get(); }
  engine::ui::Text* UpgradeButtonText() const { return _upgradeButtonText.get(); }
  engine::ui::RectTransform* Container() const { return _container.get(); }
  const engine::Prefab& PlayerSlotPrefab() const { return _playerSlotPrefab; }
  // Null when the layout sets no place; InstantiatePlayer then builds no preview.
  engine::Transform* SpawnPlace() const {
    return _spawnPlace ? &_spawnPlace->transform() : nullptr;
  }
  // Null while there is no preview, which the mediator's tick has to allow for.
  engine::GameObject* Player() const { return _player.get(); }

  void AddClothSlot(PlayerSlotView& view) { _slotViews.emplace_back(&view); }
  // Only forgets the references. The mediator detaches its handlers and discards the slot objects
  // before calling this.
  void ClearSlots() { _slotViews.clear(); }

  void InstantiatePlayer(PlayerModel& model);
  void DestroyPlayer();

  void OnEnable() override {}
  // The preview goes whenever the HUD is disabled, so it does not outlast the list.
  void OnDisable() override { DestroyPlayer(); }

 protected:
  // Any announced change replaces the object, even when the prefab is the same.
  void OnModelChanged(PlayerModel& model) override { InstantiatePlayer(model); }

 private:
  std::vector<engine::Ref<PlayerSlotView>> _slotViews;
  engine::Ref<engine::GameObject> _player;
  engine::Ref<Level::Player::PlayerView> _playerView;
};

}  // namespace Game::UI::Hud
