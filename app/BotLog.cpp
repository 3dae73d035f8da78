/*
 * Writes one CSV table: Open puts down the header, AfterFrame adds a row when the bot's clock
 * reaches m_next, and Close adds the last row. Header and Row build their columns separately but
 * in the same order, with kKeys and kDoorColumns shared by both. A column added to one must be
 * added at the same place in the other.
 */
#include "app/BotLog.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace ll::app {
namespace {
struct Key {
  const char* column;
  const char* key;
  int32_t fallback;
};
// The saved values written in every row, with the value an empty store gives.
constexpr Key kKeys[] = {
    {"grade", "Grade", 1},
    {"exp", "Exp", 0},
    {"gold", "Gold", 0},
    {"fur", "Fur", 0},
    {"diamond", "Diamond", 0},
    {"catch_power", "CatchPower", 1},
    {"capacity", "Capacity", 1},
    {"move_speed", "MoveSpeed", 1},
    {"catch_range", "CatchRange", 1},
    {"rope", "Rope", 1},
    {"extra_power", "ExtraPower", 0},
    {"extra_capacity", "ExtraCapacity", 0},
    {"extra_speed", "ExtraSpeed", 0},
    {"black_car", "BlackShopCar", 0},
    {"shop_power", "ShopPowerExtra", 0},
    {"extra_gold", "ExtraGold", 0},
    {"extra_exp", "ExtraEXP", 0},
    {"farm_duration", "Duration", 1},
    {"farm_quantity", "Quantity", 1},
    {"farm_gold", "NowGold", 0},
    {"cargo", "CurCapacity", 0},
    {"cargo_gold", "OffsetGold", 0},
    {"cargo_fur", "OffsetFur", 0},
};
// Doors past the eighth get no column; doors not yet in doorTimes leave theirs empty, so the rows
// keep their width.
constexpr int kDoorColumns = 8;
}  // namespace

bool BotLog::Open(const std::string& path, float every) {
  m_path = path;
  // Zero, a negative number or NaN fails the comparison and gives 10 s.
  m_every = every > 0.f ? every : 10.f;
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) {
    LogError("cannot write the bot log " + path);
    return false;
  }
  std::fputs(Header().c_str(), m_file);
  return true;
}

std::string BotLog::Header() {
  std::string h = "time";
  for (const Key& k : kKeys) h += std::string(",") + k.column;
  h += ",catches,sales,purchases,recoveries,first_catch,gold_earned,fur_earned";
  for (int i = 0; i < bot::kActivityCount; ++i)
    h += std::string(",t_") + bot::ActivityName(static_cast<bot::Activity>(i));
  for (int i = 0; i < kDoorColumns; ++i) h += ",door" + ToText(i);
  return h + "\n";
}

std::string BotLog::Row(const bot::BotPlayer& bot) {
  const bot::BotStats& s = bot.Stats();
  PrefsStore& p = Prefs::Current();
  std::string r = ToTextFixed(s.time, 2);
  for (const Key& k : kKeys) r += "," + ToText(p.GetInt(k.key, k.fallback));
  r += "," + ToText(s.catches) + "," + ToText(s.sales) + "," + ToText(s.purchases) + "," + ToText(s.recoveries);
  // A negative time means no catch yet and is written as an empty cell.
  r += "," + (s.firstCatch < 0.0 ? std::string() : ToTextFixed(s.firstCatch, 2));
  r += "," + ToText(s.goldEarned) + "," + ToText(s.furEarned);
  // The header names kActivityCount columns here, so seconds must hold that many values in
  // Activity order.
  for (double t : s.seconds) r += "," + ToTextFixed(t, 1);
  for (int i = 0; i < kDoorColumns; ++i) {
    r += "," + (static_cast<size_t>(i) < s.doorTimes.size() ? ToTextFixed(s.doorTimes[static_cast<size_t>(i)], 1)
                                                            : std::string());
  }
  return r + "\n";
}

void BotLog::AfterFrame(const bot::BotPlayer& bot) {
  if (!m_file || bot.Stats().time < m_next) return;
  // Counted from this row's time, not from the time it was due: with 10 s steps, a row at 10.02
  // puts the next at 20.02. A long frame gives one row, not several.
  m_next = bot.Stats().time + m_every;
  std::fputs(Row(bot).c_str(), m_file);
}

void BotLog::Close(const bot::BotPlayer& bot) {
  if (!m_file) return;  // not writing a bot log
  std::fputs(Row(bot).c_str(), m_file);
  // Buffered rows may reach the disk only now, so a full disk can first show up here.
  if (std::fclose(m_file) != 0) LogError("cannot write the bot log " + m_path);
  m_file = nullptr;
}

BotLog::~BotLog() {
  if (m_file) std::fclose(m_file);
}

}  // namespace ll::app
