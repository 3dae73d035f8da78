/*
 * Builds the shop's entries from the template and sells what they offer. InitCtrl finds the
 * controls and InitDic makes one view for an offer object, deriving its item id from page and
 * place and looking up its shop row. A click on an entry checks the price, grants the goods, takes
 * the payment and redraws that entry. Balances and skill levels live in the economy managers, so
 * the views read them anew at every redraw. The window itself only keeps the Diamond balance
 * current.
 */
#include "windows/ShopWindow.h"

#include <string>

#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "economy/GradeMgr.h"
#include "economy/ShopItemInfo.h"
#include "economy/ShopMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalSave.h"
#include "frame/RefShop.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "frame/UtilUI.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "windows/PopupWindow.h"
#include "windows/PressEffect.h"
#include "windows/WindowMgr.h"

using Popup::SetText;

namespace {
// The skill at `rank` of the skill page: its level and maximum, and how to raise it.
struct Skill {
  int32_t level{0};
  int32_t max{0};
  // False for a place outside 0 to 2. Such an entry gets no level or percent text, and a click on
  // it neither raises nor charges anything.
  bool known{false};
};

Skill SkillAt(int rank) {
  switch (rank) {
    case 0:
      return {GradeMgr::Instance().ExtraEXP(), GradeMgr::Instance().maxExreaEXP, true};
    case 1:
      return {UpgradeMgr::Instance().ShopExtraPower(), UpgradeMgr::Instance().maxShopExtraPower, true};
    case 2:
      return {CurrencyMgr::Instance().ExtraGold(), CurrencyMgr::Instance().maxExtraGold, true};
    default:
      return {};
  }
}

// The places must name the same skills as in SkillAt, or a purchase would check one skill's
// maximum and raise another. The maximum is not tested here; the caller does that first.
void RaiseSkill(int rank) {
  switch (rank) {
    case 0:
      GradeMgr::Instance().SetExtraEXP(econ::SaturatingAdd(GradeMgr::Instance().ExtraEXP(), 1));
      break;
    case 1:
      UpgradeMgr::Instance().SetShopExtraPower(econ::SaturatingAdd(UpgradeMgr::Instance().ShopExtraPower(), 1));
      break;
    case 2:
      CurrencyMgr::Instance().SetExtraGold(econ::SaturatingAdd(CurrencyMgr::Instance().ExtraGold(), 1));
      break;
    default:
      break;
  }
}

const char* PayIcon(PayType p) {
  switch (p) {
    case PayType::Gold:
      return "coin";
    case PayType::Fur:
      return "fur";
    case PayType::Diamond:
      return "diamond";
    case PayType::USD:
      break;
  }
  // No icon exists for a price in USD; OpenInfo then hides the image.
  return nullptr;
}
}  // namespace

// ---- ItemInfoView ----
int32_t ItemInfoView::ItemId(EarnType earnType, int rank) {
  // Place 3 on page 2 gives 2000 + 1000 + 3 + 1 = 3004. Moving an offer in the template therefore
  // changes which row it sells.
  return 1000 * static_cast<int32_t>(earnType) + 1000 + rank + 1;
}

int32_t ItemInfoView::PageItemId(int page, int rank) {
  // Place 0 on page 4 gives id 1, below the ids of the four typed pages, which start at 1001.
  return page >= 4 ? rank + 1 : ItemId(static_cast<EarnType>(page), rank);
}

ItemInfoView::ItemInfoView(ll::GameObject* _go, EarnType type, int index, int page)
    : go(_go), earnType(type), rank(index) {
  txtGet = Util::GetChildControl<ll::Text>(go, "txtAdd");
  txtPay = Util::GetChildControl<ll::Text>(go, "txtPay");
  // Stays null for the other kinds, and SetText passes over it.
  if (type == EarnType::Skill) txtLevel = Util::GetChildControl<ll::Text>(go, "imgLevel/txtLevel");
  imgPay = Util::GetChildControl<ll::Image>(go, "imgPay");
  btnBuy = go ? go->GetComponent<ll::Button>() : nullptr;
  rectTrans = go ? go->GetComponent<ll::RectTransform>() : nullptr;
  // The listener holds this object's address, so the entry must neither move nor be destroyed
  // while the button can still call it.
  if (btnBuy) btnBuy->onClick.AddListener(ll::UiAction::Bind<&ItemInfoView::OnBtnBuyCilck>(this));
  // Without a page (the default -1) the id comes from the type alone.
  itemId = page >= 0 ? PageItemId(page, index) : ItemId(type, index);
  const ShopItemInfo* info = ShopMgr::Instance().GetItemInfo(itemId);
  if (!info || !info->refShop) {
    // The pages show an entry the shop table does not price: it stays on the page, unbuyable.
    ll::LogError("ShopWindow: the shop table has no row for item " + ll::ToText(itemId) +
                 "; the entry cannot be bought");
    // Also drops a record that lacks its row, so a non-null itemInfo guarantees a refShop to the
    // methods that dereference it.
    info = nullptr;
    if (btnBuy) btnBuy->interactable = false;
  }
  OpenInfo(info);
}

void ItemInfoView::OpenInfo(const ShopItemInfo* _itemInfo) {
  itemInfo = _itemInfo;
  RefreshUI();
  if (!itemInfo) return;  // an entry without its shop row (logged when the rows were read)
  // From here on the row, not the page, decides what is paid and what is granted.
  payType = itemInfo->refShop->PayType;
  earnType = itemInfo->refShop->EarnType;
  if (imgPay) {
    const char* icon = PayIcon(payType);
    imgPay->GetGameObject().SetActive(icon != nullptr);
    if (icon) UtilUI::SetSprite(imgPay, icon, "Common");
  }
}

