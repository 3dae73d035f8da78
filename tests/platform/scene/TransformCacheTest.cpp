// World values of a transform are cached: after any change on the way up (a local value, a
// world setter, a new parent) they must be the values a fresh walk up the parents gives, bit for
// bit, and untouched branches must stay cached.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {

// The world values worked out from the local values alone, without any cache.
glm::mat4 FreshWorld(const Transform& t) {
  glm::mat4 m = t.LocalMatrix();
  for (Transform* p = t.Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
  return m;
}
glm::quat FreshRotation(const Transform& t) {
  glm::quat q = t.LocalRotation();
  for (Transform* p = t.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
  return q;
}
glm::vec3 FreshPosition(const Transform& t) {
  Transform* p = t.Parent();
  return p ? glm::vec3(FreshWorld(*p) * glm::vec4(t.LocalPosition(), 1.f)) : t.LocalPosition();
}

// Exactly equal, bit for bit: a cached value must be the one a fresh computation gives, not a
// near one (== on floats would also let -0 pass for +0).
template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(sizeof(T) % sizeof(std::uint32_t) == 0);
  using Words = std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)>;
  return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
}

class TransformCacheTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    root = Scene::Main().CreateObject("Root");
    mid = Scene::Main().CreateObject("Mid", root);
    leaf = Scene::Main().CreateObject("Leaf", mid);
    other = Scene::Main().CreateObject("Other");
    root->GetTransform().SetLocalPosition({3, 1, -2});
    root->GetTransform().SetLocalEulerAngles({0, 30, 0});
    mid->GetTransform().SetLocalPosition({0.5f, 0, 4});
    mid->GetTransform().SetLocalScale({2, 2, 2});
    leaf->GetTransform().SetLocalPosition({1, 0.25f, 0});
    leaf->GetTransform().SetLocalEulerAngles({10, 45, 5});
    other->GetTransform().SetLocalPosition({-7, 0, 9});
    other->GetTransform().SetLocalEulerAngles({0, -60, 0});
  }

  // Reads every cached value of the leaf (filling the caches), then checks them against fresh
  // values.
  void ExpectFresh(const std::string& step) {
    const Transform& t = leaf->GetTransform();
    EXPECT_TRUE(SameBits(t.LocalToWorld(), FreshWorld(t))) << step;
    EXPECT_TRUE(SameBits(t.WorldToLocal(), glm::inverse(FreshWorld(t)))) << step;
    EXPECT_TRUE(SameBits(t.Rotation(), FreshRotation(t))) << step;
    EXPECT_TRUE(SameBits(t.Position(), FreshPosition(t))) << step;
    const Transform& m = mid->GetTransform();
    EXPECT_TRUE(SameBits(m.LocalToWorld(), FreshWorld(m))) << step;
    EXPECT_TRUE(SameBits(m.Rotation(), FreshRotation(m))) << step;
  }

  GameObject* root{nullptr};
  GameObject* mid{nullptr};
  GameObject* leaf{nullptr};
  GameObject* other{nullptr};
};

TEST_F(TransformCacheTest, EveryKindOfChangeOnTheWayUpRenewsTheCachedValues) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"root local position",
       [&] {
         root->GetTransform().SetLocalPosition({-1, 2, 5});
       }},
      {"root local rotation", [&] { root->GetTransform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
      {"root local scale",
       [&] {
         root->GetTransform().SetLocalScale({1, 3, 0.5f});
       }},
      {"mid euler angles",
       [&] {
         mid->GetTransform().SetLocalEulerAngles({20, 0, 15});
       }},
      {"mid world position",
       [&] {
         mid->GetTransform().SetPosition({4, 4, 4});
       }},
      {"mid world rotation",
       [&] {
         mid->GetTransform().SetEulerAngles({0, 200, 0});
       }},
      {"leaf world position",
       [&] {
         leaf->GetTransform().SetPosition({0, 1, 0});
       }},
      {"leaf look at",
       [&] {
         leaf->GetTransform().LookAt({10, 0, 10});
       }},
      {"leaf translate",
       [&] {
         leaf->GetTransform().Translate({0.5f, 0, -0.5f});
       }},
      {"mid moved under another parent, local values kept", [&] { mid->SetParent(other, false); }},
      {"mid moved under another parent, world pose kept", [&] { mid->SetParent(root, true); }},
      {"mid made a root", [&] { mid->SetParent(nullptr, false); }},
      {"new parent moved",
       [&] {
         mid->SetParent(other, false);
         other->GetTransform().SetLocalPosition({1, 1, 1});
       }},
  };
  ExpectFresh("start");
  for (const Case& c : cases) {
    ExpectFresh(std::string("before: ") + c.name);  // the caches are filled
    c.change();
    ExpectFresh(c.name);
  }
}

TEST_F(TransformCacheTest, ChangedSinceSeesChangesOnTheWayUpOnly) {
  const uint64_t seen = Transform::Now();
  EXPECT_FALSE(leaf->GetTransform().ChangedSince(seen));
  other->GetTransform().SetLocalPosition({0, 5, 0});  // another branch
  EXPECT_FALSE(leaf->GetTransform().ChangedSince(seen));
  leaf->GetTransform().SetLocalPosition({2, 0, 0});  // below: does not move mid
  EXPECT_FALSE(mid->GetTransform().ChangedSince(seen));
  EXPECT_TRUE(leaf->GetTransform().ChangedSince(seen));

  const uint64_t later = Transform::Now();
  root->GetTransform().SetLocalScale({1, 1, 1});  // a write of any value counts as a change
  EXPECT_TRUE(leaf->GetTransform().ChangedSince(later));
  EXPECT_TRUE(mid->GetTransform().ChangedSince(later));

  const uint64_t before = Transform::Now();
  leaf->SetParent(other, false);
  EXPECT_TRUE(leaf->GetTransform().ChangedSince(before)) << "a new parent is a change";
  EXPECT_FALSE(mid->GetTransform().ChangedSince(before));
}

TEST_F(TransformCacheTest, InverseTransformPointUndoesTransformPointAfterChanges) {
  const glm::vec3 p(0.3f, -1.f, 2.f);
  for (int i = 0; i < 3; ++i) {
    root->GetTransform().SetLocalEulerAngles({0, 40.f * static_cast<float>(i), 0});
    mid->GetTransform().SetLocalPosition({static_cast<float>(i), 0, 1});
    const glm::vec3 w = leaf->GetTransform().TransformPoint(p);
    const glm::vec3 back = leaf->GetTransform().InverseTransformPoint(w);
    EXPECT_NEAR(glm::distance(back, p), 0.f, 1e-4f) << i;
  }
}

}  // namespace
