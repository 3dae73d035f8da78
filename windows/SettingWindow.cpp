/*
 * Shows the sound and vibration switches and flips them on a click. SettingsMgr holds the values
 * and the window keeps no copy, so a click changes the setting first and then redraws both marks
 * from it. Opening the window redraws them too.
 */
#include "windows/SettingWindow.h"

#include "frame/LocalSave.h"
#include "frame/SettingsMgr.h"
#include "frame/SoundMgr.h"
#include "frame/Util.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "windows/PopupWindow.h"
#include "windows/WindowMgr.h"

namespace {
void ShowMark(ll::Button* btn, bool on) {
  if (!btn) return;  // a missing control: nothing to change
  // The mark is found by position alone, so it must stay the button's first child in the template.
  if (ll::GameObject* mark = btn->GetGameObject().GetChild(0)) mark->SetActive(on);
}
}  // namespace

void SettingWindow::InitCtrl() {
  ll::GameObject* w = &GetGameObject();
  FindCloseButton("Root/btnClose");
  btnSound = Util::GetChildControl<ll::Button>(w, "Root/Sound/btnSound");
  btnVirate = Util::GetChildControl<ll::Button>(w, "Root/Virate/btnVirate");
  if (!btnClose || !btnSound || !btnVirate) ll::LogWarning("SettingWindow: the template lacks some of its controls");
}

void SettingWindow::OnPreOpen() { Refresh(); }

void SettingWindow::InitMsg() { SetButtons(true); }
void SettingWindow::ClearMsg() { SetButtons(false); }

void SettingWindow::SetButtons(bool add) {
  // One list serves both adding and removing, so ClearMsg takes off exactly what InitMsg put on.
  ll::WireButtons(
      {
          CloseWire(),
          {btnSound, ll::UiAction::Bind<&SettingWindow::OnSoundClick>(this)},
          {btnVirate, ll::UiAction::Bind<&SettingWindow::OnVirateClick>(this)},
      },
      add);
}

void SettingWindow::Refresh() {
  const SettingsMgr& settings = SettingsMgr::Instance();
  ShowMark(btnSound, settings.OpenMusic());
  ShowMark(btnVirate, settings.OpenVirate());
}

void SettingWindow::OnSoundClick() {
  SettingsMgr& settings = SettingsMgr::Instance();
  // Negates the setting itself and not the mark on screen, so two clicks end where they began.
  settings.SetOpenMusic(!settings.OpenMusic());
  // A switch that changed nothing audible would be no switch: the sound player follows now.
  if (SoundMgr* sound = SoundMgr::Running()) sound->ApplySettings();
  Refresh();
}

void SettingWindow::OnVirateClick() {
  SettingsMgr& settings = SettingsMgr::Instance();
  settings.SetOpenVirate(!settings.OpenVirate());
  Refresh();
}
