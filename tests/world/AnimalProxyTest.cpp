// Animals and spawn areas: species from names, fleeing, destinations, breeding.
#include "WorldTestEnv.h"
#include "platform/scene/TemplateJson.h"
#include "world/AnimalProxy.h"
#include "world/AreaProxy.h"

namespace worldtest {
namespace {

// The name test calls a plain function; the tests after it run on the WorldTest fixture and start
// the vehicle or the economy before they place any animal. Animals come either alone through Spawn
// or as children of an area object, which sets the bounds for their destinations and the place
// where new ones appear. The tests then advance frames and read the public state of AnimalProxy
// and AreaProxy, writing some of it by hand to reach a state directly.
TEST(AnimalType, FromTheStartOfTheObjectName) {
  // Prefix matching has to prefer the longer name: "cow02 (3)" is Cow02 while "cowboy" is Cow, so
  // testing "cow" first would lose Cow02. Matching is case-sensitive, and a name that matches
  // nothing ("Rabbit", "zebra", the empty string) falls back to Cat.
  const std::pair<const char*, AnimalType> cases[] = {
      {"rabbit", AnimalType::Rabbit},  {"fox(Clone)", AnimalType::Fox}, {"cat", AnimalType::Cat},
      {"donkey2", AnimalType::Donkey}, {"beaver", AnimalType::Beaver},  {"cow", AnimalType::Cow},
      {"cowboy", AnimalType::Cow},     {"cow02", AnimalType::Cow02},    {"cow02 (3)", AnimalType::Cow02},
      {"bear", AnimalType::Bear},      {"dog", AnimalType::Dog},        {"elephant", AnimalType::Elephant},
      {"hyena", AnimalType::Hyena},    {"seagul", AnimalType::Seagul},  {"giraffe", AnimalType::Giraffe},
      {"cougar", AnimalType::Cougar},  {"snake", AnimalType::Snake},    {"zebra", AnimalType::Cat},
      {"Rabbit", AnimalType::Cat},     {"", AnimalType::Cat},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(AnimalTypeFromName(name), type) << name;
}

class AnimalTest : public WorldTest {
 protected:
  // An area of `cls` with `count` animals of template `name`, built like the world builds it.
  ll::GameObject* Area(const std::string& cls, const std::string& name, int count, const glm::vec3& at) {
    // Children stand 0.5 apart along the area's local x axis. A count of 0 leaves the array empty,
    // which gives an area without animals.
    nlohmann::json j = {{"name", name},
                        {"position", {at.x, at.y, at.z}},
                        {"components", nlohmann::json::array({{{"type", cls}}})},
                        {"children", nlohmann::json::array()}};
    for (int i = 0; i < count; ++i)
      j["children"].push_back({{"include", "Prefab/Animals/" + name}, {"position", {0.5 * i, 0, 0}}});
    auto tpl = ll::ParseTemplate("area", j.dump());
    return tpl ? ll::Instantiate(*tpl) : nullptr;
  }
  // Dereferences the component unchecked, so the object must carry an AnimalProxy.
  static AnimalProxy& Of(ll::GameObject* a) { return *a->GetComponent<AnimalProxy>(); }
};

TEST_F(AnimalTest, ANearbyAnimalFleesOnlyFromADrivenVehicle) {
  StartVehicle({{"Rope", 0}});  // no rope: the fox stays unroped
  ll::GameObject* a = Spawn("Prefab/Animals/fox", {2.f, 0.f, 0.f});
  Frames(2);
  ASSERT_TRUE(Of(a).isIn);
  Seconds(1.f);
  EXPECT_EQ(Of(a).curState, AnimalState::Idle) << "the vehicle stands still";
  // Being in range was not enough above; the flag alone now starts the flight, within one frame.
  PlayerMgr::Instance().isMove = true;
  Frames(1);
  EXPECT_EQ(Of(a).curState, AnimalState::Escape);
  const glm::vec3 before = a->GetTransform().Position();
  Frames(6);
  const glm::vec3 after = a->GetTransform().Position();
  EXPECT_NEAR(glm::distance(before, after), 5.f * 6 * kDt, 0.05f) << "5 units a second, straight away";
  // The fox stands on the +x side, so moving away raises x.
  EXPECT_GT(after.x, before.x);
}

TEST_F(AnimalTest, ARopedAnimalFleesSlowerForGood) {
  StartVehicle();
  ll::GameObject* a = Spawn("Prefab/Animals/fox", {2.f, 0.f, 0.f});
  Frames(2);
  // The state is forced here, with no vehicle driving; isCatching is set first so that it already
  // holds when the escape begins.
  Of(a).isCatching = true;
  Of(a).SwitchState(AnimalState::Escape);
  const glm::vec3 before = a->GetTransform().Position();
  Frames(6);
  EXPECT_NEAR(glm::distance(before, a->GetTransform().Position()), 3.f * 6 * kDt, 0.05f);
  Of(a).isCatching = false;
  // Neither clearing the flag nor leaving Escape brings back the 5 units a second of an unroped
  // animal.
  Of(a).SwitchState(AnimalState::Run);
  EXPECT_FLOAT_EQ(Of(a).escapeSpeed, 3.f);
}

TEST_F(AnimalTest, DestinationsStayInTheAreaAndAwayFromTheVehicle) {
  StartVehicle();
  ll::GameObject* area = Area("DogArea", "dog", 1, {2.f, 0.f, 1.f});
  AnimalProxy& dog = Of(area->GetChild(0));
  // The area's centre is (2, 0, 1), so the bounds below are 4 units either way: x from -2 to 6, z
  // from -3 to 5. The points are random, hence the many draws.
  for (int i = 0; i < 300; ++i) {
    const glm::vec3 p = dog.GetRandomPos();
    ASSERT_GE(p.x, -2.f - 1e-4f);
    ASSERT_LE(p.x, 6.f + 1e-4f);
    ASSERT_GE(p.z, -3.f - 1e-4f);
    ASSERT_LE(p.z, 5.f + 1e-4f);
    ASSERT_EQ(p.y, 0.f);
    ASSERT_GT(glm::distance(p, PlayerMgr::Instance().GetPos()), 3.f);
    // The call also stores the point it returns as the animal's current target.
    ASSERT_EQ(dog.target, p);
  }
  // A vehicle that covers the whole area cannot stall the draw.
  ll::GameObject* tiny = Spawn("Prefab/Animals/dog", {0.f, 0.f, 0.f});
  // This dog has no area as parent. The draw has to end even when no point is far enough from the
  // vehicle, so only the 3 unit bound is checked.
  const glm::vec3 p = Of(tiny).GetRandomPos();
  EXPECT_LE(glm::distance(p, glm::vec3(0.f)), 3.f);
}

TEST_F(AnimalTest, ResetStateRestoresTheAnimal) {
  StartVehicle();
  ll::GameObject* a = Spawn("Prefab/Animals/cat", {2.f, 0.f, 0.f});
  Frames(2);
  AnimalProxy& cat = Of(a);
  // Puts the cat midway through a catch: flag, rate display, ring and a scale of 30 percent, each
  // of which the reset must undo.
  cat.isCatching = true;
  cat.EnableRate(true);
  cat.ring.get()->SetActive(true);
  a->GetTransform().SetLocalScale(cat.defaultScale * 0.3f);
  cat.ResetState();
  Seconds(0.3f);
  EXPECT_FALSE(cat.isCatching);
  EXPECT_FALSE(cat.isIn);
  EXPECT_FALSE(cat.catchRate.get()->ActiveSelf());
  EXPECT_FALSE(cat.ring.get()->ActiveSelf());
  EXPECT_NEAR(a->GetTransform().LocalScale().x, cat.defaultScale.x, 1e-4f);
}

TEST_F(AnimalTest, ABearAreaBreedsBackEveryTwentySecondsUpToItsStart) {
  StartEconomy();
  ll::GameObject* area = Area("BearArea", "bear", 3, {40.f, 0.f, 40.f});
  auto* proxy = area->GetComponent<AreaProxy>();
  EXPECT_FLOAT_EQ(proxy->countMax, 3.f);
  ll::Scene::Main().Destroy(area->GetChild(0));
  ll::Scene::Main().Destroy(area->GetChild(1));
  // One call for each destroyed bear keeps the area's own count in step with its children.
  proxy->CatchAnimal();
  proxy->CatchAnimal();
  Frames(1);
  ASSERT_EQ(area->ChildCount(), 1);
  // 19.9 s is just short of the first interval and 0.2 s more crosses it. One bear comes back per
  // interval, so the second needs another 20 s.
  Seconds(19.9f);
  EXPECT_EQ(area->ChildCount(), 1);
  Seconds(0.2f);
  EXPECT_EQ(area->ChildCount(), 2);
  Seconds(20.f);
  EXPECT_EQ(area->ChildCount(), 3);
  // Long enough for two more intervals, neither of which may exceed countMax.
  Seconds(45.f);
  EXPECT_EQ(area->ChildCount(), 3) << "full again";
  EXPECT_FLOAT_EQ(proxy->curCount, 3.f);
}

TEST_F(AnimalTest, ANewRabbitGrowsInSomewhereInItsArea) {
  StartEconomy();
  ll::GameObject* area = Area("RabbitArea", "rabbit", 0, {10.f, 0.f, 20.f});
  auto* proxy = area->GetComponent<AreaProxy>();
  for (int i = 0; i < 40; ++i) {
    ll::GameObject* r = proxy->CreateAnimal();
    ASSERT_NE(r, nullptr);
    const glm::vec3 p = r->GetTransform().LocalPosition();
    ASSERT_LE(std::abs(p.x), 3.f);
    ASSERT_LE(std::abs(p.z), 3.f);
    // A new animal starts at scale zero; its full size is checked only after the 0.3 s below.
    ASSERT_EQ(r->GetTransform().LocalScale(), glm::vec3(0.f));
    // The species is read from the start of the name, so a suffix is allowed but a different
    // beginning is not.
    ASSERT_EQ(r->GetName().rfind("rabbit", 0), 0u);
  }
  ll::GameObject* last = area->GetChild(area->ChildCount() - 1);
  const auto tpl = ll::LoadTemplate("Prefab/Animals/rabbit");
  // Taken from the prefab, so the test still holds when the prefab's size changes.
  const float templateScale = tpl->root["scale"].get<float>();
  Seconds(0.3f);
  EXPECT_NEAR(last->GetTransform().LocalScale().x, templateScale, 1e-4f);
  EXPECT_EQ(Of(last).animalType, AnimalType::Rabbit);
}

}  // namespace
}  // namespace worldtest
