// The species table is the one place a species is declared: every row must come out whole in
// the code (names, the species of an object from its name), in the shipped animal table, in
// the generated templates and in the world (its herd in its area, with its area class).
#include <string>

#include "WorldTestEnv.h"
#include "frame/AnimalType.h"
#include "frame/EnumNames.h"
#include "frame/RefAnimal.h"
#include "world/AnimalProxy.h"
#include "world/AreaProxy.h"
#include "world/BGMgr.h"

namespace worldtest {
namespace {

class SpeciesTableTest : public WorldTest {};

TEST_F(SpeciesTableTest, EveryRowIsWholeInCodeTablesTemplatesAndTheWorld) {
  StartEconomy();
  BGMgr::Instance().Init();
  ll::GameObject* level = BGMgr::Instance().bgGO.get();
  ASSERT_NE(level, nullptr);
  int herds = 0;
  for (const SpeciesRow& s : kSpecies) {
    SCOPED_TRACE(std::string(s.name));
    const std::string tpl(s.templateName);
    EXPECT_EQ(EnumToString(s.type), s.name);
    EXPECT_EQ(EnumTryParse<AnimalType>(s.name, false), s.type);
    EXPECT_EQ(AnimalTypeFromName(tpl), s.type);
    EXPECT_EQ(AnimalTypeFromName(tpl + "(Clone)"), s.type);
    // Its row of refdata/animal.txt, found by species.
    const AnimalItemInfo* info = AnimalMgr::Instance().GetItemInfoByType(s.type);
    ASSERT_NE(info, nullptr) << "no row in refdata/animal.txt";
    EXPECT_EQ(info->refAnimal->AnimalType, s.type);
    // Its templates: the roaming animal and the figure of the sale.
    EXPECT_NE(LocalAssetMgr::Instance().Load_Template("Animals/" + tpl), nullptr);
    EXPECT_NE(LocalAssetMgr::Instance().Load_Template("SellAnimals/" + std::string(s.name)), nullptr);
    // Its herd: a spawn area of its class in its area, whose animals are of its species.
    ll::GameObject* spawn = level->Find("Areas/Area" + std::to_string(s.area) + "/" + tpl);
    ASSERT_NE(spawn, nullptr) << "no spawn area in area " << s.area;
    const AreaProxy* area = spawn->GetComponent<AreaProxy>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(std::string(area->TypeName()), s.areaClass);
    EXPECT_EQ(area->durationTimeMax(), s.interval);
    EXPECT_EQ(area->upMax(), s.extent);
    std::vector<AnimalProxy*> animals;
    spawn->GetComponentsInChildren(animals);
    ASSERT_FALSE(animals.empty());
    for (const AnimalProxy* a : animals) EXPECT_EQ(a->animalType, s.type) << a->GetGameObject().GetName();
    // Its figures on the farm.
    EXPECT_NE(level->Find("Farm/" + tpl), nullptr);
    ++herds;
  }
  // No spawn area outside the table: every area's children are rows of it.
  int spawnAreas = 0;
  for (const auto& areaGroup : level->Find("Areas")->Children())
    spawnAreas += static_cast<int>(areaGroup->Children().size());
  EXPECT_EQ(spawnAreas, herds);
}

}  // namespace
}  // namespace worldtest
