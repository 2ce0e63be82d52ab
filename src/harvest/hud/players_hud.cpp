// The vehicle garage: slots built from the configuration and the store each time it opens,
// buying, upgrading and selecting with the harvest cash, and the spinning preview.
#include "harvest/hud/players_hud.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "harvest/hud/button_wiring.hpp"
#include "harvest/hud/collectible_slot_view.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "platform/core/time.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/layout.hpp"

namespace Game::UI::Hud {

namespace {

using TickHandler = Core::Delegate<void()>;
using SlotClickHandler = Core::Delegate<void(Level::Player::PlayerModel&)>;

// Shortest general form: 2 prints as 2, 2.5 as 2.5.
std::string Number(float value) {
  // The %g format keeps six significant digits, which suits levels and speeds; 1234567 would print
  // as 1.23457e+06.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

// Hides the object at once (layout groups skip it from now on) and destroys it at the end of
// the frame.
void Discard(engine::GameObject& object) {
  object.SetActive(false);
  engine::Destroy(object);
}

// Discarded children stay under their parent until the frame ends, so a plain child count would
// include them. Discard switches them off, and only children that are on are counted.
int ActiveChildren(const engine::Transform& parent) {
  return static_cast<int>(std::count_if(
      parent.children().begin(), parent.children().end(),
      [](const engine::Transform* child) { return child->gameObject().activeSelf(); }));
}

}  // namespace

// --- slot view

void PlayerSlotView::OnEnable() {
  // The listener is tagged with this slot, and OnDisable removes it by the tag. Adding it on each
  // enable therefore does not pile up listeners.
  if (auto* button = _button.get()) button->onClick().AddListener([this] { OnClick(); }, this);
}

void PlayerSlotView::OnDisable() {
  if (auto* button = _button.get()) button->onClick().RemoveListeners(this);
}

void PlayerSlotView::OnClick() {
  PlayerModel* model = Model();
  // Hands the slot's own model to the garage, which tells the vehicles apart by that and not by
  // the slot.
  if (model != nullptr && ON_SLOT_CLICK.Count() > 0) ON_SLOT_CLICK.Invoke(*model);
}

// Draws the whole slot from the model and remembers nothing between calls, so it can run again
// after each change. The crop rows are thrown away and built anew each time.
void PlayerSlotView::UpdateView(PlayerModel& model) {
  // With five levels a LvlNext of 4 is still a level, while 5 is past the end. LvlConfigNext is
  // read below only when this holds.
  const bool hasNext = model.LvlNext < static_cast<int32_t>(model.Levels.size());

  SetShown(_highlightedImage, model.IsClicked);
  SetShown(_selectedText, model.IsSelected);
  SetShown(_checkMarkIcon, model.IsSelected);
  SetShown(_lockedText, !model.IsBeenBought);
  SetShown(_lvlText, model.IsBeenBought);
  SetShown(_statsHolder, model.IsBeenBought);
  SetShown(_collectiblesNextHolder, hasNext);

  if (auto* icon = _icon.get()) {
    // Owned: white; otherwise HSV (0, 0, 0.15), an opaque dark grey.
    icon->SetColor(model.IsBeenBought ? engine::Vec4(1, 1, 1, 1)
                                      : engine::Vec4(0.15f, 0.15f, 0.15f, 1));
    icon->SetSprite(engine::Sprites::Get(model.Icon));
  }
  if (auto* label = _labelText.get()) label->SetText(model.Label);

  // Counted from 1 as a player reads them: a five-level vehicle shows 1/5 .. 4/5, then MAX.
  if (auto* lvl = _lvlText.get()) {
    lvl->SetText(std::string("Level ") +
                 (hasNext ? CurrentLvlString(static_cast<float>(model.Lvl) + 1) + "/" +
                                GreenString(static_cast<float>(model.LvlTotal) + 1)
                          : std::string("<color=green>MAX</color>")));
  }
  // A speed of 2 with 2.5 on the next level reads "2 -> 2.5"; at the top level only the present
  // speed is left, in green.
  if (auto* speed = _speedText.get()) {
    speed->SetText("Speed:\n        " +
                   (hasNext ? CurrentLvlString(model.LvlConfig.SpeedMove) + " -> " +
                                  GreenString(model.LvlConfigNext.SpeedMove)
                            : GreenString(model.LvlConfig.SpeedMove)));
  }

  // Crop lists: what this level cuts, then what the next level adds.
  for (engine::ui::RectTransform* container : {_container.get(), _containerNext.get()}) {
    if (container == nullptr) continue;
    // This is a copy of the list, so the loop does not depend on the container's own list while
    // the rows are being put away. Both containers are emptied even without a next level, so no
    // old rows stay behind.
    const std::vector<engine::Transform*> children = container->transform().children();
    for (engine::Transform* child : children) Discard(child->gameObject());
  }
  const auto addEntry = [this](engine::ui::RectTransform& container,
                               const Config::CollectibleConfig& crop) {
    // Without a prefab no rows appear, but the containers are still sized below.
    if (!_collectibleSlotPrefab) return;
    engine::GameObject& entry = engine::Instantiate(_collectibleSlotPrefab, &container.transform());
    if (auto* slot = entry.GetComponent<CollectibleSlotView>()) slot->Initialize(crop);
  };
  if (auto* container = _container.get()) {
    for (const Config::CollectibleConfig* crop : model.LvlConfig.Collectibles) {
      addEntry(*container, *crop);
    }
    // The count comes from the configuration and not from the container, which still holds the
    // discarded rows until the end of the frame.
    SetContainerSize(*container, static_cast<int>(model.LvlConfig.Collectibles.size()));
  }
  if (hasNext) {
    if (auto* next = _containerNext.get()) {
      const auto& current = model.LvlConfig.Collectibles;
      for (const Config::CollectibleConfig* crop : model.LvlConfigNext.Collectibles) {
        // Crops are compared by address, so a crop found in both levels must be the same
        // configuration object. If this level cuts A and B and the next A, B and C, only C is
        // added.
        if (std::find(current.begin(), current.end(), crop) == current.end()) {
          addEntry(*next, *crop);
        }
      }
      // One row, whatever the number of new crops.
      SetContainerSize(*next, 1);
    }
  }

  if (auto* heading = _collectiblesText.get()) heading->SetText("Crops:");
}

void PlayerSlotView::SetContainerSize(engine::ui::RectTransform& container, int count) {
  // The spacing and padding come from the layout group, so a container without one keeps its size.
  auto* group = container.gameObject().GetComponent<engine::ui::VerticalLayoutGroup>();
  if (group == nullptr) return;
  // With a spacing of 10, rows of 40, 3 rows and a top padding of 5 the height is 50 * 3 + 5 =
  // 155. For no rows only the padding remains.
  const float height =
      (group->spacing() + _collectibleSlotPrefabHeight) * static_cast<float>(count) +
      group->padding().top;
  container.SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, height);
}

// Wraps the number in a rich-text colour tag. Each channel is clamped to 0..1 and rounded to
// 0..255: 1 gives FF and 0.5 gives 80.
std::string PlayerSlotView::CurrentLvlString(float value) const {
  const auto channel = [](float c) {
    return static_cast<unsigned>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  // Six digits and the terminator need seven characters. The clamping in channel keeps each part
  // at two digits, so the text always fits.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(CurrentValueColor.r),
                channel(CurrentValueColor.g), channel(CurrentValueColor.b));
  return std::string("<color=#") + hex + ">" + Number(value) + "</color>";
}

std::string PlayerSlotView::GreenString(float valueNext) {
  return "<color=green>" + Number(valueNext) + "</color>";
}

// --- list view

void PlayersHudView::InstantiatePlayer(PlayerModel& model) {
  // The old preview goes first, so a model without a prefab leaves the place empty and does not
  // keep showing the previous vehicle.
  DestroyPlayer();
  if (!model.Prefab || SpawnPlace() == nullptr) return;
  engine::GameObject& player = engine::Instantiate(model.Prefab, SpawnPlace());
  _player.Reset(&player);
  _playerView.Reset(player.GetComponent<Level::Player::PlayerView>());
  // Scale and rotation are set before measuring, because the sizes below are taken relative to the
  // scale the vehicle has now.
  player.transform().SetLocalScale(engine::Vec3(_unitScale));
  player.transform().SetLocalEulerAngles(engine::Vec3(0, _unitRotationY, 0));
  // The preview turns, so what must fit beside the list is the circle its parts sweep about
  // its up axis: the big vehicles reach farther from their pivot and are drawn smaller to fit.
  const float unit = std::abs(player.transform().lossyScale().x);
  // The unit is a divisor below. At a scale of zero nothing can be measured, and the preview stays
  // as it is.
  if (unit <= 0.0f) return;
  float reach = 0.0f;
  for (auto* part : player.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Transform& t = part->gameObject().transform();
    // Brings the part's position into the vehicle's own units, so the preview's rotation and scale
    // no longer play a part. The size on the next line is divided by the unit for the same reason.
    const engine::Vec3 at = player.transform().InverseTransformPoint(t.position());
    const engine::Vec3 size = glm::abs(t.lossyScale()) / unit;
    // The distance from the up axis plus half the part's largest side, whichever way that side
    // points. A part at x 3, z 4 with a largest side of 2 reaches 5 + 1 = 6. Height above the
    // ground does not count.
    reach = std::max(reach, std::sqrt(at.x * at.x + at.z * at.z) +
                                0.5f * std::max(size.x, std::max(size.y, size.z)));
  }
  if (reach > kPreviewReach) {
    // A vehicle reaching twice the limit is drawn at half scale. One that fits keeps the normal
    // scale and is not enlarged.
    player.transform().SetLocalScale(engine::Vec3(_unitScale * kPreviewReach / reach));
  }
}

// The object itself lives until the end of the frame, so both references are cleared at once and
// do not lead to a vehicle that is on its way out.
void PlayersHudView::DestroyPlayer() {
  if (engine::GameObject* player = _player.get()) Discard(*player);
  _player.Reset();
  _playerView.Reset();
}

// --- mediator

PlayersHudMediator::PlayersHudMediator() = default;
PlayersHudMediator::~PlayersHudMediator() = default;

// The order matters. The clicked index is reset first, because ClickSlot ignores a vehicle that is
// already the clicked one. The view gets the model of the vehicle in play before the slots are
// built, since the click made there changes that model's prefab. Size and position come last, as
// both need a slot to measure.
void PlayersHudMediator::Show() {
  PlayersHudView& view = *View();
  _playerRotationSpeed = _playerRotationSpeedNominal;
  _clickedModelIndex = -1;
  if (_gameManager->Player != nullptr) view.Model(&_gameManager->Player->Model());
  InsantiateSlots();
  SetContainerSize();
  SetContainerPosition();
  Wire(view._buyButton, this, [this] { OnBuyButtonClick(); });
  Wire(view._upgradeButton, this, [this] { OnUpgradeButtonClick(); });
  Wire(view._selectButton, this, [this] { OnSelectButtonClick(); });
  _timer->TICK().Add(TickHandler::Of<&PlayersHudMediator::OnTick>(this));
}

// The tick is removed first, then the slots and only then the models, because the slots point to
// the models. The buttons are unwired at the end.
void PlayersHudMediator::Hide() {
  _timer->TICK().Remove(TickHandler::Of<&PlayersHudMediator::OnTick>(this));
  PlayersHudView& view = *View();
  for (const engine::Ref<PlayerSlotView>& ref : view.SlotViews()) {
    PlayerSlotView* slot = ref.get();
    if (slot == nullptr) continue;
    slot->ON_SLOT_CLICK.Remove(SlotClickHandler::Of<&PlayersHudMediator::ClickSlot>(this));
    // Switching the slot off also hides it from ActiveChildren, so a list built again in the same
    // frame is not sized for the old slots.
    Discard(slot->gameObject());
  }
  view.ClearSlots();
  _models.clear();
  // Pointed into _models, which has just been emptied. The click handlers check it for null.
  _clickedModel = nullptr;
  Unwire(view._buyButton, this);
  Unwire(view._upgradeButton, this);
  Unwire(view._selectButton, this);
}

void PlayersHudMediator::Rehome(IHud* view, bool shown) {
  // Both values are saved before the base call because Show sets them back to their starting
  // values.
  const int32_t clicked = _clickedModelIndex;
  const float speed = _playerRotationSpeed;
  Mediator::Rehome(view, shown);
  if (!shown) return;
  for (const auto& model : _models) {
    // Searched by Index: the models may have been built anew, so an old pointer could not be used.
    if (model->Index == clicked) {
      ClickSlot(*model);
      break;
    }
  }
  // Has to be last. ClickSlot turns the sign of the speed, and so does the click made while the
  // slots are built.
  _playerRotationSpeed = speed;
}

// Makes one slot and one model for each configured vehicle, in the order of the configuration.
void PlayersHudMediator::InsantiateSlots() {
  PlayersHudView& view = *View();
  engine::ui::RectTransform* container = view.Container();
  for (std::size_t i = 0; i < _config->Players.size(); ++i) {
    engine::GameObject& object = engine::Instantiate(
        view.PlayerSlotPrefab(), container != nullptr ? &container->transform() : nullptr);
    PlayerSlotView* slot = object.GetComponent<PlayerSlotView>();
    // The model is made even if the prefab has no slot view, so _models keeps the same positions
    // as the configuration.
    PlayerModel& model = CreateModel(static_cast<int32_t>(i));
    if (slot != nullptr) {
      // The slot gets its model before SelectSlot and ClickSlot run below, so that the changes
      // they announce concern a model the slot already has.
      slot->Model(&model);
      view.AddClothSlot(*slot);
    }
    if (model.Index == _gameManager->Model.SelectedPlayer) {
      // This is the position in the list, not the vehicle's Index. SetContainerPosition multiplies
      // it by the slot height.
      _selectedSlotIndex = static_cast<int32_t>(i);
      SelectSlot(model);
      ClickSlot(model);
    }
    if (slot != nullptr) {
      slot->ON_SLOT_CLICK.Add(SlotClickHandler::Of<&PlayersHudMediator::ClickSlot>(this));
    }
  }
}

PlayersHudMediator::PlayerModel& PlayersHudMediator::CreateModel(int32_t index) {
  // The lookup throws if the map lacks the Index, so each vehicle in the list must be in the map
  // as well.
  const Config::PlayerConfig& config =
      *_config->PlayersMap().at(_config->Players[static_cast<std::size_t>(index)].Index);
  // Each model is allocated on its own because the slots and _clickedModel keep pointers to it;
  // the vector may move its elements while it grows, but the models stay where they are.
  _models.push_back(std::make_unique<PlayerModel>(config, _gameManager->Model, *_config));
  PlayerModel& model = *_models.back();
  UpdateModel(model);
  return model;
}

// Reads the levels again from the game model and announces the change. After a purchase or an
// upgrade it must therefore run once the new state has been saved there.
void PlayersHudMediator::UpdateModel(PlayerModel& result) {
  result.UpdateLvls(_gameManager->Model);
  result.SetChanged();
}

void PlayersHudMediator::SetContainerSize() {
  engine::ui::RectTransform* container = View()->Container();
  if (container == nullptr) return;
  auto* group = container->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>();
  if (group == nullptr) return;
  const float slotHeight = SlotHeight();
  // Slots that Hide discarded earlier in the same frame are not counted. With 8 slots of 100, a
  // spacing of 10 and a bottom padding of 20 the height is 800 + 80 + 20 = 900.
  const auto n = static_cast<float>(ActiveChildren(container->transform()));
  container->SetSizeWithCurrentAnchors(
      engine::ui::Axis::Vertical, slotHeight * n + group->spacing() * n + group->padding().bottom);
}

void PlayersHudMediator::SetContainerPosition() {
  engine::ui::RectTransform* container = View()->Container();
  if (container == nullptr) return;
  // Scrolls the selected vehicle's slot to the top of the list.
  container->SetAnchoredPosition(engine::Vec2(
      container->anchoredPosition().x, SlotHeight() * static_cast<float>(_selectedSlotIndex)));
}

// Takes the first slot that still exists and has a rectangle, which is enough as all slots come
// from one prefab. It returns 0 when there is none.
float PlayersHudMediator::SlotHeight() const {
  for (const engine::Ref<PlayerSlotView>& ref : View()->SlotViews()) {
    if (PlayerSlotView* slot = ref.get()) {
      if (auto* rect = slot->gameObject().GetComponent<engine::ui::RectTransform>()) {
        return rect->rect().height;
      }
    }
  }
  return 0;
}

// Only sets the flags the slots draw from, one vehicle on and the others off. Storing the choice
// is up to the caller.
void PlayersHudMediator::SelectSlot(PlayerModel& selectedModel) {
  for (const auto& model : _models) {
    model->IsSelected = model->Index == selectedModel.Index;
    model->SetChanged();
  }
}

void PlayersHudMediator::ClickSlot(PlayerModel& clickedModel) {
  // Every click reverses the spin, also one on the slot already clicked.
  _playerRotationSpeed = -_playerRotationSpeed;
  // A repeated click ends here with only the spin changed; the highlight, the preview and the
  // buttons are already right.
  if (clickedModel.Index == _clickedModelIndex) return;
  _clickedModel = &clickedModel;
  _clickedModelIndex = clickedModel.Index;
  for (const auto& model : _models) {
    model->IsClicked = model->Index == clickedModel.Index;
    model->SetChanged();
  }
  // The preview observes the vehicle-in-play model; that vehicle is replaced anyway when the
  // menu is left.
  if (_gameManager->Player != nullptr) {
    // Only the prefab is replaced; the model keeps its other values. SetChanged announces it so
    // that the preview can follow.
    PlayerModel& inPlay = _gameManager->Player->Model();
    inPlay.Prefab = clickedModel.Prefab;
    inPlay.SetChanged();
  }
  UpdateButtons();
}

// A vehicle not owned shows only the buy button. An owned one shows select unless it is selected
// already, and upgrade as long as a next level exists, so the two can stand together.
void PlayersHudMediator::UpdateButtons() {
  if (_clickedModel == nullptr) return;
  PlayersHudView& view = *View();
  const PlayerModel& clicked = *_clickedModel;
  if (auto* label = view.BuyButtonText()) {
    label->SetText(std::string(_wordBuy) + "\n" + _cashIconString + std::to_string(clicked.Price));
  }
  SetShown(view._buyButton, !clicked.IsBeenBought);
  SetShown(view._selectButton, clicked.IsBeenBought && !clicked.IsSelected);
  // LvlConfigNext gives the price below, so it is read only when there is a next level.
  if (clicked.IsBeenBought && clicked.LvlNext < static_cast<int32_t>(clicked.Levels.size())) {
    SetShown(view._upgradeButton, true);
    if (auto* label = view.UpgradeButtonText()) {
      label->SetText(std::string(_wordUpgrade) + "\n" + _cashIconString +
                     std::to_string(clicked.LvlConfigNext.PriceUpgrade));
    }
  } else {
    SetShown(view._upgradeButton, false);
  }
}

void PlayersHudMediator::OnBuyButtonClick() {
  if (_clickedModel == nullptr) return;
  Domain::GameModel& model = _gameManager->Model;
  // Cash equal to the price is enough: 500 for a price of 500 leaves 0. Otherwise the notice opens
  // and nothing changes.
  if (model.Cash < _clickedModel->Price) {
    _hudManager->ShowAdditional<NotEnoughCashHudMediator>();
    return;
  }
  model.Cash -= _clickedModel->Price;
  model.SavePlayerBeenBought(_clickedModel->Index, "InGame");
  model.SetChanged();
  model.Save();
  // UpdateButtons reads the flags of the clicked model, so the model is refreshed before it; the
  // other order would leave the buy button standing.
  UpdateModel(*_clickedModel);
  UpdateButtons();
}

void PlayersHudMediator::OnUpgradeButtonClick() {
  if (_clickedModel == nullptr) return;
  Domain::GameModel& model = _gameManager->Model;
  // Copied before anything changes, because UpdateModel moves LvlConfigNext on to the level after.
  const int32_t price = _clickedModel->LvlConfigNext.PriceUpgrade;
  if (model.Cash < price) {
    _hudManager->ShowAdditional<NotEnoughCashHudMediator>();
    return;
  }
  model.Cash -= price;
  // The next level becomes the stored one; the model itself learns of it through UpdateModel
  // below.
  model.SavePlayerLvl(_clickedModel->Index, _clickedModel->LvlNext);
  model.SetChanged();
  model.Save();
  UpdateModel(*_clickedModel);
  UpdateButtons();
}

void PlayersHudMediator::OnSelectButtonClick() {
  if (_clickedModel == nullptr) return;
  Domain::GameModel& model = _gameManager->Model;
  model.SelectedPlayer = _clickedModel->Index;
  model.SetChanged();
  model.Save();
  // Sets IsSelected, by which UpdateButtons then hides the select button.
  SelectSlot(*_clickedModel);
  UpdateButtons();
}

void PlayersHudMediator::OnTick() {
  // There is no preview when the clicked vehicle has no prefab or the view no place for it; the
  // tick then does nothing.
  engine::GameObject* player = View() != nullptr ? View()->Player() : nullptr;
  if (player == nullptr) return;
  // Speed times frame time makes the spin independent of the frame rate: a speed of 30 turns by
  // 0.6 in a frame of 0.02 seconds. The sign set by ClickSlot gives the direction.
  player->transform().Rotate(engine::Vec3(0, _playerRotationSpeed * engine::Time::deltaTime(), 0));
}

}  // namespace Game::UI::Hud
