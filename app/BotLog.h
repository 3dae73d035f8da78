// BotLog (--bot-log FILE): the bot's progress as CSV rows, one every `every` seconds of game
// time and one at the end, for tools/balance. The balances, levels and grade come from the
// preference store (the saved state, the one truth of a run); the time split, the catches and
// the door times from the bot. Main thread only.
#pragma once
#include <cstdio>
#include <string>

#include "bot/BotPlayer.h"

namespace ll::app {

class BotLog {
 public:
  bool Open(const std::string& path, float every);
  // After a frame: writes a row when its time has come.
  void AfterFrame(const bot::BotPlayer& bot);
  // The last row; closes the file.
  void Close(const bot::BotPlayer& bot);
  ~BotLog();

  static std::string Header();
  static std::string Row(const bot::BotPlayer& bot);

 private:
  std::FILE* m_file{nullptr};
  std::string m_path;
  float m_every{10.f};
  double m_next{0.0};
};

}  // namespace ll::app
