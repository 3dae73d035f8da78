#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/visual/Camera.h"
#include "platform/visual/DirectionalLight.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/VisualRegistration.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
class VisualSceneTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    RegisterVisualComponents();
  }
};
}  // namespace

TEST_F(VisualSceneTest, CameraLooksAlongItsForwardWithPlusXOnTheRight) {
  GameObject* g = Scene::Main().CreateObject("Main Camera");
  Camera* cam = g->AddComponent<Camera>();
  const glm::vec2 screen(750, 1334);
  struct Case {
    glm::vec3 camPos, camEuler, world;
    int side;  // -1 left of centre, 0 centre, +1 right
    int vertical;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, 0, 0},     // straight ahead
      {{0, 0, 0}, {0, 0, 0}, {3, 0, 10}, +1, 0},    // +X is on the right
      {{0, 0, 0}, {0, 0, 0}, {0, 3, 10}, 0, +1},    // +Y is up
      {{0, 0, 0}, {0, 90, 0}, {10, 0, -3}, +1, 0},  // turned to +X: -Z is on its right
      {{0, 10, -10}, {45, 0, 0}, {0, 0, 0}, 0, 0},  // a follow camera pitched down at the origin
  };
  for (const Case& c : cases) {
    g->GetTransform().SetPosition(c.camPos);
    g->GetTransform().SetEulerAngles(c.camEuler);
    glm::vec3 s = cam->WorldToScreenPoint(c.world, screen);
    EXPECT_GT(s.z, 0.f);
    auto sign = [](float v, float mid) { return v > mid + 1.f ? 1 : (v < mid - 1.f ? -1 : 0); };
    EXPECT_EQ(sign(s.x, screen.x / 2), c.side) << s.x;
    EXPECT_EQ(sign(s.y, screen.y / 2), c.vertical) << s.y;
  }
  g->GetTransform().SetPosition({0, 0, 0});
  g->GetTransform().SetEulerAngles({0, 0, 0});
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}, screen).z, 0.f);  // behind
  // The view matrix does not take the camera object's scale.
  g->GetTransform().SetLocalScale({3, 3, 3});
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 10}, screen).z, 10.f, 1e-4f);
}

TEST_F(VisualSceneTest, MainCameraPrefersTheTagAndListsFollowActivation) {
  EXPECT_EQ(Camera::Main(), nullptr);
  GameObject* a = Scene::Main().CreateObject("A");
  Camera* ca = a->AddComponent<Camera>();
  GameObject* b = Scene::Main().CreateObject("B");
  b->SetTag("MainCamera");
  Camera* cb = b->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cb);
  b->SetActive(false);
  EXPECT_EQ(Camera::Main(), ca);
  EXPECT_EQ(Camera::All().size(), 1u);
  Scene::Main().Destroy(a);
  Scene::Main().FlushDestroyed();
  EXPECT_EQ(Camera::Main(), nullptr);
  b->SetActive(true);
  EXPECT_EQ(Camera::Main(), cb);
  Scene::Main().Clear();  // frees without OnDisable: the list must not keep a dangling entry
  EXPECT_TRUE(Camera::All().empty());
}

TEST_F(VisualSceneTest, TemplateFieldsOfMeshLightAndLine) {
  LogCapture cap;
  auto t = ParseTemplate("scene", R"({"name":"World","components":[
      {"type":"DirectionalLight","direction":[0,0,0],"shadowStrength":4,"ambient":"#336699"}],
    "children":[
      {"name":"crate","position":[1,0,0],"scale":2,"components":[{"type":"MeshRenderer","shape":"Cylinder",
        "size":[1,2,1],"offset":[0,1,0],"rotation":[90,0,0],"color":"#FF800080","castShadow":false}]},
      {"name":"odd","components":[{"type":"MeshRenderer","shape":"torus"}]},
      {"name":"line","position":[0,5,0],"components":[{"type":"LineRenderer","points":[[0,0,0],[1,0,0],[1,1,0]],
        "width":0.2,"worldSpace":false,"loop":true}]}]})");
  ASSERT_TRUE(t);
  GameObject* w = Instantiate(*t);
  ASSERT_TRUE(w);
  MeshRenderer* m = w->Find("crate")->GetComponent<MeshRenderer>();
  EXPECT_EQ(m->shape, MeshShape::Cylinder);
  EXPECT_FALSE(m->castShadow);
  EXPECT_NEAR(m->color.g, 128.f / 255.f, 1e-3f);
  EXPECT_TRUE(m->IsDrawn());
  // The shape's top (+Y of the unit shape) is turned to +Z by the 90 degree pitch, raised by
  // the offset, then the object's scale and position apply: (1,0,0) + 2 * ((0,1,0) + (0,0,1)).
  glm::vec3 top = glm::vec3(m->WorldMatrix() * glm::vec4(0, 0.5f, 0, 1));
  EXPECT_NEAR(top.x, 1.f, 1e-4f);
  EXPECT_NEAR(top.y, 2.f, 1e-4f);
  EXPECT_NEAR(top.z, 2.f, 1e-4f);
  EXPECT_EQ(MeshRenderer::All().size(), 2u);
  m->color.a = 0.f;
  EXPECT_FALSE(m->IsDrawn());

  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "unknown shape \"torus\""));
  EXPECT_EQ(w->Find("odd")->GetComponent<MeshRenderer>()->shape, MeshShape::Box);

  DirectionalLight* l = DirectionalLight::Main();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Direction(), glm::vec3(0, -1, 0));  // a zero direction falls back to straight down
  EXPECT_FLOAT_EQ(l->shadowStrength, 1.f);
  // Without a direction field the light follows its object's forward, as scenes aim the sun.
  GameObject* sun = Scene::Main().CreateObject("Sun");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  DirectionalLight* aimed = sun->AddComponent<DirectionalLight>();
  const glm::vec3 d = aimed->Direction();
  EXPECT_NEAR(d.y, -std::sin(glm::radians(50.f)), 1e-4f);
  EXPECT_LT(d.x, 0.f);  // yawed left
  EXPECT_GT(d.z, 0.f);  // and away from a camera looking along +Z
  aimed->SetDirection({1, 0, 0});
  EXPECT_EQ(aimed->Direction(), glm::vec3(1, 0, 0));

  std::vector<glm::vec3> pts;
  w->Find("line")->GetComponent<LineRenderer>()->WorldPoints(pts);
  ASSERT_EQ(pts.size(), 4u);  // closed: the first point again
  EXPECT_EQ(pts[2], glm::vec3(1, 6, 0));
  EXPECT_EQ(pts[3], pts[0]);
}
