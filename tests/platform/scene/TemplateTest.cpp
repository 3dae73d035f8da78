/*
 * Takes JSON templates from text to live game objects: files written under a temporary folder are
 * loaded with LoadTemplate, or text goes straight to ParseTemplate, and Instantiate builds objects
 * from the result. The fixture points the shared resource root at that folder, so a relative name
 * such as Prefab/Car finds its file. The root and the template cache outlive a single test, so the
 * fixture resets both around it. Error and warning checks go through a LogCapture, which has to
 * exist before the call whose messages it inspects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateJson.h"
#include "tests/platform/SceneFixture.h"

using namespace ll;

namespace {
// A probe whose fields cover four kinds of JSON value: number, string, colour text and list of
// vectors. Its defaults are distinct enough to tell a field that was read from one that was left
// alone.
class Speedy : public Component {
 public:
  LL_COMPONENT(Speedy)
  void ReadFields(const FieldReader& f) override {
    f.Read("speed", speed);
    f.Read("label", label);
    f.Read("tint", tint);
    f.Read("points", points);
  }
  // The copy records two facts: awakeSpeed stays at -1 until Awake runs, and afterwards holds
  // whatever speed was at that moment. Fields set too late would show up as 1 instead of the
  // template's 7.5.
  void Awake() override { awakeSpeed = speed; }
  float speed{1.f};
  float awakeSpeed{-1.f};
  std::string label{"none"};
  glm::vec4 tint{0.f};
  std::vector<glm::vec3> points;
};

class TemplateTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Tests reuse names under Prefab, so an entry cached earlier could otherwise hide the file
    // written by this one.
    ClearTemplateCache();
    // The process id keeps test processes running side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("ll_tpl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Prefab");
    // Must be read before SetRoot replaces it, as TearDown puts this value back.
    oldRoot = res::Root();
    res::SetRoot(dir.string());
    // The string is what a template's "type" has to match; the class name itself plays no part in
    // the lookup.
    ComponentRegistry::Add<Speedy>("Speedy");
  }
  void TearDown() override {
    res::SetRoot(oldRoot);
    ClearTemplateCache();
    std::filesystem::remove_all(dir);
    SceneFixture::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following load. An ofstream makes no folders: rel has to lie in one that exists, and SetUp
  // creates only Prefab.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::filesystem::path dir;
  std::string oldRoot;
};
}  // namespace

TEST_F(TemplateTest, BuildsTreeSetsFieldsBeforeAwakeAndIncludes) {
  Write("Prefab/Wheel.json", R"({"name":"Wheel","children":[{"name":"rim"}]})");
  // The include entry overrides the included root: Wheel is built under the name 001 at (1,0,0)
  // and still brings its own child, hence the lookup of 001/rim below.
  Write("Prefab/Car.json", R"({
    "name": "Car", "tag": "Player", "position": [1,2,3], "rotation": [0,90,0],
    "components": [{"type":"Speedy","speed":7.5,"label":"fast","tint":"#FF000080","points":[[0,0,0],[1,1,1]]}],
    "children": [
      {"include": "Prefab/Wheel", "name": "001", "position": [1,0,0]},
      {"name": "hidden", "active": false, "components": [{"type":"Speedy"}]}
    ]})");
  auto t = LoadTemplate("Prefab/Car");
  ASSERT_TRUE(t);
  // The position argument replaces the template's own [1,2,3] rather than adding to it: the car
  // ends at (10,0,0), not (11,2,3).
  GameObject* car = Instantiate(*t, nullptr, glm::vec3(10, 0, 0));
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetName(), "Car");
  EXPECT_TRUE(car->CompareTag("Player"));
  EXPECT_EQ(car->GetTransform().Position(), glm::vec3(10, 0, 0));
  auto* s = car->GetComponent<Speedy>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->awakeSpeed, 7.5f);  // fields are set before the creation step
  EXPECT_EQ(s->label, "fast");
  // The last two hex digits of the colour are alpha: 80 is 128, giving 128/255, about 0.502.
  EXPECT_NEAR(s->tint.a, 128 / 255.f, 1e-6f);
  EXPECT_EQ(s->points.size(), 2u);
  ASSERT_NE(car->Find("001/rim"), nullptr);
  EXPECT_EQ(car->Find("001")->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
  GameObject* hidden = car->Find("hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FLOAT_EQ(hidden->GetComponent<Speedy>()->awakeSpeed, -1.f);  // waits for activation
  // Activation runs Awake within this call, with no frame in between. The template gave this
  // Speedy no speed, so the default 1 is recorded.
  hidden->SetActive(true);
  EXPECT_FLOAT_EQ(hidden->GetComponent<Speedy>()->awakeSpeed, 1.f);
}

TEST_F(TemplateTest, MalformedFileGivesOneErrorWithLineAndColumn) {
  // The bad word sits on the third line of the text. The check below matches up to the colon after
  // the line number, leaving the column open.
  Write("Prefab/Bad.json", "{\n  \"name\": \"x\",\n  \"children\": [ oops ]\n}\n");
  LogCapture log;
  EXPECT_EQ(LoadTemplate("Prefab/Bad"), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Entries()[0].text.find("Bad.json:3:"), std::string::npos) << log.Entries()[0].text;
}

TEST_F(TemplateTest, WrongFieldTypeWarnsAndKeepsDefault) {
  // Two faults of different weight in one object: a mistyped field is a warning and an unknown
  // component type an error, yet the object and its Speedy are still built.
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
  EXPECT_EQ(l->ChildCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefab/Loop: include of Prefab/Loop loops back to itself"));
}

TEST_F(TemplateTest, PathsLeavingTheFolderAreRefused) {
  Write("Prefab/Ok.json", R"({"name":"Ok"})");
  // Refusal depends on how the path is spelled, not on where it leads: Prefab/../Prefab/Ok and
  // Prefab/./Ok would both reach the existing Ok.json. The plain spelling after the loop shows
  // that the file itself loads.
  for (const char* p : {"../etc/passwd", "/etc/passwd", "Prefab/../Prefab/Ok", "Prefab\\Ok", "Prefab/./Ok", ""}) {
    EXPECT_FALSE(res::IsSafePath(p)) << p;
    EXPECT_EQ(LoadTemplate(p), nullptr) << p;
  }
  EXPECT_NE(LoadTemplate("Prefab/Ok"), nullptr);
}

// Hostile template texts: each is refused with one line naming the file, line and column, and
// nothing is built from it.
TEST_F(TemplateTest, NumbersOutOfRangeAndDeepNestingAreRefusedWithTheirPosition) {
  // Positions count from 1: in the first case two spaces, the quoted key, a colon and a space put
  // 1e400 at column 12. 3000000000 is refused as an integer beyond 32 bits, while 1e-400, too
  // small rather than too large, is accepted. The outer object counts as a level, so 127 lists
  // inside it reach exactly 128 and pass, and 128 lists make 129 and fail.
  struct Case {
    std::string text;
    const char* line;  // nullptr: the text is a template
  } cases[] = {
      {"{\n  \"name\": \"x\",\n  \"scale\": 1e400\n}", "t:3:12: number 1e400 is out of range"},
      {R"({"name":"x","v":-1e39})", "t:1:17: number -1e39 is out of range"},
      {R"({"name":"x","v":[1, 3000000000]})", "t:1:21: number 3000000000 is out of range"},
      {R"({"name":"x","v":-2147483649})", "t:1:17: number -2147483649 is out of range"},
      {R"({"name":"x","v":123456789012345678901234567890})", nullptr},  // a float that fits
      {R"({"name":"x","v":[2147483647, -2147483648, 3.4e38, -3.4e38, 1e-400]})", nullptr},
      {std::string(20000, '['), "t:1:129: objects and lists nest deeper than 128"},
      {"{\"name\":\"x\",\"v\":" + std::string(kMaxTemplateNesting - 1, '[') +
           std::string(kMaxTemplateNesting - 1, ']') + "}",
       nullptr},
      {"{\"name\":\"x\",\"v\":" + std::string(kMaxTemplateNesting, '[') + std::string(kMaxTemplateNesting, ']') + "}",
       "nest deeper than 128"},
      {R"({"name":"x","name":"y"})", nullptr},  // a repeated key: the later value
      {"{\"name\":\"x\"} {}", "t:1:14: "},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the error counts from adding up across the table.
    LogCapture log;
    auto t = ParseTemplate("t", c.text);
    if (!c.line) {
      EXPECT_NE(t, nullptr) << c.text.substr(0, 80);
      EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.text.substr(0, 80);
      continue;
    }
    EXPECT_EQ(t, nullptr) << c.text.substr(0, 80);
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.text.substr(0, 80);
    EXPECT_NE(log.Entries()[0].text.find(c.line), std::string::npos) << log.Entries()[0].text;
  }
  EXPECT_EQ(ParseTemplate("t", R"({"name":"x","name":"y"})")->root["name"], "y");
}

namespace {
// The default -7 appears in no test value, so finding it afterwards proves that nothing was
// stored.
class Counts : public Component {
 public:
  LL_COMPONENT(Counts)
  void ReadFields(const FieldReader& f) override {
    f.Read("n", n);
    f.Read("list", list);
  }
  int n{-7};
  std::vector<int> list{-7};
};
}  // namespace

// A number read as an integer that no integer holds keeps the default with a warning, rather
// than a conversion whose result is undefined.
TEST_F(TemplateTest, IntegerFieldsOutOfRangeKeepTheirDefault) {
  ComponentRegistry::Add<Counts>("Counts");
  // Fractions are cut toward zero, 2.9 to 2 and -2.9 to -2, without a warning. 1e30 passes the
  // parser because a float holds it, and is turned down only when read as an int.
  struct Case {
    const char* value;
    int n;
    bool warned;
  } cases[] = {{"12", 12, false},  {"2.9", 2, false},    {"-2.9", -2, false},
               {"1e30", -7, true}, {"-3.5e9", -7, true}, {"2147483647", 2147483647, false},
               {"\"9\"", -7, true}};
  for (const Case& c : cases) {
    LogCapture log;
    // The value is spliced in as raw JSON, once as a field and once as a list element: 2.9 gives
    // "n":2.9,"list":[1,2.9].
    auto t = ParseTemplate("c", std::string(R"({"name":"c","components":[{"type":"Counts","n":)") + c.value +
                                    R"(,"list":[1,)" + c.value + "]}]}");
    ASSERT_NE(t, nullptr) << c.value;
    GameObject* g = Instantiate(*t);
    const Counts* k = g->GetComponent<Counts>();
    EXPECT_EQ(k->n, c.n) << c.value;
    EXPECT_EQ(log.Contains(LogLevel::Warning, "field n of Counts"), c.warned) << c.value;
    // One bad element rejects the whole list: [1,1e30] leaves {-7}, not {1}.
    EXPECT_EQ(k->list, c.warned ? std::vector<int>{-7} : std::vector<int>({1, c.n})) << c.value;
  }
}

// A template that includes its includer through a template it uses several times was
// exponential before; the cycle is now cut at its first repetition.
TEST_F(TemplateTest, MutualIncludeThroughASharedTemplateBuildsOnce) {
  Write("Prefab/A.json",
        R"({"name":"A","children":[{"include":"Prefab/B"},{"include":"Prefab/B"},{"include":"Prefab/B"}]})");
  Write("Prefab/B.json", R"({"name":"B","children":[{"include":"Prefab/A"},{"include":"Prefab/A"},{"name":"leaf"}]})");
  LogCapture log;
  GameObject* a = Instantiate(*LoadTemplate("Prefab/A"));
  ASSERT_NE(a, nullptr);
  int objects = 0;
  Scene::Main().ForEachObject([&](GameObject&) { ++objects; });
  EXPECT_EQ(objects, 1 + 3 * 2);  // A, three B, a leaf under each
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Prefab/B: include of Prefab/A loops back to itself (Prefab/A > Prefab/B > Prefab/A)"));
}

// Bounds that hold without a cycle: the objects of one instantiation, the depth of objects
// across includes, the depth of includes. Each stops with one line; what was built stays.
TEST_F(TemplateTest, InstantiationStopsAtItsBounds) {
  {
    // Built in full this would be 1 + 400 * 301 = 120401 objects, past the bound of 100000, with
    // no cycle and little depth to trigger another limit first.
    std::string leaves;
    for (int i = 0; i < 300; ++i) leaves += std::string(i ? "," : "") + R"({"name":"l"})";
    Write("Prefab/Bush.json", R"({"name":"Bush","children":[)" + leaves + "]}");
    std::string bushes;
    for (int i = 0; i < 400; ++i) bushes += std::string(i ? "," : "") + R"({"include":"Prefab/Bush"})";
    Write("Prefab/Forest.json", R"({"name":"Forest","children":[)" + bushes + "]}");
    LogCapture log;
    GameObject* f = Instantiate(*LoadTemplate("Prefab/Forest"));
    ASSERT_NE(f, nullptr);
    int objects = 0;
    Scene::Main().ForEachObject([&](GameObject&) { ++objects; });
    EXPECT_EQ(objects, kMaxInstantiateObjects);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Prefab/Bush: one instantiation builds more than 100000 objects; stopped under Forest/Bush"));
    // The later blocks measure the whole scene, so these objects must be gone before the next one
    // starts.
    ResetEverything();
  }
  {
    // 60 levels per file, five files deep: 300 levels.
    for (int k = 0; k < 5; ++k) {
      std::string open, close;
      for (int i = 0; i < 60; ++i) {
        open += R"({"name":"n","children":[)";
        close += "]}";
      }
      // Files D0 to D3 end in an include of the next and D4 in a plain object. That is only four
      // nested includes, so the object depth is the bound that is hit.
      std::string bottom = k < 4 ? R"({"include":"Prefab/D)" + std::to_string(k + 1) + R"("})" : R"({"name":"end"})";
      Write("Prefab/D" + std::to_string(k) + ".json", open.append(bottom).append(close));
    }
    LogCapture log;
    GameObject* d = Instantiate(*LoadTemplate("Prefab/D0"));
    ASSERT_NE(d, nullptr);
    int deepest = 0;
    Scene::Main().ForEachObject([&](GameObject& g) {
      int depth = 0;
      // The object itself counts as one level, so a root has depth 1.
      for (GameObject* p = &g; p; p = p->Parent()) ++depth;
      deepest = std::max(deepest, depth);
    });
    EXPECT_EQ(deepest, kMaxObjectDepth);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "objects nest deeper than 256 levels; nothing built under"));
    ResetEverything();
  }
  {
    // Files exist up to C18, so C17 is left out because of the bound and not because it is absent.
    // C0 plus sixteen includes gives the 17 objects expected below.
    for (int k = 0; k <= kMaxIncludeDepth + 2; ++k) {
      Write("Prefab/C" + std::to_string(k) + ".json",
            R"({"name":"c","children":[{"include":"Prefab/C)" + std::to_string(k + 1) + R"("}]})");
    }
    LogCapture log;
    GameObject* c = Instantiate(*LoadTemplate("Prefab/C0"));
    ASSERT_NE(c, nullptr);
    int objects = 0;
    Scene::Main().ForEachObject([&](GameObject&) { ++objects; });
    EXPECT_EQ(objects, kMaxIncludeDepth + 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "includes nest deeper than 16; Prefab/C17 not built"));
  }
}

// A link inside the resources folder that leads out of it is not followed, nor is a file over
// the size bound read; a link that stays inside is.
TEST_F(TemplateTest, LinksOutOfTheFolderAndOversizedFilesAreRefused) {
  // The sibling's path begins with the whole text of dir, so a bare comparison of string prefixes
  // would take it for a place inside. It also lies beyond what TearDown deletes, hence the removal
  // at the end.
  const std::filesystem::path outside = dir.string() + "_outside";
  std::filesystem::create_directories(outside / "Sub");
  std::ofstream(outside / "Secret.json") << R"({"name":"Secret"})";
  std::ofstream(outside / "Sub" / "Deep.json") << R"({"name":"Deep"})";
  std::filesystem::create_symlink(outside / "Secret.json", dir / "Prefab" / "Secret.json");
  // Here the link is a folder on the way and Deep.json an ordinary file, so looking at the last
  // path element alone would not catch it.
  std::filesystem::create_directory_symlink(outside / "Sub", dir / "Prefab" / "Sub");
  Write("Prefab/Real.json", R"({"name":"Real"})");
  std::filesystem::create_symlink(dir / "Prefab" / "Real.json", dir / "Prefab" / "Alias.json");
  LogCapture log;
  EXPECT_EQ(LoadTemplate("Prefab/Secret"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "resource Prefab/Secret.json resolves outside the resources folder"));
  EXPECT_EQ(LoadTemplate("Prefab/Sub/Deep"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "resource Prefab/Sub/Deep.json resolves outside the resources folder"));
  ASSERT_NE(LoadTemplate("Prefab/Alias"), nullptr);
  EXPECT_EQ(LoadTemplate("Prefab/Alias")->root["name"], "Real");
  // Drops the two link errors so that the count below covers Big.json alone.
  log.Clear();
  { std::ofstream big(dir / "Prefab" / "Big.json"); }
  // One byte over the limit, the smallest size that has to be refused.
  std::filesystem::resize_file(dir / "Prefab" / "Big.json", res::kMaxResourceBytes + 1);  // sparse
  EXPECT_EQ(res::ReadBytes("Prefab/Big", {".json"}), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Big.json: 16777217 bytes, over the 16777216 a resource may have"));
  std::filesystem::remove_all(outside);
}
