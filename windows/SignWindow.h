// SignWindow: the daily sign-in calendar of SignMgr: one card per sign-in day with its day
// number and reward, and a collect button on the day that may be signed today. Cards are made
// on demand from the card template "UI/Prefab/SignDay" (the window's hidden "dayPrefab" is one
// of them, kept as the placement of the others) and kept; a shorter calendar hides the
// surplus cards. Nothing in the game opens this window yet. Main thread only.
#pragma once
#include <memory>
#include <vector>

#include "frame/Send.h"
#include "windows/PopupWindow.h"

namespace ll {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace ll
class SignInfo;

// One card. Owned by the window; its two buttons' listeners live as long as the card.
class SignItemView {
 public:
  explicit SignItemView(ll::GameObject* _signGo);

  // Keeps the record, shows the card, Refresh.
  void SetData(SignInfo* _signInfo);
  // Forgets the record and hides the card.
  void ClearData();
  // Collect button when the day may be signed, lock when locked, mark when signed; texts.
  void Refresh();
  // SignMgr.TrySign with the card's day, then Refresh.
  void OnGetClick();
  // The locked cover takes the tap and does nothing.
  void OnLockClick() {}

  ll::GameObject* signGo{nullptr};
  SignInfo* signInfo{nullptr};
  ll::Image* imgGet{nullptr};      // "imgGet": the mark of a collected day
  ll::Button* btnCanGet{nullptr};  // "btnCanGet"
  ll::Button* btnLock{nullptr};    // "btnLock"
  ll::Text* txtDay{nullptr};       // "txtDay"
  ll::Text* txtReward{nullptr};    // "txtReward"
};

class SignWindow : public PopupWindow<SignWindow> {
 public:
  static constexpr const char* kCardTemplate = "SignDay";  // UI/Prefab/SignDay

  std::vector<std::unique_ptr<SignItemView>> signProxyList;
  ll::GameObject* dayTemplate{nullptr};      // "panelDay/dayPrefab", kept hidden
  ll::GameObject* transListParent{nullptr};  // "panelDay"

  // The controls; the card template is hidden.
  void InitCtrl() override;
  // RefreshList.
  void OnPreOpen() override;
  // The close button and SignDayChange -> OnSignDayChange.
  void InitMsg() override;
  void ClearMsg() override;

  // One card per record of SignMgr.signInfoList (made as needed), the rest hidden.
  void RefreshList();
  // SignDayChange (payload ignored): RefreshList.
  void OnSignDayChange(const msg::SignDayChange& data);
  // Closes the window (steering is not touched: nothing on the HUD opens it).
  void OnCloseClick();

 private:
  ll::GameObject* NewCard();
};
