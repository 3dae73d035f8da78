/*
 * Checks the main scene's object lifetime, hook order, hierarchy and transforms. Recorder
 * components append "id.Hook" to a log owned by the fixture, so a test can compare whole call
 * sequences as text. Awake and OnEnable come as soon as an object is active, Start, Update and
 * LateUpdate come from RunFrame, and a destroyed object is removed when the frame ends or the
 * scene is flushed. Tests often clear the log midway to look at one phase alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
// Points at the running test's log and is null between tests; Note drops calls while it is null.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  LL_COMPONENT(Recorder)
  explicit Recorder(std::string id = "r") : m_id(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(m_id + "." + what);
  }
  std::string m_id;
};

class SceneTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    g_calls = &calls;
  }
  void TearDown() override {
    // The base teardown goes first, while the log still exists, so hooks it may trigger have
    // somewhere to write. The pointer is cleared afterwards because the vector dies with the
    // fixture.
    SceneFixture::TearDown();
    g_calls = nullptr;
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST_F(SceneTest, HooksRunInFrameOrder) {
  GameObject* go = Scene::Main().CreateObject("A");
  go->AddComponent<Recorder>("a");
  // Both hooks have run by the time AddComponent returns. Start waits for the first frame and
  // comes once, so the second frame adds just Update and LateUpdate.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  RunFrame(1.f / 60);
  RunFrame(1.f / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectWaitsForActivationAndDisableEnablePairs) {
  GameObject* parent = Scene::Main().CreateObject("P");
  parent->SetActive(false);
  // The child is active itself, yet its inactive parent holds back even Awake, and running a frame
  // does not change that.
  GameObject* child = Scene::Main().CreateObject("C", parent);
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(calls.empty());
  RunFrame(0.1f);
  EXPECT_TRUE(calls.empty());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  calls.clear();
  parent->SetActive(false);
  child->SetActive(false);  // already inactive in the hierarchy: no second OnDisable
  parent->SetActive(true);  // child still inactive itself
  // Of the three calls above only the first changes the child's state in the hierarchy, so one
  // OnDisable is logged and no OnEnable follows.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(SceneTest, DestroyWaitsForFrameEndAndRefsGoStale) {
  GameObject* go = Scene::Main().CreateObject("A");
  auto* r = go->AddComponent<Recorder>("a");
  GameObject* kid = Scene::Main().CreateObject("K", go);
  kid->AddComponent<Recorder>("k");
  Ref<GameObject> ref(go);
  Ref<Recorder> cref(r);
  Ref<GameObject> kref(kid);
  RunFrame(0.1f);
  calls.clear();
  Scene::Main().Destroy(go);
  EXPECT_EQ(ref.get(), nullptr);  // a destroyed object is never handed out again
  // Destroying the parent makes refs to its children stale at once too, though neither object has
  // been removed yet.
  EXPECT_EQ(kref.get(), nullptr);
  EXPECT_EQ(Scene::Main().Roots().size(), 1u);  // still there until the frame ends
  RunFrame(0.1f);
  EXPECT_TRUE(Scene::Main().Roots().empty());
  EXPECT_EQ(cref.get(), nullptr);
  // Destroyed objects do not update in the frame they were removed.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Update"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnDestroy"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "k.OnDestroy"), 1);
}

TEST_F(SceneTest, StaleRefDoesNotResolveToAReusedSlot) {
  GameObject* a = Scene::Main().CreateObject("A");
  Ref<GameObject> ra(a);
  Scene::Main().Destroy(a);
  Scene::Main().FlushDestroyed();
  GameObject* b = Scene::Main().CreateObject("B");  // likely reuses the freed slot
  // Holds whether or not the slot was reused: a ref must tell the object it was made for from a
  // later one in the same place.
  EXPECT_EQ(ra.get(), nullptr);
  EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST_F(SceneTest, FindByPathAndFullPath) {
  GameObject* root = Scene::Main().CreateObject("Canvas");
  GameObject* a = Scene::Main().CreateObject("Root", root);
  GameObject* b = Scene::Main().CreateObject("cargo", a);
  GameObject* c = Scene::Main().CreateObject("imgCapacity", b);
  // An object's Find starts at its children, so the path leaves out "Canvas"; the scene's Find
  // starts at the roots and needs it, and Path gives that full form.
  EXPECT_EQ(root->Find("Root/cargo/imgCapacity"), c);
  EXPECT_EQ(root->Find("Root/missing"), nullptr);
  // An empty path finds nothing rather than the object itself.
  EXPECT_EQ(root->Find(""), nullptr);
  EXPECT_EQ(Scene::Main().Find("Canvas/Root/cargo"), b);
  EXPECT_EQ(c->Path(), "Canvas/Root/cargo/imgCapacity");
}

TEST_F(SceneTest, SiblingOrderAndReparentKeepsWorldPose) {
  GameObject* p = Scene::Main().CreateObject("P");
  GameObject* a = Scene::Main().CreateObject("a", p);
  GameObject* b = Scene::Main().CreateObject("b", p);
  GameObject* c = Scene::Main().CreateObject("c", p);
  // The order goes from a, b, c to c, a, b here, then to c, b, a after the next move, which leaves
  // b at index 1.
  c->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(b->GetSiblingIndex(), 1);

  GameObject* q = Scene::Main().CreateObject("Q");
  // Q is moved and turned so that its local space differs from world space; under an untransformed
  // parent, b would keep its position even if its local values were merely carried over.
  q->GetTransform().SetLocalPosition({10, 0, 0});
  q->GetTransform().SetLocalEulerAngles({0, 90, 0});
  b->GetTransform().SetPosition({1, 2, 3});
  b->SetParent(q, true);
  EXPECT_NEAR(glm::distance(b->GetTransform().Position(), glm::vec3(1, 2, 3)), 0.f, 1e-4f);
  b->SetParent(q, true);  // same parent: nothing changes
  EXPECT_EQ(q->ChildCount(), 1);
  // b is already a child of q, so accepting this would make each the other's ancestor; q stays a
  // root.
  q->SetParent(b);  // a cycle is refused
  EXPECT_EQ(q->Parent(), nullptr);
}

TEST_F(SceneTest, EulerAnglesRoundTripAndLookAt) {
  // The angles must come back as 270 and 350, not as -90 and -10, which describe the same
  // rotations.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(350, 45, 5)}) {
    glm::vec3 back = Transform::EulerFromQuat(Transform::QuatFromEuler(e));
    EXPECT_NEAR(back.x, e.x, 1e-3f);
    EXPECT_NEAR(back.y, e.y, 1e-3f);
    EXPECT_NEAR(back.z, e.z, 1e-3f);
  }
  GameObject* go = Scene::Main().CreateObject("G");
  // Forward is +Z, so facing +X from the origin takes a yaw of 90 degrees.
  go->GetTransform().LookAt({5, 0, 0});
  EXPECT_NEAR(go->GetTransform().Forward().x, 1.f, 1e-5f);
  EXPECT_NEAR(go->GetTransform().EulerAngles().y, 90.f, 1e-3f);
  // Rotating 90 degrees about Y turns forward (+Z) to +X.
  go->GetTransform().SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(go->GetTransform().TransformPoint({0, 0, 1}).x, 1.f, 1e-5f);
}

TEST_F(SceneTest, ComponentsCreatedDuringUpdateStartNextFrame) {
  // Adds a component from inside the Update walk, once, so the lists being walked grow under the
  // runner.
  struct Spawner : Component {
    void Update() override {
      if (!spawned) {
        spawned = true;
        GetGameObject().AddComponent<Recorder>("late");
      }
    }
    bool spawned{false};
  };
  GameObject* go = Scene::Main().CreateObject("S");
  go->AddComponent<Spawner>();
  RunFrame(0.1f);
  // Awake and OnEnable ran inside the spawner's Update, but the newcomer gets no Start, Update or
  // LateUpdate until the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  RunFrame(0.1f);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneTest, UnloadKeepsPersistentRoots) {
  GameObject* keep = Scene::Main().CreateObject("Keep");
  keep->DontDestroyOnLoad();
  Scene::Main().CreateObject("Drop");
  Scene::Main().UnloadSceneObjects();
  // Drop has left the roots as soon as the call returns, with no frame run, whereas an object
  // given to Destroy stays listed until the frame ends.
  ASSERT_EQ(Scene::Main().Roots().size(), 1u);
  EXPECT_EQ(Scene::Main().Roots()[0]->GetName(), "Keep");
}

namespace {
struct Plain : Component {};
struct Ticks : Component {
  void Update() override { ++ticks; }
  int ticks{0};
};
// Overrides nothing itself, so its mask must come from the Update it inherits.
struct InheritsTicks : Ticks {};
struct LateOnly : Component {
  void LateUpdate() override { ++lates; }
  int lates{0};
};
}  // namespace

TEST_F(SceneTest, OnlyComponentsWithFrameHooksAreWalkedAndInheritedHooksCount) {
  // The masks are worked out from the type at compile time, so a wrong one stops the build instead
  // of failing a test.
  static_assert(ComponentHookMask<Plain>() == 0);
  static_assert(ComponentHookMask<Ticks>() == Component::kHookUpdate);
  static_assert(ComponentHookMask<InheritsTicks>() == Component::kHookUpdate);
  static_assert(ComponentHookMask<LateOnly>() == Component::kHookLateUpdate);
  GameObject* go = Scene::Main().CreateObject("G");
  go->AddComponent<Plain>();
  auto* inherited = go->AddComponent<InheritsTicks>();
  auto* late = go->AddComponent<LateOnly>();
  // A component attached without its type known keeps both hooks (it is walked, to be safe).
  auto* attached = static_cast<Ticks*>(go->AttachComponent(std::make_unique<Ticks>()));
  RunFrame(0.1f);
  RunFrame(0.1f);
  // A hook missing from the mask would leave its counter at 0, as the component would not be
  // walked.
  EXPECT_EQ(inherited->ticks, 2);
  EXPECT_EQ(late->lates, 2);
  EXPECT_EQ(attached->ticks, 2);
  // Removal during the walk leaves the other lists intact.
  Scene::Main().Destroy(inherited);
  // The end of this frame frees the destroyed component, so its pointer is not read again; the
  // other two go from 2 to 3.
  RunFrame(0.1f);
  EXPECT_EQ(late->lates, 3);
  EXPECT_EQ(attached->ticks, 3);
}
