// Unloading at the sell site: order and timing, counters, cargo value, payments, and a second
// unloading that starts while the first still runs.
#include "WorldTestEnv.h"
#include "frame/EconomyTypes.h"
#include "frame/RefAnimal.h"
#include "frame/Send.h"
#include "tests/platform/prefs/PrefsTestUtil.h"
#include "world/BGMgr.h"
#include "world/CapacityUnload.h"
#include "world/CatchRangeProxy.h"

namespace worldtest {
namespace {

// Every GoldAdd payment, as (currency, amount).
struct Payments {
  std::vector<std::pair<PayType, int>> got;
  Payments() { Send::RegisterMsg<SendType::GoldAdd, &Payments::On>(this); }
  ~Payments() { Send::UnregisterMsg<SendType::GoldAdd, &Payments::On>(this); }
  void On(const msg::GoldAdd& data) { got.emplace_back(data.type, data.amount); }
  int Sum(PayType t) const {
    int s = 0;
    for (const auto& [k, v] : got) s += k == t ? v : 0;
    return s;
  }
};

// Fills the cage through stored values, starts an unloading and compares three places: the records
// in memory, the stored counters and the payments received. An animal that leaves moves from the
// cage counter to the sold counter, and its gold moves from the cargo value to the in-flight
// ledger until its coin lands.
class UnloadTest : public WorldTest {
 protected:
  // A cage holding `rabbits`, `foxes` and `bears`, with its units and cargo value as catches leave them.
  void StartWithCage(int rabbits, int foxes, int bears = 0) {
    // A rabbit is worth 2 gold and a fox 3, with one unit each; a bear is worth 20 gold and 1 Fur
    // and takes three units. Two rabbits, a fox and a bear thus give 6 units, 27 gold and 1 Fur.
    StartVehicle({{"Rabbit_OffsetCount", rabbits},
                  {"Fox_OffsetCount", foxes},
                  {"Bear_OffsetCount", bears},
                  {"CurCapacity", rabbits + foxes + 3 * bears},
                  {"OffsetGold", 2 * rabbits + 3 * foxes + 20 * bears},
                  {"OffsetFur", bears}});
  }
  static CapacityUnload& Unload() { return CapacityUnload::Instance(); }
  static Animal& Record(AnimalType t) { return *CapacityMgr::Instance().GetAnimal(t); }
  // The default of -1 tells a key that was never written from a stored 0.
  static int Stored(const char* key) { return ll::Prefs::Current().GetInt(key, -1); }
};

TEST_F(UnloadTest, AnimalsLeaveOneEveryTenthOfASecondInSpeciesOrderAndPay) {
  StartWithCage(2, 1);
  Payments pay;
  Unload().ResetCapacity();
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 0);
  // The store counts the units of the animals still in the cage, not the gauge's 0.
  EXPECT_EQ(Stored("CurCapacity"), 2);
  // The first leaves at once, a rabbit: rabbits precede foxes.
  EXPECT_EQ(Unload().PendingCount(), 2);
  EXPECT_EQ(Record(AnimalType::Rabbit).OffsetCount(), 1);
  EXPECT_EQ(Record(AnimalType::Fox).OffsetCount(), 1);
  // The cage held 2 * 2 + 3 = 7 gold, and the first rabbit took 2 along.
  EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), 5);
  EXPECT_EQ(Stored("InFlightGold"), 2) << "the first rabbit's gold is on its way";
  Seconds(0.1f);
  EXPECT_EQ(Stored("Rabbit_OffsetCount"), 0);
  EXPECT_EQ(Stored("CurCapacity"), 1);
  EXPECT_EQ(Record(AnimalType::Fox).OffsetCount(), 1);
  Seconds(0.1f);
  EXPECT_EQ(Stored("Fox_OffsetCount"), 0);
  EXPECT_EQ(Stored("CurCapacity"), 0);
  EXPECT_EQ(Stored("Rabbit_Count"), 2);
  EXPECT_EQ(Stored("Fox_Count"), 1);
  EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), 0);
  // The ledger now holds the whole 2 + 2 + 3, because no coin has landed yet.
  EXPECT_EQ(Stored("InFlightGold"), 7);
  EXPECT_EQ(Unload().PendingCount(), 0);
  EXPECT_TRUE(pay.got.empty()) << "money arrives only after the flight";
  // Enough for the coins to finish their flights.
  Seconds(4.f);
  EXPECT_EQ(pay.Sum(PayType::Gold), 7);
  EXPECT_EQ(Stored("InFlightGold"), 0) << "every coin landed and left the ledger";
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 7);
  EXPECT_EQ(pay.got.size(), 3u) << "gold-only animals pay one icon each";
  EXPECT_FALSE(Unload().IsUnloading());
}

