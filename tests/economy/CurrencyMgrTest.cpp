// Balances: start-up announcements, the sale payout with the gold bonus, purchases, the fur
// exchange, cargo offsets, the 32-bit ceiling and the restart from the store.
#include <limits>

#include "tests/economy/EconomyTestUtil.h"

namespace {
using econtest::Msg;
using econtest::Recorder;
// 2147483647, where balances and cargo offsets stop growing.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The fixture leaves Init to each test, so that a Recorder can be registered or store keys written
// before the manager reads the store and announces its balances.
class CurrencyMgrTest : public econtest::EconomyTest {
 protected:
  CurrencyMgr& Mgr() { return CurrencyMgr::Instance(); }
};

const std::vector<SendType> kCurrencyMsgs{SendType::GoldChange, SendType::FurChange, SendType::DiamondChange,
                                          SendType::OffsetGoldChange};

TEST_F(CurrencyMgrTest, FreshStartAnnouncesEveryBalanceOnce) {
  // Registered before Init, since the announcements are sent during that call.
  Recorder rec(kCurrencyMsgs);
  Mgr().Init();
  EXPECT_EQ(Mgr().Gold(), 0);
  EXPECT_EQ(Mgr().Fur(), 0);
  EXPECT_EQ(Mgr().Diamond(), 0);
  EXPECT_EQ(Mgr().OffsetGold(), 0);
  EXPECT_EQ(Mgr().OffsetFur(), 0);
  EXPECT_EQ(Mgr().OffsetDiamond(), 0);
  EXPECT_EQ(Mgr().ExtraGold(), 0);
  EXPECT_EQ(Mgr().maxExtraGold, 10);
  EXPECT_EQ(Mgr().adGold, 3000);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::GoldChange, {"0", "0", "Gold"}},
                                          {SendType::FurChange, {"0", "0", "Fur"}},
                                          {SendType::DiamondChange, {"0", "0", "Diamond"}},
                                          {SendType::OffsetGoldChange, {"0", "0"}}}));
}

// The payout is amount × (1 + extraGold / 10) with the fraction cut off, not rounded: 15 at bonus
// 3 is 19.5 and pays 19. At the maximum bonus of 10 the amount doubles.
TEST_F(CurrencyMgrTest, GoldAddPaysWithTheBonusTruncated) {
  struct Case {
    PayType type;
    int32_t amount;
    int32_t extraGold;
    int32_t gold, fur, diamond;
  } cases[] = {
      {PayType::Gold, 15, 1, 16, 0, 0},  // 16.5
      {PayType::Gold, 15, 0, 15, 0, 0},
      {PayType::Gold, 25, 10, 50, 0, 0},           // +100 %
      {PayType::Diamond, 3, 5, 0, 0, 4},           // 4.5
      {PayType::Fur, 7, 3, 0, 9, 0},               // 9.1, the bonus applies to every currency
      {PayType::Gold, 15, 3, 19, 0, 0},            // 19.5
      {PayType::USD, 100, 4, 0, 0, 0},             // ignored
      {static_cast<PayType>(7), 100, 0, 0, 0, 0},  // no such currency
      {static_cast<PayType>(-1), 100, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    // Each row starts from a fresh game, so the expected columns are whole balances and not
    // differences from the row before.
    ll::ResetEverything();
    Mgr().Init();
    Mgr().SetExtraGold(k.extraGold);
    Send::SendMsg<SendType::GoldAdd>({k.type, k.amount});
    EXPECT_EQ(Mgr().Gold(), k.gold) << k.amount << " at " << k.extraGold;
    EXPECT_EQ(Mgr().Fur(), k.fur);
    EXPECT_EQ(Mgr().Diamond(), k.diamond);
  }
}

TEST_F(CurrencyMgrTest, GoldAddSendsOneChangeWithOldAndNew) {
  Mgr().Init();
  Mgr().SetGold(40);
  // Created after SetGold, so that only the payout's own message is recorded.
  Recorder rec(kCurrencyMsgs);
  Send::SendMsg<SendType::GoldAdd>({PayType::Gold, 2});
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::GoldChange, {"40", "42", "Gold"}}}));
}

