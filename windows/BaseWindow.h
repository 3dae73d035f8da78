// BaseWindow: the base of every window component, and BaseWindowWrapper<T>, the base every
// game window derives from (T = the window class itself). A window is one scene object made
// from the template "UI/Win_" + its class name, with this component and a WindowInfo.
//
// Hook order. Creation (once, while the copy is created): AddClose, InitCtrl, alpha group.
// Open: OnPreOpen, InitMsg, (object activated), OnOpen at once or when the open animation
// ends, then the mask is added. Close: ClearMsg, OnPreClose, OnClose at once or when the close
// animation ends. Animations run on unscaled time with the tween library's default ease.
// Main thread only.
#pragma once
#include <string>

#include "frame/Singleton.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"
#include "windows/WindowInfo.h"

namespace ll {
class CanvasGroup;
}
class MaskItemView;

class BaseWindow : public ll::Component {
 public:
  LL_COMPONENT(BaseWindow)

  ll::Ref<ll::GameObject> emptyClose;  // click catcher made by AddClose, or none
  MaskItemView* mask{nullptr};         // mask held while open, or none
  bool hasOpen{false};                 // from the start of an open until the start of a close
  ll::TweenHandle tweener;             // running open/close animation (the scale one of two)
  ll::Ref<ll::CanvasGroup> canvasGroup;

  // The WindowInfo on this object (looked up on first use; a missing one is added with the
  // defaults and a warning).
  WindowInfo& windowInfo();

  // Creation-time set-up: AddClose, InitCtrl, then the alpha group.
  void Awake() override;

  // ---- hooks (slot order) ----
  virtual void InitCtrl() {}
  virtual void DestroyUI() {}
  virtual void OnPreOpen() {}
  virtual void OnOpen() {}
  virtual void OnPreClose() {}
  // Default: releases the mask and hides the window.
  virtual void OnClose();
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  virtual void InitBtn() {}
  // Asks the window manager to close this window by its class name.
  virtual void CloseWindow();

  // ---- driven by WindowMgr ----
  void DoOpen();
  void DoClose(bool needPlay);
  // Local position := openPos, scale 1, alpha 1.
  void ResetWindow();
  void PlayOpenAnim();
  void PlayCloseAnim();
  void AddMask();
  void AddClose();

 private:
  // Starts the animation of `type`; `opening` picks the direction. Returns false for None
  // and Custom (the caller ends at once).
  bool StartAnim(OpenAnimType type, bool opening);
  void OnAnimDone(bool opening);
  ll::Ref<WindowInfo> m_windowInfo;
};

// The base of a game window T: T::Instance() is the window of class T, created hidden on
// first use (never opened by reading it); nullptr when its template is missing.
template <typename T>
class BaseWindowWrapper : public BaseWindow {
 public:
  const char* TypeName() const override { return s_name.c_str(); }
  static T* Instance();

 protected:
  static inline ll::Ref<T> instance_;

 private:
  static inline const std::string s_name{ll::TypeShortName<T>()};
};

#include "windows/WindowMgr.h"

template <typename T>
T* BaseWindowWrapper<T>::Instance() {
  if (T* t = instance_.get()) return t;
  instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(std::string(ll::TypeShortName<T>())));
  return instance_.get();
}
