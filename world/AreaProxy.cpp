/*
 * Keeps an area stocked: the children present at Awake set both the current count and its ceiling,
 * catches lower the count, and Update breeds replacements until the two meet again. The timer runs
 * only while the area is short, so the wait for the first replacement starts with the catch.
 */
#include "world/AreaProxy.h"

#include "frame/LocalAssetMgr.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kGrowSeconds = 0.25f;
}

void AreaProxy::Awake() {
  countMax = curCount = static_cast<float>(GetGameObject().ChildCount());
  animal = LocalAssetMgr::Instance().Load_Template("Animals/" + GetGameObject().GetName());
}

void AreaProxy::Update() {
  if (curCount >= countMax) return;
  createTimer += ll::Clock::Main().DeltaTime();
  // One birth per interval however many are missing: at 5 s each, three missing animals take about
  // 15 s.
  if (createTimer < durationTimeMax()) return;
  createTimer = 0.f;
  CreateAnimal();
}

ll::GameObject* AreaProxy::CreateAnimal() {
  if (!animal) return nullptr;  // no template for this area's name: Load_Template logged it at Awake
  ll::GameObject* go = ll::Instantiate(*animal, &GetGameObject());
  if (!go) return nullptr;  // Instantiate logged why
  ll::Random& rnd = ll::Random::Main();
  ll::Transform& t = go->GetTransform();
  t.SetLocalPosition(glm::vec3(rnd.Range(-leftMax(), rightMax()), 0.f, rnd.Range(-downMax(), upMax())));
  t.SetEulerAngles(glm::vec3(0.f, rnd.Range(0.f, 360.f), 0.f));
  // The scale is read before it is zeroed, as it is the size the tween grows to.
  const glm::vec3 scale = t.LocalScale();
  t.SetLocalScale(glm::vec3(0.f));
  ll::Tween::Scale(go, scale, kGrowSeconds);
  curCount += 1.f;
  return go;
}

std::string AreaProxy::DumpState() const {
  return ll::Format("count={0}/{1}", static_cast<int>(curCount), static_cast<int>(countMax));
}

void RegisterAreaComponents() {
#define LL_SPECIES(Type, Value, Template, AreaClass, ...) ll::ComponentRegistry::Add<AreaClass>(#AreaClass);
#include "frame/Species.def"
#undef LL_SPECIES
}
