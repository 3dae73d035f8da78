// LocalAssetMgr: resource paths and error lines of every loader; the local file operations.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/LocalAssetMgr.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty resource root of its own. The template, sprite and audio caches are
// cleared on both sides of a test, so an asset loaded under one root cannot be served under
// another.
class LocalAssetMgrTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ll::ClearTemplateCache();
    ll::ClearSpriteCache();
    ll::ClearAudioClipCache();
    dir = fs::temp_directory_path() / ("ll_assets_" + std::to_string(::getpid()));
    // A folder left behind by an interrupted run with the same process id would break the checks
    // that expect files to be missing.
    fs::remove_all(dir);
    fs::create_directories(dir);
    oldRoot = ll::res::Root();
    ll::res::SetRoot(dir.string());
    // The tests provoke errors on purpose; LogCapture still records them while stderr is silent.
    ll::SetLogStderrEnabled(false);
  }
  void TearDown() override {
    ll::res::SetRoot(oldRoot);
    ll::ClearTemplateCache();
    ll::ClearSpriteCache();
    ll::ClearAudioClipCache();
    fs::remove_all(dir);
    SceneFixture::TearDown();
  }
  // Writes a file below the root and creates its parent folders first. Binary mode keeps line ends
  // as given, which the exact text comparisons rely on.
  void Write(const std::string& rel, const std::string& bytes) {
    fs::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }
  static std::string Template(const std::string& name) { return R"({"name":")" + name + R"("})"; }
  LocalAssetMgr& Mgr() { return LocalAssetMgr::Instance(); }

  fs::path dir;
  std::string oldRoot;
};

// The smallest valid WAV: one 16-bit mono frame.
std::string TinyWav() {
  // The length is passed because the data contains zero bytes, and a constructor without it would
  // stop at the first one. The literal is split before "data" because a hex escape takes in all
  // hex digits that follow, so the letters d and a would become part of it.
  std::string s(
      "RIFF\x26\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x80\x3e\x00\x00\x02\x00\x10\x00"
      "data\x02\x00\x00\x00\x00\x00",
      46);
  return s;
}

}  // namespace

