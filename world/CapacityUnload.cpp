#include "world/CapacityUnload.h"

#include <algorithm>

#include "economy/CageRepair.h"
#include "economy/CapacityMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyMath.h"
#include "frame/CoDelegator.h"
#include "frame/EconomyTypes.h"
#include "frame/EnumNames.h"
#include "frame/LocalAssetMgr.h"
#include "frame/LocalSave.h"
#include "frame/RefAnimal.h"
#include "frame/Send.h"
#include "frame/SoundMgr.h"
#include "platform/routine/RoutineRunner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "windows/MainWindow.h"
#include "world/AnimalMgr.h"
#include "world/BGMgr.h"
#include "world/PlayerMgr.h"

namespace {
constexpr float kReleaseInterval = 0.1f;
constexpr float kRiseSeconds = 0.25f;
constexpr float kRiseHeight = 1.5f;
constexpr float kFlySeconds = 1.f;

// One currency of a sold animal reaches the counters: a flying icon pays it on arrival; with
// no heads-up display the payment is made at once.
void PayOut(PayType type, int amount) {
  if (amount <= 0) return;
  if (MainWindow* hud = MainWindow::Instance()) {
    hud->CreateUI(type, amount);
    return;
  }
  Send::SendMsg<SendType::GoldAdd>({type, amount});
}

void PayRow(const RefAnimal& row) {
  PayOut(PayType::Gold, row.Gold);
  PayOut(PayType::Fur, row.Fur);
  PayOut(PayType::Diamond, row.Diamond);
}
}  // namespace

int CapacityUnload::QueuedOf(AnimalType type) const {
  int n = 0;
  for (const auto& e : createDic) n += e.second == type;
  return n;
}

bool CapacityUnload::IsUnloading() const {
  const ll::RoutineRunner* runner = ll::RoutineRunner::Existing();
  return runner && runner->IsRunning(delay);
}

void CapacityUnload::ResetCapacity() {
  CapacityMgr& cap = CapacityMgr::Instance();
  cap.BeginUnloading();
  PlayerMgr::Instance().ResetCage();
  for (const Animal& record : cap.animalList) {
    // Animals of a running unloading are still counted in the cage until released: queue
    // only the ones beyond them.
    const int more = record.OffsetCount() - QueuedOf(record.type);
    if (more <= 0) continue;
    auto tpl = LocalAssetMgr::Instance().Load_Template("SellAnimals/" + EnumToString(record.type));
    for (int i = 0; i < more; ++i) {
      ll::GameObject* obj = tpl ? ll::Instantiate(*tpl) : nullptr;
      if (obj) obj->SetActive(false);
      createDic.emplace_back(obj, record.type);
    }
  }
  if (!IsUnloading() && !createDic.empty()) {
    SoundMgr::PlayEffect(Sounds::kSell);
    delay = CoDelegator::StartRoutine(DelayCreate(), "DelayCreate");
  }
  BGMgr::Instance().RefreshFarm();
}

ll::Routine CapacityUnload::DelayCreate() {
  while (!createDic.empty()) {
    const auto [ref, type] = createDic.front();
    createDic.erase(createDic.begin());
    {
      // The animal leaves the cage, counts as sold and its money goes into the in-flight
      // ledger in one batch: a killed game finds all of it or none.
      LocalSave::Batch batch;
      CreateNew(ref.get(), AnimalMgr::Instance().GetItemInfoByType(type));
      CapacityMgr& cap = CapacityMgr::Instance();
      if (Animal* record = cap.GetAnimal(type)) record->Sell();
      cap.AnimalLeft(econ::RankOf(type), static_cast<int32_t>(createDic.size()));
    }
    co_await ll::WaitSeconds{kReleaseInterval};
  }
  // The farm shows the animals just sold as well, not only those of earlier sales.
  BGMgr::Instance().RefreshFarm();
}

void CapacityUnload::CreateNew(ll::GameObject* obj, const AnimalItemInfo* info) {
  const RefAnimal* row = info ? info->refAnimal : nullptr;
  if (!row) {
    if (obj) ll::Scene::Main().Destroy(obj);
    return;
  }
  CurrencyMgr& money = CurrencyMgr::Instance();
  money.SetOffsetGold(econ::SaturatingAdd(money.OffsetGold(), -static_cast<int64_t>(row->Gold)));
  money.SetOffsetFur(econ::SaturatingAdd(money.OffsetFur(), -static_cast<int64_t>(row->Fur)));
  money.SetOffsetDiamond(econ::SaturatingAdd(money.OffsetDiamond(), -static_cast<int64_t>(row->Diamond)));
  money.AddInFlight(std::max(row->Gold, 0), std::max(row->Fur, 0), std::max(row->Diamond, 0));
  if (!obj) {
    PayRow(*row);  // no figure to fly (its template is missing): the money still arrives
    return;
  }
  ll::Transform& t = obj->GetTransform();
  t.SetPosition(PlayerMgr::Instance().GetPos());
  t.SetEulerAngles(glm::vec3(0.f, -90.f, 0.f));
  obj->SetActive(true);
  const glm::vec3 scale = t.LocalScale();
  t.SetLocalScale(glm::vec3(0.f));
  ll::Tween::Scale(obj, scale, kRiseSeconds);
  ll::Ref<ll::GameObject> ref(obj);
  const RefAnimal* paid = row;
  ll::Tween::MoveY(obj, kRiseHeight, kRiseSeconds).OnComplete([ref, paid] {
    ll::GameObject* o = ref.get();
    if (!o) return;  // destroyed meanwhile
    ll::Tween::Scale(o, 0.f, kFlySeconds);
    ll::Tween::Move(o, BGMgr::Instance().GetSellShopPos(), kFlySeconds).OnComplete([ref, paid] {
      PayRow(*paid);
      if (ll::GameObject* g = ref.get()) ll::Scene::Main().Destroy(g);
    });
  });
}
