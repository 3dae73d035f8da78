// A catch, and each animal of an unloading at the sell site, land in the store whole or not at
// all: for every commit at which saving may stop (then a kill), the next start finds a catch
// all there or not at all, and an unloading after some whole number of animals, with every
// animal and every coin of the cage accounted for.
#include <string>

#include "WorldTestEnv.h"
#include "tests/StoreCuts.h"
#include "world/CapacityUnload.h"
#include "world/RopeProxy.h"

namespace worldtest {
namespace {

class StoreCutTest : public WorldTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  void TearDown() override {
    ll::PrefsFaults::Disarm();
    ll::Prefs::CloseCurrent();  // before the folder goes
    WorldTest::TearDown();
  }
  static int64_t Int(const ll::test::StoreState& s, const std::string& key) {
    auto it = s.find(key);
    return it == s.end() ? 0 : std::stoll(it->second);
  }
  ll::test::TempDir m_dir;
  std::string m_file{m_dir.File("prefs.db")};
};

TEST_P(StoreCutTest, ACatchLandsWhole) {
  ASSERT_TRUE(ll::Prefs::OpenCurrent(m_file).ok);
  StartVehicle({{"Exp", 0}});
  const RefAnimal* bear = AnimalMgr::Instance().GetItemInfoByType(AnimalType::Bear)->refAnimal;
  ll::GameObject* animal = ll::Scene::Main().CreateObject("Caught");
  ll::test::ExpectTheStepLandsWhole(m_file, GetParam(), [&] { CatchAnimalWith(*bear, *animal); });
}

// The cage of two rabbits, a fox and a bear unloads; the coins fly and land. At every cut the
// file holds each species' animals either in the cage or sold, the cage's units those of the
// animals in it, and every coin of the cage's worth in the cargo value, the in-flight ledger or
// the balance.
TEST_P(StoreCutTest, EachAnimalOfAnUnloadingLandsWhole) {
  ASSERT_TRUE(ll::Prefs::OpenCurrent(m_file).ok);
  StartVehicle({{"Rabbit_OffsetCount", 2},
                {"Fox_OffsetCount", 1},
                {"Bear_OffsetCount", 1},
                {"CurCapacity", 2 + 1 + 3},
                {"OffsetGold", 2 * 2 + 3 + 20},
                {"OffsetFur", 1}});
  ASSERT_EQ(ll::Prefs::Current().WriteStatus().unsaved, 0u);
  ll::PrefsFaults::Arm(GetParam());
  CapacityUnload::Instance().ResetCapacity();
  Seconds(6.f);  // every animal has left and every coin landed
  const uint64_t commits = ll::PrefsFaults::Counted();
  const ll::test::StoreState file = ll::test::FileView(m_file);
  ll::PrefsFaults::Disarm();
  SCOPED_TRACE(testing::Message() << "saving stopped at commit " << GetParam() << " of " << commits);
  const struct {
    const char* name;
    int64_t animals, rank;
  } species[] = {{"Rabbit", 2, 1}, {"Fox", 1, 1}, {"Bear", 1, 3}};
  int64_t units = 0;
  for (const auto& sp : species) {
    const int64_t caged = Int(file, std::string(sp.name) + "_OffsetCount");
    EXPECT_EQ(caged + Int(file, std::string(sp.name) + "_Count"), sp.animals) << sp.name;
    units += caged * sp.rank;
  }
  EXPECT_EQ(Int(file, "CurCapacity"), units) << "the cage's units are those of its animals";
  EXPECT_EQ(Int(file, "OffsetGold") + Int(file, "InFlightGold") + Int(file, "Gold"), 27);
  EXPECT_EQ(Int(file, "OffsetFur") + Int(file, "InFlightFur") + Int(file, "Fur"), 1);
  if (GetParam() > commits) {
    EXPECT_EQ(Int(file, "Gold"), 27) << "with saving working all of it lands";
  }
}

INSTANTIATE_TEST_SUITE_P(FromCommit, StoreCutTest, ::testing::Range<uint64_t>(1, 16));

}  // namespace
}  // namespace worldtest
