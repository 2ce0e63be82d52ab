// The vehicle's controller, its model and the two animated views.
#include "harvest/level/player.hpp"

#include <algorithm>

#include "harvest/level/player_states.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"

namespace Game::Level::Player {

// The vehicle's data is copied, but the game configuration is kept by address and must outlive the
// model. Levels has to be filled before the body runs, since UpdateLvls clamps against it.
PlayerModel::PlayerModel(const Config::PlayerConfig& config, const Domain::GameModel& gameModel,
                         const Config::GameConfig& gameConfig)
    : Index(config.Index),
      AvailableByDefault(config.AvailableByDefault),
      Prefab(config.Prefab),
      Label(config.Label),
      Icon(config.Icon),
      Price(config.Price),
      Levels(config.Levels),
      LvlConfigNext(),
      _gameConfig(&gameConfig) {
  UpdateLvls(gameModel);
}

void PlayerModel::UpdateLvls(const Domain::GameModel& gameModel) {
  const int32_t levels = static_cast<int32_t>(Levels.size());
  Lvl = gameModel.LoadPlayerLvl(Index);
  // The highest level index, not the number of levels. With four levels it is 3, so a stored 7
  // reads as 3 and LvlNext becomes 4.
  LvlTotal = levels - 1;
  if (Lvl > LvlTotal) Lvl = LvlTotal;
  // A negative stored level would index before the first level; it reads as the first.
  if (Lvl < 0) Lvl = 0;
  // With no levels at all, LvlTotal is -1 and the two clamps leave Lvl at 0. This test then keeps
  // the empty list from being indexed.
  if (Lvl < levels) LvlConfig = Levels[static_cast<size_t>(Lvl)];
  IsBeenBought = gameModel.LoadIsPlayerBeenBought(Index, AvailableByDefault);
  LvlNext = Lvl + 1;
  // At the top level there is no next entry and LvlConfigNext keeps its earlier value, so ask
  // IsUpgradedMax() before reading it.
  if (LvlNext < levels) LvlConfigNext = Levels[static_cast<size_t>(LvlNext)];
}

// Also true for a vehicle without levels, where LvlNext is 1 and the size is 0.
bool PlayerModel::IsUpgradedMax() const { return LvlNext >= static_cast<int32_t>(Levels.size()); }

void PlayerView::ShakeBody(engine::Transform& body, engine::Vec3 initPos, float speed) {
  // The aim is drawn around the rest position, not the current one, so the jitter cannot drift
  // away: a body that starts at rest stays within one unit of it. At speed 0.2 and a frame of 0.02
  // it moves at most 0.004.
  const engine::Vec3 aim = initPos + engine::Random::insideUnitSphere();
  body.SetLocalPosition(
      engine::Vector3::MoveTowards(body.localPosition(), aim, speed * engine::Time::deltaTime()));
}

void PlayerView::SpinRight(engine::Transform& part, float degrees) {
  part.RotateAround(part.position(), part.right(), degrees);
}

void PlayerForagerView::SetParts(engine::Transform& body, engine::Transform& wheelsFront,
                                 engine::Transform& wheelsBack,
                                 std::vector<engine::Transform*> knifeRight,
                                 std::vector<engine::Transform*> knifeLeft) {
  _body = &body;
  _wheelsFront = &wheelsFront;
  _wheelsBack = &wheelsBack;
  _knifeRight = std::move(knifeRight);
  _knifeLeft = std::move(knifeLeft);
  // Recorded here too, because Awake finds no body if it runs before the parts are set.
  _bodyInitPos = body.localPosition();
}

void PlayerForagerView::Awake() {
  // Has to happen before the first shake, or a displaced position would become the centre of the
  // jitter.
  if (_body != nullptr) _bodyInitPos = _body->localPosition();
}

// The two sides turn in opposite directions. Entries of both lists are used without a null test,
// so they must be valid, unlike the body and wheels, which may be absent.
void PlayerForagerView::RotateKnifes(float speed) {
  const float step = speed * engine::Time::deltaTime();
  for (engine::Transform* knife : _knifeRight)
    knife->RotateAround(knife->position(), knife->up(), -step);
  for (engine::Transform* knife : _knifeLeft)
    knife->RotateAround(knife->position(), knife->up(), step);
}

void PlayerForagerView::Walk() {
  if (_body != nullptr) ShakeBody(*_body, _bodyInitPos, ShakeSpeed * ShakeSpeedKoef);
  RotateKnifes(KnifeSpeed * KnifeSpeedKoef);
  const float wheels = WheelsSpeed * engine::Time::deltaTime();
  if (_wheelsFront != nullptr) SpinRight(*_wheelsFront, wheels);
  if (_wheelsBack != nullptr) SpinRight(*_wheelsBack, wheels);
}

// Standing, the body shakes and the knives turn at their base speeds, without the factors Walk
// applies, and the wheels do not turn.
void PlayerForagerView::Idle() {
  if (_body != nullptr) ShakeBody(*_body, _bodyInitPos, ShakeSpeed);
  RotateKnifes(KnifeSpeed);
}

void PlayerHarvesterView::SetParts(engine::Transform& body, engine::Transform& rotor,
                                   engine::Transform& wheelsFront, engine::Transform& wheelsBack) {
  _body = &body;
  _rotor = &rotor;
  _wheelsFront = &wheelsFront;
  _wheelsBack = &wheelsBack;
  _bodyInitPos = body.localPosition();
}

void PlayerHarvesterView::Awake() {
  if (_body != nullptr) _bodyInitPos = _body->localPosition();
}

void PlayerHarvesterView::Rotor(float speed) {
  // With the default values driving gives 120 * 4 = 480 degrees per second, or 9.6 degrees in a
  // step of 0.02; standing gives a quarter of that.
  if (_rotor != nullptr) SpinRight(*_rotor, speed * engine::Time::deltaTime());
}

void PlayerHarvesterView::Wheels() {
  const float wheels = WheelsSpeed * engine::Time::deltaTime();
  if (_wheelsFront != nullptr) SpinRight(*_wheelsFront, wheels);
  if (_wheelsBack != nullptr) SpinRight(*_wheelsBack, wheels);
}

void PlayerHarvesterView::Walk() {
  if (_body != nullptr) ShakeBody(*_body, _bodyInitPos, ShakeSpeed * ShakeSpeedKoef);
  Rotor(RotorSpeed * RotorSpeedKoef);
  Wheels();
}

void PlayerHarvesterView::Idle() {
  if (_body != nullptr) ShakeBody(*_body, _bodyInitPos, ShakeSpeed);
  Rotor(RotorSpeed);
}

// Has to run before a PlayerController is built from the configuration, since the constructor
// instantiates the template. Without Make it changes nothing.
void PlayerPrefabs::Fill(Config::GameConfig& config) const {
  if (!Make) return;
  for (Config::PlayerConfig& player : config.Players) {
    // A template already present is kept, so a second call does not replace those made by the
    // first.
    if (!player.Prefab) player.Prefab = Make(player);
  }
}

PlayerController::PlayerController(const Config::PlayerConfig& config,
                                   engine::Transform& playerPosition,
                                   const Domain::GameModel& gameModel,
                                   Injection::Context& context) {
  engine::GameObject& object =
      engine::Instantiate(config.Prefab, engine::Vector3::zero, engine::Quat(1, 0, 0, 0));
  _view = object.GetComponent<PlayerView>();
  // Checked before the first use, because everything below works through the view. The message
  // names the template at fault.
  if (!_view) {
    throw std::logic_error("vehicle template '" + config.Prefab.name + "' has no PlayerView");
  }
  _view->transform().SetPosition(playerPosition.position());
  _view->transform().SetEulerAngles(playerPosition.eulerAngles());

  _context = std::make_unique<Injection::Context>(context);
  _injector = std::make_unique<Injection::Injector>(*_context);
  // Installed in the vehicle's own context, so movement states injected from it can reach this
  // controller and the injector.
  _context->Install(*this);
  _context->InstallByType<PlayerController>(*this);
  _context->Install(*_injector);

  _stateManager = std::make_unique<Core::StateManager<PlayerStates::PlayerState>>();
  _injector->Inject(*_stateManager);

  // The shared context must already hold the game configuration. No state is started in this
  // constructor; the first switch is left to the caller, once the model exists.
  _model = std::make_unique<PlayerModel>(config, gameModel, context.Get<Config::GameConfig>());
}

// Defined here because the header merely forward-declares PlayerState, and destroying the state
// manager needs the complete type.
PlayerController::~PlayerController() = default;

PlayerStates::PlayerState* PlayerController::CurrentState() const {
  return _stateManager ? _stateManager->Current() : nullptr;
}

// Ends the movement state; the vehicle's scene object is not destroyed here.
void PlayerController::Dispose() { _stateManager->Dispose(); }

void PlayerController::FireHitCollectible(Collectibles::CollectibleView& collectable,
                                          bool isSupportedByPlayer, bool isNeedToBuyNewPlayer) {
  ON_HIT_COLLECTIBLE.Invoke(collectable, isSupportedByPlayer, isNeedToBuyNewPlayer);
}

// The pick-up module disposes the pick-up during this call but keeps the object until a later hit,
// which lets the move step that raised the event return normally.
void PlayerController::FirePickUpItem(PickUpItem::PickUpItemController& pickUpItem) {
  ON_PICK_UP_ITEM.Invoke(pickUpItem);
}

}  // namespace Game::Level::Player
