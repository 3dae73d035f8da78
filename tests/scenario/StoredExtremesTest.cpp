// Every stored key of the game at the ends of what a store can hold (0, -1, the 32-bit ends,
// a 64-bit integer, a NaN, a text), each in its own short game: start, catch, sell, open every
// window and press every button in it, close. Nothing may overflow (the sanitizer pass runs
// this with halt_on_error), a value is played as it was read (a balance or a level at the
// 32-bit end stays there instead of wrapping), the value outside its owner's range is named in
// one warning line, and the game writes no key that is not declared.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "GameRun.h"
#include "economy/CapacityMgr.h"
#include "frame/RefAnimal.h"
#include "frame/Send.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/StoredKey.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "windows/BaseWindow.h"
#include "windows/UpgradeWindow.h"
#include "windows/WindowList.h"
#include "windows/WindowMgr.h"
#include "world/CapacityUnload.h"
#include "world/RopeProxy.h"

namespace ll::test {
namespace {

namespace fs = std::filesystem;

enum class Extreme { Zero, MinusOne, IntMax, IntMin, Int64Max, NaN, Text };
constexpr Extreme kExtremes[] = {Extreme::Zero,     Extreme::MinusOne, Extreme::IntMax, Extreme::IntMin,
                                 Extreme::Int64Max, Extreme::NaN,      Extreme::Text};

const char* NameOf(Extreme e) {
  switch (e) {
    case Extreme::Zero:
      return "0";
    case Extreme::MinusOne:
      return "-1";
    case Extreme::IntMax:
      return "2147483647";
    case Extreme::IntMin:
      return "-2147483648";
    case Extreme::Int64Max:
      return "9223372036854775807";
    case Extreme::NaN:
      return "NaN";
    case Extreme::Text:
      return "text";
  }
  return "?";
}

class StoredExtremes : public GameRun, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    m_dir = base / ("ll_extremes_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    GameRun::TearDown();
    fs::remove_all(m_dir);
  }

  // A store file holding only `key` at `e`, written in the key's own kind where the value fits
  // it (a NaN as a float row, a text as a text row, a 64-bit number as a bare SQLite integer).
  // `found` gets the entries of the file as the game will find them.
  std::string StoreWith(const std::string& key, const StoredKey& declared, Extreme e,
                        std::map<std::string, PrefEntry>& found) {
    std::string path = (m_dir / "prefs.db").string();
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");
    EXPECT_TRUE(Prefs::OpenCurrent(path).ok);
    PrefsStore& store = Prefs::Current();
    const bool number = e != Extreme::NaN && e != Extreme::Text;
    if (!number) {
      if (e == Extreme::NaN) store.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
      if (e == Extreme::Text) store.SetString(key, "text");
    } else if (declared.Kind() == PrefKind::Text) {
      store.SetString(key, NameOf(e));
    } else if (declared.Kind() == PrefKind::Float) {
      store.SetFloat(key, static_cast<float>(std::stod(NameOf(e))));
    } else {
      store.SetInt(key, 0);  // the row, with the value written below
    }
    // Money to buy with in every window, unless the key under test is that balance.
    for (const char* balance : {"Gold", "Fur", "Diamond"})
      if (key != balance) store.SetInt(balance, balance[0] == 'G' ? 1000000 : 1000);
    Prefs::CloseCurrent();
    if (number && declared.Kind() == PrefKind::Int) {
      sqlite3* db = nullptr;
      EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE key = ?2", -1, &st, nullptr);
      sqlite3_bind_int64(st, 1, std::stoll(NameOf(e)));
      sqlite3_bind_text(st, 2, key.c_str(), -1, SQLITE_TRANSIENT);
      EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
      sqlite3_finalize(st);
      sqlite3_close(db);
    }
    found.clear();
    EXPECT_TRUE(Prefs::OpenCurrent(path).ok);
    for (const PrefEntry& entry : Prefs::Current().Dump()) found[entry.key] = entry;
    Prefs::CloseCurrent();
    return path;
  }

  void BootOn(const std::string& path) {
    ResetEverything();
    app::Options o;
    o.headless = true;
    o.prefsPath = path;
    o.seed = 7;
    o.seedGiven = true;
    m_session = std::make_unique<app::GameSession>();
    ASSERT_FALSE(m_session->Boot(o).has_value());
    Frames(2);
  }

  // Two catches (the first species and the last, the most valuable), then the sale as the
  // sell site starts it, until the coins have landed.
  void CatchAndSell() {
    for (const auto& [id, row] : RefAnimal::cacheMap) {
      (void)id;
      if (row->AnimalType != AnimalType::Rabbit && row->AnimalType != static_cast<AnimalType>(kAnimalTypeCount - 1))
        continue;
      GameObject* animal = Scene::Main().CreateObject("Caught");
      CatchAnimalWith(*row, *animal);
      Scene::Main().Destroy(animal);
    }
    Frames(2);
    if (CapacityMgr::Instance().CurCapacity() != 0) CapacityUnload::Instance().ResetCapacity();
    Frames(240);
  }

