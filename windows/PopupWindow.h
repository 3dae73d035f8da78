// PopupWindow: what the popups over the heads-up display share. Their own grow and shrink
// (scale 0 to 1, and back to 0, over 0.25 s of game time: a shrunk popup stays active and
// holds no mask), the hand-back of the controls when one closes (steering and the main
// window's buttons), and the colours of a buy button. Main thread only.
#pragma once
#include <string>

#include "platform/tween/Tween.h"

namespace ll {
class Button;
class GameObject;
class Text;
}  // namespace ll

namespace Popup {

constexpr float kAnimTime = 0.25f;
constexpr const char* kGreenFace = "#5CC602FF";
constexpr const char* kGreenOutline = "#006A00ff";
constexpr const char* kGrey = "#989898FF";

// Scale 0, then to 1 over 0.25 s; a shrink still running on `tween` is stopped first.
void Grow(ll::GameObject* window, ll::TweenHandle& tween);
// To scale 0 over 0.25 s; the window stays active.
void Shrink(ll::GameObject* window, ll::TweenHandle& tween);
// PlayerMgr.canCtrl and MainWindow.canCtrl true: steering and the HUD's buttons are back.
void GiveControlsBack();
// Face (the button's Image) and border (its Outline) colours, through ToolMgr::HexToColor.
void PaintButton(ll::Button* btn, const char* face, const char* outline);
// Green (face "#5CC602FF", outline "#006A00ff") when `canBuy`, else both "#989898FF".
void PaintBuyButton(ll::Button* btn, bool canBuy);
// Sets the label's text when there is a label.
void SetText(ll::Text* t, const std::string& s);

}  // namespace Popup
