/*
 * Owns the root objects and runs Start, Update and LateUpdate from flat lists of raw component
 * pointers, kept in order of registration. Destroying only marks and queues; FlushDestroyed later
 * delivers OnDisable and OnDestroy and frees the memory, which keeps pointers valid while hooks
 * run. A removed component leaves a null hole in its lists, so the slot numbers stored in other
 * components stay right until Compact renumbers them.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace ll {

Scene& Scene::Main() {
  static Scene s;
  return s;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  ++m_objectCount;
  if (parent) {
    raw->m_parent = parent;
    // Takes over the parent's active and build state, so components attached inside a template
    // under construction wait for its creation steps.
    raw->m_activeInHierarchy = parent->m_activeInHierarchy;
    raw->m_building = parent->m_building;
    parent->m_children.push_back(std::move(obj));
  } else {
    m_roots.push_back(std::move(obj));
  }
  return raw;
}

void Scene::Destroy(GameObject* obj) {
  if (!obj || obj->IsDestroyed()) return;
  obj->MarkTreeDestroyed();
  // Only the top of the tree is queued, as DeleteTree reaches the rest. A Ref is stored because
  // the object may be freed with a parent before its entry is handled.
  m_pendingDestroy.emplace_back(obj);
}

void Scene::Destroy(Component* c) {
  if (!c || c->IsDestroyed()) return;
  c->MarkDestroyed();
  m_pendingDestroy.emplace_back(c);
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : m_roots)
    if (!r->IsDestroyed() && r->GetName() == name) return r.get();
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  // "Root/cargo" looks up the root "Root" and then "cargo" below it; without a slash the whole
  // path is the root's name.
  GameObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

// The hook mask must be set before this call, since it decides here which frame lists the
// component joins.
void Scene::Register(Component* c) {
  c->m_sceneIndex = static_cast<int32_t>(m_components.size());
  m_components.push_back(c);
  if (c->HookMask() & Component::kHookUpdate) {
    c->m_updateIndex = static_cast<int32_t>(m_updates.size());
    m_updates.push_back(c);
  }
  if (c->HookMask() & Component::kHookLateUpdate) {
    c->m_lateIndex = static_cast<int32_t>(m_lates.size());
    m_lates.push_back(c);
  }
}

namespace {
void ClearSlot(std::vector<Component*>& list, int32_t& index, Component* c, size_t& holes) {
  // The slot must still hold this component; an index of -1 means it is not in that list.
  if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == c) {
    list[static_cast<size_t>(index)] = nullptr;
    ++holes;
  }
  index = -1;
}
}  // namespace

void Scene::Unregister(Component* c) {
  ClearSlot(m_components, c->m_sceneIndex, c, m_holes);
  ClearSlot(m_updates, c->m_updateIndex, c, m_updateHoles);
  ClearSlot(m_lates, c->m_lateIndex, c, m_lateHoles);
  if (c->m_inStartQueue) {
    for (auto& q : m_startQueue)
      if (q == c) q = nullptr;
    c->m_inStartQueue = false;
  }
}

void Scene::QueueStart(Component* c) {
  if (c->m_started || c->m_inStartQueue) return;
  c->m_inStartQueue = true;
  m_startQueue.push_back(c);
}

void Scene::RunStarts() {
  // Starts may create components that want a Start too; they run in the same pass.
  for (size_t i = 0; i < m_startQueue.size(); ++i) {
    Component* c = m_startQueue[i];
    if (!c) continue;
    // Cleared before the checks, so a component dropped here can be queued again.
    c->m_inStartQueue = false;
    m_startQueue[i] = nullptr;
    if (c->IsDestroyed() || c->m_started) continue;
    if (!c->IsActiveAndEnabled()) continue;  // re-queued by its next OnEnable
    // Set before the call, so a Start that toggles its own component does not queue it a second
    // time.
    c->m_started = true;
    c->Start();
  }
  m_startQueue.clear();
}

void Scene::RunUpdate() {
  ++m_iterating;
  // The count is fixed up front: components added during this pass wait for a later frame, after
  // their Start.
  const size_t n = m_updates.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = m_updates[i];
    // m_enableCalled stands for both enabled and active, as losing either one clears it.
    if (c && c->m_started && c->m_enableCalled && !c->IsDestroyed()) c->Update();
  }
  --m_iterating;
}

void Scene::RunLateUpdate() {
  ++m_iterating;
  const size_t n = m_lates.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = m_lates[i];
    if (c && c->m_started && c->m_enableCalled && !c->IsDestroyed()) c->LateUpdate();
  }
  --m_iterating;
}

void Scene::DeleteTree(GameObject* obj) {
  // OnDisable and OnDestroy of the whole subtree run before anything is freed.
  std::vector<GameObject*> stack{obj};
  std::vector<Component*> comps;
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& c : g->m_components) comps.push_back(c.get());
    for (auto& ch : g->m_children) stack.push_back(ch.get());
  }
  for (Component* c : comps) {
    if (c->m_enableCalled) {
      c->m_enableCalled = false;
      c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
  }
  // Looked up after the hooks, which may have changed the tree.
  auto& list = obj->m_parent ? obj->m_parent->m_children : m_roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == obj; });
  size_t removed = 0;
  std::vector<GameObject*> count{obj};
  while (!count.empty()) {
    GameObject* g = count.back();
    count.pop_back();
    ++removed;
    for (auto& ch : g->m_children) count.push_back(ch.get());
  }
  // The count is unsigned, so the subtraction is capped to keep it from wrapping below zero.
  m_objectCount -= std::min(m_objectCount, removed);
  // Frees the whole subtree; the GameObject destructors unregister the components.
  if (it != list.end()) list.erase(it);
}

void Scene::FlushDestroyed() {
  // Hooks may destroy more objects; those land in the emptied queue and are handled by another
  // round.
  while (!m_pendingDestroy.empty()) {
    std::vector<Ref<Object>> pending;
    pending.swap(m_pendingDestroy);
    for (const Ref<Object>& r : pending) {
      // Resolves the handle directly, because Ref::get gives nullptr for anything already marked
      // destroyed.
      Object* o = detail::ResolveHandle(r.RawIndex(), r.RawGeneration());
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        DeleteTree(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->m_enableCalled) {
          c->m_enableCalled = false;
          c->OnDisable();
        }
        if (c->m_awoken) c->OnDestroy();
        GameObject& owner = *c->m_gameObject;
        // Needed here because the owner's destructor, which otherwise unregisters components, does
        // not run.
        Unregister(c);
        auto& v = owner.m_components;
        auto it = std::find_if(v.begin(), v.end(), [&](auto& u) { return u.get() == c; });
        if (it != v.end()) v.erase(it);
      }
    }
  }
  if (m_iterating == 0) Compact();
}

namespace {
// Removes the holes of a list once they are many, renumbering the slots.
void CompactList(std::vector<Component*>& list, size_t& holes, int32_t Component::*index) {
  // Needs more than 64 holes and over a quarter of the list: 65 holes compact a list of 259 slots
  // but not one of 260. Survivors keep their order, and so their update order.
  if (holes <= 64 || holes * 4 <= list.size()) return;
  size_t w = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    c->*index = static_cast<int32_t>(w);
    list[w++] = c;
  }
  list.resize(w);
  holes = 0;
}
}  // namespace

void Scene::Compact() {
  CompactList(m_components, m_holes, &Component::m_sceneIndex);
  CompactList(m_updates, m_updateHoles, &Component::m_updateIndex);
  CompactList(m_lates, m_lateHoles, &Component::m_lateIndex);
}

void Scene::UnloadSceneObjects() {
  // Destroy only marks and queues, so m_roots does not change during this loop.
  for (auto& r : m_roots)
    if (!r->m_dontDestroyOnLoad) Destroy(r.get());
  FlushDestroyed();
}

// Frees everything without OnDisable or OnDestroy. The roots go before the component lists are
// cleared, because their destructors still clear slots and count holes there.
void Scene::Clear() {
  m_pendingDestroy.clear();
  m_startQueue.clear();
  while (!m_roots.empty()) m_roots.pop_back();
  m_components.clear();
  m_updates.clear();
  m_lates.clear();
  m_holes = m_updateHoles = m_lateHoles = 0;
  m_objectCount = 0;
}

// Components marked destroyed still count until they are flushed.
size_t Scene::ComponentCount() const { return m_components.size() - m_holes; }

// Visits parents before children, including inactive and marked objects. Index loops let fn add
// objects during the walk.
void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    fn(g);
    for (size_t i = 0; i < g.m_children.size(); ++i) walk(*g.m_children[i]);
  };
  for (size_t i = 0; i < m_roots.size(); ++i) walk(*m_roots[i]);
}

void ResetEverything() {
  Scene::Main().Clear();
  RunResets();
}

}  // namespace ll
