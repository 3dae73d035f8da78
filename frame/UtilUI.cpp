/*
 * Writes text, colour, alpha and sprites to UI controls, where a null control makes the call a
 * no-op.
 */
#include "frame/UtilUI.h"

#include "frame/LocalAssetMgr.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

void UtilUI::SetText(ll::Text* text, float value) {
  if (text) text->SetText(ll::ToText(value));
}

void UtilUI::SetText(ll::Text* text, const ll::DateTime& date) {
  if (text) text->SetText(ll::Format("{0}-{1}-{2}", date.year, date.month, date.day));
}

void UtilUI::SetAlpha(ll::Graphic* graphic, float alpha) {
  if (graphic) graphic->SetAlpha(alpha);
}

// The alpha of `color` is dropped here; the control keeps its own, read back in the overload
// below.
void UtilUI::SetRGB(ll::Graphic* graphic, const glm::vec4& color) { SetRGB(graphic, glm::vec3(color)); }

void UtilUI::SetRGB(ll::Graphic* graphic, const glm::vec3& rgb) {
  if (graphic) graphic->SetColor(glm::vec4(rgb, graphic->GetColor().a));
}

void UtilUI::SetSprite(ll::Image* image, const std::string& spriteName, const std::string& atlasName,
                       bool setNativeSize) {
  if (!image) return;  // a missing control: nothing to change
  auto sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
  if (!sprite) ll::LogError("Sprite is null " + atlasName + "/" + spriteName);
  // Assigned even when the load failed, so a missing sprite replaces the previous picture with
  // null instead of leaving it; sizing is then skipped.
  image->sprite = sprite;
  if (sprite && setNativeSize) image->SetNativeSize();
}
