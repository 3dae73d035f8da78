/*
 * Runs a window through creation, opening and closing. WindowMgr drives it through DoOpen and
 * DoClose, and the hasOpen flag makes a repeated call of either do nothing. Each of them calls the
 * hooks in a fixed order and then starts an animation, whose end runs OnOpen or OnClose; without
 * an animation the hook runs at once. The running animation sits in tweener, so a new open or
 * close can stop the previous one.
 */
#include "windows/BaseWindow.h"

#include "frame/LocalAssetMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "windows/MaskItemView.h"
#include "windows/WindowMgr.h"

namespace {
// Accessor pair for Tween::FloatTo, which works on a plain Object. The cast is unchecked, so the
// pair fits a CanvasGroup target and nothing else.
float GroupAlpha(ll::Object& o) { return static_cast<ll::CanvasGroup&>(o).alpha; }
void SetGroupAlpha(ll::Object& o, float a) { static_cast<ll::CanvasGroup&>(o).alpha = a; }
}  // namespace

// Returns a usable WindowInfo in every case, so callers need no null check.
WindowInfo& BaseWindow::windowInfo() {
  if (WindowInfo* info = m_windowInfo.get()) return *info;
  WindowInfo* info = GetGameObject().GetComponent<WindowInfo>();
  if (!info) {
    ll::LogWarning(std::string("window ") + TypeName() + " has no WindowInfo; the defaults are used");
    info = GetGameObject().AddComponent<WindowInfo>();
  }
  m_windowInfo = info;
  return *info;
}

void BaseWindow::Awake() {
  // Comes first, so InitCtrl of a derived window already finds the click catcher among the
  // children.
  AddClose();
  InitCtrl();
  ll::CanvasGroup* cg = GetGameObject().GetComponent<ll::CanvasGroup>();
  if (!cg) cg = GetGameObject().AddComponent<ll::CanvasGroup>();
  canvasGroup = cg;
}

void BaseWindow::AddClose() {
  if (!windowInfo().closeOnEmpty || emptyClose.get()) return;
  auto t = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
  if (!t) return;  // the loader logged the missing resource
  ll::GameObject* go = ll::Instantiate(*t, &GetGameObject());
  if (!go) return;  // Instantiate logged why
  go->SetName("EmptyClose");
  // First in child order, so the window's own controls come after the catcher and keep their
  // clicks.
  go->SetAsFirstSibling();
  emptyClose = go;
  ll::Button* btn = go->GetComponent<ll::Button>();
  if (!btn) {
    ll::LogWarning("UI/Prefab/WindowClose has no Button; the empty area of " + std::string(TypeName()) +
                   " does not close it");
    return;
  }
  // Leaves CloseWindow as the one listener, whatever the template brought along.
  btn->onClick.RemoveAllListeners();
  btn->onClick.AddListener(ll::UiAction::Bind<&BaseWindow::CloseWindow>(this));
}

void BaseWindow::OnClose() {
  if (mask) {
    mask->ClearData();
    mask = nullptr;
  }
  GetGameObject().SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(TypeName()); }

void BaseWindow::DoOpen() {
  if (hasOpen) return;
  // Set before the hooks run, so a hook that asks for the same open again returns at the top.
  hasOpen = true;
  ResetWindow();
  OnPreOpen();
  InitMsg();
  GetGameObject().SetActive(true);
  PlayOpenAnim();
  AddMask();
}

// Input is cut off and messages are cleared before the animation; the mask and the object itself
// stay until OnClose.
void BaseWindow::DoClose(bool needPlay) {
  if (!hasOpen) return;
  hasOpen = false;
  // A closing window (and its mask) no longer catches the pointer: a press during the close
  // animation goes to what lies below, the world included.
  if (ll::CanvasGroup* cg = canvasGroup.get()) cg->blocksRaycasts = false;
  if (mask) mask->SetBlocking(false);
  ClearMsg();
  OnPreClose();
  if (needPlay)
    PlayCloseAnim();
  else
    OnClose();
}

// Undoes what a close leaves behind: scale or alpha at 0, the position at defaultPos, and raycasts
// switched off by DoClose. Without it a window closed by scaling and reopened without an animation
// would stay at size 0.
void BaseWindow::ResetWindow() {
  GetGameObject().GetTransform().SetLocalPosition(windowInfo().openPos);
  GetGameObject().GetTransform().SetLocalScale(glm::vec3(1.f));
  if (ll::CanvasGroup* cg = canvasGroup.get()) {
    cg->alpha = 1.f;
    cg->blocksRaycasts = true;
  }
}

void BaseWindow::PlayOpenAnim() {
  // Stops a close animation still under way, whose completion would otherwise hide the window just
  // reopened.
  tweener.Kill(false);
  tweener = {};
  const OpenAnimType type = windowInfo().openAnimType;
  if (StartAnim(type, true)) return;
  OnOpen();
  if (type == OpenAnimType::Custom) ll::LogError("未实现");
}

void BaseWindow::PlayCloseAnim() {
  tweener.Kill(false);
  tweener = {};
  const OpenAnimType type = windowInfo().closeAnimType;
  if (StartAnim(type, false)) return;
  OnClose();
  if (type == OpenAnimType::Custom) ll::LogError("未实现");
}

// Opening first puts the window in its hidden state and animates to the shown one. Closing by
// scale or alpha sets no start value, so a window caught at scale 0.4 shrinks from there; closing
// by position starts from openPos.
bool BaseWindow::StartAnim(OpenAnimType type, bool opening) {
  WindowInfo& info = windowInfo();
  ll::GameObject* go = &GetGameObject();
  ll::Transform& tr = go->GetTransform();
  ll::CanvasGroup* cg = canvasGroup.get();
  const float t = info.animTime;
  const float end = opening ? 1.f : 0.f;
  switch (type) {
    case OpenAnimType::Position:
      tr.SetLocalPosition(opening ? info.defaultPos : info.openPos);
      tweener = ll::Tween::LocalMove(go, opening ? info.openPos : info.defaultPos, t);
      break;
    case OpenAnimType::Scale:
      if (opening) tr.SetLocalScale(glm::vec3(0.f));
      tweener = ll::Tween::Scale(go, end, t);
      break;
    case OpenAnimType::Alpha:
      if (!cg) return false;  // no CanvasGroup to fade: the caller shows it at once
      if (opening) cg->alpha = 0.f;
      tweener = ll::Tween::FloatTo(cg, &GroupAlpha, &SetGroupAlpha, end, t);
      break;
    case OpenAnimType::ScaleAndAlpha:
      if (opening) tr.SetLocalScale(glm::vec3(0.f));
      if (cg) {
        if (opening) cg->alpha = 0.f;
        ll::Tween::FloatTo(cg, &GroupAlpha, &SetGroupAlpha, end, t).SetUpdate(true);
      }
      tweener = ll::Tween::Scale(go, end, t);
      break;
    case OpenAnimType::None:
    case OpenAnimType::Custom:
    default:
      return false;
  }
  tweener.SetUpdate(true).OnComplete([this, opening] { OnAnimDone(opening); });
  return true;
}

void BaseWindow::OnAnimDone(bool opening) {
  if (opening)
    OnOpen();
  else
    OnClose();
  // Drops the handle of the finished animation.
  tweener = {};
}

void BaseWindow::AddMask() {
  if (!windowInfo().mask) return;
  // An open that interrupted this window's close animation still holds the mask of the
  // previous open; give it back before taking one, so that no dimmer is left behind.
  if (mask) {
    mask->ClearData();
    mask = nullptr;
  }
  mask = WindowMgr::Instance().GetMaskView(&GetGameObject());
}