void ItemInfoView::RefreshUI() {
  if (!itemInfo) {
    SetText(txtGet, "--");
    SetText(txtPay, "--");
    SetText(txtLevel, "--");
    if (imgPay) imgPay->GetGameObject().SetActive(false);
    return;
  }
  const RefShop& row = *itemInfo->refShop;
  if (earnType != EarnType::Skill) {
    SetText(txtGet, ll::ToText(row.GetCount));
  } else if (const Skill s = SkillAt(rank); s.known) {
    const int32_t p = econ::Linear(10, s.level, 0);
    if (s.level == s.max) {
      SetText(txtLevel, "Level Max");
      SetText(txtGet, ll::Format("{0}%(<color=#0BFD3F>Max</color>)", p));
    } else {
      SetText(txtLevel, ll::Format("Level {0}/{1}", s.level, s.max));
      // Shows the percent now and the percent after a purchase. For a skill, GetCount feeds only
      // this text; buying raises the level by one whatever its value.
      SetText(txtGet, ll::Format("{0}%(<color=#0BFD3F>{1}%</color>)", p, econ::SaturatingAdd(p, row.GetCount)));
    }
  }
  SetText(txtPay, ll::ToText(row.Price) + (earnType == EarnType::Diamond ? " USD" : ""));
}

void ItemInfoView::OnBtnBuyCilck() {
  PressEffect::Play(go);
  if (!itemInfo) return;  // an entry without its shop row (logged when the rows were read)
  const RefShop& row = *itemInfo->refShop;
  CurrencyMgr& cur = CurrencyMgr::Instance();
  // Must come before the grant, because the goods are handed over ahead of the payment.
  if (!cur.CheckCanBuy(payType, row.Price)) return;
  bool granted = false;
  {
    // The grant comes first and the payment second, in one store batch: a kill between the
    // two can neither keep the price without the goods nor the goods without the price.
    LocalSave::Batch batch;
    switch (earnType) {
      case EarnType::Skill: {
        const Skill s = SkillAt(rank);
        if (s.known && s.level < s.max) {  // at the maximum nothing is raised and nothing paid
          RaiseSkill(rank);
          granted = true;
        }
        break;
      }
      case EarnType::Gold:
        cur.SetGold(econ::SaturatingAdd(cur.Gold(), row.GetCount));
        granted = true;
        break;
      case EarnType::Fur:
        cur.SetFur(econ::SaturatingAdd(cur.Fur(), row.GetCount));
        granted = true;
        break;
      case EarnType::Diamond:
        cur.SetDiamond(econ::SaturatingAdd(cur.Diamond(), row.GetCount));
        granted = true;
        break;
    }
    // Stays inside the braces so that the payment falls in the same batch as the grant. A skill at
    // its maximum leaves granted false and costs nothing.
    if (granted) cur.TryBuy(payType, row.Price);
  }
  RefreshUI();
  if (granted) SoundMgr::PlayEffect(earnType == EarnType::Skill ? Sounds::kUpgrade : Sounds::kCoin);
}

// ---- ShopWindow ----
void ShopWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  txtDiamond = Util::GetChildControl<ll::Text>(w, "diamond/txtDiamond");
  FindCloseButton("btnClose");
  buyRoot = w->Find("background/Scroll");
  if (!txtDiamond || !btnClose || !buyRoot) ll::LogWarning("ShopWindow: the template lacks some of its controls");
  InitDic();
}

void ShopWindow::InitDic() {
  if (!buyRoot) return;  // a template without the buy page: no entries
  for (int i = 0; i < buyRoot->ChildCount(); ++i) {
    ll::GameObject* page = buyRoot->GetChild(i);
    // Pages from the fifth on count as Gold, since their index is no longer used as an EarnType;
    // their ids come from PageItemId.
    const EarnType type = i < 4 ? static_cast<EarnType>(i) : EarnType::Gold;
    std::vector<std::unique_ptr<ItemInfoView>> list;
    // The bound leaves out the last child: five children give entries 0 to 3, and a page with one
    // child or none gives no entries.
    for (int j = 0; j + 1 < page->ChildCount(); ++j)
      list.push_back(std::make_unique<ItemInfoView>(page->GetChild(j), type, j, i));
    // Added even when empty, so that an index in itemInfoDic stays equal to the page's index. The
    // unique_ptrs keep entries at a fixed address while the lists grow, as their button listeners
    // need.
    itemInfoDic.push_back(std::move(list));
  }
}

// Picks up balance changes made while the DiamondChange handler was not registered.
void ShopWindow::OnPreOpen() { RefreshUI(); }

void ShopWindow::InitMsg() {
  Send::RegisterMsg<SendType::DiamondChange, &ShopWindow::RefreshDiamond>(this);
  ll::WireButtons({CloseWire()}, true);
}

void ShopWindow::ClearMsg() {
  // Must name the same message and handler as InitMsg, or the registration would stay behind.
  Send::UnregisterMsg<SendType::DiamondChange, &ShopWindow::RefreshDiamond>(this);
  ll::WireButtons({CloseWire()}, false);
}

void ShopWindow::RefreshUI() { SetText(txtDiamond, ll::ToText(CurrencyMgr::Instance().Diamond())); }

void ShopWindow::RefreshDiamond(const msg::ValueChange& /*data*/) { RefreshUI(); }