TEST_F(UnloadTest, ASecondUnloadingDuringTheFirstNeitherPaysTwiceNorLosesAnAnimal) {
  StartWithCage(4, 2, 1);
  Payments pay;
  Unload().ResetCapacity();
  Seconds(0.15f);  // two have left, five wait
  // More animals are caught meanwhile and the vehicle enters the sell site again.
  CapacityMgr::Instance().AddCapacity(2);
  CapacityMgr::Instance().AddAnimal(AnimalType::Rabbit);
  CapacityMgr::Instance().AddAnimal(AnimalType::Cat);
  // Cargo value is kept apart from the animal counters, so the 2 gold of the rabbit and the 4 of
  // the cat are added by hand.
  CurrencyMgr::Instance().AddOffset(2 + 4, 0, 0);
  // Five animals of the first unloading and the two new ones are in the cage now. The second call
  // has to cover these seven without selling the five twice.
  Unload().ResetCapacity();
  Seconds(6.f);
  EXPECT_EQ(Stored("Rabbit_Count"), 5);
  EXPECT_EQ(Stored("Fox_Count"), 2);
  EXPECT_EQ(Stored("Cat_Count"), 1);
  EXPECT_EQ(Stored("Bear_Count"), 1);
  EXPECT_EQ(CapacityMgr::Instance().GetAllcount(), 0);
  EXPECT_EQ(CurrencyMgr::Instance().OffsetGold(), 0);
  EXPECT_EQ(CurrencyMgr::Instance().OffsetFur(), 0);
  // Five rabbits, two foxes, a cat and a bear: 10 + 6 + 4 + 20 = 40 gold.
  EXPECT_EQ(pay.Sum(PayType::Gold), 5 * 2 + 2 * 3 + 4 + 20);
  EXPECT_EQ(pay.Sum(PayType::Fur), 1);
  EXPECT_EQ(pay.got.size(), 10u) << "nine animals, the bear with a second icon for its Fur";
}

TEST_F(UnloadTest, TheSellSiteUnloadsOnlyACageWithUnitsInIt) {
  StartVehicle({{"Rabbit_OffsetCount", 2}, {"CurCapacity", 2}, {"OffsetGold", 4}});
  CapacityMgr::Instance().SetCurCapacity(0);  // animals counted, no units
  // Serves as a witness: the flag stays set when the site does nothing and is cleared when an
  // unloading starts.
  Proxy()->GetCatchRange()->isFull = true;
  ll::GameObject* sell = ll::Scene::Main().CreateObject("SellZone");
  sell->SetTag("Sell");
  Proxy()->OnTriggerEnter(*sell);
  EXPECT_FALSE(Unload().IsUnloading());
  EXPECT_EQ(Record(AnimalType::Rabbit).OffsetCount(), 2);
  EXPECT_TRUE(Proxy()->GetCatchRange()->isFull);
  CapacityMgr::Instance().SetCurCapacity(2);
  Proxy()->OnTriggerEnter(*sell);
  EXPECT_TRUE(Unload().IsUnloading());
  EXPECT_FALSE(Proxy()->GetCatchRange()->isFull);
  // The two rabbits leave at 0 s and 0.1 s, so both are counted as sold by now.
  Seconds(0.3f);
  EXPECT_EQ(Record(AnimalType::Rabbit).Count(), 2);
}

TEST_F(UnloadTest, TheFarmShowsTheAnimalsOfThisSaleOnceTheUnloadingEnds) {
  StartEconomy({{"Rabbit_OffsetCount", 3}, {"CurCapacity", 3}, {"OffsetGold", 6}});
  BGMgr::Instance().Init();
  PlayerMgr::Instance().InitPlayer();
  Frames(2);
  ll::GameObject* group = BGMgr::Instance().farmRoot.get()->Find("rabbit");
  auto shown = [&] {
    int n = 0;
    for (const auto& c : group->Children()) n += c->ActiveSelf();
    return n;
  };
  Unload().ResetCapacity();
  EXPECT_LT(shown(), 3) << "refreshed while the routine had sold at most its first";
  Seconds(0.5f);
  EXPECT_EQ(shown(), 3);
}

