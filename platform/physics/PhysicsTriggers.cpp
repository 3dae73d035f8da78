// Trigger pairs: read the narrowphase after each substep (manifold points with negative
// distance), compare with the previous substep, and deliver the changes after the step.
#include <algorithm>

#include "platform/physics/PhysicsInternal.h"

namespace ll {

void PhysicsWorld::Impl::ScanTriggers() {
  scratch.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    detail::PhysObject* a = FromBullet(m->getBody0());
    detail::PhysObject* b = FromBullet(m->getBody1());
    if (!a || !b || !(a->trigger || b->trigger)) continue;
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() < 0.f;
    if (!touching) continue;
    if (b->reportId < a->reportId) std::swap(a, b);
    scratch.push_back(detail::TriggerPair{a->reportId, b->reportId, a->ownerRef, b->ownerRef});
  }
  std::sort(scratch.begin(), scratch.end());
  scratch.erase(std::unique(scratch.begin(), scratch.end(),
                            [](const detail::TriggerPair& x, const detail::TriggerPair& y) { return x.SameKey(y); }),
                scratch.end());
  // Merge walk of two sorted lists: new keys enter, vanished keys exit.
  size_t i = 0, j = 0;
  while (i < pairs.size() || j < scratch.size()) {
    if (j == scratch.size() || (i < pairs.size() && pairs[i] < scratch[j])) {
      events.push_back(detail::TriggerEvent{false, pairs[i]});
      ++i;
    } else if (i == pairs.size() || scratch[j] < pairs[i]) {
      events.push_back(detail::TriggerEvent{true, scratch[j]});
      ++j;
    } else {
      scratch[j] = pairs[i];  // keep the objects recorded at entry
      ++i;
      ++j;
    }
  }
  pairs.swap(scratch);
}

void PhysicsWorld::Impl::PurgePairs(uint32_t id) {
  pairs.erase(
      std::remove_if(pairs.begin(), pairs.end(), [&](const detail::TriggerPair& p) { return p.a == id || p.b == id; }),
      pairs.end());
}

namespace {
void DeliverTo(GameObject& to, GameObject& other, bool enter) {
  if (!to.ActiveInHierarchy()) return;
  // Callbacks may add or remove components: walk a snapshot of handles.
  std::vector<Ref<Component>> comps;
  comps.reserve(to.Components().size());
  for (auto& c : to.Components()) comps.emplace_back(c.get());
  for (const Ref<Component>& r : comps) {
    Component* c = r.get();
    if (!c || !c->Enabled()) continue;
    if (other.IsDestroyed()) return;
    if (enter)
      c->OnTriggerEnter(other);
    else
      c->OnTriggerExit(other);
  }
}
}  // namespace

void PhysicsWorld::Impl::Deliver() {
  if (events.empty()) return;
  std::vector<detail::TriggerEvent> list;
  list.swap(events);
  for (const detail::TriggerEvent& e : list) {
    GameObject* a = e.pair.objectA.get();
    GameObject* b = e.pair.objectB.get();
    if (!a || !b) continue;  // a destroyed side leaves silently
    DeliverTo(*a, *b, e.enter);
    a = e.pair.objectA.get();
    b = e.pair.objectB.get();
    if (!a || !b) continue;
    DeliverTo(*b, *a, e.enter);
  }
}

}  // namespace ll
