/*
 * Fills a calendar panel with one card per record of SignMgr.signInfoList and passes a tap on a
 * collect button to SignMgr.TrySign. RefreshList does the main work, from OnPreOpen and on
 * SignDayChange: it reuses the cards already made, adds missing ones through NewCard and hides the
 * surplus. Cards hold raw pointers into signInfoList, so a change that moves or removes records
 * must be followed by RefreshList before a card is used again. InitCtrl has to run first, since it
 * finds the parent under which the cards are made.
 */
#include "windows/SignWindow.h"

#include <string>

#include "economy/SignInfo.h"
#include "economy/SignMgr.h"
#include "frame/LocalAssetMgr.h"
#include "frame/LocalSave.h"
#include "frame/RefSign.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "windows/CardGrid.h"
#include "windows/PopupWindow.h"
#include "windows/WindowMgr.h"

namespace {
void Show(ll::Component* c, bool on) {
  if (c) c->GetGameObject().SetActive(on);
}
}  // namespace

// ---- SignItemView ----
SignItemView::SignItemView(ll::GameObject* _signGo) : signGo(_signGo) {
  btnCanGet = Util::GetChildControl<ll::Button>(signGo, "btnCanGet");
  btnLock = Util::GetChildControl<ll::Button>(signGo, "btnLock");
  imgGet = Util::GetChildControl<ll::Image>(signGo, "imgGet");
  txtDay = Util::GetChildControl<ll::Text>(signGo, "txtDay");
  txtReward = Util::GetChildControl<ll::Text>(signGo, "txtReward");
  if (!btnCanGet || !btnLock || !imgGet || !txtDay || !txtReward)
    ll::LogWarning("SignWindow: the day card lacks btnCanGet, btnLock, imgGet, txtDay or txtReward");
  // The listeners keep this object's address, so a card must not be moved or copied once built;
  // the window holds cards through unique_ptr, which keeps the address when the vector grows.
  if (btnCanGet) btnCanGet->onClick.AddListener(ll::UiAction::Bind<&SignItemView::OnGetClick>(this));
  if (btnLock) btnLock->onClick.AddListener(ll::UiAction::Bind<&SignItemView::OnLockClick>(this));
}

void SignItemView::SetData(SignInfo* _signInfo) {
  signInfo = _signInfo;
  if (signGo) signGo->SetActive(true);
  Refresh();
}

void SignItemView::ClearData() {
  // Without a record, Refresh and OnGetClick return at once, so a cleared card neither signs a day
  // nor reads an old record.
  signInfo = nullptr;
  if (signGo) signGo->SetActive(false);
}

void SignItemView::Refresh() {
  if (!signInfo || !signInfo->refSign) return;
  const SignState s = signInfo->signState;
  // At most one of the three controls shows, as each is compared with the same state; a state
  // outside these three hides them all.
  Show(btnCanGet, s == SignState::CanSign);
  Show(btnLock, s == SignState::SignLock);
  Show(imgGet, s == SignState::Signed);
  Popup::SetText(txtReward, ll::ToText(signInfo->refSign->RewardNum));
  Popup::SetText(txtDay, "Day " + ll::ToText(signInfo->refSign->Day));
}

void SignItemView::OnGetClick() {
  if (!signInfo || !signInfo->refSign) return;
  // TrySign may rebuild the list (SignDayChange) before it returns; the card stays valid.
  {
    LocalSave::Batch batch;  // the day signed, its date and its reward reach the store together
    SignMgr::Instance().TrySign(signInfo->refSign->Day);
  }
  // TrySign may have led to SetData or ClearData on this very card, so Refresh reads signInfo
  // afresh.
  Refresh();
}

// ---- SignWindow ----
void SignWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  FindCloseButton("btnClose");
  dayTemplate = w->Find("panelDay/dayPrefab");
  transListParent = w->Find("panelDay");
  if (dayTemplate) dayTemplate->SetActive(false);
  if (!btnClose || !dayTemplate || !transListParent)
    ll::LogWarning("SignWindow: the template lacks some of its controls");
}

void SignWindow::OnPreOpen() { RefreshList(); }

void SignWindow::InitMsg() {
  ll::WireButtons({CloseWire()}, true);
  Send::RegisterMsg<SendType::SignDayChange, &SignWindow::OnSignDayChange>(this);
}

void SignWindow::ClearMsg() {
  ll::WireButtons({CloseWire()}, false);
  Send::UnregisterMsg<SendType::SignDayChange, &SignWindow::OnSignDayChange>(this);
}

ll::GameObject* SignWindow::NewCard() {
  if (!transListParent) return nullptr;  // a template without the card list: no cards
  auto t = LocalAssetMgr::Instance().Load_UITemplate(kCardTemplate);
  if (!t) return nullptr;  // the loader logged the missing resource
  ll::GameObject* card = ll::Instantiate(*t, transListParent);
  if (!card) return nullptr;  // Instantiate logged why
  // The number is taken before the caller adds the card: with 0 cards the first is "day1", with 6
  // the next is "day7".
  card->SetName("day" + ll::ToText(static_cast<int32_t>(signProxyList.size()) + 1));
  // The copy takes the template card's local placement.
  if (dayTemplate) {
    card->GetTransform().SetLocalPosition(dayTemplate->GetTransform().LocalPosition());
    card->GetTransform().SetLocalScale(dayTemplate->GetTransform().LocalScale());
    auto* from = dayTemplate->GetComponent<ll::RectTransform>();
    auto* to = card->GetComponent<ll::RectTransform>();
    if (from && to) {
      to->anchoredPosition = from->anchoredPosition;
      to->sizeDelta = from->sizeDelta;
      to->anchorMin = from->anchorMin;
      to->anchorMax = from->anchorMax;
      to->pivot = from->pivot;
    }
  }
  return card;
}

void SignWindow::RefreshList() {
  std::vector<SignInfo>& list = SignMgr::Instance().signInfoList;
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    if (i >= signProxyList.size()) {
      ll::GameObject* card = NewCard();
      if (!card) {
        ll::LogError("SignWindow: no card template UI/Prefab/SignDay; the calendar shows " +
                     ll::ToText(static_cast<int32_t>(i)) + " days");
        // Card i does not exist, so going on would index past the end of signProxyList; the i
        // cards before it stay filled.
        break;
      }
      signProxyList.push_back(std::make_unique<SignItemView>(card));
    }
    signProxyList[i]->SetData(&list[i]);
  }
  // With 7 cards and n = 5, cards 5 and 6 are hidden and kept for a longer list. After the break
  // above there are no more cards than n, and the loop does nothing.
  for (size_t i = n; i < signProxyList.size(); ++i) signProxyList[i]->ClearData();
  if (transListParent)
    if (auto* grid = transListParent->GetComponent<CardGrid>()) grid->Arrange();
}

void SignWindow::OnSignDayChange(const msg::SignDayChange& /*data*/) { RefreshList(); }

void SignWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<SignWindow>(); }
