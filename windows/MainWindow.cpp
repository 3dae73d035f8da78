// Index: economy reads, InitCtrl/OnPreOpen, messages and buttons, stick, counters, cargo pulse,
// arrow, flying currency, gift button, window buttons.
#include "windows/MainWindow.h"

#include <cmath>
#include <string>

#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/LocalAssetMgr.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "windows/GiftWindow.h"
#include "windows/SettingWindow.h"
#include "windows/ShopWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WindowList.h"
#include "windows/WorldLink.h"

namespace {
// ---- economy reads (one place for the managers' accessors) ----
int32_t FinCapacity() { return UpgradeMgr::Instance().m_finCapacity; }
int32_t CurCapacity() { return CapacityMgr::Instance().CurCapacity(); }
int32_t CurExp() { return GradeMgr::Instance().CurExp(); }
int32_t MaxExp() { return GradeMgr::Instance().m_maxExp; }

// ---- null-safe widget writes (a template without a control logs once, in InitCtrl) ----
void SetText(ll::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
void SetFill(ll::Image* i, float f) {
  if (i) i->SetFillAmount(f);
}
void SetShown(ll::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
void SetAnchored(ll::RectTransform* rt, const glm::vec2& p) {
  if (rt) rt->anchoredPosition = p;
}
// A zero maximum gives an empty bar instead of a division by zero; 30 of 120 gives 0.25. The
// result is not clamped here.
float Ratio(int32_t a, int32_t b) { return b != 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.f; }
std::string Slash(int32_t a, int32_t b) { return ll::ToText(a) + "/" + ll::ToText(b); }

// Getter and setter in the form that the Vec2To tween in CreateUI takes. The cast is unchecked, so
// the object passed must be a RectTransform.
glm::vec2 GetAnchored(ll::Object& o) { return static_cast<ll::RectTransform&>(o).anchoredPosition; }
void SetAnchoredAcc(ll::Object& o, const glm::vec2& v) { static_cast<ll::RectTransform&>(o).anchoredPosition = v; }

// Finds a control or logs its path and returns null. A null root counts as missing too, so when a
// parent is not found its children are logged as well instead of being searched for through a null
// pointer. The under argument only completes the path in the log.
template <typename T>
T* Lookup(ll::GameObject* root, const char* path, const char* under = nullptr) {
  T* c = root ? Util::GetChildControl<T>(root, path) : nullptr;
  if (!c)
    ll::LogWarning(std::string("MainWindow: control ") + (under ? std::string(under) + "/" : std::string()) + path +
                   " is missing");
  return c;
}
// Lets lookups be chained: a control that was not found becomes a null root, which Lookup accepts.
ll::GameObject* ObjectOf(ll::Component* c) { return c ? &c->GetGameObject() : nullptr; }
}  // namespace

// ---- hooks ----
void MainWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  // Parents are looked up before the controls beneath them: imgCtrl starts from ctrl, txtCapacity
  // from imgCapacity, txtDis from imgArrow. In the other order the child lookup would start from a
  // null root and fail.
  ctrl = Lookup<ll::RectTransform>(w, "Root/rocker");
  imgCtrl = Lookup<ll::RectTransform>(ObjectOf(ctrl), "imgCtrl", "Root/rocker");
  imgCapacity = Lookup<ll::Image>(w, "Root/cargo/imgCapacity");
  txtCapacity = Lookup<ll::Text>(ObjectOf(imgCapacity), "txtCapacity", "Root/cargo/imgCapacity");
  txtLevel = Lookup<ll::Text>(w, "Root/level/txtLevel");
  txtExp = Lookup<ll::Text>(w, "Root/level/txtExp");
  imgExp = Lookup<ll::Image>(w, "Root/level/imgExp");
  txtGold = Lookup<ll::Text>(w, "Root/Gold/txtGold");
  btnGold = Lookup<ll::Button>(w, "Root/Gold/btnGold");
  txtFur = Lookup<ll::Text>(w, "Root/fur/txtFur");
  btnFur = Lookup<ll::Button>(w, "Root/fur/btnFur");
  txtDiamond = Lookup<ll::Text>(w, "Root/diamond/txtDiamond");
  btnDiamond = Lookup<ll::Button>(w, "Root/diamond/btnDiamond");
  btnUpgrade = Lookup<ll::Button>(w, "Root/btnUpgrade");
  btnShop = Lookup<ll::Button>(w, "Root/btnShop");
  btnSetting = Lookup<ll::Button>(w, "Root/btnSetting");
  imgFull = ObjectOf(Lookup<ll::RectTransform>(w, "Root/cargo/imgFull"));
  cargo = Lookup<ll::RectTransform>(w, "Root/cargo");
  imgHint = ObjectOf(Lookup<ll::RectTransform>(w, "Root/btnUpgrade/Image"));
  txtOffsetGold = Lookup<ll::Text>(ObjectOf(cargo), "Gold/Text", "Root/cargo");
  imgArrow = Lookup<ll::RectTransform>(w, "Root/imgArrow");
  txtDis = Lookup<ll::RectTransform>(ObjectOf(imgArrow), "txtDis", "Root/imgArrow");
  btnGift = Lookup<ll::Button>(w, "Root/Gift");
  txtGiftGold = Lookup<ll::Text>(ObjectOf(btnGift), "imgCountDown/imgGiftGold/txtGiftGold", "Root/Gift");
  imgGiftFill = Lookup<ll::Image>(ObjectOf(btnGift), "imgCountDown/imgCountDownFill", "Root/Gift");
  // Layout units per screen pixel, taken from the width: a screen twice as wide as the reference
  // gives 0.5. It is computed once here and used by all the stick methods. The cast keeps the
  // fraction if the reference width is a whole number.
  plusX = ll::ui::kReferenceWidth / static_cast<float>(ll::ui::ScreenPixels().x);
  // A capacity purchase redraws the capacity text of the main window.
  UpgradeMgr::Instance().refreshCapacityHook = [](int32_t v) {
    if (MainWindow* hud = MainWindow::Instance()) hud->RefreshCapacity(v);
  };
}

// Draws every counter and bar from the managers' current values, because the messages report
// changes only and the window may open long after the last one.
void MainWindow::OnPreOpen() {
  ResetCtrlUI();
  SetShown(imgFull, false);
  SetAnchored(imgCtrl, glm::vec2(0.f));
  SetText(txtLevel, ll::ToText(GradeMgr::Instance().CurGrade()));
  SetFill(imgExp, Ratio(CurExp(), MaxExp()));
  SetText(txtExp, Slash(CurExp(), MaxExp()));
  CurrencyMgr& cur = CurrencyMgr::Instance();
  SetText(txtGold, ll::ToText(cur.Gold()));
  SetText(txtFur, ll::ToText(cur.Fur()));
  SetText(txtDiamond, ll::ToText(cur.Diamond()));
  SetText(txtCapacity, Slash(CurCapacity(), FinCapacity()));
  SetFill(imgCapacity, Ratio(CurCapacity(), FinCapacity()));
  SetText(txtOffsetGold, ll::ToText(cur.OffsetGold()));
  // Cargo that is already full sends no change on opening, so the marker and the pulse start here.
  // canScaleImg has to be set first: ImgCargoScale returns at once while it is false.
  if (CurCapacity() == FinCapacity()) {
    SetShown(imgFull, true);
    canScaleImg = true;
    ImgCargoScale();
  }
  RefreshHint();
  SetFill(imgGiftFill, 1.f);
  SetText(txtGiftGold, ll::ToText(cur.adGold));
  // Hidden until EnableGift(true) offers the gift.
  SetShown(ObjectOf(btnGift), false);
}

// Runs on opening and after each value message, since a changed balance can change what the player
// can pay for.
void MainWindow::RefreshHint() { SetShown(imgHint, UpgradeMgr::Instance().CheckMainAllCanBuy()); }

// ---- messages and buttons ----
void MainWindow::InitMsg() {
  // The five value messages share RefreshUI, which tells them apart by data.type. ClearMsg has to
  // list the same pairs: a listener added only here would stay registered after the window closes.
  Send::RegisterMsg<SendType::GoldChange, &MainWindow::RefreshUI>(this);
  Send::RegisterMsg<SendType::FurChange, &MainWindow::RefreshUI>(this);
  Send::RegisterMsg<SendType::DiamondChange, &MainWindow::RefreshUI>(this);
  Send::RegisterMsg<SendType::CapacityChange, &MainWindow::RefreshUI>(this);
  Send::RegisterMsg<SendType::ExpChange, &MainWindow::RefreshUI>(this);
  Send::RegisterMsg<SendType::GradeChange, &MainWindow::RefreshGrade>(this);
  Send::RegisterMsg<SendType::OffsetGoldChange, &MainWindow::RefreshOffsetGold>(this);
  SetButtons(true);
}

void MainWindow::ClearMsg() {
  Send::UnregisterMsg<SendType::GoldChange, &MainWindow::RefreshUI>(this);
  Send::UnregisterMsg<SendType::FurChange, &MainWindow::RefreshUI>(this);
  Send::UnregisterMsg<SendType::DiamondChange, &MainWindow::RefreshUI>(this);
  Send::UnregisterMsg<SendType::CapacityChange, &MainWindow::RefreshUI>(this);
  Send::UnregisterMsg<SendType::ExpChange, &MainWindow::RefreshUI>(this);
  Send::UnregisterMsg<SendType::GradeChange, &MainWindow::RefreshGrade>(this);
  Send::UnregisterMsg<SendType::OffsetGoldChange, &MainWindow::RefreshOffsetGold>(this);
  SetButtons(false);
}

void MainWindow::SetButtons(bool add) {
  ll::WireButtons(
      {
          {btnGold, ll::UiAction::Bind<&MainWindow::ChangeToShop>(this)},
          {btnFur, ll::UiAction::Bind<&MainWindow::ChangeToShop>(this)},
          {btnDiamond, ll::UiAction::Bind<&MainWindow::ChangeToShop>(this)},
          {btnShop, ll::UiAction::Bind<&MainWindow::ChangeToShop>(this)},
          {btnUpgrade, ll::UiAction::Bind<&MainWindow::ChangeToUpgrade>(this)},
          {btnSetting, ll::UiAction::Bind<&MainWindow::ChangeToSetting>(this)},
          {btnGift, ll::UiAction::Bind<&MainWindow::ChangeToGift>(this)},
      },
      add);
}

// ---- steering stick ----
void MainWindow::ResetCtrlUI() {
  // The resting place is given in pixels, half the screen width across and 265 up, and plusX turns
  // both into layout units. On a 750 pixel wide screen plusX is 1 and the stick rests at (375,
  // 265).
  const int halfWidth = ll::ui::ScreenPixels().x / 2;
  SetAnchored(ctrl, glm::vec2(plusX * static_cast<float>(halfWidth), plusX * 265.f));
  SetAnchored(imgCtrl, glm::vec2(0.f));
}

// pos is in screen pixels, like the drag in SetCtrlImg.
void MainWindow::SetCtrlUI(const glm::vec2& pos) { SetAnchored(ctrl, pos * plusX); }

void MainWindow::SetCtrlImg(const glm::vec2& dir) {
  if (!ctrl || !imgCtrl) return;
  const float r = ctrl->Rect().Size().x * 0.5f;
  // The drag is in pixels, the stick in layout units: convert before clamping, so that the
  // knob stays under the finger on every screen width.
  const glm::vec2 d = dir * plusX;
  // Inside the radius the knob follows the drag; beyond it the direction is kept and the length
  // cut to r. With r = 100 a drag of (300, 400) has length 500 and lands on (60, 80). The test for
  // len above zero prevents a division by zero when the radius itself is zero.
  const float len = glm::length(d);
  imgCtrl->anchoredPosition = (len >= r && len > 0.f) ? d / len * r : d;
}

// ---- value counters ----
void MainWindow::RefreshUI(const msg::ValueChange& data) {
  const int32_t oldValue = data.oldValue;
  const int32_t newValue = data.newValue;
  const UIInfoType type = data.type;
  // Stays null for Capacity and EXP, which have no plain counter; a currency whose label is
  // missing also leaves it null and is then not animated.
  ll::Text* counter = nullptr;
  switch (type) {
    case UIInfoType::Gold:
      counter = txtGold;
      break;
    case UIInfoType::Fur:
      counter = txtFur;
      break;
    case UIInfoType::Diamond:
      counter = txtDiamond;
      break;
    case UIInfoType::Capacity:
      break;
    case UIInfoType::EXP:
      // Experience is written at once, without counting up. Both numbers come from GradeMgr,
      // because the message carries no maximum.
      SetText(txtExp, Slash(CurExp(), MaxExp()));
      SetFill(imgExp, Ratio(CurExp(), MaxExp()));
      break;
  }
  const float from = static_cast<float>(oldValue), to = static_cast<float>(newValue);
  if (counter) {
    // The count runs for half a second, during which the label may be destroyed; the handle then
    // gives null and the step does nothing. From 10 to 20, the label reads 15 after a quarter of a
    // second.
    ll::Ref<ll::Text> label = counter;
    ll::Tween::Float(counter, from, to, 0.5f, [label](float v) {
      if (ll::Text* t = label.get()) t->SetText(ll::ToText(static_cast<int32_t>(std::trunc(v))));
    }).SetEase(ll::Ease::Linear);
  } else if (type == UIInfoType::Capacity) {
    // The steps also drive the text, the full marker and the pulse, so a missing bar must not stop
    // the count: the window's own object then serves as the target.
    ll::Object* target =
        imgCapacity ? static_cast<ll::Object*>(imgCapacity) : static_cast<ll::Object*>(&GetGameObject());
    ll::Tween::Float(target, from, to, 0.5f, [this, newValue](float v) { CountCapacityStep(v, newValue); })
        .SetEase(ll::Ease::Linear)
        .OnComplete([this, newValue] { CountCapacityDone(newValue); });
  }
  RefreshHint();
}

void MainWindow::CountCapacityStep(float v, int32_t newValue) {
  // Read at each step, so that a capacity bought during the count is used from the next step on.
  const int32_t fin = FinCapacity();
  SetFill(imgCapacity, fin != 0 ? v / static_cast<float>(fin) : 0.f);
  SetText(txtCapacity, Slash(static_cast<int32_t>(std::trunc(v)), fin));
  // Follows the end value and not the running one: counting from 8 to 10 of 10, the marker already
  // shows while the text still reads 8/10.
  SetShown(imgFull, newValue >= fin);
}

void MainWindow::CountCapacityDone(int32_t newValue) {
  // The pulse waits until the count has arrived. Here too the flag comes before the call, which
  // would otherwise return at once.
  if (newValue >= FinCapacity()) {
    canScaleImg = true;
    ImgCargoScale();
  } else {
    if (cargo) cargo->GetTransform().SetLocalScale(glm::vec3(1.f));
    canScaleImg = false;
  }
}

void MainWindow::RefreshGrade(const msg::GradeChange& data) { SetText(txtLevel, ll::ToText(data.grade)); }

void MainWindow::RefreshCapacity(int32_t /*newCapacoty*/) {
  SetText(txtCapacity, Slash(CurCapacity(), CapacityMgr::Instance().MaxCapacity()));
}

void MainWindow::RefreshOffsetGold(const msg::OffsetGoldChange& data) {
  const float from = static_cast<float>(data.oldValue), to = static_cast<float>(data.newValue);
  // Held through a handle as in RefreshUI. With no label the count runs on the window's object and
  // its steps write nothing.
  ll::Ref<ll::Text> label = txtOffsetGold;
  ll::Object* target =
      txtOffsetGold ? static_cast<ll::Object*>(txtOffsetGold) : static_cast<ll::Object*>(&GetGameObject());
  m_OffsetGoldSequence =
      ll::Tween::Sequence().SetTarget(target).Append(ll::Tween::Float(target, from, to, 0.5f, [label](float v) {
        if (ll::Text* t = label.get()) t->SetText(ll::ToText(static_cast<int32_t>(std::floor(v))));
      }));
}

// ---- cargo pulse ----
void MainWindow::ImgCargoScale() {
  // This test is what ends the pulse. Each beat takes one second, half up to 1.1 and half down to
  // 0.9, and its final callback comes back here to start the next, so clearing canScaleImg stops
  // the loop after the current beat.
  if (!canScaleImg || !cargo) return;
  ll::GameObject* go = &cargo->GetGameObject();
  ll::Tween::Sequence()
      .SetTarget(go)
      .Append(ll::Tween::Scale(go, 1.1f, 0.5f).SetEase(ll::Ease::Linear))
      .Append(ll::Tween::Scale(go, 0.9f, 0.5f).SetEase(ll::Ease::Linear))
      .AppendCallback([this] { ImgCargoScale(); });
}

void MainWindow::StopScaleImgCargo() {
  canScaleImg = false;
  if (!cargo) return;  // a missing control (MainWindow logged it at InitCtrl)
  ll::GameObject* go = &cargo->GetGameObject();
  // Clearing the flag alone would let the current beat run on and write the same scale as the
  // tween below. The kill has to come before that tween is created, or it would remove it as well.
  ll::Tween::KillTweensOf(go, false);
  ll::Tween::Scale(go, 1.f, 0.25f).SetEase(ll::Ease::Linear);
}

// ---- sell-site arrow ----
void MainWindow::RefreshArrow(float dir, float dis) {
  if (!imgArrow) return;  // a missing control (MainWindow logged it at InitCtrl)
  // Negated so that a distance that is not a number hides the arrow too, since comparisons with
  // NaN are false. A distance of exactly 10 also hides it.
  if (!(dis > 10.f)) {
    imgArrow->GetGameObject().SetActive(false);
    return;
  }
  imgArrow->GetGameObject().SetActive(true);
  imgArrow->GetTransform().SetEulerAngles(glm::vec3(0.f, 0.f, dir));
  if (!txtDis) return;  // a missing control (MainWindow logged it at InitCtrl)
  // The label is a child of the arrow and turns with it. Setting its angles to zero after the
  // arrow has turned keeps the number upright; done earlier, the arrow would tilt it again.
  txtDis->GetTransform().SetEulerAngles(glm::vec3(0.f));
  // The limit is applied in double, because float cannot hold 2147483647 exactly and a larger
  // value would not fit the cast to int32_t. A distance of 37.8 shows as 37.
  const double shown = std::floor(std::min(static_cast<double>(dis), 2147483647.0));
  SetText(txtDis->GetGameObject().GetComponent<ll::Text>(), ll::ToText(static_cast<int32_t>(shown)));
}

// ---- flying currency ----
// Where a flying icon lands: the pivot of its counter ("Root/Gold", "Root/fur",
// "Root/diamond"), in the window root's centred units. The counters are anchored to the top
// edge, so on the 750 x 1334 reference this is (-117.8, 588), (40, 588) or (204, 588), and on
// any other screen shape the place where the counter really is.
glm::vec2 MainWindow::CounterTarget(PayType type) {
  const char* path = "Root/Gold";
  // Used when the counter is not found or its layout cannot be computed, so that the icon still
  // has somewhere to fly.
  glm::vec2 fallback(-117.8f, 588.f);
  if (type == PayType::Fur) {
    path = "Root/fur";
    fallback.x = 40.f;
  } else if (type == PayType::Diamond) {
    path = "Root/diamond";
    fallback.x = 204.f;
  }
  ll::GameObject* counter = GetGameObject().Find(path);
  glm::mat3 toCanvas, rootToCanvas;
  ll::UiRect rect, rootRect;
  if (!counter || !ll::ui::ComputeElement(*counter, toCanvas, rect) ||
      !ll::ui::ComputeElement(GetGameObject(), rootToCanvas, rootRect))
    return fallback;
  // The origin of an element's own space is its pivot, so transforming (0, 0) gives the counter's
  // place on the canvas. Subtracting the centre of the window root, taken to the same canvas
  // space, makes it relative to that centre.
  const glm::vec2 pivot = glm::vec2(toCanvas * glm::vec3(0.f, 0.f, 1.f));
  const glm::vec2 centre = glm::vec2(rootToCanvas * glm::vec3(rootRect.Center(), 1.f));
  return pivot - centre;
}

void MainWindow::CreateUI(PayType type, int32_t count) {
  const char* name = "imgGold";
  if (type == PayType::Fur) {
    name = "imgFur";
  } else if (type == PayType::Diamond) {
    name = "imgDiamond";
  }
  const glm::vec2 target = CounterTarget(type);
  // Shared by the flight and by the path without an icon, so that either way the amount is
  // announced once. type and count are captured by value because the flight ends after CreateUI
  // has returned.
  auto pay = [type, count] {
    SoundMgr::PlayEffect(Sounds::kCoin);
    Send::SendMsg<SendType::GoldAdd>({type, count});
  };
  auto t = LocalAssetMgr::Instance().Load_UITemplate(name);
  ll::GameObject* icon = t ? ll::Instantiate(*t, &GetGameObject()) : nullptr;
  ll::RectTransform* rt = icon ? icon->GetComponent<ll::RectTransform>() : nullptr;
  if (!rt) {
    // Without an icon to fly, the sale is paid at once rather than lost.
    if (icon) ll::Scene::Main().Destroy(icon);
    pay();
    return;
  }
  // Icons of one unloading come every 0.1 s: each starts a step to the side of the last, so
  // that they fly as a spread rather than one on top of the other (each still pays its own).
  static int launched = 0;
  // The remainder runs from 0 to 4, so successive icons start at -72, -36, 0, 36 and 72 and then
  // begin again. The counter is static and shared by the three currencies.
  const float side = static_cast<float>(launched++ % 5 - 2) * 36.f;
  rt->anchoredPosition = glm::vec2(side, 70.f);
  // Starts invisible, grows for 0.25 s and then flies for 0.5 s, so the payment comes 0.75 s after
  // the launch.
  icon->GetTransform().SetLocalScale(glm::vec3(0.f));
  ll::Ref<ll::GameObject> iconRef = icon;
  ll::Tween::Sequence()
      .SetTarget(icon)
      .Append(ll::Tween::Scale(icon, 1.f, 0.25f))
      .Append(ll::Tween::Vec2To(rt, &GetAnchored, &SetAnchoredAcc, target, 0.5f))
      .AppendCallback([pay, iconRef] {
        // The payment does not depend on the icon's handle; only the removal does.
        pay();
        if (ll::GameObject* g = iconRef.get()) ll::Scene::Main().Destroy(g);
      });
}

// ---- gift button ----
void MainWindow::EnableGift(bool enable) {
  if (!btnGift) return;  // a missing control (MainWindow logged it at InitCtrl)
  ll::GameObject* go = &btnGift->GetGameObject();
  if (enable) {
    go->SetActive(true);
    // Back to zero at each offer, so that the button grows in again even if its last showing left
    // it at full size.
    go->GetTransform().SetLocalScale(glm::vec3(0.f));
    ll::Tween::Scale(go, 1.f, 0.25f);
    SetFill(imgGiftFill, 1.f);
    SetText(txtGiftGold, ll::ToText(CurrencyMgr::Instance().adGold));
  } else {
    go->SetActive(false);
    ll::Tween::Scale(go, 0.f, 0.25f);
  }
}

// percent is a fraction in spite of its name: OnPreOpen and EnableGift pass 1 for a full ring.
void MainWindow::RefreshGiftFill(float percent) { SetFill(imgGiftFill, percent); }

// ---- window buttons ----
void MainWindow::ChangeWindow(WindowName type) {
  WorldLink::setPlayerCanCtrl(false);
  // Lets one window open at a time: the first click clears the flag, and further clicks stop here
  // until the controls are given back.
  if (!canCtrl) return;
  canCtrl = false;
  // Puts the stick back to rest, so that it is not left deflected from a drag that the new window
  // interrupts.
  ResetCtrlUI();
  std::string name;
  // The name comes from the window's type, and the same string serves both to open the window and
  // to test below whether it did open.
  switch (type) {
    case WindowName::Shop:
      name = WindowNameOf<ShopWindow>();
      break;
    case WindowName::Upgrade:
      name = WindowNameOf<UpgradeWindow>();
      break;
    case WindowName::Setting:
      name = WindowNameOf<SettingWindow>();
      break;
    case WindowName::Gift:
      name = WindowNameOf<GiftWindow>();
      break;
    case WindowName::Main:
      break;
  }
  if (name.empty()) return;
  WindowMgr::Instance().OpenWindow(name);
  // A window that could not be opened (its template is missing) has no close button that
  // would give the controls back: give them back now instead of leaving the player stuck.
  if (!WindowMgr::Instance().IsOpen(name)) {
    canCtrl = true;
    WorldLink::setPlayerCanCtrl(true);
  }
}
