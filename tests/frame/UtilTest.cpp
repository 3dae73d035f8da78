/*
 * Checks the helpers for finding and adding components, for setting one part of a transform, and
 * for changing texts, colours and sprites. Most tests build a few objects in the main scene, call
 * a helper and read the result back from the object, including the parts that should have stayed
 * as they were. Null targets are passed in as well and must be tolerated. The sprite test also
 * writes a picture to a temporary folder and has to undo its changes to shared state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/LocalAssetMgr.h"
#include "frame/Util.h"
#include "frame/UtilUI.h"
#include "platform/core/Log.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/SceneFixture.h"

namespace {
class Marker : public ll::Component {
 public:
  LL_COMPONENT(Marker)
  int value{0};
};

class UtilTest : public ll::test::SceneFixture {};
}  // namespace

TEST_F(UtilTest, GetChildControlFindsTheComponentAtAPath) {
  ll::Scene& s = ll::Scene::Main();
  ll::GameObject* win = s.CreateObject("Win");
  ll::GameObject* root = s.CreateObject("Root", win);
  ll::GameObject* sound = s.CreateObject("Sound", root);
  ll::GameObject* btn = s.CreateObject("btnSound", sound);
  Marker* m = btn->AddComponent<Marker>();
  // The path starts below the object passed in, so Win itself is not part of it. Pointer and
  // reference arguments give the same result.
  EXPECT_EQ(Util::GetChildControl<Marker>(win, "Root/Sound/btnSound"), m);
  EXPECT_EQ(Util::GetChildControl<Marker>(*win, "Root/Sound/btnSound"), m);
  EXPECT_EQ(Util::GetChildControl<Marker>(win, "Root/Sound/btnMusic"), nullptr);
  EXPECT_EQ(Util::GetChildControl<Marker>(win, "Root/Sound"), nullptr) << "no such component there";
  EXPECT_EQ(Util::GetChildControl<Marker>(nullptr, "Root"), nullptr);
  // The object exists but carries only a Marker, so asking for another type gives null.
  EXPECT_EQ(Util::GetChildControl<ll::Text>(win, "Root/Sound/btnSound"), nullptr);
}

TEST_F(UtilTest, AddMissingComponentAddsOnce) {
  ll::GameObject* go = ll::Scene::Main().CreateObject("Go");
  Marker* a = Util::AddMissingComponent<Marker>(go);
  a->value = 4;
  EXPECT_EQ(Util::AddMissingComponent<Marker>(go), a);
  EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);
  EXPECT_EQ(Util::AddMissingComponent<Marker>(nullptr), nullptr);
}

TEST_F(UtilTest, TransformSettersChangeOneValue) {
  ll::GameObject* go = ll::Scene::Main().CreateObject("Go");
  go->GetTransform().SetLocalPosition(glm::vec3(1, 2, 3));
  go->GetTransform().SetLocalEulerAngles(glm::vec3(10, 20, 30));
  Util::SetPosX(go, 7);
  Util::SetPosY(go, 8);
  EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(7, 8, 3));
  Util::SetPosZ(go, -1);
  EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(7, 8, -1));
  // Turning one axis must keep the other two at 10 and 30. Angles are compared with a tolerance,
  // positions exactly.
  Util::SetRotY(go, 45);
  glm::vec3 e = go->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
  Util::SetRotX(go, 0);
  Util::SetRotZ(go, 0);
  e = go->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.y, 45, 1e-3);
  EXPECT_NEAR(e.z, 0, 1e-3);
  Util::SetScale(go, 2.5f);
  EXPECT_EQ(go->GetTransform().LocalScale(), glm::vec3(2.5f));
  Util::SetPosX(nullptr, 1);  // ignored
}

TEST_F(UtilTest, UiSettersTouchOnlyTheirPart) {
  ll::GameObject* go = ll::Scene::Main().CreateObject("Label");
  auto* text = go->AddComponent<ll::Text>();
  // Numbers are written without trailing zeros: 1.5 stays 1.5, and 3.0 becomes 3.
  UtilUI::SetText(text, 1.5f);
  EXPECT_EQ(text->GetText(), "1.5");
  UtilUI::SetText(text, 3.f);
  EXPECT_EQ(text->GetText(), "3");
  // Only the date is shown, with month and day unpadded; the 10:00 is left out.
  UtilUI::SetText(text, ll::DateTime{2026, 3, 7, 10, 0, 0});
  EXPECT_EQ(text->GetText(), "2026-3-7");
  text->SetColor(glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  UtilUI::SetAlpha(text, 0.9f);
  EXPECT_EQ(text->GetColor(), glm::vec4(0.1f, 0.2f, 0.3f, 0.9f));
  // The alpha of 0 in this colour is ignored, and the 0.9 set before stays.
  UtilUI::SetRGB(text, glm::vec4(1, 0, 0, 0));
  EXPECT_EQ(text->GetColor(), glm::vec4(1, 0, 0, 0.9f));
  UtilUI::SetRGB(text, glm::vec3(0, 1, 0));
  EXPECT_EQ(text->GetColor(), glm::vec4(0, 1, 0, 0.9f));
  // The cast gives the null a pointer type, so the call resolves to the text overload.
  UtilUI::SetText(static_cast<ll::Text*>(nullptr), 1.f);
  UtilUI::SetAlpha(nullptr, 1.f);
}

TEST_F(UtilTest, SetSpriteAssignsWhatItFoundAndSaysWhenNothing) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("ll_util_" + std::to_string(::getpid()));
  const std::string oldRoot = ll::res::Root();
  ll::res::SetRoot(dir.string());
  LocalAssetMgr::Instance().EditorFilePath = (dir / "Atlas" / "Common").string();
  // Six pixels of four bytes each make the 24 bytes.
  LocalAssetMgr::Instance().CreatPng("gold", Texture2D{3, 2, std::vector<uint8_t>(24, 255)});

  ll::GameObject* go = ll::Scene::Main().CreateObject("Icon");
  auto* rt = go->AddComponent<ll::RectTransform>();
  auto* img = go->AddComponent<ll::Image>();
  // The last argument makes the rectangle take the sprite's size, here 3 by 2.
  UtilUI::SetSprite(img, "gold", "Common", true);
  ASSERT_TRUE(img->sprite);
  EXPECT_EQ(rt->sizeDelta, glm::vec2(3, 2));

  ll::LogCapture cap;
  ll::SetLogStderrEnabled(false);
  UtilUI::SetSprite(img, "silver", "Common", true);
  ll::SetLogStderrEnabled(true);
  EXPECT_FALSE(img->sprite) << "the missing result is assigned too";
  // With no sprite there is no size to take, so the rectangle keeps the one from gold.
  EXPECT_EQ(rt->sizeDelta, glm::vec2(3, 2));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Load_UISprite: sprite = Atlas/Common/silver, failed!"));
  EXPECT_TRUE(cap.Contains(ll::LogLevel::Error, "Sprite is null Common/silver"));

  ll::res::SetRoot(oldRoot);
  // Drops the sprites loaded from the temporary folder, so that a later test cannot be given one
  // of them from the cache.
  ll::ClearSpriteCache();
  fs::remove_all(dir);
}