// The checks run at compile time: loosening the payload's types breaks the build instead of
// failing a test run. The last one also rejects a surplus argument.
TEST_F(CurrencyMgrTest, AMalformedGoldAddDoesNotCompile) {
  static_assert(SendableWith<SendType::GoldAdd, PayType, int32_t>);
  static_assert(!SendableWith<SendType::GoldAdd, float, int32_t>, "the currency is a PayType");
  static_assert(!SendableWith<SendType::GoldAdd, int32_t, int32_t>, "a bare number is no currency");
  static_assert(!SendableWith<SendType::GoldAdd, PayType, float>, "the amount is whole");
  static_assert(!SendableWith<SendType::GoldAdd, PayType, int32_t, int32_t>);
}

TEST_F(CurrencyMgrTest, SumsStopAtTheCeilingInsteadOfWrapping) {
  Mgr().Init();
  // Five below the ceiling, a payment of 100 would overflow a 32-bit sum; the balance ends at the
  // ceiling and the other 95 are dropped.
  Mgr().SetGold(kMax - 5);
  Send::SendMsg<SendType::GoldAdd>({PayType::Gold, 100});
  EXPECT_EQ(Mgr().Gold(), kMax);
  // The exchange at the ceiling takes only the whole Fur whose Gold still fits; no Fur is lost.
  struct Case {
    int32_t gold, fur, goldAfter, furAfter;
  };
  // The Fur taken is the smaller of the Fur held and the remaining room divided by 100, rounded
  // down. With room for 250 that is 2 Fur, adding 200 Gold and leaving 50 of room. In the last row
  // 21474836 × 100 is 2147483600, 47 below the ceiling, so one more Fur would not fit.
  const Case cases[] = {
      {kMax - 1, 30000000, kMax - 1, 30000000},     // × 100 is far beyond the range: none fits
      {kMax - 250, 30000000, kMax - 50, 29999998},  // two fit
      {kMax - 700, 7, kMax, 0},                     // exactly all
      {0, 21474836, 2147483600, 0},                 // the most Fur that fits from nothing
  };
  for (const Case& k : cases) {
    Mgr().SetGold(k.gold);
    Mgr().SetFur(k.fur);
    Mgr().FurToGold();
    EXPECT_EQ(Mgr().Gold(), k.goldAfter) << k.gold << " " << k.fur;
    EXPECT_EQ(Mgr().Fur(), k.furAfter) << k.gold << " " << k.fur;
  }
  // The cargo offset keeps to the same ceiling, although it is changed by a different call.
  Mgr().SetOffsetGold(kMax);
  Mgr().AddOffset(1, 0, 0);
  EXPECT_EQ(Mgr().OffsetGold(), kMax);
  Mgr().SetExtraGold(10);
  Mgr().SetDiamond(0);
  // The bonus doubles the amount to about 4.29 billion as a float. Converting a float outside the
  // int32_t range is undefined in C++, so the limit has to apply before the conversion, not after
  // it.
  Send::SendMsg<SendType::GoldAdd>({PayType::Diamond, kMax});  // × 2 in single precision
  EXPECT_EQ(Mgr().Diamond(), kMax);
}

TEST_F(CurrencyMgrTest, TryBuyPaysOnlyWhatTheBalanceAllows) {
  Mgr().Init();
  Mgr().SetGold(99);
  Recorder rec(kCurrencyMsgs);
  EXPECT_FALSE(Mgr().CheckCanBuy(PayType::Gold, 100));
  // One Gold short: the refusal takes nothing and sends nothing.
  EXPECT_FALSE(Mgr().TryBuy(PayType::Gold, 100));
  EXPECT_TRUE(rec.Msgs().empty());
  Mgr().SetGold(100);
  // Drops whatever SetGold sent, leaving only the purchase in the record. A price equal to the
  // balance is affordable and brings it to exactly 0.
  rec.Clear();
  EXPECT_TRUE(Mgr().CheckCanBuy(PayType::Gold, 100));
  EXPECT_TRUE(Mgr().TryBuy(PayType::Gold, 100));
  EXPECT_EQ(Mgr().Gold(), 0);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::GoldChange, {"100", "0", "Gold"}}}));
  Mgr().SetFur(6);
  Mgr().SetDiamond(3);
  EXPECT_TRUE(Mgr().TryBuy(PayType::Fur, 6));
  EXPECT_FALSE(Mgr().TryBuy(PayType::Diamond, 4));
  EXPECT_EQ(Mgr().Fur(), 0);
  EXPECT_EQ(Mgr().Diamond(), 3);
}