TEST_F(LocalAssetMgrTest, EachLoaderLooksAtItsPathAndLogsItsLineWhenMissing) {
  struct Case {
    const char* what;
    // Reduces the different result types of the loaders to one bool, so that a single table can
    // drive them all.
    std::function<bool()> load;  // true when something came back
    const char* path;            // resource path tried
    const char* line;            // error line when missing
  };
  // The full lines are spelled out because the wording does not follow the loader's name:
  // Load_Template, Load_UITemplate and Load_Avatar all log "Load_UIPrefab".
  const Case cases[] = {
      {"Load_UI", [&] { return Mgr().Load_UI("Shop") != nullptr; }, "UI/Win_Shop",
       "Failed UIPrb_Local from UI/Win_Shop"},
      {"Load_Template", [&] { return Mgr().Load_Template("Animals/Rabbit") != nullptr; }, "Prefab/Animals/Rabbit",
       "Failed Load_UIPrefab from Prefab/Animals/Rabbit"},
      {"Load_UITemplate", [&] { return Mgr().Load_UITemplate("WindowMask") != nullptr; }, "UI/Prefab/WindowMask",
       "Failed Load_UIPrefab from UI/Prefab/WindowMask"},
      {"Load_Avatar", [&] { return Mgr().Load_Avatar("a1") != nullptr; }, "Atlas/Avatar/a1",
       "Failed Load_UIPrefab from Atlas/Avatar/a1"},
      {"Load_Anim", [&] { return Mgr().Load_Anim("spin") != nullptr; }, "Atlas/Anim/spin",
       "Failed Load_Anim from Atlas/Anim/spin"},
      {"Load_UISprite", [&] { return Mgr().Load_UISprite("Common", "gold") != nullptr; }, "Atlas/Common/gold",
       "Load_UISprite: sprite = Atlas/Common/gold, failed!"},
      {"Load_Music", [&] { return Mgr().Load_Music("coin") != nullptr; }, "Sound/coin",
       "Failed Load_Music from Sound/coin"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case makes the count of one belong to this loader alone.
    ll::LogCapture cap;
    EXPECT_FALSE(c.load()) << c.what;
    ASSERT_EQ(cap.Entries().size(), 1u) << c.what;
    EXPECT_EQ(cap.Entries()[0].level, ll::LogLevel::Error) << c.what;
    EXPECT_EQ(cap.Entries()[0].text, c.line) << c.what;
  }
  // The same paths, now present.
  for (const char* p :
       {"UI/Win_Shop", "Prefab/Animals/Rabbit", "UI/Prefab/WindowMask", "Atlas/Avatar/a1", "Atlas/Anim/spin"})
    Write(std::string(p) + ".json", Template("x"));
  Write("Sound/coin.wav", TinyWav());
  // The second pass has to read the files just written, not a result kept from the first pass.
  ll::ClearTemplateCache();
  for (const Case& c : cases) {
    if (std::string(c.what) == "Load_UISprite") continue;  // below, with a real picture
    ll::LogCapture cap;
    EXPECT_TRUE(c.load()) << c.what;
    EXPECT_TRUE(cap.Entries().empty()) << c.what;
  }
}

TEST_F(LocalAssetMgrTest, SpriteLoadsFromItsAtlasPath) {
  Texture2D red{2, 1, {255, 0, 0, 255, 255, 0, 0, 255}};
  // CreatPng writes into EditorFilePath, so pointing that at Atlas/Common puts the picture exactly
  // where Load_UISprite looks for "Common" and "gold".
  LocalAssetMgr::Instance().EditorFilePath = (dir / "Atlas" / "Common").string();
  Mgr().CreatPng("gold", red);  // writes Atlas/Common/gold.png
  ll::LogCapture cap;
  auto sprite = Mgr().Load_UISprite("Common", "gold");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width, 2);
  EXPECT_EQ(sprite->height, 1);
  EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(LocalAssetMgrTest, RefDataCallbackRunsWithTheTextOrWithNothing) {
  Write("refdata/animal.txt", "id\tname\n1\tRabbit\n");
  int calls = 0;
  const TextAsset* got = nullptr;
  std::string text, name;
  // The callback runs before Load_RefData returns, so the locals can be captured by reference.
  // Text and name are copied inside it; afterwards the pointer is only compared with null.
  Mgr().Load_RefData("animal", [&](const TextAsset* a) {
    ++calls;
    got = a;
    if (a) {
      text = a->text;
      name = a->name;
    }
  });
  EXPECT_EQ(calls, 1);
  EXPECT_NE(got, nullptr);
  EXPECT_EQ(name, "refdata/animal");
  EXPECT_EQ(text, "id\tname\n1\tRabbit\n");

  ll::LogCapture cap;
  // got still holds the pointer from the first load, so finding it null later proves that the
  // callback ran and was handed null.
  calls = 0;
  Mgr().Load_RefData("shop", [&](const TextAsset* a) {
    ++calls;
    got = a;
  });
  EXPECT_EQ(calls, 1) << "a missing table still calls back";
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Failed Load_RefData from refdata/shop"));
  Mgr().Load_RefData("shop", nullptr);  // an empty callback is fine
}

TEST_F(LocalAssetMgrTest, LoadSceneWarnsThenReplacesTheScene) {
  Write("Scenes/Farm.json", R"({"name":"Farm","children":[{"name":"Barn"}]})");
  ll::Scene::Main().CreateObject("OldThing");
  ll::LogCapture cap;
  Mgr().Load_Scene("Farm");
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Warning, "Load_Scene : Farm"));
  // Barn is a child in the scene file but a root in the loaded scene: the file's top node stands
  // for the scene itself.
  EXPECT_NE(ll::Scene::Main().FindRoot("Barn"), nullptr);
  EXPECT_EQ(ll::Scene::Main().FindRoot("OldThing"), nullptr);
}

TEST_F(LocalAssetMgrTest, EditorFolderIsUnderStreamingAssetsAndKeepsSlashes) {
  // The path is already set before Init is called, and calling Init leaves it unchanged.
  EXPECT_EQ(Mgr().EditorFilePath, dir.string() + "/StreamingAssets/Editor");
  Mgr().Init();
  EXPECT_EQ(Mgr().EditorFilePath, dir.string() + "/StreamingAssets/Editor");
  EXPECT_EQ(Mgr().EditorFilePath.find('\\'), std::string::npos);
}

TEST_F(LocalAssetMgrTest, TextFilesRoundTripAndReplace) {
  Mgr().CreateOrOpenFile("level1", "first");
  // The second write replaces the whole content rather than adding to it, and the non-ASCII text
  // checks that the bytes come back unchanged.
  Mgr().CreateOrOpenFile("level1", "第二 second");
  std::string got;
  int calls = 0;
  Mgr().LoadFile(Mgr().EditorFilePath, "level1", [&](const std::string& s) {
    got = s;
    ++calls;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, "第二 second");
  // The manager adds the .dp extension to the bare name. A finished write leaves no .tmp file
  // beside it.
  EXPECT_TRUE(fs::exists(dir / "StreamingAssets" / "Editor" / "level1.dp"));
  EXPECT_FALSE(fs::exists(dir / "StreamingAssets" / "Editor" / "level1.dp.tmp"));

  ll::LogCapture cap;
  Mgr().CreateOrOpenFile("empty", "");
  // An empty file is reported at Info level and skips the callback, so calls stays at 1 and the
  // error count below comes from the absent file alone.
  Mgr().LoadFile(Mgr().EditorFilePath, "empty", [&](const std::string&) { ++calls; });
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Info, "line is null"));
  Mgr().LoadFile(Mgr().EditorFilePath, "absent", [&](const std::string&) { ++calls; });
  EXPECT_EQ(cap.Count(ll::LogLevel::Error), 1) << "a missing file is an error line";
  EXPECT_EQ(calls, 1) << "neither an empty nor a missing file calls back";
}

