#include "world/AnimalProxy.h"

#include "frame/RefAnimal.h"
#include "frame/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/visual/Animator.h"
#include "world/AnimalMgr.h"
#include "world/AreaProxy.h"
#include "world/PlayerMgr.h"
#include "world/RopeProxy.h"

namespace {
constexpr float kKeepAwayFromVehicle = 3.f;
constexpr int kMaxDestinationDraws = 30;
// With two radii of 0.5 the required spacing is 0.5 + 0.5 + 0.3 = 1.3 units.
constexpr float kHerdGap = 0.3f;  // room between two animals of a herd, beyond their footprints
constexpr float kRoughSpeed = 3.f;
constexpr float kRegrowSeconds = 0.25f;

// Height is left out so that a difference in y between the animal's pivot and its target cannot
// prevent arrival.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}
}  // namespace

AnimalType AnimalTypeFromName(std::string_view name) {
  // The species' names in table order: a later match overwrites an earlier one ("cow02" after
  // "cow"; the table's order is checked where it is declared).
  AnimalType type = AnimalType::Cat;
  for (const SpeciesRow& s : kSpecies)
    if (name.starts_with(s.templateName)) type = s.type;
  return type;
}

void AnimalProxy::ReadFields(const ll::FieldReader& f) {
  // Awake draws the first moveDuration from these limits, so values read after it would count only
  // from the next Run on.
  f.Read("minDuration", minDuration);
  f.Read("maxDuration", maxDuration);
  f.Read("escapeSpeed", escapeSpeed);
}

void AnimalProxy::Awake() {
  ll::GameObject& go = GetGameObject();
  nav = go.GetComponent<ll::NavMeshAgent>();
  anim = go.GetComponent<ll::Animator>();
  moveDuration = ll::Random::Main().Range(minDuration, maxDuration);
  catchRate = go.Find("hunting_Slider");
  Util::WarnMissingParts(*this, {{catchRate.get() != nullptr, "hunting_Slider"}});
  imgRate = Util::GetChildControl<ll::Image>(catchRate.get(), "Canvas/bg/Fill");
  if (Ring* r = go.GetComponentInChildren<Ring>(true)) {
    ring = &r->GetGameObject();
    r->GetGameObject().SetActive(false);
  }
  if (ll::GameObject* slider = catchRate.get()) slider->SetActive(false);
  defaultScale = GetTransform().LocalScale();
  CheckType();
}

void AnimalProxy::CheckType() { animalType = AnimalTypeFromName(GetGameObject().GetName()); }

void AnimalProxy::Trigger(const char* name) {
  if (ll::Animator* a = anim.get()) a->SetTrigger(name);
}

void AnimalProxy::SwitchState(AnimalState s) {
  if (s == curState) return;
  curState = s;
  ll::NavMeshAgent* agent = nav.get();
  switch (s) {
    case AnimalState::Escape:
      if (agent) agent->Stop();
      Trigger("Escape");
      isEscape = true;
      break;
    case AnimalState::Run: {
      Trigger("Run");
      if (agent) agent->Resume();
      isEscape = false;
      moveDuration = ll::Random::Main().Range(minDuration, maxDuration);
      const glm::vec3 point = GetRandomPos();
      // Arrival is judged against the point the agent really walks to: a point the mesh cannot
      // hold exactly would otherwise leave the animal running on the spot for good.
      if (agent && agent->SetDestination(point))
        target = agent->Destination();
      else
        target = GetTransform().Position();
      break;
    }
    case AnimalState::Idle:
      if (agent) agent->Stop();
      Trigger("Idle");
      isEscape = false;
      timer = 0.f;
      break;
  }
}