TEST_F(UnloadTest, AGameEndedDuringTheUnloadingLosesNoAnimalAndPaysNoCoinTwice) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  // Opened before the cage is filled, so that the counters go to the file and outlive the reset
  // below.
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  StartWithCage(2, 1, 1);  // 27 Gold and 1 Fur in the cage
  {
    // The inner scope ends the recorder, and with it its registration, before everything is reset.
    Payments pay;
    Unload().ResetCapacity();
    Seconds(0.25f);  // the rabbits and the fox have left, the bear waits; no coin has landed
    ASSERT_TRUE(pay.got.empty());
    ASSERT_EQ(Unload().PendingCount(), 1);
  }
  ll::ResetEverything();  // the game ends here: no routine, no tween runs any more

  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  // Passes no values, so the game starts from what the file holds.
  StartVehicle();
  CurrencyMgr& money = CurrencyMgr::Instance();
  // Two rabbits and the fox make 2 * 2 + 3 = 7, exactly the amount left in the in-flight ledger.
  EXPECT_EQ(money.Gold(), 7) << "the coins of the three that left are paid at start";
  EXPECT_EQ(Stored("Rabbit_Count"), 2);
  EXPECT_EQ(Stored("Fox_Count"), 1);
  EXPECT_EQ(Stored("InFlightGold"), 0);
  EXPECT_EQ(Record(AnimalType::Bear).OffsetCount(), 1) << "the bear is still in the cage";
  // The remaining bear takes three units, so the gauge agrees with the cage again.
  EXPECT_EQ(CapacityMgr::Instance().CurCapacity(), 3);
  EXPECT_EQ(money.OffsetGold(), 20);
  EXPECT_EQ(money.OffsetFur(), 1);

  Unload().ResetCapacity();
  Seconds(4.f);
  // The 7 paid at start and the bear's 20 add up to the 27 the cage held at first, with nothing
  // lost or paid twice.
  EXPECT_EQ(money.Gold(), 27);
  EXPECT_EQ(money.Fur(), 1);
  EXPECT_EQ(Stored("Bear_Count"), 1);
  EXPECT_EQ(CapacityMgr::Instance().GetAllcount(), 0);
  ll::Prefs::CloseCurrent();  // before the folder goes
}

TEST_F(UnloadTest, AStoredCountNoCageHoldsDoesNotSizeTheUnloading) {
  // Has to exist before the start, because the warning is written while the stored counts are
  // loaded.
  ll::LogCapture log;
  StartVehicle({{"Rabbit_OffsetCount", 10000000}, {"CurCapacity", 10}, {"OffsetGold", 20}});
  EXPECT_TRUE(log.Contains(ll::LogLevel::Warning, "Rabbit_OffsetCount was 10000000"));
  Unload().ResetCapacity();
  // The first animal has already left when the call returns, hence the 1 added to those waiting.
  EXPECT_EQ(Unload().PendingCount() + 1, 20) << "twice the cage's 10 units at most";
  // Twenty animals at a tenth of a second apart take 1.9 s.
  Seconds(3.f);
  EXPECT_EQ(Stored("Rabbit_Count"), 20);
  EXPECT_EQ(CapacityMgr::Instance().GetAllcount(), 0);
}

// A table whose animal is worth 2^30 Gold (it loads, with a warning), read after the three in
// the cage were caught at 2 Gold each: their sale takes more out of the cargo value than it
// held and pays more than a balance holds; both stop at the 32-bit ends, neither wraps.
TEST_F(UnloadTest, AnimalsWorthMoreThanABalanceHoldsPayUpToItsEnd) {
  StartWithCage(3, 0);
  auto rich = std::make_unique<RefAnimal>(*AnimalMgr::Instance().GetItemInfoByType(AnimalType::Rabbit)->refAnimal);
  rich->Gold = 1 << 30;
  const int32_t id = rich->Id;
  RefAnimal::cacheMap.Put(id, std::move(rich));
  CurrencyMgr& money = CurrencyMgr::Instance();
  Payments pay;
  Unload().ResetCapacity();
  Seconds(3.f);
  EXPECT_EQ(Stored("Rabbit_Count"), 3);
  EXPECT_EQ(money.Gold(), INT32_MAX) << "paid up to the end of the balance";
  EXPECT_EQ(money.InFlight(PayType::Gold), 0);
  EXPECT_EQ(money.OffsetGold(), INT32_MIN);
  EXPECT_EQ(pay.got.size(), 3u);
}

}  // namespace
}  // namespace worldtest
