// Two game starts on one store file: everything the first one changed is what the second
// one starts with.
#include "platform/core/Clock.h"
#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;

class EconomyRestartTest : public econtest::EconomyTest {};

// A short session: catch and sell some animals, buy upgrades, let the farm produce.
void PlayFirstSession() {
  CurrencyMgr& c = CurrencyMgr::Instance();
  CapacityMgr& cap = CapacityMgr::Instance();
  const RefAnimal* rabbit = AnimalMgr::Instance().GetItemInfoByType(AnimalType::Rabbit)->refAnimal;
  for (int i = 0; i < 10 && cap.CheckCanCatch(); ++i) {  // the catch sequence of a rope
    c.AddOffset(rabbit->Gold, rabbit->Fur, rabbit->Diamond);
    cap.AddCapacity(rabbit->Rank);
    cap.AddAnimal(rabbit->AnimalType);
    Send::SendMsg<SendType::ExpAdd>({rabbit->EXP});
  }
  // An unloading of the ten releases two of them (the game ends before the other eight
  // leave); the two are paid as the icons would.
  cap.BeginUnloading();
  for (int i = 0; i < 2; ++i) {
    LocalSave::Batch batch;
    cap.GetAnimal(AnimalType::Rabbit)->Sell();
    cap.AnimalLeft(rabbit->Rank, 10 - 1 - i);
    c.AddOffset(-rabbit->Gold, -rabbit->Fur, -rabbit->Diamond);
    c.AddInFlight(rabbit->Gold, rabbit->Fur, rabbit->Diamond);
  }
  for (int i = 0; i < 2; ++i) Send::SendMsg<SendType::GoldAdd>({PayType::Gold, rabbit->Gold});
  c.SetGold(c.Gold() + 1000);
  UpgradeMgr& u = UpgradeMgr::Instance();
  ASSERT_TRUE(c.TryBuy(PayType::Gold, u.powerPrice));
  u.SetCatchPower(u.CatchPower() + 1);
  ASSERT_TRUE(c.TryBuy(PayType::Gold, u.capacityPrice));
  u.SetCapacity(u.Capacity() + 1);
  GradeMgr::Instance().SetExtraEXP(1);
  Send::SendMsg<SendType::ExpAdd>({70});  // ten rabbits' EXP + 77: grade 2 with the rest
  FarmMgr& f = FarmMgr::Instance();
  ll::Clock::Main().Advance(120.f);
  f.OnUpdate();
  SignMgr::Instance().TrySign(1);
  ScoreMgr::Instance().SetScore(77);
}

TEST_F(EconomyRestartTest, SecondStartReadsWhatTheFirstWrote) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  econtest::LoadFixtureSignAndTask();
  econtest::StartEconomy();
  PlayFirstSession();
  const int32_t gold = CurrencyMgr::Instance().Gold();
  ASSERT_EQ(CapacityMgr::Instance().CurCapacity(), 0) << "the unloading runs";
  ASSERT_EQ(CapacityMgr::Instance().StoredUnits(), 8) << "eight rabbits still in the cage";
  ASSERT_EQ(CurrencyMgr::Instance().InFlight(PayType::Gold), 0) << "both coins landed";

  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  econtest::LoadFixtureSignAndTask();
  Recorder rec({SendType::GoldChange, SendType::CapacityChange, SendType::OffsetGoldChange});
  econtest::StartEconomy();

  const CurrencyMgr& c = CurrencyMgr::Instance();
  EXPECT_EQ(c.Gold(), gold);
  EXPECT_EQ(c.OffsetGold(), 8 * 2);  // eight rabbits still in the cage
  const CapacityMgr& cap = CapacityMgr::Instance();
  EXPECT_EQ(cap.MaxCapacity(), 12);
  EXPECT_EQ(cap.CurCapacity(), 8) << "the eight that had not left are in the cage again";
  EXPECT_EQ(cap.GetAllcount(), 8);
  EXPECT_EQ(cap.GetCountByType(AnimalType::Rabbit), 2);
  EXPECT_EQ(UpgradeMgr::Instance().CatchPower(), 2);
  EXPECT_EQ(UpgradeMgr::Instance().Capacity(), 2);
  EXPECT_EQ(GradeMgr::Instance().CurGrade(), 2);
  const int rabbitExp = AnimalMgr::Instance().GetItemInfoByType(AnimalType::Rabbit)->refAnimal->EXP;
  EXPECT_EQ(GradeMgr::Instance().CurExp(), 10 * rabbitExp + 77 - 100);
  EXPECT_EQ(GradeMgr::Instance().ExtraEXP(), 1);
  EXPECT_EQ(FarmMgr::Instance().NowGold(), 10);
  EXPECT_EQ(ScoreMgr::Instance().BestScore(), 77);
  EXPECT_EQ(SignMgr::Instance().SignDay(), 1);
  EXPECT_EQ(SignMgr::Instance().signInfoList.front().signState, SignState::Signed);
  EXPECT_EQ(LevelMgr::Instance().Level(), 1);
  EXPECT_TRUE(LocalSave::HasKey("LogLevel"));
  // The values others display are announced at start-up, from 0.
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::CapacityChange, {"0", "8", "Capacity"}},
                                          {SendType::GoldChange, {"0", ll::ToText(gold), "Gold"}},
                                          {SendType::OffsetGoldChange, {"0", "16"}}}));
}

}  // namespace
