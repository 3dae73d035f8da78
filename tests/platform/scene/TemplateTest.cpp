#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

using namespace ll;

namespace {
class Speedy : public Component {
 public:
  LL_COMPONENT(Speedy)
  void ReadFields(const FieldReader& f) override {
    f.Read("speed", speed);
    f.Read("label", label);
    f.Read("tint", tint);
    f.Read("points", points);
  }
  void Awake() override { awakeSpeed = speed; }
  float speed{1.f};
  float awakeSpeed{-1.f};
  std::string label{"none"};
  glm::vec4 tint{0.f};
  std::vector<glm::vec3> points;
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEverything();
    ClearTemplateCache();
    dir = std::filesystem::temp_directory_path() / ("ll_tpl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Prefab");
    oldRoot = res::Root();
    res::SetRoot(dir.string());
    ComponentRegistry::Add<Speedy>("Speedy");
  }
  void TearDown() override {
    res::SetRoot(oldRoot);
    ClearTemplateCache();
    std::filesystem::remove_all(dir);
    ResetEverything();
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
  std::string oldRoot;
};
}  // namespace

TEST_F(TemplateTest, BuildsTreeSetsFieldsBeforeAwakeAndIncludes) {
  Write("Prefab/Wheel.json", R"({"name":"Wheel","children":[{"name":"rim"}]})");
  Write("Prefab/Car.json", R"({
    "name": "Car", "tag": "Player", "position": [1,2,3], "rotation": [0,90,0],
    "components": [{"type":"Speedy","speed":7.5,"label":"fast","tint":"#FF000080","points":[[0,0,0],[1,1,1]]}],
    "children": [
      {"include": "Prefab/Wheel", "name": "001", "position": [1,0,0]},
      {"name": "hidden", "active": false, "components": [{"type":"Speedy"}]}
    ]})");
  auto t = LoadTemplate("Prefab/Car");
  ASSERT_TRUE(t);
  GameObject* car = Instantiate(*t, nullptr, glm::vec3(10, 0, 0));
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "Car");
  EXPECT_TRUE(car->CompareTag("Player"));
  EXPECT_EQ(car->transform().position(), glm::vec3(10, 0, 0));
  auto* s = car->GetComponent<Speedy>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->awakeSpeed, 7.5f);  // fields are set before the creation step
  EXPECT_EQ(s->label, "fast");
  EXPECT_NEAR(s->tint.a, 128 / 255.f, 1e-6f);
  EXPECT_EQ(s->points.size(), 2u);
  ASSERT_NE(car->Find("001/rim"), nullptr);
  EXPECT_EQ(car->Find("001")->transform().localPosition(), glm::vec3(1, 0, 0));
  GameObject* hidden = car->Find("hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FLOAT_EQ(hidden->GetComponent<Speedy>()->awakeSpeed, -1.f);  // waits for activation
  hidden->SetActive(true);
  EXPECT_FLOAT_EQ(hidden->GetComponent<Speedy>()->awakeSpeed, 1.f);
}

TEST_F(TemplateTest, MalformedFileGivesOneErrorWithLineAndColumn) {
  Write("Prefab/Bad.json", "{\n  \"name\": \"x\",\n  \"children\": [ oops ]\n}\n");
  LogCapture log;
  EXPECT_EQ(LoadTemplate("Prefab/Bad"), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Entries()[0].text.find("Bad.json:3:"), std::string::npos) << log.Entries()[0].text;
}

TEST_F(TemplateTest, WrongFieldTypeWarnsAndKeepsDefault) {
  Write("Prefab/W.json", R"({"name":"W","components":[{"type":"Speedy","speed":"fast"},{"type":"Nope"}]})");
  LogCapture log;
  GameObject* w = Instantiate(*LoadTemplate("Prefab/W"));
  EXPECT_FLOAT_EQ(w->GetComponent<Speedy>()->speed, 1.f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "speed"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type Nope"));
}

TEST_F(TemplateTest, IncludeCycleIsStopped) {
  Write("Prefab/Loop.json", R"({"name":"L","children":[{"include":"Prefab/Loop"}]})");
  LogCapture log;
  GameObject* l = Instantiate(*LoadTemplate("Prefab/Loop"));
  EXPECT_NE(l, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "deeper"));
}

TEST_F(TemplateTest, PathsLeavingTheFolderAreRefused) {
  Write("Prefab/Ok.json", R"({"name":"Ok"})");
  for (const char* p : {"../etc/passwd", "/etc/passwd", "Prefab/../Prefab/Ok", "Prefab\\Ok", "Prefab/./Ok", ""}) {
    EXPECT_FALSE(res::IsSafePath(p)) << p;
    EXPECT_EQ(LoadTemplate(p), nullptr) << p;
  }
  EXPECT_NE(LoadTemplate("Prefab/Ok"), nullptr);
}
