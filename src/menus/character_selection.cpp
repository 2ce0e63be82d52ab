// The garage and its turntable.
#include "menus/character_selection.hpp"

#include <algorithm>

#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "menus/scene_flow.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

UnlockType ParseUnlockType(const nlohmann::json& entry, const engine::AssetContext& ctx) {
  const auto* v = engine::detail::Find(entry, "_unlockType", ctx);
  // An entry without the field is bought with coins; an unknown word is rejected rather than
  // defaulted.
  if (!v) return UnlockType::coins;
  const std::string s = engine::detail::Convert<std::string>(*v, ctx.Member("_unlockType"));
  if (s == "coins") return UnlockType::coins;
  if (s == "gems") return UnlockType::gems;
  if (s == "reward") return UnlockType::reward;
  if (s == "videoAd") return UnlockType::videoAd;
  ctx.Member("_unlockType").Fail("expected coins, gems, reward or videoAd, got '" + s + "'");
}

float Rating(const nlohmann::json& stats, const char* field, const engine::AssetContext& ctx) {
  const float v = engine::Field<float>(stats, field, ctx);
  // The limits matter because UpdatePlayer divides ratings by 100 to get a bar's fill.
  if (v < 0 || v > 100) ctx.Member(field).Fail("expected a rating from 0 to 100");
  return v;
}

}  // namespace

AllPlayerData AllPlayerData::FromJson(const nlohmann::json& json, const engine::AssetContext& ctx) {
  AllPlayerData data;
  const auto& list = engine::ArrayField(json, "_player", ctx);
  const auto lctx = ctx.Member("_player");
  if (list.empty()) lctx.Fail("the garage needs at least one tractor");
  for (size_t n = 0; n < list.size(); ++n) {
    const auto ectx = lctx.Element(n);
    const auto& e = list[n];
    if (!e.is_object()) ectx.Fail("expected object");
    PlayerData p;
    p.itemName = engine::Field<std::string>(e, "itemName", ectx);
    p.itemDescription = engine::FieldOr<std::string>(e, "itemDescription", "", ectx);
    p._unlockType = ParseUnlockType(e, ectx);
    p.itemPrice = engine::Field<int32_t>(e, "itemPrice", ectx);
    if (p.itemPrice < 0) ectx.Member("itemPrice").Fail("a price cannot be negative");
    p._unlockTip = engine::FieldOr<std::string>(e, "_unlockTip", p._unlockTip, ectx);
    p.videoAdcount = engine::FieldOr<int32_t>(e, "videoAdcount", 0, ectx);
    // Without an explicit id the entry takes its position in the list, so reordering such entries
    // changes their ids.
    p._weaponId = engine::FieldOr<int32_t>(e, "_weaponId", static_cast<int32_t>(n), ectx);
    const auto& stats = engine::ObjectField(e, "_stats", ectx);
    const auto sctx = ectx.Member("_stats");
    p._stats._Control = Rating(stats, "_Control", sctx);
    p._stats._Speed = Rating(stats, "_Speed", sctx);
    p._stats._Acceleration = Rating(stats, "_Acceleration", sctx);
    data._player.push_back(std::move(p));
  }
  return data;
}

AllPlayerData AllPlayerData::Load(const std::string& asset) {
  return FromJson(engine::Resources::LoadJson(asset), engine::Resources::Context(asset));
}

namespace menus {
// Index 2 gives "Cars2". Ownership is stored under this key by list position, so changing the
// format or the order of tractors changes what existing saves own.
std::string OwnedTractorKey(int index) { return "Cars" + std::to_string(index); }
}  // namespace menus

// --- CharacterSelection

int CharacterSelection::Count() const {
  // A missing Player counts as an empty garage, which lets callers test for 0 before indexing the
  // list.
  return Player ? static_cast<int>(Player->_player.size()) : 0;
}

void CharacterSelection::Start() {
  if (!engine::Prefs::HasKey("TutorialFinished") && FocusImg) FocusImg->SetActive(true);
  // The first tractor is granted free. This has to come before UpdatePlayer, whose ShowStatus
  // reads the key to pick between the buy and select buttons.
  if (i == 0) engine::Prefs::SetInt(menus::OwnedTractorKey(0), 1);
  UpdatePlayer();
  // With neither flag set Next is hidden, and after mode selection it is shown. With only
  // IsFromMainMenu set it keeps the state the scene gave it.
  if (!AppController::IsFromMainMenu && !AppController::IsFromModeSelection) {
    if (Nextbtn) Nextbtn->SetActive(false);
  } else if (AppController::IsFromModeSelection) {
    if (Nextbtn) Nextbtn->SetActive(true);
  }
  if (AppController::IsFromModeSelection) {
    for (auto& o : TurnOffObject)
      if (o) o->SetActive(false);
    if (BackBtn2) BackBtn2->SetActive(true);
  } else {
    if (PlayerPos) PlayerPos->SetActive(false);
    if (BackBtn1) BackBtn1->SetActive(true);
  }
}

