// What may show in the picture: the view, the shadows thrown into it, the slack for a camera
// that moves before drawing, and the reach of an object's meshes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/visual/Camera.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ViewReach.h"

namespace ll {
namespace {

// A camera 10 up at the origin looking down the +Z axis, tilted 45 degrees to the ground.
ViewReach Reach(const glm::vec3& light, float slack) {
  const glm::vec3 eye(0, 10, 0);
  const glm::mat4 view = glm::lookAt(eye, eye + glm::normalize(glm::vec3(0, -1, 1)), glm::vec3(0, 1, 0));
  const glm::mat4 proj = glm::perspective(glm::radians(60.f), 0.56f, 0.3f, 200.f);
  ViewReach r;
  r.Set(proj * view, light, slack);
  return r;
}

TEST(ViewReachTest, InViewOrShadowingItShowsTheRestDoesNot) {
  struct Case {
    glm::vec3 center;
    float radius;
    glm::vec3 light;
    float slack;
    bool shows;
    const char* what;
  };
  const glm::vec3 down(0, -1, 0);
  const glm::vec3 slanted = glm::normalize(glm::vec3(1, -1, 0));  // shadows fall to +X
  const Case cases[] = {
      {{0, 0, 10}, 1, down, 0, true, "on the ground in the middle of the view"},
      {{0, 0, -20}, 1, down, 0, false, "behind the camera"},
      {{40, 0, 10}, 1, down, 0, false, "far to the side"},
      {{0, 0, 400}, 1, down, 0, false, "beyond the far plane"},
      {{-12, 8, 10}, 1, down, 0, false, "beside the view, the sun straight above"},
      {{-12, 8, 10}, 1, slanted, 0, true, "beside the view, its shadow falls into it"},
      {{40, 0, 10}, 1, down, 40, true, "far to the side, but the camera may still get there"},
      {{12, 0, 10}, 9, down, 0, true, "a big thing straddling the edge"},
  };
  for (const Case& c : cases) EXPECT_EQ(Reach(c.light, c.slack).MayShow(c.center, c.radius), c.shows) << c.what;
  EXPECT_TRUE(ViewReach().MayShow({0, 0, -1000}, 0)) << "without a camera everything may show";
}

TEST(ViewReachTest, CurrentFollowsTheMainCameraAndLocalReachHoldsTheMeshes) {
  ResetEverything();
  EXPECT_FALSE(ViewReach::Current().HasCamera());
  GameObject* cam = Scene::Main().CreateObject("Cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  RunFrame(1.f / 60.f);
  EXPECT_TRUE(ViewReach::Current().HasCamera());
  EXPECT_TRUE(ViewReach::Current().MayShow({0, 0, 20}, 1));
  EXPECT_FALSE(ViewReach::Current().MayShow({0, 0, -50}, 1));

  GameObject* tree = Scene::Main().CreateObject("Tree");
  tree->GetTransform().SetLocalScale(glm::vec3(0.f));  // growing in: the reach is its own units
  GameObject* top = Scene::Main().CreateObject("Top", tree);
  top->GetTransform().SetLocalPosition({0, 3, 0});
  auto* leaves = top->AddComponent<MeshRenderer>();
  leaves->size = {2, 2, 2};
  EXPECT_NEAR(LocalReach(*tree), std::sqrt(18.f), 1e-4f);  // the far corner of the box: (1, 4, 1)
  EXPECT_EQ(LocalReach(*cam), 0.f);
  ResetEverything();
}

class PoseLog : public Component {
 public:
  LL_COMPONENT(PoseLog)
  std::vector<int> posed;
};

// What the updates skipped with last frame's camera is posed before drawing when the camera,
// moved later in the frame, sees it after all; the rest stays skipped, a destroyed owner is
// passed over, and the next frame starts a fresh list.
TEST(ViewReachTest, CatchUpPosesWhatTheMovedCameraSees) {
  ResetEverything();
  GameObject* cam = Scene::Main().CreateObject("Cam");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* a = Scene::Main().CreateObject("A");
  auto* log = a->AddComponent<PoseLog>();
  GameObject* b = Scene::Main().CreateObject("B");
  auto* gone = b->AddComponent<PoseLog>();
  RunFrame(1.f / 60.f);
  const glm::vec3 behind(0, 0, -60), far(300, 0, 0);
  auto none = [](Component& c, int index) { static_cast<PoseLog&>(c).posed.push_back(-index); };
  ViewReach::Current();
  ViewReach::Skip(*log, 1, behind, 1, none);  // nothing draws yet: not noted
  ViewReach::SetNoteSkips(true);
  ASSERT_FALSE(ViewReach::Current().MayShow(behind, 1));
  auto pose = [](Component& c, int index) { static_cast<PoseLog&>(c).posed.push_back(index); };
  ViewReach::Skip(*log, 3, behind, 1, pose);
  ViewReach::Skip(*log, 4, far, 1, pose);
  ViewReach::Skip(*gone, 5, behind, 1, pose);
  Scene::Main().Destroy(b);
  Scene::Main().FlushDestroyed();
  cam->GetTransform().SetEulerAngles({0, 180, 0});  // the camera turns round later in the frame
  EXPECT_EQ(ViewReach::CatchUp(), 1);
  EXPECT_EQ(log->posed, (std::vector<int>{3}));
  EXPECT_EQ(ViewReach::CatchUp(), 0) << "each skipped pose is caught up once";
  ViewReach::Skip(*log, 6, behind, 1, pose);
  RunFrame(1.f / 60.f);
  ViewReach::Current();  // a new frame forgets the last one's list
  EXPECT_EQ(ViewReach::CatchUp(), 0);
  ViewReach::SetNoteSkips(false);
  ResetEverything();
}

}  // namespace
}  // namespace ll
