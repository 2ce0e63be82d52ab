// The HUD manager: single and additional HUDs, the exact view class, injection of mediators,
// and HUDs that open or close HUDs from their own Show(), Hide() or buttons.
#include "harvest/core/hud_manager.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harvest/core/game_view.hpp"
#include "harvest/core/hud.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/mediator.hpp"
#include "support/harness.hpp"

namespace HudTests {

// Shared by the mediators below, which write their making, showing and hiding here. The fixture
// clears it for each test, and tests clear it again to look at one step alone.
std::vector<std::string> journal;
std::map<std::string, int> made;  // mediators made per name, for numbering them

class PanelView : public Game::UI::Hud::BaseHud {
 public:
  void OnEnable() override {}
  void OnDisable() override {}
};
// Derives from PanelView so that a lookup by dynamic_cast would accept it for a PanelView
// mediator. The tests use it to show that the exact class decides.
class WidePanelView : public PanelView {};
class MenuView : public Game::UI::Hud::BaseHud {
 public:
  void OnEnable() override {}
  void OnDisable() override {}
};
// Left out of the fixture's scene and of its Huds list, so a mediator for it finds no view.
class UnplacedView : public Game::UI::Hud::BaseHud {
 public:
  void OnEnable() override {}
  void OnDisable() override {}
};

// Records "<name>.show(live)" / "<name>.hide(dark)" with its view's state at that moment.
template <typename View>
class Recorded : public Game::Core::UI::Mediator<View> {
 public:
  // A missing map entry starts at 0, so the first mediator named "panel" becomes "panel1" and the
  // next "panel2". The number tells mediators of one type apart in the journal.
  explicit Recorded(const std::string& name) : name_(name + std::to_string(++made[name])) {
    journal.push_back(name_ + ".made");
  }
  Game::Managers::HudManager* manager() const { return _hudManager; }

 protected:
  void Show() override { journal.push_back(name_ + ".show" + State()); }
  void Hide() override { journal.push_back(name_ + ".hide" + State()); }

  // Filled by injection through the table below, so it is still null while the constructor runs.
  // Show and Hide may use it.
  Game::Managers::HudManager* _hudManager = nullptr;

 private:
  std::string State() const {
    // The call needs `this->` because the base class depends on the template parameter and a plain
    // name would not be looked up there.
    const View* view = this->View();
    return view->gameObject().activeSelf() ? "(live)" : "(dark)";
  }
  std::string name_;

 public:
  using Injections = Injection::Fields<&Recorded::_hudManager>;
};

struct Panel : Recorded<PanelView> {
  Panel() : Recorded("panel") {}
};
// Inherits the "panel" name and numbering, so in the journal it differs from a Panel by its number
// only.
struct SidePanel : Panel {};
struct Wide : Recorded<WidePanelView> {
  Wide() : Recorded("wide") {}
};
struct Unplaced : Recorded<UnplacedView> {
  Unplaced() : Recorded("unplaced") {}
};
// Draws on the same PanelView as Panel, so the two mediator types share one view object.
struct Garage : Recorded<PanelView> {
  Garage() : Recorded("garage") {}
};
// The menu opens the garage with itself and closes it with itself.
struct Menu : Recorded<MenuView> {
  Menu() : Recorded("menu") {}
  // The base records first, so the menu's own line comes before those of the garage it opens. The
  // call re-enters the manager while it is still showing the menu.
  void Show() override {
    Recorded::Show();
    _hudManager->ShowAdditional<Garage>();
  }
  // Mirrors Show: the menu's hide is recorded first, then the manager is re-entered to close the
  // garage.
  void Hide() override {
    Recorded::Hide();
    _hudManager->HideAdditional<Garage>();
  }
};
// Shares MenuView with Menu, which lets a test replace one single HUD by another on the same view.
struct Shop : Recorded<MenuView> {
  Shop() : Recorded("shop") {}
};
// A notice whose close button closes it, after which the handler still uses its members.
struct Notice : Recorded<PanelView> {
  Notice() : Recorded("notice") {}
  void OnCloseButton() {
    _hudManager->HideAdditional<Notice>();
    closedCount++;
    journal.push_back("notice closed " + std::to_string(closedCount));
  }
  int closedCount = 0;
};

}  // namespace HudTests

namespace {

using namespace HudTests;
using Journal = std::vector<std::string>;

// Sets up a scene with three HUD views and a manager that has had its injections applied. The
// injector is built from the context, so the context has to be declared before it.
struct HudFixture : testing::Test {
  HudFixture() {
    journal.clear();
    made.clear();
    harness.Build([this](engine::Scene& scene) {
      auto& entry = scene.Create("entry");
      gameView = &entry.AddComponent<Game::UI::GameView>();
      // The derived view stands first: only its exact mediator may take it.
      wide = &scene.Create("wide").AddComponent<WidePanelView>();
      panel = &scene.Create("panel").AddComponent<PanelView>();
      menu = &scene.Create("menu").AddComponent<MenuView>();
      gameView->Huds = {wide, panel, menu};
      // The views start inactive, so one that is live later must have been shown by the manager.
      for (auto* view : std::initializer_list<Game::UI::Hud::BaseHud*>{wide, panel, menu}) {
        view->gameObject().SetActive(false);
      }
    });
    // The manager depends on what is registered here. Without ApplyInstall it would refuse to show
    // a HUD, as the last test of this fixture checks on a bare one.
    context.Install(injector, huds, *gameView);
    context.ApplyInstall();
  }
  bool Live(const Game::UI::Hud::BaseHud* view) const { return view->gameObject().activeSelf(); }