TEST_F(LocalAssetMgrTest, FileNamesThatLeaveTheFolderAreRefused) {
  // The parent folder must exist, or "../escape" might fail for lack of a folder and the test
  // would pass without any name check.
  fs::create_directories(dir / "StreamingAssets");
  // Covers a step upwards, the bare parent, both kinds of slash, an absolute path and the empty
  // name.
  for (const char* bad : {"../escape", "..", "a/b", "a\\b", "/etc/passwd", ""}) {
    ll::LogCapture cap;
    Mgr().CreateOrOpenFile(bad, "x");
    Mgr().CreatPng(bad, Texture2D{1, 1, {0, 0, 0, 0}});
    int calls = 0;
    Mgr().LoadFile(Mgr().EditorFilePath, bad, [&](const std::string&) { ++calls; });
    Mgr().LoadPng(Mgr().EditorFilePath, bad, [&](const Texture2D&) { ++calls; });
    EXPECT_EQ(calls, 0) << bad;
    // Two writers and two readers each log one error for the refused name.
    EXPECT_EQ(cap.Count(ll::LogLevel::Error), 4) << bad;
    EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "CreateOrOpenFile: refused file name")) << bad;
  }
  // These are the places where "../escape" and "a/b" would have landed.
  EXPECT_FALSE(fs::exists(dir / "StreamingAssets" / "escape.dp"));
  EXPECT_FALSE(fs::exists(dir / "StreamingAssets" / "Editor" / "a"));
}

TEST_F(LocalAssetMgrTest, PicturesRoundTripAndDamageIsReported) {
  // Four pixels of four bytes, all 16 values different, so a swapped channel, row or column would
  // change the comparison.
  Texture2D t{2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
  Mgr().CreatPng("shot", t);
  Texture2D back;
  int calls = 0;
  // LoadPng takes the file name with its extension, while LoadFile adds .dp itself and CreatPng
  // adds .png.
  Mgr().LoadPng(Mgr().EditorFilePath, "shot.png", [&](const Texture2D& x) {
    back = x;
    ++calls;
  });
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, t.rgba);

  ll::LogCapture cap;
  // A 2 by 2 picture needs 16 bytes and gets 3, so nothing is written and one error is logged.
  Mgr().CreatPng("bad", Texture2D{2, 2, {1, 2, 3}});  // pixel data does not match the size
  EXPECT_FALSE(fs::exists(dir / "StreamingAssets" / "Editor" / "bad.png"));
  Mgr().CreateOrOpenFile("notpng", "hello");
  // The file exists but is not a picture: the second error is logged and calls stays at 1.
  Mgr().LoadPng(Mgr().EditorFilePath, "notpng.dp", [&](const Texture2D&) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cap.Count(ll::LogLevel::Error), 2);
}

TEST_F(LocalAssetMgrTest, ListingsCreateTheFolderAndFilterByExtension) {
  const std::string folder = (dir / "lists").string();
  EXPECT_TRUE(Mgr().GetAllDP(folder, false).empty());
  EXPECT_TRUE(fs::is_directory(folder)) << "a missing folder is created";
  Write("lists/b.dp", "1");
  Write("lists/a.dp", "1");
  Write("lists/c.txt", "1");
  Write("lists/sub/d.dp", "1");
  Write("lists/p.jpg", "1");
  Write("lists/q.png", "1");
  Write("lists/sub/r.png", "1");
  // Strips the folders but keeps the order, so the comparisons below check sorting as well as
  // content.
  auto name = [](const std::vector<std::string>& v) {
    std::vector<std::string> out;
    for (auto& s : v) out.push_back(fs::path(s).filename().string());
    return out;
  };
  // b.dp was written before a.dp, so the result shows name order and not creation order. The text
  // file is left out, and d.dp appears only in the recursive listing.
  EXPECT_EQ(name(Mgr().GetAllDP(folder, false)), (std::vector<std::string>{"a.dp", "b.dp"}));
  EXPECT_EQ(name(Mgr().GetAllDP(folder, true)), (std::vector<std::string>{"a.dp", "b.dp", "d.dp"}));
  // The .png files come before the .jpg files, so q.png precedes p.jpg despite its name.
  EXPECT_EQ(name(Mgr().GetAllPng(folder, false)), (std::vector<std::string>{"q.png", "p.jpg"}));
  // The grouping by extension holds across subfolders too: r.png from sub still comes before
  // p.jpg.
  EXPECT_EQ(name(Mgr().GetAllPng(folder, true)), (std::vector<std::string>{"q.png", "r.png", "p.jpg"}));
}
