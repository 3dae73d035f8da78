/*
 * Scales popups in and out, returns the controls to the player and colours buttons, passing over a
 * missing window, HUD or control without an error.
 */
#include "windows/PopupWindow.h"

#include "frame/ToolMgr.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "windows/MainWindow.h"
#include "windows/WorldLink.h"

namespace Popup {

void Grow(ll::GameObject* window, ll::TweenHandle& tween) {
  if (!window) return;  // no window object: nothing to animate
  // Stopped before the scale is set to 0, or a shrink still running would work against the new
  // tween.
  tween.Kill(false);
  window->GetTransform().SetLocalScale(glm::vec3(0.f));
  tween = ll::Tween::Scale(window, 1.f, kAnimTime);
}

void Shrink(ll::GameObject* window, ll::TweenHandle& tween) {
  if (!window) return;  // no window object: nothing to animate
  tween.Kill(false);
  // Starts from the current scale, so a popup closed halfway through its growth shrinks from there
  // without a jump.
  tween = ll::Tween::Scale(window, 0.f, kAnimTime);
}

void GiveControlsBack() {
  WorldLink::setPlayerCanCtrl(true);
  // The HUD may not exist; steering is freed either way.
  if (MainWindow* hud = MainWindow::Instance()) hud->canCtrl = true;
}

void PaintButton(ll::Button* btn, const char* face, const char* outline) {
  if (!btn) return;  // a missing control: nothing to change
  if (auto* img = btn->GetGameObject().GetComponent<ll::Image>()) img->color = ToolMgr::HexToColor(face);
  if (auto* o = btn->GetGameObject().GetComponent<ll::Outline>()) o->effectColor = ToolMgr::HexToColor(outline);
}

void PaintBuyButton(ll::Button* btn, bool canBuy) {
  PaintButton(btn, canBuy ? kGreenFace : kGrey, canBuy ? kGreenOutline : kGrey);
}

void SetText(ll::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace Popup