void CharacterSelection::ShowStatus() {
  const bool owned = engine::Prefs::GetInt(menus::OwnedTractorKey(i), 0) != 0;
  // The mark takes the select button's place on the tractor already picked, as after Sel().
  const bool picked = owned && i == AppController::selectedPlayer;
  if (SelectButton) SelectButton->SetActive(owned && !picked);
  if (BuyButton) BuyButton->SetActive(!owned);
  if (LockedImage) LockedImage->SetActive(!owned);
  if (SelectedMark) SelectedMark->SetActive(picked);
}

void CharacterSelection::UpdatePlayer() {
  const int n = Count();
  if (n == 0) return;
  // The stepping methods rely on this clamp: with 3 tractors, nextPlayer at index 2 makes i 3 and
  // it comes back to 2 here.
  i = std::clamp<int32_t>(i, 0, n - 1);
  const PlayerData& p = Player->_player[static_cast<size_t>(i)];
  ShowStatus();
  // A rating of 75 fills the bar to 0.75.
  if (ControlBarImg) ControlBarImg->SetFillAmount(p._stats._Control / 100.0f);
  if (SpeedBarImg) SpeedBarImg->SetFillAmount(p._stats._Speed / 100.0f);
  if (AccelearationBarImg) AccelearationBarImg->SetFillAmount(p._stats._Acceleration / 100.0f);
  if (PriceText) PriceText->SetText(" " + std::to_string(p.itemPrice));
  if (NameText) NameText->SetText(p.itemName);
  // Each refresh takes a new generation number, which makes any swap still waiting out of date.
  StartSequence(SwapModel(++swapGeneration_));
  if (PreviousButton) PreviousButton->SetInteractable(i > 0);
  if (NextButton) NextButton->SetInteractable(i < n - 1);
}

// Removes the old model at once and places the new one after a wait. If two quick taps start
// generations 4 and 5, number 4 wakes, sees that the counter is 5 and ends, so only number 5
// places a model.
engine::Sequence CharacterSelection::SwapModel(uint64_t generation) {
  if (_currentweapon) {
    engine::Destroy(*_currentweapon);
    _currentweapon.Reset(nullptr);
  }
  co_await engine::Wait(0);
  // A later refresh has taken over: its model is the one that stays.
  if (generation != swapGeneration_) co_return;
  if (_currentweapon) engine::Destroy(*_currentweapon);
  _currentweapon.Reset(nullptr);
  // i is read after the wait, so the model matches the tractor shown now.
  const PlayerData& p = Player->_player[static_cast<size_t>(i)];
  if (!p._model || !PlayerPos) co_return;
  engine::Transform& pos = PlayerPos->transform();
  // The model is a child of PlayerPos, so hiding that object hides the model with it.
  _currentweapon = &engine::Instantiate(p._model, pos.position(), pos.rotation(), &pos);
}

void CharacterSelection::nextPlayer() {
  menus::PlaySound("BtnClick");
  ++i;
  UpdatePlayer();
}

void CharacterSelection::PreviousPlayer() {
  menus::PlaySound("BtnClick");
  if (i > 0) --i;
  UpdatePlayer();
}

void CharacterSelection::Sel() {
  menus::PlaySound("BtnClick");
  // The choice lives in a static that survives scene loads but is not written to Prefs. ShowStatus
  // offers the select button only for an owned tractor, and this method counts on that.
  AppController::selectedPlayer = i;
  if (SelectButton) SelectButton->SetActive(false);
  if (SelectedMark) SelectedMark->SetActive(true);
}