// For USD the two calls disagree on purpose of this test: CheckCanBuy says no, TryBuy returns true
// and leaves the balances alone. One result therefore cannot stand in for the other. An unknown
// currency is refused by both, even at price 0.
TEST_F(CurrencyMgrTest, UsdIsNeverAffordableButTryBuyTakesNothing) {
  Mgr().Init();
  Mgr().SetGold(1000);
  Recorder rec(kCurrencyMsgs);
  EXPECT_FALSE(Mgr().CheckCanBuy(PayType::USD, 1));
  EXPECT_TRUE(Mgr().TryBuy(PayType::USD, 50));
  EXPECT_EQ(Mgr().Gold(), 1000);
  EXPECT_TRUE(rec.Msgs().empty());
  const PayType unknown = static_cast<PayType>(7);
  EXPECT_FALSE(Mgr().CheckCanBuy(unknown, 0));
  EXPECT_FALSE(Mgr().TryBuy(unknown, 0));
}

TEST_F(CurrencyMgrTest, FurToGoldExchangesAllFurAtOneHundred) {
  Mgr().Init();
  Mgr().SetGold(50);
  Mgr().SetFur(7);
  Recorder rec(kCurrencyMsgs);
  // 50 + 7 × 100 = 750. Gold is credited and announced before Fur is emptied, and the expected
  // list depends on that order.
  Mgr().FurToGold();
  EXPECT_EQ(Mgr().Gold(), 750);
  EXPECT_EQ(Mgr().Fur(), 0);
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::GoldChange, {"50", "750", "Gold"}},
                                          {SendType::FurChange, {"7", "0", "Fur"}}}));
  rec.Clear();
  Mgr().FurToGold();  // nothing to exchange: both messages still sent
  EXPECT_EQ(rec.Msgs(), (std::vector<Msg>{{SendType::GoldChange, {"750", "750", "Gold"}},
                                          {SendType::FurChange, {"0", "0", "Fur"}}}));
}

TEST_F(CurrencyMgrTest, AddOffsetAddsInOrderAndAnnouncesOnlyGold) {
  Mgr().Init();
  Recorder rec(kCurrencyMsgs);
  Mgr().AddOffset(30, 1, 2);
  // Negative amounts take cargo out again: Gold goes 30 to 20 and Fur 1 to 0. Each call sends one
  // message, and its payload carries no currency name.
  Mgr().AddOffset(-10, -1, 0);
  EXPECT_EQ(Mgr().OffsetGold(), 20);
  EXPECT_EQ(Mgr().OffsetFur(), 0);
  EXPECT_EQ(Mgr().OffsetDiamond(), 2);
  EXPECT_EQ(rec.Msgs(),
            (std::vector<Msg>{{SendType::OffsetGoldChange, {"0", "30"}}, {SendType::OffsetGoldChange, {"30", "20"}}}));
}

TEST_F(CurrencyMgrTest, ClearStopsThePayout) {
  Mgr().Init();
  // After Clear the manager no longer answers GoldAdd, so the payment reaches no balance.
  Mgr().Clear();
  Send::SendMsg<SendType::GoldAdd>({PayType::Gold, 10});
  EXPECT_EQ(Mgr().Gold(), 0);
}

TEST_F(CurrencyMgrTest, RestartReadsBackEveryValue) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Mgr().Init();
  Mgr().SetGold(1234);
  Mgr().SetFur(56);
  Mgr().SetDiamond(7);
  Mgr().AddOffset(80, 2, 1);
  Mgr().SetExtraGold(4);
  // Discards the running game's state; the values checked below can then come only from the
  // reopened file.
  ll::ResetEverything();
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Recorder rec(kCurrencyMsgs);
  Mgr().Init();
  EXPECT_EQ(Mgr().Gold(), 1234);
  EXPECT_EQ(Mgr().Fur(), 56);
  EXPECT_EQ(Mgr().Diamond(), 7);
  EXPECT_EQ(Mgr().OffsetGold(), 80);
  EXPECT_EQ(Mgr().OffsetFur(), 2);
  EXPECT_EQ(Mgr().OffsetDiamond(), 1);
  EXPECT_EQ(Mgr().ExtraGold(), 4);
  // The old value is 0 and not the stored one, so a listener sees the whole balance arrive at
  // start-up.
  EXPECT_EQ(rec.Msgs().front(), (Msg{SendType::GoldChange, {"0", "1234", "Gold"}}));
}

