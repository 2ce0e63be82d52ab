// Cash pick-ups: pools, the per-pick-up state machine and the module that pays them.
#include "harvest/level/pick_up_item.hpp"

#include <algorithm>

#include "audio/audio_manager.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/player.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"
#include "platform/core/tween.hpp"

namespace Game::Level::PickUpItem {

void PickUpItemView::OnEnable() {
  // A view without a cash model is allowed and simply gets no tilt.
  if (_cashPrefab == nullptr) return;
  const engine::Vec3 e = _cashPrefab->localEulerAngles();
  // The angles are replaced rather than added to, so tilts do not build up over many reuses. The x
  // angle is carried over, y may be any heading, and z leans at most 25 degrees either way.
  _cashPrefab->SetLocalEulerAngles(
      engine::Vec3(e.x, engine::Random::Range(0.0f, 360.0f), engine::Random::Range(-25.0f, 25.0f)));
}

PickUpItemController::PickUpItemController(PickUpItemView& view, engine::Vec3 position,
                                           float plantAnimationDuration, int32_t index,
                                           int32_t cashReward, Injection::Context& context)
    : _view(&view), _index(index), _cashReward(cashReward) {
  engine::Transform& t = view.transform();
  t.SetPosition(position);
  // A pooled view may return at the full size its last intro gave it. Zero hides it until the
  // plants are gone and gives the scale tween its starting point.
  t.SetLocalScale(engine::Vec3(0));
  const engine::Vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles(engine::Vec3(e.x, engine::Random::Range(0.0f, 360.0f), e.z));

  // Each pick-up gets its own context built from the shared one, so the states injected from it
  // receive this controller and not that of another pick-up.
  _context = std::make_unique<Injection::Context>(context);
  _injector = std::make_unique<Injection::Injector>(*_context);
  _context->Install(*this, *_injector);

  _stateManager = std::make_unique<Core::StateManager<States::PickUpItemState>>();
  _injector->Inject(*_stateManager);

  // The switch comes last because the intro state works through this controller's view and
  // injected fields, which must be in place by then.
  SwitchToState(std::make_unique<States::PickUpItemIntroState>(plantAnimationDuration));
}

PickUpItemController::~PickUpItemController() = default;

States::PickUpItemState* PickUpItemController::CurrentState() const {
  return _stateManager->Current();
}

// Ends the running state, which drops its timer subscription. The view is not returned here; the
// module releases it to its pool.
void PickUpItemController::Dispose() { _stateManager->Dispose(); }

namespace States {

void PickUpItemIntroState::Initialize() {
  // Covers the wait and the growth together. Created at time 10 with a plant animation of 0.5, the
  // pick-up starts to grow at 10.5 and turns idle at 10.8.
  _switchTime = engine::Time::time() + _plantAnimationDuration + _duration;
  _progress = 0.0f;
  // Used purely as a delay: _progress runs from 0 to the duration in that same time, and its value
  // serves nothing but the tween.
  engine::Tween& delay =
      engine::Tweens::To([this] { return _progress; }, [this](float v) { _progress = v; },
                         _plantAnimationDuration, _plantAnimationDuration);
  // The link ties the tween to the view, while the callback captures this state. The id is kept so
  // that Dispose can kill the tween if the state ends first.
  delay.SetLink(_controller->View()).OnComplete([this] { PlayIntroAnimation(); });
  _delay = delay.id();
  _timer->TICK().Add(Core::Delegate<void()>::Of<&PickUpItemIntroState::OnTick>(this));
}

void PickUpItemIntroState::PlayIntroAnimation() {
  // OutBack overshoots full size and then settles on it. The tween works on the transform and
  // captures nothing of this state.
  engine::Tweens::Scale(_controller->Transform(), engine::Vec3(1), _duration)
      .SetEase(engine::Ease::OutBack, _amplitude);
}

void PickUpItemIntroState::OnTick() {
  if (engine::Time::time() >= _switchTime) {
    // Nothing may follow this call that touches the state, since the switch replaces it.
    _controller->SwitchToState(std::make_unique<PickUpItemIdleState>());
  }
}

void PickUpItemIntroState::Dispose() {
  // The delegate must name the same method and object as in Initialize for the subscription to be
  // found. Left in place, it would call into a destroyed state.
  _timer->TICK().Remove(Core::Delegate<void()>::Of<&PickUpItemIntroState::OnTick>(this));
  // The delay reaches back into this state; a state that is gone must not be called.
  if (engine::Engine::HasCurrent()) engine::Tweens::Kill(_delay);
}

void PickUpItemIdleState::Initialize() {
  _timer->TICK().Add(Core::Delegate<void()>::Of<&PickUpItemIdleState::OnTick>(this));
}

void PickUpItemIdleState::OnTick() {
  const engine::Vec3 vehicle = _gameManager->Player->Transform().position();
  // Full 3D distance, so height counts as well. A vehicle 0.6 away on both x and z is about 0.85
  // off and starts the flight; at 0.8 on both it is about 1.13 off and does not.
  if (engine::Vector3::Distance(_controller->Transform().position(), vehicle) < _distance) {
    _controller->SwitchToState(std::make_unique<PickUpItemMoveToPlayerState>());
  }
}

void PickUpItemIdleState::Dispose() {
  _timer->TICK().Remove(Core::Delegate<void()>::Of<&PickUpItemIdleState::OnTick>(this));
}

void PickUpItemMoveToPlayerState::Initialize() {
  _offset = engine::Vec3(0, 0.5f, 0);
  _timer->FIXED_TICK().Add(
      Core::Delegate<void()>::Of<&PickUpItemMoveToPlayerState::OnFixedTick>(this));
}

void PickUpItemMoveToPlayerState::OnFixedTick() {
  engine::Transform& item = _controller->Transform();
  // Read again each step, so the pick-up follows a moving vehicle. The offset aims half a unit
  // above the vehicle's origin.
  const engine::Vec3 aim = _gameManager->Player->Transform().position() + _offset;
  // MoveTowards stops at the aim instead of passing it. With a step of 0.02 the reach is 0.2, so
  // an item 0.15 away lands exactly on the aim and passes the arrival test below.
  item.SetPosition(
      engine::Vector3::MoveTowards(item.position(), aim, _moveSpeed * engine::Time::deltaTime()));
  if (engine::Vector3::Distance(item.position(), aim) < 0.01f) {
    // The module's listener disposes this state and the controller inside this call; the
    // reward is read first and everything after works on the model alone.
    const int32_t reward = _controller->CashReward();
    // _gameManager is a field of this state, so the reference is taken while the state still
    // exists.
    GameManager& gameManager = *_gameManager;
    // Listeners run before the reward is added, so during this event the level's cash does not yet
    // include this pick-up. The change notice is sent after the sum is updated.
    gameManager.Player->FirePickUpItem(*_controller);
    gameManager.Model.AddCashLvl(reward);
    gameManager.Model.SetChanged();
  }
}

void PickUpItemMoveToPlayerState::Dispose() {
  _timer->FIXED_TICK().Remove(
      Core::Delegate<void()>::Of<&PickUpItemMoveToPlayerState::OnFixedTick>(this));
}

}  // namespace States

PickUpItemModule::~PickUpItemModule() = default;

void PickUpItemModule::Initialize() {
  // Subscribes on the current vehicle, so the player must exist by now. Dispose unsubscribes
  // through the same pointer, which must then still lead to this vehicle.
  _gameManager->Player->ON_HIT_COLLECTIBLE.Add(
      Core::Delegate<void(Collectibles::CollectibleView&, bool,
                          bool)>::Of<&PickUpItemModule::CreatePickUpItem>(this));
  _gameManager->Player->ON_PICK_UP_ITEM.Add(
      Core::Delegate<void(PickUpItemController&)>::Of<&PickUpItemModule::RemovePickUpItem>(this));
}

// The two flags are ignored: a hit leaves a pick-up whether or not the vehicle supports the crop.
void PickUpItemModule::CreatePickUpItem(Collectibles::CollectibleView& collectible, bool, bool) {
  // Frees the controllers parked by RemovePickUpItem. This call arrives through the hit event, not
  // from a pick-up's own move step.
  _removed.clear();
  const int32_t index = collectible.Config().PickUpItemIndex;
  // The index comes from configuration, so a bad value or an empty slot is refused before a view
  // is taken from a pool.
  if (index < 0 || index >= static_cast<int32_t>(_view.PickUpItems.size()) ||
      _view.PickUpItems[static_cast<size_t>(index)] == nullptr) {
    throw std::out_of_range("no pick-up pool for index " + std::to_string(index));
  }
  auto* view = _view.PickUpItems[static_cast<size_t>(index)]->Get<PickUpItemView>();
  if (view == nullptr) throw std::logic_error("pick-up template has no PickUpItemView");
  _controllers.push_back(std::make_unique<PickUpItemController>(
      *view, collectible.transform().position(), collectible.PlantAnimationDuration(), index,
      collectible.Config().CashReward, *_context));
}

void PickUpItemModule::RemovePickUpItem(PickUpItemController& controller) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySound("PickUp2");
  // The index picks the pool the view was taken from. It was range-checked on creation and does
  // not change, so it is not checked again.
  _view.PickUpItems[static_cast<size_t>(controller.Index())]->Release(controller.View());
  controller.Dispose();
  auto it = std::find_if(_controllers.begin(), _controllers.end(),
                         [&](const auto& c) { return c.get() == &controller; });
  if (it != _controllers.end()) {
    // Still running: its move step raised this event. It is freed on a later call.
    _removed.push_back(std::move(*it));
    // After the move this slot holds null, so the erase destroys no controller and just closes the
    // gap.
    _controllers.erase(it);
  }
}

void PickUpItemModule::Dispose() {
  _gameManager->Player->ON_HIT_COLLECTIBLE.Remove(
      Core::Delegate<void(Collectibles::CollectibleView&, bool,
                          bool)>::Of<&PickUpItemModule::CreatePickUpItem>(this));
  _gameManager->Player->ON_PICK_UP_ITEM.Remove(
      Core::Delegate<void(PickUpItemController&)>::Of<&PickUpItemModule::RemovePickUpItem>(this));
  // Cash still lying on the field counts as lost: leftovers worth 5 and 10 add 15. Collected
  // pick-ups have already left this list, so they are not counted.
  for (auto& controller : _controllers) {
    _gameManager->Model.AddCashLvlLost(controller->CashReward());
    // The states unsubscribe from the timer before their controllers are freed below; otherwise a
    // later tick would reach freed memory.
    controller->Dispose();
  }
  for (UI::Pool::ComponentPoolFactory* pool : _view.PickUpItems) {
    if (pool != nullptr) pool->ReleaseAllInstances();
  }
  _controllers.clear();
}

}  // namespace Game::Level::PickUpItem
