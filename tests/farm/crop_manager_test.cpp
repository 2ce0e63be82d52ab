// Crop patches: the starting layers by level kind, the layer table of the eight work tags, and
// counting a patch once, on its first tagged contact, through real trigger contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "farm_fixture.hpp"

using namespace engine;
using farm_test::FarmFixture;
using farm_test::LevelOptions;

namespace {

// Which of the nine layers show, in field order, as a string of 0 and 1.
std::string Layers(const CropManager& c) {
  const Ref<GameObject>* layers[] = {&c.Plough,          &c.SmallFeilds,  &c.WaterFeilds,
                                     &c.DullSmallFeilds, &c.MidGrowFeild, &c.DustMidGrowFeild,
                                     &c.GrownWheat,      &c.CuttedWheat,  &c.WhiteFeild};
  std::string out;
  for (auto* l : layers) out += (*l && (*l)->activeSelf()) ? '1' : '0';
  return out;
}

class CropPatches : public FarmFixture {
 protected:
  int counted = 0;
  // A tagged collider standing in for an implement's working part, touching a patch.
  void Touch(CropManager& patch, const char* tag) {
    GameObject& tool = GameObject::Create(std::string("Tool ") + tag);
    tool.SetTag(tag);
    auto& collider = tool.AddComponent<BoxCollider>(Vec3(1));
    patch.OnTriggerEnter(collider);
    Destroy(tool);
  }
};

TEST_F(CropPatches, StartingLayersFollowTheLevelFlagsOneSecondIn) {
  struct Case {
    const char* name;
    LevelOptions o;
    const char* layers;
  };
  auto with = [](auto set) {
    LevelOptions o;
    set(o);
    return o;
  };
  const Case cases[] = {
      {"sowing", with([](LevelOptions& o) { o.small = true; }), "100000000"},
      {"watering", with([](LevelOptions& o) { o.water = true; }), "000100000"},
      {"spraying", with([](LevelOptions& o) { o.pest = true; }), "000010000"},
      {"harvest", with([](LevelOptions& o) { o.harvest = true; }), "000000100"},
      {"stubble", with([](LevelOptions& o) { o.dem = true; }), "000000010"},
      {"sowing and harvest", with([](LevelOptions& o) { o.small = o.harvest = true; }),
       "100000100"},
      {"plain", LevelOptions{}, "000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    BuildLevel(c.o);
    auto patches = Patches();
    ASSERT_EQ(patches.size(), 4u);
    EXPECT_EQ(Layers(*patches[0]), "000000000");
    StepSeconds(1.05);
    for (auto* p : patches) EXPECT_EQ(Layers(*p), c.layers);
  }
}

TEST_F(CropPatches, EachWorkTagSwitchesItsLayersAndCountsThePatch) {
  struct Case {
    const char* tag;
    const char* before;
    const char* after;
    bool counts;
  };
  const Case cases[] = {
      {"Plough", "000000000", "100000000", true},
      {"SmallWheat", "100000000", "110000000", true},
      {"Fertilizer", "000100000", "001000000", true},
      {"Water", "000100000", "001000000", true},
      {"Pest", "000010000", "000001000", true},
      {"harvester", "000000100", "000000010", true},
      {"CropRemover", "000000010", "000000001", true},
      {"Planer", "100000000", "000000000", true},
      {"Harvester", "000000100", "000000100", false},  // the tag is lower case
      {"TractorMesh", "000000100", "000000100", false},
  };
  LevelOptions o;
  o.patches = 1;
  BuildLevel(o);
  CropManager& patch = *Patches()[0];
  CropManager::iscrossed.Add([this] { ++counted; });
  const Ref<GameObject>* layers[] = {
      &patch.Plough,          &patch.SmallFeilds,  &patch.WaterFeilds,
      &patch.DullSmallFeilds, &patch.MidGrowFeild, &patch.DustMidGrowFeild,
      &patch.GrownWheat,      &patch.CuttedWheat,  &patch.WhiteFeild};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    for (int k = 0; k < 9; ++k) (*layers[k])->SetActive(c.before[k] == '1');
    patch.onecheck = false;
    ui->CropImgObj->SetActive(false);
    counted = 0;
    Touch(patch, c.tag);
    EXPECT_EQ(Layers(patch), c.after);
    EXPECT_EQ(counted, c.counts ? 1 : 0);
    EXPECT_TRUE(Shown(ui->CropImgObj));  // whatever touched the patch
    Steps(1);
  }
}

TEST_F(CropPatches, ThePatchCountsBeforeItsLayersChangeAndOnlyOnce) {
  LevelOptions o;
  o.patches = 2;
  o.small = true;
  BuildLevel(o);
  StepSeconds(1.05);
  CropManager& patch = *Patches()[0];
  std::string seen;
  CropManager::iscrossed.Add([&] { seen = Layers(patch); });
  Touch(patch, "Planer");
  EXPECT_EQ(seen, "100000000");  // the progress handler ran before the switch
  EXPECT_EQ(Layers(patch), "000000000");
  EXPECT_EQ(level().i, 1);
  Touch(patch, "Plough");
  EXPECT_EQ(Layers(patch), "100000000");
  EXPECT_EQ(level().i, 1);
}

TEST_F(CropPatches, AHarvesterDrivenOverTheFieldCountsEachPatchOnce) {
  LevelOptions o;
  o.harvest = true;
  o.patches = 3;
  BuildLevel(o);
  StepSeconds(1.05);
  // The cutting collider rides on a kinematic body, as it does under the tractor.
  GameObject& cutter = GameObject::Create("Cutter");
  cutter.SetTag("harvester");
  cutter.transform().SetPosition({-10, 0.5f, 20});
  cutter.AddComponent<BoxCollider>(Vec3(1, 1, 1));
  cutter.AddComponent<Rigidbody>(10.0f).SetKinematic(true);
  auto drive = [&] {
    for (float x = -6; x <= 12; x += 0.5f) {
      cutter.transform().SetPosition({x, 0.5f, 20});
      Steps(1);
    }
  };
  drive();
  for (auto* p : Patches()) EXPECT_EQ(Layers(*p), "000000010");
  EXPECT_EQ(level().i, 3);
  EXPECT_EQ(ui->CropFillPercent->text(), "100%");
  cutter.transform().SetPosition({-10, 0.5f, 20});
  Steps(2);
  drive();  // again over the stubble: nothing more counts
  EXPECT_EQ(level().i, 3);
}

}  // namespace