// The in-flight ledger: coins of sold animals that have not landed yet.
TEST_F(CurrencyMgrTest, ALandingCoinPaysAndLeavesTheLedgerTogether) {
  Mgr().Init();
  Mgr().SetExtraGold(5);
  // AddInFlight records raw amounts, before any bonus, and writes them to the store at once. The
  // balance changes only when a coin lands.
  Mgr().AddInFlight(30, 2, 0);
  EXPECT_EQ(LocalSave::GetInt("InFlightGold", -1), 30);
  // One message does both halves: the balance gains 20 with the bonus, 30, while the ledger loses
  // the plain 20, going from 30 to 10. Subtracting the paid 30 instead would wipe out coins still
  // flying.
  Send::SendMsg<SendType::GoldAdd>({PayType::Gold, 20});
  EXPECT_EQ(Mgr().Gold(), 30);  // 20 × 1.5
  EXPECT_EQ(Mgr().InFlight(PayType::Gold), 10) << "the raw amount leaves the ledger";
  EXPECT_EQ(LocalSave::GetInt("InFlightGold", -1), 10);
  // A payment larger than what is held (another source of GoldAdd) empties it, never below.
  Send::SendMsg<SendType::GoldAdd>({PayType::Gold, 25});
  // 10 - 25 stops at 0; a negative rest would swallow part of later coins.
  EXPECT_EQ(Mgr().InFlight(PayType::Gold), 0);
  EXPECT_EQ(Mgr().InFlight(PayType::Fur), 2) << "each currency has its own line";
}

TEST_F(CurrencyMgrTest, CoinsThatNeverLandedArePaidOnceAtTheNextStart) {
  ll::test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Mgr().Init();
  Mgr().SetGold(100);
  Mgr().SetExtraGold(1);
  Mgr().AddInFlight(15, 3, 1);  // the game ends while these coins fly
  ll::ResetEverything();

  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Recorder rec({SendType::GoldChange, SendType::FurChange, SendType::DiamondChange});
  ll::LogCapture lines;
  // Init settles the ledger with the stored bonus: 100 + 16 Gold, and 3.3 Fur and 1.1 Diamond cut
  // to 3 and 1. The payment comes before the announcements, hence a single Gold message from 0 to
  // 116 and none showing 100.
  Mgr().Init();
  EXPECT_EQ(Mgr().Gold(), 116) << "15 × 1.1 truncated, as the coin would have paid";
  EXPECT_EQ(Mgr().Fur(), 3);
  EXPECT_EQ(Mgr().Diamond(), 1);
  EXPECT_EQ(rec.Msgs().front(), (Msg{SendType::GoldChange, {"0", "116", "Gold"}})) << "announced once, as any start";
  EXPECT_EQ(rec.Msgs().size(), 3u);
  EXPECT_TRUE(lines.Contains(ll::LogLevel::Info, "16 Gold, 3 Fur, 1 Diamond"));
  // The ledger keys must be back at 0 in the store once Init returns, or the following start would
  // pay the same coins again.
  for (const char* key : {"InFlightGold", "InFlightFur", "InFlightDiamond"}) EXPECT_EQ(LocalSave::GetInt(key, -1), 0);
  ll::ResetEverything();

  // Paid once: the next start finds the ledger empty.
  ASSERT_TRUE(ll::Prefs::OpenCurrent(file).ok);
  Mgr().Init();
  EXPECT_EQ(Mgr().Gold(), 116);
  EXPECT_EQ(Mgr().Fur(), 3);
}

TEST_F(CurrencyMgrTest, ANegativeLedgerFromAnEditedStoreIsClearedWithoutPaying) {
  // Written before Init, which reads it. Simply adding the ledger would turn 10 Gold into -40; the
  // entry is zeroed and the balance kept.
  LocalSave::SetInt("InFlightGold", -50);
  LocalSave::SetInt("Gold", 10);
  Mgr().Init();
  EXPECT_EQ(Mgr().Gold(), 10);
  EXPECT_EQ(LocalSave::GetInt("InFlightGold", -1), 0);
}

}  // namespace
