/*
 * Builds UI objects from JSON templates and checks that fields reach the components, that bad
 * values give a warning and a usable fallback, and that the draw list comes out in the right order
 * with group alpha applied. Component types are registered during set-up, then a test parses a
 * template, instantiates it and inspects the resulting objects. A separate test reads image
 * dimensions from raw PNG bytes and needs no scene.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiRegistration.h"
#include "tests/platform/SceneFixture.h"

namespace ll {
namespace {

class UiTemplateTest : public ll::test::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    // Templates refer to components by type name, so registration has to come before a test
    // instantiates one.
    RegisterUiComponents();
  }
};

// In this raw string the backslashes around 18 belong to the JSON, so the parsed label text holds
// plain quotes. The btn entry leaves most fields out and so relies on component defaults.
constexpr const char* kPanel = R"({
  "name": "Panel",
  "components": [ { "type": "Canvas", "layer": "Modal", "sortOrder": 2 } ],
  "children": [
    { "name": "bar", "components": [
        { "type": "RectTransform", "anchor": "top", "pivot": [0.5, 1], "anchoredPosition": [0, -10],
          "sizeDelta": [300, 40] },
        { "type": "Image", "color": "#989898FF", "fillMethod": "Horizontal", "fillAmount": 0.5,
          "raycastTarget": false } ] },
    { "name": "label", "components": [
        { "type": "RectTransform", "anchor": "stretch", "sizeDelta": [0, 0] },
        { "type": "Text", "text": "say \"18\"", "fontSize": 40, "alignment": "MiddleLeft",
          "color": [1, 0, 0, 1], "shrinkToFit": true, "minFitScale": 0.4 },
        { "type": "Outline", "effectColor": "#006A00ff", "effectDistance": [2, -2] } ] },
    { "name": "btn", "components": [ { "type": "RectTransform" }, { "type": "Image" },
        { "type": "Button", "interactable": false } ] }
  ]
})";

TEST_F(UiTemplateTest, FieldsAreReadAndDumped) {
  auto t = ParseTemplate("panel", kPanel);
  ASSERT_TRUE(t);
  GameObject* root = Instantiate(*t);
  ASSERT_TRUE(root);
  auto* canvas = root->GetComponent<Canvas>();
  EXPECT_EQ(canvas->layer, UILayer::Modal);
  EXPECT_EQ(canvas->sortOrder, 2);
  auto* bar = root->Find("bar");
  auto* rt = bar->GetComponent<RectTransform>();
  EXPECT_EQ(rt->anchorMin, glm::vec2(0.5f, 1.f));
  // The top edge is the screen height 1334 less the 10 units of anchoredPosition, because both the
  // anchor and the pivot are at the top.
  EXPECT_EQ(rt->LayoutRect().max.y, 1324.f);
  auto* img = bar->GetComponent<Image>();
  EXPECT_EQ(img->fillMethod, Image::FillMethod::Horizontal);
  EXPECT_EQ(img->DumpState(), "fill=0.50");
  EXPECT_FALSE(img->raycastTarget);
  auto* text = root->Find("label")->GetComponent<Text>();
  // The dump puts the escapes back, so quotes inside the text can't be confused with the ones that
  // delimit it.
  EXPECT_EQ(text->DumpState(), "text=\"say \\\"18\\\"\"");
  EXPECT_EQ(text->fontSize, 40);
  EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft);
  EXPECT_TRUE(text->shrinkToFit);
  EXPECT_FLOAT_EQ(text->minFitScale, 0.4f);
  EXPECT_EQ(root->Find("label")->GetComponent<Outline>()->effectDistance, glm::vec2(2, -2));
  EXPECT_EQ(root->Find("btn")->GetComponent<Button>()->DumpState(), "interactable=false");
}

TEST_F(UiTemplateTest, BadFieldsWarnAndKeepDefaults) {
  auto t = ParseTemplate("bad", R"({ "name": "C", "components": [ { "type": "Canvas", "layer": "Top" } ],
    "children": [ { "name": "i", "components": [
      { "type": "RectTransform", "anchor": "middle" },
      { "type": "Image", "fillMethod": "Spiral", "fillAmount": 7, "sprite": "Nope/none" } ] },
      { "name": "t", "components": [ { "type": "RectTransform" },
        { "type": "Text", "shrinkToFit": true, "minFitScale": 0 } ] } ] })");
  ASSERT_TRUE(t);
  // Capture starts after parsing, so the warnings checked below come from Instantiate, which still
  // has to return a complete tree.
  LogCapture cap;
  GameObject* root = Instantiate(*t);
  EXPECT_EQ(root->GetComponent<Canvas>()->layer, UILayer::Normal);
  auto* img = root->Find("i")->GetComponent<Image>();
  EXPECT_EQ(img->fillMethod, Image::FillMethod::None);
  // The template asks for 7, yet the fill reads as a full 1.
  EXPECT_EQ(img->FillAmount(), 1.f);
  EXPECT_FALSE(img->sprite);
  // The sprite is looked up under an "Atlas/" prefix, and the warning carries that full path
  // rather than the name written in the template.
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Atlas/Nope/none"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Spiral"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "middle"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Top"));
  // A floor of nothing would let a label shrink to an invisible size.
  EXPECT_FLOAT_EQ(root->Find("t")->GetComponent<Text>()->minFitScale, 0.1f);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "minFitScale"));
}

TEST_F(UiTemplateTest, DrawListOrdersCanvasesAndAppliesGroupAlpha) {
  // Each call makes a canvas whose group alpha and image alpha are both 0.5, so only name, layer
  // and sort order differ between the trees.
  auto mk = [](const char* name, const char* layer, int sort) {
    std::string j = std::string(R"({ "name": ")") + name + R"(", "components": [ { "type": "Canvas", "layer": ")" +
                    layer + R"(", "sortOrder": )" + std::to_string(sort) +
                    R"( }, { "type": "CanvasGroup", "alpha": 0.5 } ], "children": [ { "name": "img", "components": [
                    { "type": "RectTransform" }, { "type": "Image", "color": [1, 1, 1, 0.5] } ] } ] })";
    // The parsed template is a temporary that lives until the end of this statement, long enough
    // for Instantiate to read it.
    return Instantiate(*ParseTemplate(name, j));
  };
  // Canvases are created in the reverse of the expected screen order, so creation order alone
  // can't make the checks below pass.
  mk("tips", "Tips", 0);
  mk("normalB", "Normal", 1);
  mk("normalA", "Normal", 0);
  GameObject* world = mk("world", "Normal", 0);
  // This canvas shares layer and sort order with normalA and was created after it; being in world
  // space is what puts it first in the list.
  world->GetComponent<Canvas>()->worldSpace = true;
  auto list = ui::BuildDrawList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_TRUE(list[0].worldSpace);
  EXPECT_EQ(list[1].canvas->GetGameObject().GetName(), "normalA");
  EXPECT_EQ(list[2].canvas->GetGameObject().GetName(), "normalB");
  EXPECT_EQ(list[3].canvas->GetGameObject().GetName(), "tips");
  ASSERT_EQ(list[3].items.size(), 1u);
  // Group alpha multiplies the image's own alpha: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(list[3].items[0].color.a, 0.25f);
}

TEST(Sprite, ReadsPngSizeAndRefusesOtherBytes) {
  // The length is given because the data contains zero bytes, which would otherwise end the string
  // early. Width and height are big-endian in the last eight bytes: 0x012c is 300 and 0x58 is 88.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x58", 24);
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngSize(png, w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 88);
  EXPECT_FALSE(ReadPngSize("GIF89a..................", w, h));
  // Twenty bytes keep the signature and the width but cut off the height, so the read must fail.
  EXPECT_FALSE(ReadPngSize(png.substr(0, 20), w, h));
}

}  // namespace
}  // namespace ll
