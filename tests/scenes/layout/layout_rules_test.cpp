// The checker's rules for words over words and for a second close mark under a panel's shade,
// on small screens of the kit's own widgets: what a player sees as a fault is reported, and the
// look-alikes of one (boxes that touch while the words do not, a button's caption and badge, a
// label hidden by the card written over it, a close mark the card covers) are not.
#include "scenes/layout/layout_rules.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/menu_fixture.hpp"
#include "platform/render/sprite.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/ui_kit.hpp"

namespace {

using engine::Transform;
using engine::Vec2;
using engine::Vec4;
using engine::ui::TextAnchor;
namespace kit = scenes::kit;

class LayoutRulesTest : public menus_test::MenuTest {
 protected:
  // The rules the screen `build` makes breaks, as "rule: widget".
  std::vector<std::string> BrokenOn(const std::function<void(Transform&)>& build) {
    h_.engine().LoadSceneNow([build](engine::Scene&) {
      engine::GameObject& canvas = kit::Canvas("Screen");
      build(canvas.transform());
    });
    h_.Frame();
    std::vector<std::string> out;
    for (const auto& b : scenes::layout::CheckScreen()) out.push_back(b.rule + ": " + b.widget);
    return out;
  }
};

engine::ui::Text& Words(Transform& parent, const std::string& name, const std::string& text,
                        Vec2 at, Vec2 size, float fontSize,
                        TextAnchor align = TextAnchor::MiddleCenter) {
  return kit::Label(kit::Place(parent, name, Vec2(0.5f), at, size), text, fontSize, kit::palette::kInk,
                    align);
}

TEST_F(LayoutRulesTest, WordsOverWordsAreReportedAndTheirLookAlikesAreNot) {
  struct Case {
    const char* what;
    std::function<void(Transform&)> build;
    std::vector<std::string> broken;
  };
  const std::vector<Case> cases = {
      {"two lines written over each other",
       [](Transform& s) {
         Words(s, "Upper", "Harvest rush", Vec2(0, 0), Vec2(500, 70), 48);
         Words(s, "Lower", "Harvest rush", Vec2(0, -20), Vec2(500, 70), 48);
       },
       {"text over text: Screen/Lower"}},
      {"two lines whose ink all but touches",
       [](Transform& s) {
         Words(s, "Title", "Level Complete!", Vec2(0, 0), Vec2(600, 80), 64);
         Words(s, "Under", "Tap to go on", Vec2(0, -44), Vec2(600, 40), 30);
       },
       {"text over text: Screen/Under"}},
      {"boxes over each other, words apart",
       [](Transform& s) {
         Words(s, "Left", "Coins", Vec2(0, 0), Vec2(700, 80), 40, TextAnchor::MiddleLeft);
         Words(s, "Right", "Gems", Vec2(0, 20), Vec2(700, 80), 40, TextAnchor::MiddleRight);
       },
       {}},
      {"lines a line apart whose boxes touch",
       [](Transform& s) {
         Words(s, "First", "Next free spin in", Vec2(0, 0), Vec2(500, 80), 30);
         Words(s, "Second", "3h 59m", Vec2(0, -60), Vec2(500, 80), 30);
       },
       {}},
      {"a button's caption and its badge",
       [](Transform& s) {
         auto& b = kit::Button(s, "Shop", "Shop", Vec2(0.5f), Vec2(0), Vec2(300, 90),
                               kit::palette::kButton, nullptr);
         Words(b.gameObject().transform(), "Badge", "New", Vec2(0, 10), Vec2(200, 60), 30);
       },
       {}},
      {"a card written over a label",
       [](Transform& s) {
         Words(s, "Behind", "Harvest rush", Vec2(0, 0), Vec2(500, 70), 48);
         engine::GameObject& card = kit::Place(s, "Card", Vec2(0.5f), Vec2(0), Vec2(600, 200));
         kit::Fill(card, Vec4(1), "PanelCream");
         Words(card.transform(), "OnCard", "Paused", Vec2(0, 10), Vec2(400, 70), 48);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words;
    for (const std::string& b : BrokenOn(c.build))
      if (b.rfind("text over text", 0) == 0) words.push_back(b);
    EXPECT_EQ(words, c.broken);
  }
}

// A panel open over a screen whose close mark is left outside its card: the player sees two.
TEST_F(LayoutRulesTest, ASecondCloseMarkUnderAPanelsShadeIsReportedUnlessTheCardHidesIt) {
  for (const bool underTheCard : {false, true}) {
    SCOPED_TRACE(underTheCard ? "under the card" : "beside the card");
    const std::vector<std::string> broken = BrokenOn([underTheCard](Transform& s) {
      engine::GameObject& mark = kit::Place(s, "Toggle", Vec2(1, 1),
                                            underTheCard ? Vec2(-400, -200) : Vec2(-60, -60),
                                            Vec2(72));
      kit::Fill(mark, Vec4(1), "Close");
      engine::GameObject& panel = kit::Box(s, "Panel", Vec2(0), Vec2(1));
      kit::Fill(panel, kit::palette::kShade);
      engine::GameObject& card = kit::Place(panel.transform(), "Card", Vec2(0.5f), Vec2(0),
                                            Vec2(900, 560));
      kit::Fill(card, Vec4(1), "PanelCream");
      auto& close = kit::IconButton(card.transform(), "CloseButton", "Close", "", Vec2(1, 1),
                                    Vec2(-40, -40), Vec2(80), kit::palette::kButton, nullptr);
      kit::Closable(panel, {&close}, false);
    });
    std::vector<std::string> marks;
    for (const std::string& b : broken)
      if (b.rfind("close mark behind", 0) == 0) marks.push_back(b);
    if (underTheCard) {
      EXPECT_TRUE(marks.empty()) << marks.front();
    } else {
      EXPECT_EQ(marks, std::vector<std::string>{"close mark behind: Screen/Toggle"});
    }
  }
}

// A masked list of labels, one scrolled far below the screen, one half under the mask's lower
// edge and one across the list's side: a list that scrolls to the first two shows the player no
// fault there (the mask cuts them, a drag brings them in), the one across its side is cut
// whichever way the list scrolls; in a list that cannot scroll up and down the first two are
// faults as well.
TEST_F(LayoutRulesTest, AScrollListsMaskedLabelsAreJudgedByWhatTheListCanShow) {
  struct Case {
    const char* what;
    bool vertical;
    std::vector<std::string> broken;
  };
  const std::vector<Case> cases = {
      {"a list that scrolls up and down", true, {"across its panel: Screen/List/Content/Side"}},
      {"a list that scrolls sideways only",
       false,
       {"off screen: Screen/List/Content/Far", "across its panel: Screen/List/Content/Edge",
        "across its panel: Screen/List/Content/Side"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> broken;
    for (const std::string& b : BrokenOn([&c](Transform& s) {
           // 500x300 at the screen's middle; its content runs 1200 units down from its top.
           engine::GameObject& list = kit::Place(s, "List", Vec2(0.5f), Vec2(0), Vec2(500, 300));
           kit::Fill(list, Vec4(0.1f, 0.13f, 0.19f, 1));
           list.AddComponent<engine::ui::RectMask2D>();
           auto& scroll = list.AddComponent<engine::ui::ScrollRect>();
           engine::GameObject& content =
               kit::Place(list.transform(), "Content", Vec2(0.5f, 1), Vec2(0, -600), Vec2(500, 1200));
           scroll.SetContent(content.GetComponent<engine::ui::RectTransform>());
           scroll.SetVertical(c.vertical);
           scroll.SetHorizontal(!c.vertical);
           Words(content.transform(), "Far", "Tumbleweed", Vec2(0, -500), Vec2(240, 40), 30);
           Words(content.transform(), "Edge", "Meadowlark", Vec2(0, 300), Vec2(240, 40), 30);
           Words(content.transform(), "Side", "Sprout", Vec2(250, 450), Vec2(240, 40), 30);
         }))
      if (b.rfind("off screen", 0) == 0 || b.rfind("across its panel", 0) == 0)
        broken.push_back(b);
    EXPECT_EQ(broken, c.broken);
  }
}

}  // namespace
