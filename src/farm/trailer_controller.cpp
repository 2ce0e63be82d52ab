// The animal trolley's loading and unloading scenes.
#include "farm/trailer_controller.hpp"

#include "farm/game_manager.hpp"
#include "farm/ui_manager.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

// The group of index n, or none when the trolley holds no such entry.
engine::GameObject* At(const std::vector<engine::Ref<engine::GameObject>>& list, int n) {
  // The two lists are filled separately and may differ in length, so the index is checked against
  // the one passed in: with three entries, 3 is logged and gives null.
  if (n < 0 || n >= static_cast<int>(list.size())) {
    engine::Log::Error("farm: the animal trolley has no group " + std::to_string(n));
    return nullptr;
  }
  return list[n].get();
}

// Asked anew at every step instead of being kept; without a manager the first group stands in.
int Group() {
  GameManager* gm = GameManager::Instance.get();
  return gm ? gm->TransportId : 0;
}

void EnableAnimator(engine::GameObject* o, bool on) {
  if (!o) return;
  if (auto* a = o->GetComponent<engine::Animator>()) a->SetEnabled(on);
}

}  // namespace

void TrailerController::Start() { StartSequence(TrailerCo()); }

void TrailerController::TrailerDowm() { StartSequence(TrailerCoDown()); }

// Counted from the start, the group walks from 1 s, is hidden at 9 s, and its standing counterpart
// appears at 9.6 s.
engine::Sequence TrailerController::TrailerCo() {
  EnableAnimator(DoorAnim.get(), true);
  co_await engine::Wait(1.0f);
  if (engine::GameObject* g = At(GroupAnim, Group())) {
    g->SetActive(true);
    EnableAnimator(g, true);
  }
  co_await engine::Wait(8.0f);
  if (engine::GameObject* g = At(GroupAnim, Group())) g->SetActive(false);
  co_await engine::Wait(0.6f);
  if (engine::GameObject* idle = At(IdleAnimals, Group())) idle->SetActive(true);
}

// The controls go at 1 s, the fade starts at 3 s, camera and animals change at 4 s, and the win
// comes at 10 s.
engine::Sequence TrailerController::TrailerCoDown() {
  co_await engine::Wait(1.0f);
  if (GameManager* gm = GameManager::Instance.get()) {
    SetShown(gm->VehicleCanvas, false);
    // A kinematic body ignores forces and gravity, so the tractor is not driven on during the
    // scene.
    if (engine::Rigidbody* body = gm->TractorBody()) body->SetKinematic(true);
  }
  co_await engine::Wait(2.0f);
  if (UiManager* ui = UiManager::Instance.get(); ui && ui->FadeSprite) {
    if (auto* a = ui->FadeSprite->GetComponent<engine::Animator>()) a->SetTrigger("PlayFade");
  }
  co_await engine::Wait(1.0f);
  SetShown(FinalCam, true);
  if (engine::GameObject* idle = At(IdleAnimals, Group())) idle->SetActive(false);
  if (engine::GameObject* g = At(GroupAnim, Group())) {
    // Loading left this group switched off, so it is activated before its animator is given the
    // trigger.
    g->SetActive(true);
    if (auto* a = g->GetComponent<engine::Animator>()) a->SetTrigger("MovingDown");
  }
  co_await engine::Wait(6.0f);
  if (engine::GameObject* g = At(GroupAnim, Group())) {
    EnableAnimator(g, false);
    g->SetActive(false);
  }
  // Looked up again because the manager may have gone during the waits.
  if (GameManager* gm = GameManager::Instance.get()) gm->GameWinScreen();
}