  testing_support::Harness harness;
  Game::UI::GameView* gameView = nullptr;
  WidePanelView* wide = nullptr;
  PanelView* panel = nullptr;
  MenuView* menu = nullptr;
  Injection::Context context;
  Injection::Injector injector{context};
  Game::Managers::HudManager huds;
};

TEST_F(HudFixture, ShowingASingleHudClosesTheOneBeforeFirst) {
  Menu& first = huds.ShowSingle<Menu>();
  EXPECT_EQ(first.manager(), &huds);
  EXPECT_EQ(first.View(), menu);
  journal.clear();
  Shop& second = huds.ShowSingle<Shop>();
  // The old menu closes completely, and takes its garage with it, before the shop is even made.
  // Both hides read "(dark)" because the view is already inactive when Hide runs.
  EXPECT_EQ(journal,
            (Journal{"menu1.hide(dark)", "garage1.hide(dark)", "shop1.made", "shop1.show(live)"}));
  EXPECT_EQ(huds.OpenedHud(), &second);
  EXPECT_TRUE(huds.AdditionalHuds().empty());
  EXPECT_TRUE(Live(menu));  // shop shares the menu's view
  huds.HideSingle();
  // The second call finds no open HUD and must do nothing.
  huds.HideSingle();
  EXPECT_EQ(huds.OpenedHud(), nullptr);
  EXPECT_FALSE(Live(menu));
  // Closing takes the view away from the mediator, but the object itself can still be read here.
  EXPECT_EQ(second.View(), nullptr);
}

TEST_F(HudFixture, AdditionalHudsOfOneTypeCloseNewestFirst) {
  huds.ShowAdditional<Panel>();
  huds.ShowAdditional<Wide>();
  huds.ShowAdditional<Panel>();
  huds.ShowAdditional<SidePanel>();
  EXPECT_TRUE(Live(panel));
  EXPECT_TRUE(Live(wide));
  journal.clear();
  // The open list is panel1, wide1, panel2, panel3, the last being the SidePanel. Matching
  // includes derived mediators, so three of them close from the newest back and wide1 stays.
  huds.HideAdditional<Panel>();  // SidePanel is a Panel too
  EXPECT_EQ(journal, (Journal{"panel3.hide(dark)", "panel2.hide(dark)", "panel1.hide(dark)"}));
  ASSERT_EQ(huds.AdditionalHuds().size(), 1u);
  EXPECT_NE(dynamic_cast<Wide*>(huds.AdditionalHuds()[0].get()), nullptr);
  EXPECT_FALSE(Live(panel));
  EXPECT_TRUE(Live(wide));
  journal.clear();
  // No Panel is left and no single HUD was opened, so both calls must leave the journal empty.
  huds.HideAdditional<Panel>();
  huds.HideSingle();
  EXPECT_TRUE(journal.empty());
}

TEST_F(HudFixture, ViewsMatchTheirExactClass) {
  Panel& p = huds.ShowAdditional<Panel>();
  Wide& w = huds.ShowAdditional<Wide>();
  EXPECT_EQ(p.View(), panel);
  EXPECT_EQ(w.View(), wide);
  // No placed view has the class UnplacedView. The failed attempt must not leave an entry behind,
  // so the list keeps its 2 HUDs.
  EXPECT_THROW(huds.ShowAdditional<Unplaced>(), std::logic_error);
  EXPECT_EQ(huds.AdditionalHuds().size(), 2u);
}

TEST_F(HudFixture, AHudClosedFromItsOwnHandlerGetsOneHideAndOutlivesIt) {
  Notice& notice = huds.ShowAdditional<Notice>();
  journal.clear();
  // The handler closes its own HUD and then goes on to count and record, so the manager must keep
  // the mediator alive beyond HideAdditional. The journal shows one hide, followed by the
  // handler's own line.
  notice.OnCloseButton();
  EXPECT_EQ(journal, (Journal{"notice1.hide(dark)", "notice closed 1"}));
  EXPECT_TRUE(huds.AdditionalHuds().empty());
  harness.Frame();
  huds.ShowAdditional<Panel>();  // the closed notice is freed now, a frame later
  EXPECT_EQ(huds.AdditionalHuds().size(), 1u);
}

TEST_F(HudFixture, UsingTheManagerBeforeInjectionFails) {
  // Built outside the fixture's context, so nothing has been injected into it.
  Game::Managers::HudManager bare;
  EXPECT_THROW(bare.ShowAdditional<Panel>(), std::logic_error);
}

}  // namespace
