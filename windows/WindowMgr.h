// WindowMgr: creates windows on first use (template "UI/Win_" + name), keeps every window it
// ever created, opens and closes them, stacks a shared dimming mask behind masked windows and
// closes windows in groups. A window's name is its class name. Main thread only.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/Singleton.h"
#include "platform/scene/Object.h"
#include "windows/MaskItemView.h"

namespace ll {
class GameObject;
}
class BaseWindow;

class WindowMgr : public Singleton<WindowMgr> {
 public:
  void Init() {}
  void Clear() {}

  // Opens the window of class T (see OpenWindow by name).
  template <typename T>
  void OpenWindow() {
    OpenWindow(std::string(ll::TypeShortName<T>()));
  }
  // Opens a window by name: creates it if needed, closes the other open windows of its group
  // (group != 0), puts it above every window of its layer and runs the open. An open window
  // is left as it is. A missing window logs "open window fail window is null " + name.
  void OpenWindow(const std::string& winName);
  template <typename T>
  void CloseWindow() {
    CloseWindow(std::string(ll::TypeShortName<T>()));
  }
  // Closes one window by name (creating it hidden if it was never created).
  void CloseWindow(const std::string& winName);
  // Closes every open window of `group`, in opening order, through each window's CloseWindow.
  void CloseGroupWindow(int group);
  // The window of that name, created hidden if needed; nullptr when it cannot be made (then
  // never looked up again).
  BaseWindow* GetWindow(const std::string& name);
  // A free pooled mask (or a new one) placed directly below the window `winTR`; nullptr when
  // the mask template is missing.
  MaskItemView* GetMaskView(ll::GameObject* winTR);

  // True when the window of that name exists and is open.
  bool IsOpen(const std::string& name) const;
  const std::vector<std::string>& OpenList() const { return openList; }
  size_t MaskCount() const { return maskItemViewList.size(); }

 private:
  BaseWindow* InstantiateWin(const std::string& winName);
  void WinSetParent(BaseWindow& window);
  BaseWindow* Lookup(const std::string& name) const;

  std::unordered_map<std::string, ll::Ref<BaseWindow>> allList;
  std::vector<std::string> openList;
  std::vector<std::unique_ptr<MaskItemView>> maskItemViewList;
};
