// SettingWindow: two on/off switches, sound and vibration, stored in the preference store
// ("OpenMusic", "OpenVirate"; both on when absent). The sound switch applies at once: off
// silences the music and the effects, on brings them back. Vibration has no device here: its
// switch is stored and shown only. Main thread only.
#pragma once
#include "windows/PopupWindow.h"

namespace ll {
class Button;
}

class SettingWindow : public PopupWindow<SettingWindow> {
 public:
  ll::Button* btnSound{nullptr};   // "Root/Sound/btnSound": its first child is the "on" mark
  ll::Button* btnVirate{nullptr};  // "Root/Virate/btnVirate": its first child is the "on" mark

  void InitCtrl() override;
  // Refresh.
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  // Each switch's "on" mark shown exactly when its setting is on.
  void Refresh();
  // Stores the negated sound setting, applies it to the sound player, Refresh.
  void OnSoundClick();
  // Stores the negated vibration setting, Refresh.
  void OnVirateClick();

 private:
  void SetButtons(bool add);
};
