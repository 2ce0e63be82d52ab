// The wheel and the calendar drawn offscreen: the wedges in their colours round the hub, the
// pointer over the top, the calendar's seven tiles with the claim button. Set
// FURROW_SHOT_DIR to keep the pictures. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/app/window_backend.hpp"
#include "platform/core/prefab.hpp"
#include "platform/render/image_io.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "reward_scene.hpp"
#include "rewards/daily_reward_manager.hpp"
#include "rewards/reward_ad_panels.hpp"
#include "support/clicks.hpp"

using namespace engine;

namespace {

struct Rgb {
  int r, g, b;
};

Rgb At(const Image& image, Vec2 p) {
  const uint8_t* px = image.at(static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
  return {px[0], px[1], px[2]};
}

Vec2 Centre(const std::string& name) {
  ui::UpdateLayout();
  return FindObject(name)->GetComponent<ui::RectTransform>()->GetWorldRect().center();
}

void Keep(const Image& shot, const std::string& name) {
  if (const char* dir = std::getenv("FURROW_SHOT_DIR"))
    WritePng(std::string(dir) + "/" + name, shot);
}

TEST(RewardScreens, WheelAndCalendarAreDrawn) {
  rewards_test::RewardScene scene;
  auto backend = CreateBackend(BackendKind::Offscreen, 1280, 720, {});
  if (!backend->hasGl()) GTEST_SKIP() << "no GL context for offscreen rendering";
  backend->SetUiSource([](std::vector<ui::UiDrawItem>& out) { ui::CollectDrawList(out); });
  auto& h = scene.harness();
  // Attached, the backend draws every frame; it joins only for the pictures, so the long waits
  // (a turning wheel, the chest's count-up) cost nothing to draw.
  auto shoot = [&](Image& out, const std::string& name) {
    backend->Attach(h.engine());
    const bool ok = backend->CaptureFrame(out);
    backend->Detach();
    Keep(out, name);
    return ok;
  };
  auto wait = [&](const std::function<bool()>& pred, double seconds) {
    const bool ok = scene.Await(pred, seconds);
    h.Frame();
    return ok;
  };
  h.Frames(3);
  scene.panels().spin->OpenSpinPanel();
  h.Frames(3);

  Image shot;
  ASSERT_TRUE(shoot(shot, "reward_wheel.png"));
  // Segment 0's wedge sits under the pointer, in the first wedge colour (orange).
  const Vec2 wheel = Centre("Wheel");
  const Rgb top = At(shot, wheel + Vec2(0, 72));
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 90);
  // Segment 2 (green) is a quarter turn clockwise, on the right.
  const Rgb right = At(shot, wheel + Vec2(72, 0));
  EXPECT_GT(right.g, right.r);
  EXPECT_GT(right.g, right.b);
  // The pointer is red.
  const Rgb pointer = At(shot, Centre("Pointer") + Vec2(0, 4));
  EXPECT_GT(pointer.r, 150);
  EXPECT_LT(pointer.g, 110);

  // The prize popup after a paid spin.
  scene.panels().spin->UsePaidSpin();
  ASSERT_TRUE(wait([] { return testing_support::IsShown("SpinRewardPanel"); }, 13));
  ASSERT_TRUE(shoot(shot, "reward_prize.png"));
  const Rgb collect = At(shot, Centre("CollectButton") + Vec2(-100, 0));
  EXPECT_GT(collect.g, collect.r) << "the green collect button";
  FindObject("SpinRewardPanel")->SetActive(false);

  scene.panels().spin->CloseSpinPanel();
  scene.panels().dailyPanel->SetActive(true);
  h.Frames(3);
  ASSERT_TRUE(shoot(shot, "reward_calendar.png"));
  const Rgb claim = At(shot, Centre("ClaimButton") + Vec2(-110, 0));
  EXPECT_GT(claim.g, claim.r) << "the green claim button";

  // The daily gift's popup over the calendar.
  ASSERT_TRUE(testing_support::Click(h, "DailyGiftButton"));
  h.Frame();
  ASSERT_TRUE(shoot(shot, "reward_gift.png"));
  const Rgb giftClaim = At(shot, Centre("GiftClaimButton") + Vec2(-100, 0));
  EXPECT_GT(giftClaim.g, giftClaim.r) << "the green claim button of the gift";
  ASSERT_TRUE(testing_support::Click(h, "GiftCloseButton"));

  // The chest once it has counted, with a notice over it.
  scene.panels().calendar->Claim();
  ASSERT_TRUE(wait([] { return testing_support::IsShown("OkButton"); }, 10));
  scene.panels().video.panels->NoAdAvailable();
  h.Frame();
  ASSERT_TRUE(shoot(shot, "reward_box.png"));
  const Rgb ok = At(shot, Centre("OkButton") + Vec2(-90, 0));
  EXPECT_GT(ok.g, ok.r) << "the green OK button";
}

}  // namespace