glm::vec3 AnimalProxy::GetRandomPos() {
  const ll::GameObject* parent = GetGameObject().Parent();
  const AreaProxy* area = parent ? parent->GetComponent<AreaProxy>() : nullptr;
  const glm::vec3 a = parent ? parent->GetTransform().Position() : GetTransform().Position();
  const float left = area ? area->leftMax() : 0.f;
  const float right = area ? area->rightMax() : 0.f;
  const float down = area ? area->downMax() : 0.f;
  const float up = area ? area->upMax() : 0.f;
  const glm::vec3 vehicle = PlayerMgr::Instance().GetPos();
  ll::Random& rnd = ll::Random::Main();
  // Where the rest of the herd stands or is heading, and how much room each needs: a
  // destination clear of them keeps the herd from standing inside each other.
  const ll::NavMeshAgent* self = nav.get();
  const float myRadius = self ? self->Radius() : 0.5f;
  m_herd.clear();
  if (parent) {
    for (const auto& child : parent->Children()) {
      if (child.get() == &GetGameObject() || !child->ActiveInHierarchy()) continue;
      const AnimalProxy* other = child->GetComponent<AnimalProxy>();
      if (!other) continue;
      const ll::NavMeshAgent* agent = other->nav.get();
      const float room = myRadius + (agent ? agent->Radius() : 0.5f) + kHerdGap;
      m_herd.push_back({child->GetTransform().Position(), room});
      if (other->curState == AnimalState::Run) m_herd.push_back({other->target, room});
    }
  }
  auto clearOfHerd = [&](const glm::vec3& p) {
    for (const auto& [at, room] : m_herd)
      if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z)) < room) return false;
    return true;
  };
  // Bounded: an area the vehicle covers whole takes the draw farthest from it; a crowded one
  // the farthest from the vehicle among the draws clear of the herd, if any.
  glm::vec3 best(0.f);
  float bestScore = -1.f;
  for (int i = 0; i < kMaxDestinationDraws; ++i) {
    const glm::vec3 p(rnd.Range(a.x - left, a.x + right), 0.f, rnd.Range(a.z - down, a.z + up));
    const float d = glm::distance(p, vehicle);
    const bool clear = clearOfHerd(p);
    const float score = d + (clear ? 1000.f : 0.f);
    if (score > bestScore) {
      best = p;
      bestScore = score;
    }
    if (d > kKeepAwayFromVehicle && clear) break;
  }
  target = best;
  return target;
}

void AnimalProxy::EnableRate(bool enable) {
  ll::GameObject* slider = catchRate.get();
  if (!slider) return;  // a template without this part (warned at Awake)
  slider->SetActive(enable);
  const AnimalItemInfo* info = AnimalMgr::Instance().GetItemInfoByType(animalType);
  if (auto* text = slider->GetComponentInChildren<ll::Text>(true))
    text->SetText(info && info->refAnimal ? ll::ToText(info->refAnimal->Gold) : std::string());
}

void AnimalProxy::RefreshRate() {
  if (ll::Image* img = imgRate.get()) img->SetFillAmount(PlayerMgr::Instance().GetRate(GetGameObject()));
}

void AnimalProxy::ResetState() {
  isCatching = false;
  EnableRate(false);
  ll::Tween::Scale(&GetGameObject(), defaultScale, kRegrowSeconds);
  if (ll::GameObject* r = ring.get()) r->SetActive(false);
  isIn = false;
  m_pulled = false;
  if (ll::NavMeshAgent* agent = nav.get(); agent && !agent->Enabled()) {
    agent->SetEnabled(true);
    agent->Warp(GetTransform().Position());
  }
}

void AnimalProxy::BeginPull() {
  // The pull flies the animal through the air: the agent would pin it to the ground.
  m_pulled = true;
  // Update also returns early while m_pulled is set, so neither state logic nor the progress fill
  // runs during the pull.
  if (ll::NavMeshAgent* agent = nav.get()) agent->SetEnabled(false);
}

void AnimalProxy::Flee(float dt) {
  if (isCatching) escapeSpeed = kRoughSpeed;
  const glm::vec3 vehicle = PlayerMgr::Instance().GetPos();
  ll::Transform& t = GetTransform();
  glm::vec3 d = t.Position() - vehicle;
  d.y = 0.f;
  const float len = glm::length(d);
  if (len > 1e-6f) {
    t.LookAt(t.Position() + d);
    t.SetPosition(t.Position() + d / len * escapeSpeed * dt);
  }
  if (glm::distance(t.Position(), vehicle) > PlayerMgr::Instance().GetSafeRange()) SwitchState(AnimalState::Run);
}

void AnimalProxy::Roam(float dt) {
  timer += dt;
  if (timer >= moveDuration) {
    timer = 0.f;
    SwitchState(AnimalState::Run);
  }
  const ll::NavMeshAgent* agent = nav.get();
  const float stopping = agent ? agent->StoppingDistance() : 0.f;
  if (HorizontalDistance(GetTransform().Position(), target) <= stopping) SwitchState(AnimalState::Idle);
  if (isIn && PlayerMgr::Instance().CheckEscape(GetGameObject())) SwitchState(AnimalState::Escape);
}

void AnimalProxy::Update() {
  if (m_pulled) return;
  const float dt = ll::Clock::Main().DeltaTime();
  if (isEscape)
    Flee(dt);
  else
    Roam(dt);
  if (isCatching) RefreshRate();
}

std::string AnimalProxy::DumpState() const {
  return ll::Format("{0} in={1} catching={2}", EnumToString(curState), isIn, isCatching);
}
