// The rewards' data: easing curves from key lists, prize records, and the shipped files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "platform/resources/resources.hpp"
#include "rewards/animation_curve.hpp"
#include "rewards/tovo_reward.hpp"
#include "scenes/rewards/reward_panels.hpp"
#include "scenes/ui_kit.hpp"
#include "support/harness.hpp"

using engine::AssetContext;
using engine::AssetError;
using rewards::AnimationCurve;

namespace {

// Checks how reward data is read, from single curves and prize records up to the panels built from
// whole files. The first tests parse JSON written in place and look at the shipped wheel; the last
// ones point the resource root at a temporary copy, damage one file at a time and read the error
// that stops the build. That root is shared by the whole test program, so the fixture puts it back
// afterwards.
TEST(SpinCurves, EvaluateAndRefuseBadKeys) {
  const auto ctx = AssetContext("rewards/spin_wheel.json", "curves[0]");
  const AnimationCurve linear =
      AnimationCurve::FromJson(nlohmann::json::parse("[[0,0],[1,1]]"), ctx);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
  // Times outside the keys hold the nearest end value: -1 gives 0 and 2 gives 1.
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(linear.Evaluate(2), 1);
  // A key may have two numbers or four. Here the 3 in the first key lifts the middle above the
  // straight line's 0.5, while the end stays at 1.
  const AnimationCurve easeOut =
      AnimationCurve::FromJson(nlohmann::json::parse("[[0,0,0,3],[1,1,0,0]]"), ctx);
  EXPECT_GT(easeOut.Evaluate(0.5f), 0.5f) << "fast first, slow at the end";
  EXPECT_FLOAT_EQ(easeOut.Evaluate(1), 1);

  // Each row pairs a key list with a part of the message it must cause; three numbers in a key are
  // refused.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"[[0,0]]", "at least two keys"},
      {"[[0,0],[0,1]]", "key times must rise"},
      {"[[0,0],[1,1,2]]", "[time, value]"},
      {"[[0,0],\"x\"]", "expected array"},
  };
  for (const auto& [text, message] : bad) {
    try {
      AnimationCurve::FromJson(nlohmann::json::parse(text), ctx);
      ADD_FAILURE() << text << " was accepted";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
      // The path comes from the context passed in; no file is opened here.
      EXPECT_NE(std::string(e.what()).find("rewards/spin_wheel.json"), std::string::npos);
    }
  }
}

TEST(Prizes, RecordsAndTheShippedFiles) {
  const auto ctx = AssetContext("test.json");
  // Each reward leaves out a different field, so the defaults show: "Coins" for the pref name and
  // 100 for the priority.
  const Tovo_Reward r = Tovo_Reward::FromJson(
      nlohmann::json::parse(R"({"name":"Gems","rewards":[{"prefsValue":"Crystals","value":3},
                                {"value":9,"addValue":false}]})"),
      ctx);
  EXPECT_EQ(r._name, "Gems");
  EXPECT_EQ(r.priority, 100);
  ASSERT_EQ(r._rewards.size(), 2u);
  EXPECT_EQ(r._rewards[1].prefsValue, "Coins");
  EXPECT_FALSE(r._rewards[1].addValue);
  EXPECT_THROW(Tovo_Reward::FromJson(nlohmann::json::parse(R"({"priority":"high"})"), ctx),
               AssetError);
  EXPECT_THROW(
      Tovo_Reward::FromJson(nlohmann::json::parse(R"({"rewards":[{"prefsValue":""}]})"), ctx),
      AssetError);

  const auto wheel = engine::Resources::LoadJson("rewards/spin_wheel");
  const auto segments = Tovo_Reward::ListFromJson(wheel, "segments",
                                                  engine::Resources::Context("rewards/spin_wheel"));
  ASSERT_GE(segments.size(), 8u);
  int rare = 0;
  // Each match adds 1, and a priority counts as rare from 1 to 20.
  for (const auto& s : segments) rare += s.priority > 0 && s.priority <= 20;
  EXPECT_EQ(rare, 1) << "one rare big prize";
  EXPECT_GE(wheel.at("curves").size(), 3u);
  EXPECT_EQ(wheel.at("freeSpinIntervalMs").get<int>(), 4 * 60 * 60 * 1000);
}

}  // namespace

namespace {

// A copy of the shipped reward files in a folder of its own, one of them changed.
class BadRewardData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old root must be saved before Reset, which copies from it and then replaces it.
    original_ = engine::Resources::Root();
    Reset();
  }
  // Fresh copies of the shipped files.
  void Reset() {
    dir_ = std::filesystem::path(::testing::TempDir()) / "furrow_reward_assets";
    // The folder is emptied first because copy_file fails when the target exists, and so that no
    // damage is left from the case before.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "rewards");
    for (const char* f : {"spin_wheel.json", "daily_gift.json", "calendar.json"}) {
      std::filesystem::copy_file(std::filesystem::path(original_) / "rewards" / f,
                                 dir_ / "rewards" / f);
    }
    engine::Resources::SetRoot(dir_.string());
  }
  void TearDown() override { engine::Resources::SetRoot(original_); }
  void Write(const std::string& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // panels load it.
    std::ofstream(dir_ / "rewards" / file) << text;
  }
  // The message building the panels stops with, or "" when they build.
  std::string BuildError() {
    // Each build gets its own harness, so a build that stopped halfway leaves nothing for the next
    // one.
    testing_support::Harness h;
    try {
      h.Build(
          [](engine::Scene&) { scenes::BuildRewardPanels(scenes::kit::Canvas("C").transform()); });
    } catch (const AssetError& e) {
      return e.what();
    }
    return "";
  }
  std::string original_;
  std::filesystem::path dir_;
};

TEST_F(BadRewardData, StopsNamingTheFileAndField) {
  // The unchanged copies must build first; otherwise an error below might not come from the
  // damaged file.
  EXPECT_EQ(BuildError(), "");
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"spin_wheel.json",
       R"({"segments":[{"name":"X","sprite":"NoSuchPicture"}],"curves":[[[0,0],[1,1]]]})",
       "segments[0].sprite"},
      {"spin_wheel.json", R"({"segments":[{"priority":0}],"curves":[[[0,0],[1,1]]]})",
       "priority above 0"},
      {"spin_wheel.json", R"({"segments":[{"name":"X"}],"curves":[]})", "curves"},
      {"calendar.json", R"({"rewardCounts":[1,2,3]})", "exactly 7 days"},
      {"daily_gift.json", R"({"days":[{"rewards":[{"value":"lots"}]}]})",
       "days[0].rewards[0].value"},
  };
  for (const auto& [file, text, field] : cases) {
    Reset();
    Write(file, text);
    const std::string error = BuildError();
    // Cutting the five characters of ".json" leaves "rewards/spin_wheel", which matches a message
    // with or without the extension.
    EXPECT_NE(error.find("rewards/" + file.substr(0, file.size() - 5)), std::string::npos) << error;
    EXPECT_NE(error.find(field), std::string::npos) << error;
  }
}

}  // namespace