  // Every declared window opened, every button in it pressed once, the window closed.
  void EveryWindowEveryButton() {
    WindowMgr& windows = WindowMgr::Instance();
    for (std::string_view name : DeclaredWindows()) {
      const std::string n(name);
      windows.OpenWindow(n);
      Frames(3);
      BaseWindow* w = windows.GetWindow(n);
      if (!w) continue;
      std::vector<Ref<Button>> buttons;
      std::vector<Button*> found;
      w->GetGameObject().GetComponentsInChildren<Button>(found, true);
      // The buttons that close the window last, so that the others are pressed while it is open.
      auto closes = [](const Button* b) { return b->GetGameObject().GetName().find("lose") != std::string::npos; };
      std::stable_partition(found.begin(), found.end(), [&](const Button* b) { return !closes(b); });
      buttons.reserve(found.size());
      for (Button* b : found) buttons.emplace_back(b);
      for (const Ref<Button>& b : buttons) {
        if (Button* live = b.get()) live->Click();
        Frames(1);
      }
      windows.CloseWindow(n);
      Frames(2);
    }
  }

  fs::path m_dir;
};

TEST_P(StoredExtremes, EachValueIsPlayedAsReadWithoutOverflowAndNamedWhenOutOfRange) {
  const std::string key = GetParam();
  const StoredKey* declared = StoredKeys::Find(key);
  ASSERT_NE(declared, nullptr) << key;
  for (Extreme e : kExtremes) {
    SCOPED_TRACE(key + " = " + NameOf(e));
    std::map<std::string, PrefEntry> before;
    const std::string path = StoreWith(key, *declared, e, before);
    ASSERT_EQ(before.count(key), 1u);
    {
      LogCapture log;
      BootOn(path);
      // The value as it was found is reported once, by key, when it is not what the owner
      // keeps; a fitting value says nothing. The store's own line for a value it cannot read
      // (a number beyond 32 bits) comes at most once too, however often the key is read.
      int named = 0, unreadable = 0;
      for (const LogEntry& line : log.Entries()) {
        named +=
            line.text.starts_with("stored value " + key + " ") || line.text.starts_with("stored value " + key + "=");
        unreadable += line.text.find("key '" + key + "' holds a malformed value") != std::string::npos;
      }
      EXPECT_EQ(named, StoredKeys::Check(before[key]).empty() ? 0 : 1) << before[key].value;
      EXPECT_LE(unreadable, 1);
    }
    CatchAndSell();
    EveryWindowEveryButton();
    const std::vector<PrefEntry> after = Prefs::Current().Dump();
    for (const PrefEntry& entry : after) {
      const StoredKey* owner = StoredKeys::Find(entry.key);
      EXPECT_NE(owner, nullptr) << "the game wrote an undeclared key " << entry.key;
      if (!owner || entry.kind != PrefKind::Int) continue;
      // Nothing wraps: a number that was at or above zero when the game started stays so.
      const auto was = before.find(entry.key);
      const int64_t now = std::stoll(entry.value);
      if (was != before.end() && was->second.kind == PrefKind::Int && std::stoll(was->second.value) >= 0) {
        EXPECT_GE(static_cast<double>(now), std::min(0.0, owner->min))
            << entry.key << " went from " << was->second.value << " to " << entry.value;
      }
    }
    m_session->Finish();
    m_session.reset();
  }
}

// A --set value outside its owner's range is written as given, named in one warning line, and
// played: a bonus level of 50 pays its 600 %, and a level at the 32-bit end has no next level
// to buy: the window takes no Gold for it.
TEST_F(GameRun, SetValuesOutsideTheirRangeAreWrittenNamedOnceAndPlayed) {
  LogCapture log;
  Boot({{"ExtraGold", "50"}, {"CatchRange", "2147483647"}, {"Gold", "1000"}});
  int lines = 0;
  for (const LogEntry& e : log.Entries()) lines += e.text.starts_with("stored value ");
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "stored value ExtraGold=50 is outside its range 0 to 10; kept as it is"));
  EXPECT_EQ(Prefs::Current().GetInt("ExtraGold", 0), 50);
  Send::SendMsg<SendType::GoldAdd>({PayType::Gold, 10});
  EXPECT_EQ(Prefs::Current().GetInt("Gold", 0), 1060) << "10 Gold with a bonus of 50 x 10 %";
  WindowMgr::Instance().OpenWindow<UpgradeWindow>();
  Frames(3);
  auto* w = dynamic_cast<UpgradeWindow*>(WindowMgr::Instance().GetWindow(std::string(WindowNameOf<UpgradeWindow>())));
  ASSERT_NE(w, nullptr);
  w->OnBuyRange();
  EXPECT_EQ(Prefs::Current().GetInt("CatchRange", 0), INT32_MAX);
  EXPECT_EQ(Prefs::Current().GetInt("Gold", 0), 1060) << "nothing paid for a level that cannot be had";
  w->OnBuySpeed();
  EXPECT_EQ(Prefs::Current().GetInt("MoveSpeed", 0), 2) << "the others are bought as before";
}

INSTANTIATE_TEST_SUITE_P(EveryKey, StoredExtremes, ::testing::ValuesIn(StoredKeys::ExampleKeys()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace ll::test
