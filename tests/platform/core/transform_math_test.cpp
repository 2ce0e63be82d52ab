// Transforms, rotations, calendar time and the random generator.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/date_time.hpp"
#include "platform/core/random.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {
// Compares axis by axis, so the tolerance bounds each component's error and not the distance
// between the points. The checks don't stop at the first miss: one call can report all three axes.
void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Transforms, HierarchyPlacementAndSiblings) {
  Harness h;
  GameObject *a = nullptr, *b = nullptr, *c = nullptr;
  h.Build([&](Scene& s) {
    a = &s.Create("a");
    b = &s.Create("b");
    c = &s.Create("c");
  });
  a->transform().SetPosition(Vec3(10, 0, 0));
  a->transform().SetEulerAngles(Vec3(0, 90, 0));
  a->transform().SetLocalScale(Vec3(2));

  // With a turned 90 degrees about y, its local x axis points along world -z. The world offset of
  // +5 in z is therefore -5 along that axis, and a's scale of 2 halves it to the local x of -2.5.
  b->transform().SetPosition(Vec3(10, 0, 5));
  b->transform().SetParent(&a->transform());  // keeps its world place
  ExpectNear(b->transform().position(), Vec3(10, 0, 5));
  ExpectNear(b->transform().localPosition(), Vec3(-2.5f, 0, 0));
  ExpectNear(a->transform().forward(), Vec3(1, 0, 0));

  // Passing false keeps the local placement instead of the world one. The new child is appended
  // after b, hence index 1 until it is moved to the front.
  c->transform().SetParent(&a->transform(), false);
  EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(&a->transform().GetChild(0), &c->transform());
  EXPECT_EQ(a->transform().Find("b"), &b->transform());

  // b is already a child of a, so this call must leave a at the top of the hierarchy.
  a->transform().SetParent(&b->transform());  // a cycle is refused
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(Transforms, LookAtRotateAroundAndEulerRoundTrip) {
  Harness h;
  GameObject* a = nullptr;
  h.Build([&](Scene& s) { a = &s.Create("a"); });
  a->transform().LookAt(Vec3(0, 0, -5));
  ExpectNear(a->transform().forward(), Vec3(0, 0, -1));
  a->transform().SetPosition(Vec3(1, 0, 0));
  // A positive quarter turn about y takes +x to -z, so (1, 0, 0) ends at (0, 0, -1).
  a->transform().RotateAround(Vec3(0), Vec3(0, 1, 0), 90);
  ExpectNear(a->transform().position(), Vec3(0, 0, -1));

  // Different angle triples can describe the same orientation, so the round trip compares the
  // rotations and not the angles.
  const Vec3 eulers[] = {{0, 0, 0}, {30, 45, 10}, {0, 270, 0}, {350, 10, 5}, {10, 200, 300}};
  for (Vec3 e : eulers) {
    const Vec3 back = Rotation::ToEuler(Rotation::Euler(e));
    EXPECT_LT(Rotation::Angle(Rotation::Euler(back), Rotation::Euler(e)), 0.01f);
  }
  EXPECT_EQ(Vector3::MoveTowards(Vec3(0), Vec3(10, 0, 0), 3), Vec3(3, 0, 0));
  // The target is nearer than the step of 3, so the move ends on it and does not overshoot.
  EXPECT_EQ(Vector3::MoveTowards(Vec3(0), Vec3(1, 0, 0), 3), Vec3(1, 0, 0));
}

// The world matrix is kept between calls: every kind of change above or at a transform must
// still show in it, as if it were composed afresh from the chain.
TEST(Transforms, TheWorldPlacementFollowsEveryChangeAlongTheChain) {
  Harness h;
  GameObject *a = nullptr, *b = nullptr, *c = nullptr, *other = nullptr;
  h.Build([&](Scene& s) {
    a = &s.Create("a");
    b = &s.Create("b");
    c = &s.Create("c");
    other = &s.Create("other");
  });
  b->transform().SetParent(&a->transform(), false);
  c->transform().SetParent(&b->transform(), false);
  other->transform().SetPosition(Vec3(-7, 2, 1));
  // The offset from b makes a turn of b move c as well as turn it.
  c->transform().SetLocalPosition(Vec3(0, 0, 1));
  // Uses only local matrices and parent links, so a stale world matrix cannot leak into the
  // expected value. Each parent multiplies from the left, up to the root.
  auto composed = [&](const Transform& t) {
    Mat4 m = t.localMatrix();
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
  };
  // The rows build on one another and their order matters: c must be back under b, and b under
  // other, before the last two rows tell the old grandparent from the new one.
  const struct {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      {"the grandparent moves", [&] { a->transform().SetPosition(Vec3(3, 0, -2)); }},
      {"the parent turns", [&] { b->transform().SetLocalEulerAngles(Vec3(0, 90, 0)); }},
      {"the parent turns in place", [&] { b->transform().Rotate(Vec3(10, 0, 0)); }},
      {"the grandparent grows", [&] { a->transform().SetLocalScale(Vec3(2, 1, 3)); }},
      {"the object itself moves", [&] { c->transform().Translate(Vec3(1, 0, 0)); }},
      {"the parent goes under another", [&] { b->transform().SetParent(&other->transform()); }},
      {"the object goes to the top", [&] { c->transform().SetParent(nullptr); }},
      {"the object goes back under", [&] { c->transform().SetParent(&b->transform(), false); }},
      {"the old grandparent moves", [&] { a->transform().SetPosition(Vec3(50, 0, 0)); }},
      {"the new grandparent moves", [&] { other->transform().SetPosition(Vec3(0, 9, 0)); }},
  };
  for (const auto& k : cases) {
    (void)c->transform().localToWorldMatrix();  // read before the change, so it is kept
    (void)b->transform().position();
    k.apply();
    const Mat4 got = c->transform().localToWorldMatrix(), want = composed(c->transform());
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(got[col][row], want[col][row], 1e-4f) << k.change;
    // Column 3 of the matrix holds the translation, which the separate position accessor must
    // agree with.
    ExpectNear(c->transform().position(), Vec3(want[3]), 1e-4f);
  }
}

TEST(DateTimes, FormatParseAndRejectTable) {
  const auto dt = DateTime::FromParts(2024, 3, 5, 14, 7, 9);
  ASSERT_TRUE(dt);
  EXPECT_EQ(dt->ToString(), "2024/03/05 14:07:09");
  EXPECT_EQ(DateTime::Parse("2024/03/05 14:07:09"), dt);
  EXPECT_EQ(DateTime::FromParts(1, 1, 1)->Ticks(), 0);
  // Ticks are 100 nanoseconds long and count from the first day of year 1: 719162 days of
  // 864000000000 ticks each.
  EXPECT_EQ(DateTime::FromParts(1970, 1, 1)->Ticks(), 621355968000000000LL);
  EXPECT_EQ(DateTime::Parse("2024/02/29 00:00:00")->Day(), 29);
  // Parsing is strict about the calendar (29 February outside a leap year, month 13, hour 24) and
  // about the layout (separators, zero padding, trailing space).
  const char* bad[] = {"",
                       "2023/02/29 00:00:00",
                       "2024/13/01 00:00:00",
                       "2024-03-05 14:07:09",
                       "2024/03/05 24:00:00",
                       "2024/3/5 1:2:3",
                       "garbage garbage xx",
                       "2024/03/05 14:07:09 "};
  for (const char* b : bad) EXPECT_FALSE(DateTime::Parse(b)) << b;
  // 24 hours reach the same time on the 6th, and 12 more pass midnight to 02:07:09 on the 7th.
  const auto later = *dt + TimeSpan::FromHours(36);
  EXPECT_EQ(later.ToString(), "2024/03/07 02:07:09");
  EXPECT_DOUBLE_EQ((later - *dt).TotalHours(), 36.0);
}

TEST(Randomness, SeededAndWithinBounds) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 10));
  // Seeding again with the same value must restart the sequence, so the next 50 draws repeat the
  // first 50.
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 10), first[static_cast<size_t>(i)]);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound, giving 3, 4 or 5, while the float range below
    // may return either end.
    const int v = Random::Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    sawMin = sawMin || v == 3;
    const float f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
  }
  EXPECT_TRUE(sawMin);
  // An empty integer range yields its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}