void CharacterSelection::Buy() {
  menus::PlaySound("BtnClick");
  if (Count() == 0) return;
  CurrencyManager* wallet = CurrencyManager::instance.get();
  const int32_t price =
      Player->_player[static_cast<size_t>(std::clamp(i, 0, Count() - 1))].itemPrice;
  // A missing wallet is handled like too few coins. Having exactly the price is enough: 500 coins
  // buy a tractor costing 500.
  if (!wallet || wallet->GetCoins() < price) {
    // A warning still running is stopped first, or its end would hide the new one too early.
    if (warning_) StopSequence(warning_);
    warning_ = StartSequence(BuyWarning());
    return;
  }
  wallet->SubtractCoins(price);
  engine::Prefs::SetInt(menus::OwnedTractorKey(i), 1);
  // Swaps the buy button for the select button. Buying does not select the tractor; that still
  // takes a call to Sel.
  ShowStatus();
}

engine::Sequence CharacterSelection::BuyWarning() {
  if (buyWarning) buyWarning->SetActive(true);
  co_await engine::Wait(kWarningSeconds);
  if (buyWarning) buyWarning->SetActive(false);
}

void CharacterSelection::BackBtn() {
  menus::PlaySound("BtnClick");
  // Undoes the layout Start makes after mode selection and closes the garage within the same
  // scene, whereas Back loads another one.
  if (PlayerPos) PlayerPos->SetActive(false);
  for (auto& o : TurnOffObject)
    if (o) o->SetActive(true);
  if (Ui) Ui->SetActive(false);
}

void CharacterSelection::Back() {
  menus::PlaySound("BtnClick");
  // Set before the load because the static flag is what carries over to the next scene.
  AppController::IsFromCharacterSelection = true;
  engine::SceneManager::LoadScene(3);
}

engine::Sequence CharacterSelection::LockedWarning() {
  if (lockedWarning) lockedWarning->SetActive(true);
  co_await engine::WaitRealtime(kLockedWarningSeconds);
  if (lockedWarning) lockedWarning->SetActive(false);
}

void CharacterSelection::Next() {
  menus::PlaySound("BtnClick");
  const int n = Count();
  // An empty garage skips the ownership check and goes straight on to the load.
  if (n > 0 && engine::Prefs::GetInt(menus::OwnedTractorKey(std::clamp(i, 0, n - 1)), 0) == 0) {
    // The tractor on show is not the player's: the level would start with another one without
    // a word. Say so, bring the one that will drive on show, and wait for Next again.
    const std::string locked =
        Player->_player[static_cast<size_t>(std::clamp(i, 0, n - 1))].itemName;
    // The locked tractor's name was copied before i moves. With i on the selected tractor, the
    // next press passes the check if that one is owned.
    i = std::clamp<int32_t>(AppController::selectedPlayer, 0, n - 1);
    UpdatePlayer();
    const std::string text = locked + " is locked: buy it to drive it. Next takes your " +
                             Player->_player[static_cast<size_t>(i)].itemName + ".";
    engine::Log::Info("Garage: " + text);
    if (lockedWarningText) lockedWarningText->SetText(text);
    // Restarts the display time, so an earlier warning cannot hide this newer text.
    if (lockedWarning_) StopSequence(lockedWarning_);
    lockedWarning_ = StartSequence(LockedWarning());
    return;
  }
  AppController::IsFromModeSelection = false;
  AppController::IsFromMainMenu = true;
  engine::SceneManager::LoadScene(3);
}

// --- TurntableDrag

void TurntableDrag::Update() {
  idle_ += engine::Time::unscaledDeltaTime();
  // idle_ keeps growing while a finger rests without moving, so dragging_ is needed as well to
  // keep the model from spinning under it.
  if (dragging_ || idle_ < resumeDelay || !target) return;
  // Scaling by frame time keeps the speed independent of frame rate: a spinSpeed of 30 over 0.02
  // seconds turns 0.6 degrees. Unscaled time keeps it turning when game time is slowed or stopped.
  target->transform().Rotate(engine::Vec3(0, spinSpeed * engine::Time::unscaledDeltaTime(), 0));
}

void TurntableDrag::OnInitializePotentialDrag(engine::ui::PointerEventData& data) {
  // Without the threshold the model follows the finger from the first movement.
  data.useDragThreshold = false;
}

void TurntableDrag::OnBeginDrag(engine::ui::PointerEventData&) { dragging_ = true; }

void TurntableDrag::OnDrag(engine::ui::PointerEventData& data) {
  // Dragging right turns the near side of the model to the right, as a hand on it would.
  if (target) target->transform().Rotate(engine::Vec3(0, -data.delta.x * degreesPerPixel, 0));
  idle_ = 0;
}

void TurntableDrag::OnEndDrag(engine::ui::PointerEventData&) {
  dragging_ = false;
  // Restarts the count at release, so the full resumeDelay passes even after a long motionless
  // hold.
  idle_ = 0;
}
