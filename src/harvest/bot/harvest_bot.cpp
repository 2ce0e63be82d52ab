// The bot's play: plan slides that cut every tile, swipe them one by one, close the
// level-complete screen and go on to the next layout.
#include "harvest/bot/harvest_bot.hpp"

#include <cstdio>
#include <set>

#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/flow/game_start_behaviour.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/flow/harvest_game_manager.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/player.hpp"
#include "harvest/level/player_states.hpp"
#include "harvest/level/slide_planner.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/harvest/harvest_scene.hpp"

namespace bot {

using namespace engine;

// Plays the game through queued pointer steps, one run per poll, so a press, its moves and its
// release reach the game in separate frames. The bot's sequences fill that queue and wait for it
// to drain before they look at the game again. Run enters the harvest mode, then repeats: wait for
// an idle vehicle in the play state, play the layout, wait for the old scene to go. The outcome is
// left in the static exitCode and failure, which Finish sets.
void BotInput::PollInput() {
  if (steps_.empty()) return;
  auto step = std::move(steps_.front());
  steps_.pop_front();
  step();
}

void BotInput::Tap(Vec2 at) {
  Push([at] { Input::PointerDown(0, at); });
  Push([at] { Input::PointerUp(0, at); });
}

void BotInput::Swipe(Vec2 from, Vec2 to, int frames) {
  Push([from] { Input::PointerDown(0, from); });
  for (int i = 1; i <= frames; ++i) {
    // The last move lands exactly on the end point: a 160-pixel swipe over 4 frames advances 40
    // pixels a frame.
    const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
    Push([p] { Input::SetPointer(p); });
  }
  Push([to] { Input::PointerUp(0, to); });
}

// Writes out only on success, so a failed lookup leaves the caller's point as it was.
bool WidgetCentre(const std::string& name, Vec2& out) {
  GameObject* go = FindObject(name);
  if (!go) return false;
  auto* rt = go->GetComponent<ui::RectTransform>();
  if (!rt) return false;
  out = rt->GetWorldRect().center();
  return true;
}

namespace {

// Accepts null, and refuses a button that is hidden or not interactable, so a true result means a
// tap should take effect.
bool ButtonCentre(const ui::Button* b, Vec2& out) {
  if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
  auto* rt = b->GetComponent<ui::RectTransform>();
  if (!rt) return false;
  out = rt->GetWorldRect().center();
  return true;
}

// Null while no scene with this behaviour is loaded; Run relies on that to notice the old scene
// going away.
Game::GameStartBehaviour* Entry() { return FindObjectOfType<Game::GameStartBehaviour>(); }

Injection::Context* Context() {
  auto* entry = Entry();
  return entry ? entry->Context() : nullptr;
}

// Serves as a test as well as a lookup: null means no context, no registered state manager, or a
// current state of another type.
template <typename T>
T* CurrentGameState() {
  auto* ctx = Context();
  if (!ctx || !ctx->Has(Game::Core::TypeOf<Game::States::GameStateManager>())) return nullptr;
  return dynamic_cast<T*>(ctx->Get<Game::States::GameStateManager>().Current());
}

Game::Level::Player::PlayerController* Player() {
  auto* ctx = Context();
  if (!ctx || !ctx->Has(Game::Core::TypeOf<Game::GameManager>())) return nullptr;
  return ctx->Get<Game::GameManager>().Player;
}

// False also when there is no player yet, so waiting loops simply keep waiting.
bool VehicleIdle() {
  auto* p = Player();
  return p && dynamic_cast<Game::Level::Player::PlayerStates::PlayerIdleState*>(
                  p->CurrentState()) != nullptr;
}

// A point where a press lands on the swipe surface and not on a button or popup above it.
bool SwipeStart(Vec2& out) {
  GameObject* surface = FindObject("SwipeSurface");
  if (!surface) return false;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Fractions of the screen, tried in order, so a popup over the middle still leaves other places
  // to start from.
  const Vec2 candidates[] = {{0.5f, 0.4f},  {0.3f, 0.35f}, {0.7f, 0.35f},
                             {0.5f, 0.25f}, {0.2f, 0.55f}, {0.8f, 0.55f}};
  for (Vec2 c : candidates) {
    const Vec2 p(c.x * w, c.y * h);
    GameObject* hit = ui::Raycast(p);
    if (hit && hit->transform().IsChildOf(surface->transform())) {
      out = p;
      return true;
    }
  }
  return false;
}

// Screen y grows upwards here, so Up is positive.
Vec2 ScreenDirection(Game::Level::SlideDirection d) {
  using Game::Level::SlideDirection;
  switch (d) {
    case SlideDirection::Right:
      return {1, 0};
    case SlideDirection::Left:
      return {-1, 0};
    case SlideDirection::Up:
      return {0, 1};
    case SlideDirection::Down:
      return {0, -1};
  }
  return {0, 0};
}

// Closes whatever ad the local network put over the game.
bool CloseAdIfShown(BotInput& input) {
  Vec2 at;
  GameObject* close = FindObject("Close");
  if (!close || !close->activeInHierarchy() || !WidgetCentre("Close", at)) return false;
  auto* b = close->GetComponent<ui::Button>();
  // True means the ad is in the way, not that it was tapped; callers hold off their own action and
  // ask again on a later frame.
  if (b && !b->IsInteractable()) return true;  // the countdown is still running
  input.Tap(at);
  return true;
}

// The first run asks for the player's name over the main menu; the bot keeps "Guest".
bool AnswerNameBoxIfShown(BotInput& input) {
  Vec2 at;
  GameObject* box = FindObject("ChangenameBox");
  if (!box || !box->activeInHierarchy() || !WidgetCentre("SaveNameButton", at)) return false;
  if (input.idle()) input.Tap(at);  // one tap at a time; the box closes with it
  return true;
}

}  // namespace

void HarvestBot::Start() { StartSequence(Run()); }

// Setting a code of zero or more also ends Run's loop, and only a non-empty reason is logged.
void HarvestBot::Finish(int code, std::string why) {
  exitCode = code;
  failure = std::move(why);
  if (!failure.empty()) Log::Error("Autoplay: " + failure);
}

Sequence HarvestBot::WaitForInput() {
  while (!input_.idle()) co_await NextFrame();
  // The queue is empty as soon as its last step is taken, so one more frame gives the game time to
  // react to it.
  co_await NextFrame();
}

Sequence HarvestBot::EnterHarvestMode() {
  // Splash, then the main menu's Play, then the mode screen's Harvest button.
  const std::pair<int, const char*> road[] = {{1, "PlayButton"}, {2, "HarvestButton"}};
  for (auto [scene, button] : road) {
    for (int i = 0; i < 1200 && SceneManager::activeSceneIndex() != scene; ++i)
      co_await NextFrame();
    Vec2 at;
    for (int i = 0; i < 600; ++i) {
      if (!CloseAdIfShown(input_) && !AnswerNameBoxIfShown(input_) && WidgetCentre(button, at))
        break;
      co_await NextFrame();
    }
    co_await WaitForInput();
    input_.Tap(at);
    co_await WaitForInput();
  }
}

Sequence HarvestBot::PlayLevel(int layoutIndex, bool& won) {
  won = false;
  auto* ctx = Context();
  const auto& config = ctx->Get<Game::Config::GameConfig>();
  const auto& layouts = scenes::harvest::ShippedLayouts(config);
  const Game::Level::Layout& layout = layouts[static_cast<size_t>(layoutIndex)];
  const Game::Level::SlidePlanner planner(layout);
  const float started = Time::time();
  int moves = 0;

  while (CurrentGameState<Game::States::GamePlayState>()) {
    if (Time::time() - started > levelTimeLimit) co_return;
    if (CloseAdIfShown(input_) || !VehicleIdle()) {
      co_await NextFrame();
      continue;
    }
    auto* tiles = FindObjectOfType<Game::Level::Collectibles::CollectiblesModuleView>();
    if (!tiles) co_return;
    std::vector<bool> cut(layout.tiles.size(), true);
    for (auto* view : tiles->CollectibleViews) {
      const int32_t i = layout.TileAt(Game::Level::WorldToCell(view->transform().position()));
      if (i >= 0) cut[static_cast<size_t>(i)] = false;
    }
    const auto start = Game::Level::WorldToCell(Player()->Transform().position());
    const auto plan = planner.PlanFrom(start, cut);
    if (plan.moves.empty()) {
      // Every tile is down: the level completes on its own shortly.
      co_await NextFrame();
      continue;
    }
    Vec2 from;
    if (!SwipeStart(from)) {
      co_await NextFrame();
      continue;
    }
    input_.Swipe(from, from + ScreenDirection(plan.moves.front().direction) * 160.0f);
    ++moves;
    co_await WaitForInput();
    // The drive starts on the release; wait for the vehicle to stand again.
    for (int i = 0; i < 6000 && !VehicleIdle() && CurrentGameState<Game::States::GamePlayState>();
         ++i)
      co_await NextFrame();
  }

  // Level complete: wait for the screen, let the count-up finish, close it.
  for (int i = 0; i < 3000; ++i) {
    if (auto* view = FindObjectOfType<Game::UI::Hud::LevelCompleteHudView>()) {
      Vec2 at;
      if (ButtonCentre(view->CloseButton(), at)) {
        const auto& model = ctx->Get<Game::GameManager>().Model;
        // Scored against the par the file ships (the planner's count for the whole field).
        std::printf("layout %d '%s': %d moves, par %d%s, cash %d\n", layoutIndex + 1,
                    layout.name.c_str(), moves, layout.par,
                    moves <= layout.par ? "" : " (over par)", model.CashLvl);
        std::fflush(stdout);
        co_await WaitRealtime(1.0f);
        if (ButtonCentre(view->CloseButton(), at)) input_.Tap(at);
        co_await WaitForInput();
        won = true;
        co_return;
      }
    }
    co_await NextFrame();
  }
}

Sequence HarvestBot::Run() {
  // The bot's object has to outlive the scene changes it causes, or this sequence would end with
  // the first one.
  DontDestroyOnLoad(gameObject());
  co_await EnterHarvestMode();
  std::set<int> finished;
  int layoutCount = -1;
  while (exitCode < 0) {
    // Wait for the play state of a freshly loaded harvest scene.
    int waited = 0;
    while (!CurrentGameState<Game::States::GamePlayState>() || !VehicleIdle()) {
      CloseAdIfShown(input_);
      // Counts frames across both conditions, so a missing play state and a vehicle that never
      // settles end in the same failure.
      if (++waited > 3600) {
        Finish(1, "the harvest mode never reached play");
        co_return;
      }
      co_await NextFrame();
    }
    auto* manager = HarvestGameManager::Instance.get();
    layoutCount = static_cast<int>(manager->Levels.size());
    // The saved level number is mapped to a layout index, and finished layouts are tracked by that
    // index.
    const int layout = manager->LayoutIndex(Prefs::GetInt("Level", 0));
    if (playEachLayoutOnce && finished.count(layout)) {
      Finish(0, "");
      co_return;
    }
    bool won = false;
    co_await PlayLevel(layout, won);
    if (!won) {
      // Layouts count from zero inside and from one in messages.
      Finish(1, "could not finish layout " + std::to_string(layout + 1));
      co_return;
    }
    finished.insert(layout);
    if (playEachLayoutOnce && static_cast<int>(finished.size()) >= layoutCount) {
      Finish(0, "");
      co_return;
    }
    // The close button reloads the scene: wait for the old play state to go.
    for (int i = 0; i < 600 && Entry(); ++i) co_await NextFrame();
  }
}

}  // namespace bot
