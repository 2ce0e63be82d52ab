// HUD views that draw an observable model: attaching, redrawing, detaching, and models or views
// that go away first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harvest/core/hud.hpp"
#include "harvest/core/observable.hpp"
#include "platform/core/prefab.hpp"
#include "support/harness.hpp"

namespace {

struct Wallet : Core::Observable {
  int cash = 0;
};
// An observable that is no Wallet, for a notification whose sender cannot be drawn as the view's
// model.
struct Other : Core::Observable {};

// Records each draw and each model change as text, so one list shows their order as well as their
// number.
class CashView : public Game::UI::Hud::BaseHudWithModel<Wallet> {
 public:
  void OnEnable() override {}
  void OnDisable() override {}
  std::vector<std::string> events;
  Wallet* Shown() const { return Model(); }

 protected:
  void OnModelChanged(Wallet& model) override {
    events.push_back("draw " + std::to_string(model.cash));
  }
  // Runs before the new model is stored: Model() still gives the old one. Replacing cash 1 by cash
  // 2 therefore records "apply 2 over 1".
  void OnApplyModel(Wallet* model) override {
    events.push_back(std::string("apply ") + (model ? std::to_string(model->cash) : "none") +
                     " over " + (Model() ? std::to_string(Model()->cash) : "none"));
  }
};

struct ModelFixture : testing::Test {
  ModelFixture() {
    harness.Build(
        [this](engine::Scene& scene) { view = &scene.Create("cash").AddComponent<CashView>(); });
  }
  testing_support::Harness harness;
  CashView* view = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(ModelFixture, WritingModelsAttachesDetachesAndDraws) {
  Wallet a, b;
  a.cash = 1;
  b.cash = 2;
  view->Model(&a);
  view->Model(&a);  // detached and attached again, one draw
  // The model was attached twice in a row, yet this must add a single "draw 1", which shows that
  // it is observed once.
  a.SetChanged();
  view->Model(&b);
  a.SetChanged();  // no longer observed
  // Writing null records "apply none over 2" and draws nothing, and b's later change goes unseen.
  view->Model(nullptr);
  b.SetChanged();
  EXPECT_EQ(view->events, (Events{"apply 1 over none", "draw 1", "apply 1 over 1", "draw 1",
                                  "draw 1", "apply 2 over 1", "draw 2", "apply none over 2"}));
}

TEST_F(ModelFixture, ANotifierOfAnotherClassRedrawsTheStoredModel) {
  Wallet a;
  a.cash = 5;
  Other other;
  view->Model(&a);
  view->events.clear();
  // The view now observes two objects. A change of `other` must draw the stored wallet, hence
  // "draw 5", and must not treat the sender as a Wallet.
  other.AddObserver(*view);
  other.SetChanged();
  EXPECT_EQ(view->events, (Events{"draw 5"}));
  other.RemoveObserver(*view);
}

TEST_F(ModelFixture, AFreedModelIsForgottenAndAFreedViewLeavesItsModel) {
  auto model = std::make_unique<Wallet>();
  view->Model(model.get());
  // Frees the model while the view still shows it. The view has to read null afterwards and not a
  // dangling pointer.
  model.reset();
  EXPECT_EQ(view->Shown(), nullptr);
  Wallet next;
  view->Model(&next);  // must not reach the freed model
  EXPECT_EQ(view->Shown(), &next);

  Wallet kept;
  view->Model(&kept);
  engine::Destroy(view->gameObject());
  harness.Frame();
  kept.SetChanged();  // the destroyed view is no longer an observer
  // The flag is still set because nothing has called Commit. The main point is that SetChanged got
  // through without reaching the destroyed view.
  EXPECT_TRUE(kept.IsChanged());
}

}  // namespace
