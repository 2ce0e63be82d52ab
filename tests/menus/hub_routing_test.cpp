// The loading hub's routing table and its progress numbers.
#include <gtest/gtest.h>

#include "menus/app_controller.hpp"

TEST(HubRouting, FirstFlagInOrderWinsAndOnlyItIsCleared) {
  // The five flags set before the call, the destination expected, and the same five flags as they
  // should stand afterwards.
  struct Case {
    const char* name;
    bool next, home, fromMain, fromChar, glanvoy;
    int destination;
    bool leftNext, leftHome, leftFromMain, leftFromChar, leftGlanvoy;
  };
  // Rows with two flags show the order. With home and harvest both set, the hub goes to 1 and
  // leaves harvest set, so another call would then go to 5. With no flag set the answer is -1.
  const Case cases[] = {
      {"next", true, false, false, false, false, 4, false, false, false, false, false},
      {"home", false, true, false, false, false, 1, false, false, false, false, false},
      {"garage next", false, false, true, false, false, 4, false, false, false, false, false},
      {"garage back", false, false, false, true, false, 2, false, false, false, false, false},
      {"harvest", false, false, false, false, true, 5, false, false, false, false, false},
      {"home and harvest", false, true, false, false, true, 1, false, false, false, false, true},
      {"garage back and harvest", false, false, false, true, true, 2, false, false, false, false,
       true},
      {"none", false, false, false, false, false, -1, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The flags are static and outlive each case, so one left set on purpose would otherwise leak
    // into the next row.
    AppController::ResetForTests();
    AppController::IsNextBtn = c.next;
    AppController::IsHomeBtn = c.home;
    AppController::IsFromMainMenu = c.fromMain;
    AppController::IsFromCharacterSelection = c.fromChar;
    AppController::IsGlanvoyBtn = c.glanvoy;
    // Set in every row, including the one that expects -1, which shows that this flag alone leads
    // nowhere.
    AppController::IsFromModeSelection = true;
    EXPECT_EQ(menus::RouteFromHub(), c.destination) << c.name;
    EXPECT_EQ(AppController::IsNextBtn, c.leftNext) << c.name;
    EXPECT_EQ(AppController::IsHomeBtn, c.leftHome) << c.name;
    EXPECT_EQ(AppController::IsFromMainMenu, c.leftFromMain) << c.name;
    EXPECT_EQ(AppController::IsFromCharacterSelection, c.leftFromChar) << c.name;
    EXPECT_EQ(AppController::IsGlanvoyBtn, c.leftGlanvoy) << c.name;
    EXPECT_TRUE(AppController::IsFromModeSelection) << "the hub never clears it";
  }
  AppController::ResetForTests();
}

TEST(HubRouting, ProgressBarAndText) {
  struct Case {
    float progress, fill;
    int percent;
  };
  // The bar is full at a progress of 0.9: 0.45 / 0.9 gives 0.5, and 0.513 / 0.9 gives 0.57. At 1.0
  // the quotient would be about 1.11, so the fill is held at 1.
  const Case cases[] = {{0, 0, 0},      {0.45f, 0.5f, 50}, {0.3f, 1.0f / 3, 33},
                        {0.9f, 1, 100}, {1.0f, 1, 100},    {0.513f, 0.57f, 57}};
  for (const Case& c : cases) {
    EXPECT_NEAR(menus::ProgressFill(c.progress), c.fill, 1e-6f) << c.progress;
    // The percentage is taken from the computed fill, not the table's, so the two functions are
    // checked together.
    EXPECT_EQ(menus::ProgressPercent(menus::ProgressFill(c.progress)), c.percent) << c.progress;
  }
}
