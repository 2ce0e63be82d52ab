// The farm's repeated and flat models stay cheap to draw: hundreds of crop patches must not
// bring the full round shapes or a shadow each back into the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/farm_art/farm_models.hpp"
#include "scenes/farm_art/tractor_models.hpp"
#include "support/harness.hpp"

namespace art = scenes::farm_art;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Vec3;

namespace {

class FarmArtDetailTest : public ::testing::Test {
 protected:
  testing_support::Harness h_;
};

TEST_F(FarmArtDetailTest, PatchesAndMarksCastNoShadowAndUseCoarseShapes) {
  GameObject* patch = nullptr;
  GameObject* mark = nullptr;
  h_.Build([&](engine::Scene& s) {
    patch = &s.Create("Patch");
    GameObject* layers[9] = {};
    art::BuildPatchGround(patch->transform(), 3.0f);
    art::BuildPatchLayers(patch->transform(), 3.0f, layers);
    mark = &s.Create("Mark");
    art::BuildZoneMark(mark->transform(), Vec3(4, 0.05f, 4), engine::Color::Hex(0xffd23f));
  });
  const int fullSphere = engine::Meshes::UnitSphere()->triangleCount();
  for (GameObject* root : {patch, mark}) {
    const auto renderers = root->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (MeshRenderer* mr : renderers) {
      SCOPED_TRACE(mr->gameObject().name());
      EXPECT_FALSE(mr->castShadows);
      EXPECT_LE(mr->mesh->triangleCount(), fullSphere / 4);
    }
  }
}

// What is seen up close every moment of play, the tractors, their driver and the farmer, has
// small parts too (lamps, a beacon, hands, a nose, a steering wheel): a part a hand across
// takes no more corners than its size can show, so a round one costs at most a third of a
// full sphere, and a head at most a half.
TEST_F(FarmArtDetailTest, TheTractorsAndTheFarmersSmallRoundPartsTakeCornersForTheirSize) {
  std::vector<GameObject*> models;
  h_.Build([&](engine::Scene& s) {
    for (int i = 0; i < art::kTractorCount; ++i) {
      GameObject& spot = s.Create("Spot");
      models.push_back(&art::BuildTractorModel(spot.transform(), i));
      models.push_back(&art::BuildDriver(spot.transform(), Vec3(0, 1, 0)));
    }
    models.push_back(&art::BuildFarmer(s.Create("Yard").transform()));
  });
  const int fullSphere = engine::Meshes::UnitSphere()->triangleCount();
  int small = 0;
  for (GameObject* model : models)
    for (MeshRenderer* mr : model->GetComponentsInChildren<MeshRenderer>(true)) {
      const Vec3 size = mr->transform().lossyScale() * (mr->mesh->boundsMax - mr->mesh->boundsMin);
      const float across = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
      if (across > 0.45f || mr->mesh->triangleCount() <= 12) continue;  // big parts; boxes
      SCOPED_TRACE(mr->gameObject().name());
      ++small;
      EXPECT_LE(mr->mesh->triangleCount(), across <= 0.25f ? fullSphere / 3 : fullSphere / 2);
    }
  EXPECT_GT(small, 10);
}

// A field's cost follows its patches, not its plants: every stage layer draws one or two shared
// meshes, the same meshes in every patch of a size.
TEST_F(FarmArtDetailTest, EveryCropStageIsOneOrTwoSharedMeshesAPatch) {
  GameObject* layers[2][9] = {};
  h_.Build([&](engine::Scene& s) {
    for (auto& patch : layers) art::BuildPatchLayers(s.Create("Patch").transform(), 4.0f, patch);
  });
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(layers[0][i]->name());
    const auto a = layers[0][i]->GetComponentsInChildren<MeshRenderer>(true);
    const auto b = layers[1][i]->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GE(a.size(), 1u);
    EXPECT_LE(a.size(), 2u);
    ASSERT_EQ(a.size(), b.size());
    int triangles = 0;
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k]->mesh, b[k]->mesh) << "each patch built its own mesh";
      triangles += a[k]->mesh->triangleCount();
    }
    EXPECT_LE(triangles, 240);
  }
}

TEST_F(FarmArtDetailTest, FencePostsKeepTheirShadowsAndTreesCoarsenFarAway) {
  GameObject* fence = nullptr;
  GameObject* tree = nullptr;
  h_.Build([&](engine::Scene& s) {
    fence = &art::BuildFence(s.Create("Yard").transform(), Vec3(0), Vec3(0, 0, 10));
    tree = &art::BuildTree(s.Create("Wood").transform(), Vec3(0), 1.0f, 0);
  });
  int posts = 0, rails = 0;
  for (MeshRenderer* mr : fence->GetComponentsInChildren<MeshRenderer>(true)) {
    const std::string& name = mr->gameObject().name();
    if (name == "Post") {
      ++posts;
      EXPECT_TRUE(mr->castShadows);
    }
    if (name == "Rail") {
      ++rails;
      EXPECT_FALSE(mr->castShadows);
    }
  }
  EXPECT_GE(posts, 2);
  EXPECT_EQ(rails, 2);
  int crowns = 0;
  for (MeshRenderer* mr : tree->GetComponentsInChildren<MeshRenderer>(true)) {
    if (mr->gameObject().name().rfind("Crown", 0) != 0) continue;
    ++crowns;
    EXPECT_TRUE(mr->castShadows);
    ASSERT_TRUE(mr->mesh->lowDetail);
    EXPECT_LT(mr->mesh->lowDetail->triangleCount(), mr->mesh->triangleCount());
    EXPECT_LT(mr->mesh->triangleCount(), engine::Meshes::UnitSphere()->triangleCount());
  }
  EXPECT_EQ(crowns, 2);
}

}  // namespace
