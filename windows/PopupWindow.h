// PopupWindow: what the popups over the heads-up display share. PopupWindow<T> is the base of
// a popup T: the header every popup has (the close button, its listener, the close that hands
// the controls back) and, for the popups that animate themselves, their grow and shrink (scale
// 0 to 1, and back to 0, over 0.25 s of game time: a shrunk popup stays active and holds no
// mask). The Popup helpers: the hand-back of the controls when one closes (steering and the
// main window's buttons), and the colours of a buy button. Main thread only.
#pragma once
#include <string>
#include <string_view>

#include "frame/Util.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "windows/BaseWindow.h"

namespace ll {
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

// Who plays a popup's open and close: the window manager (its WindowInfo's animation, on the
// shared mask) or the popup itself (Popup::Grow and Popup::Shrink, its own dimmer).
enum class PopupAnim { Managed, Self };

// The base of a popup window T (T = the popup class itself).
template <typename T, PopupAnim Anim = PopupAnim::Managed>
class PopupWindow : public BaseWindowWrapper<T> {
 public:
  ll::Button* btnClose{nullptr};  // the header's close button

  // Self-animated popups grow from scale 0 to 1 in 0.25 s; managed ones leave it to the manager.
  void OnOpen() override {
    if constexpr (Anim == PopupAnim::Self) Popup::Grow(&this->GetGameObject(), m_scaleTween);
  }
  // Self-animated popups shrink to scale 0 in 0.25 s and stay active, holding no mask; managed
  // ones release the mask and hide (BaseWindow::OnClose).
  void OnClose() override {
    if constexpr (Anim == PopupAnim::Self) {
      Popup::Shrink(&this->GetGameObject(), m_scaleTween);
    } else {
      BaseWindow::OnClose();
    }
  }
  // The controls back (steering and the HUD's buttons), then the window manager closes T.
  void OnCloseClick() {
    Popup::GiveControlsBack();
    WindowMgr::Instance().CloseWindow<T>();
  }

 protected:
  // btnClose := the Button at `path` under the window (nullptr when the template has none).
  void FindCloseButton(std::string_view path) {
    btnClose = Util::GetChildControl<ll::Button>(&this->GetGameObject(), path);
  }
  // The close button's wire for ll::WireButtons: a click calls T::OnCloseClick (T's own when it
  // declares one).
  ll::ButtonWire CloseWire() { return {btnClose, ll::UiAction::Bind<&T::OnCloseClick>(static_cast<T*>(this))}; }

  ll::TweenHandle m_scaleTween;  // the self-animated grow or shrink under way
};
