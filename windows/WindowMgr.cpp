/*
 * Creates windows by name, caches them and keeps the list of open ones. OpenWindow and CloseWindow
 * get the window through GetWindow, which on first use has InstantiateWin build it hidden and
 * place it in its UI layer. The window's hasOpen decides whether an open or close goes ahead, and
 * openList records the opening order, which CloseGroupWindow follows. Dimming masks come from a
 * separate pool.
 */
#include "windows/WindowMgr.h"

#include "frame/LocalAssetMgr.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "windows/BaseWindow.h"
#include "windows/MaskItemView.h"
#include "windows/UIRootTwoD.h"

BaseWindow* WindowMgr::Lookup(const std::string& name) const {
  auto it = allList.find(name);
  return it == allList.end() ? nullptr : it->second.get();
}

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
  auto it = allList.find(name);
  // A name whose template failed stays empty for good; a window destroyed by someone else
  // (its entry no longer resolves) is made again.
  if (it != allList.end() && (it->second.Empty() || it->second.get())) return it->second.get();
  BaseWindow* w = InstantiateWin(name);
  // A null result is stored too; that empty entry makes the next call return nullptr without
  // loading again.
  allList[name] = w;
  return w;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
  auto t = LocalAssetMgr::Instance().Load_UI(winName);
  if (!t) {
    ll::LogError(ll::Format("无法获得窗口{0}资源！", winName));
    return nullptr;
  }
  ll::GameObject* go = ll::Instantiate(*t);
  if (!go) {
    ll::LogError(ll::Format("无法获得窗口{0}资源！", winName));
    return nullptr;
  }
  go->SetName("Win_" + winName);
  go->SetActive(false);
  BaseWindow* window = go->GetComponent<BaseWindow>();
  if (!window) {
    ll::LogError("预制上没有挂对应的脚本:" + winName);
    ll::Scene::Main().Destroy(go);
    return nullptr;
  }
  WinSetParent(*window);
  return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
  UIRootTwoD* root = UIRootTwoD::EnsureInstance();
  if (!root) {
    ll::LogError("no UIRootTwoD: window " + window.GetGameObject().GetName() + " is outside the UI layers");
    return;
  }
  root->SortWindow(&window.GetGameObject(), window.windowInfo().windowType);
}

void WindowMgr::OpenWindow(const std::string& winName) {
  BaseWindow* window = GetWindow(winName);
  if (!window) {
    ll::LogError("open window fail window is null " + winName);
    return;
  }
  if (window->hasOpen) return;
  const int group = window->windowInfo().group;
  // Runs before winName joins openList, so the window being opened is not closed along with its
  // group.
  if (group != 0) CloseGroupWindow(group);
  openList.push_back(winName);
  window->GetGameObject().SetAsLastSibling();
  window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
  BaseWindow* window = GetWindow(winName);
  if (!window) {
    ll::LogError("open window fail window is null " + winName);
    return;
  }
  if (!window->hasOpen) return;
  for (auto it = openList.begin(); it != openList.end(); ++it)
    if (*it == winName) {
      // The erase invalidates the iterator, hence the break. The name leaves the list before
      // DoClose, so code that runs during the close already sees it gone.
      openList.erase(it);
      break;
    }
  window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
  // Closing a window can erase its name from openList, which would break a loop over the list
  // itself.
  const std::vector<std::string> copy = openList;
  for (const std::string& name : copy) {
    // Lookup, unlike GetWindow, creates nothing; a name whose window no longer exists is skipped.
    BaseWindow* window = Lookup(name);
    if (window && window->windowInfo().group == group) window->CloseWindow();
  }
}

MaskItemView* WindowMgr::GetMaskView(ll::GameObject* winTR) {
  for (auto& m : maskItemViewList)
    if (m->State == UIMaskState::None && m->ItemGO()) {
      m->SetData(winTR);
      return m.get();
    }
  auto t = LocalAssetMgr::Instance().Load_UITemplate("WindowMask");
  if (!t) return nullptr;  // the loader logged the missing resource
  ll::GameObject* go = ll::Instantiate(*t);
  if (!go) return nullptr;  // Instantiate logged why
  // The view is held by unique_ptr, so the pointer handed out stays valid when a later mask makes
  // the vector grow.
  maskItemViewList.push_back(std::make_unique<MaskItemView>(go));
  MaskItemView* m = maskItemViewList.back().get();
  m->SetData(winTR);
  return m;
}

bool WindowMgr::IsOpen(const std::string& name) const {
  BaseWindow* w = Lookup(name);
  return w && w->hasOpen;
}
