// Screen settings the game asks of the platform: the sleep time-out. The window applies it
// (NeverSleep keeps the display from dimming); headless runs only record it.
#pragma once

namespace ll {

class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static void SetSleepTimeout(int value) { Value() = value; }
  static int SleepTimeout() { return Value(); }

 private:
  static int& Value() {
    static int v = SystemSetting;
    return v;
  }
};

}  // namespace ll
