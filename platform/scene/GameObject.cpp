/*
 * Drives components through Awake, OnEnable and OnDisable as objects are built, activated and
 * reparented, and edits the tree those objects form. A parent owns its children and components
 * through unique_ptr, while the scene owns the roots and keeps raw component pointers for its
 * frame loops. Flags on each component record which hooks were delivered, so the several paths
 * that can deliver one do not repeat it. Start is not run here but queued with the scene. Hooks
 * may re-enter these methods, so state is set before a hook is called and tested again after it.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace ll {

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Before Awake only the flag is stored; whichever path later runs Awake reads it to decide on
  // OnEnable.
  if (IsDestroyed() || !m_gameObject || !m_awoken) return;
  if (enabled && m_gameObject->ActiveInHierarchy() && !m_enableCalled) {
    // Set before the call, so an OnEnable that disables its own component gets the matching
    // OnDisable.
    m_enableCalled = true;
    OnEnable();
    if (!m_started) m_gameObject->GetScene().QueueStart(this);
  } else if (!enabled && m_enableCalled) {
    m_enableCalled = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !IsDestroyed();
}

GameObject::GameObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() {
  m_children.clear();
  // The scene holds raw pointers, so they must leave its lists before the components are freed.
  for (auto& c : m_components) m_scene->Unregister(c.get());
  m_components.clear();
}

// The back pointer and the registration come before Awake, so the hook can already reach its
// object and scene. On an inactive or still building object the hooks wait for RefreshActive or
// RunCreationSteps.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c, bool runCreation) {
  Component* raw = c.get();
  raw->m_gameObject = this;
  m_components.push_back(std::move(c));
  m_scene->Register(raw);
  if (runCreation && !m_building && m_activeInHierarchy && !IsDestroyed()) {
    raw->m_awoken = true;
    raw->Awake();
    // Awake may have destroyed, disabled or deactivated the component, or already caused OnEnable
    // by toggling itself.
    if (!raw->IsDestroyed() && raw->m_enabled && m_activeInHierarchy && !raw->m_enableCalled) {
      raw->m_enableCalled = true;
      raw->OnEnable();
      m_scene->QueueStart(raw);
    }
  }
  return raw;
}

void GameObject::RunCreationSteps() {
  // Template instantiation: every field is set, now run the creation steps top-down.
  m_building = false;
  if (!m_activeInHierarchy) {
    for (auto& ch : m_children) ch->m_building = false;
    // Inactive subtree: creation waits for activation, but nested objects leave build mode.
    std::vector<GameObject*> stack;
    // A flag left set deeper down would make RefreshActive skip the hooks when the subtree is
    // activated later.
    for (auto& ch : m_children) stack.push_back(ch.get());
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->m_building = false;
      for (auto& ch : g->m_children) stack.push_back(ch.get());
    }
    return;
  }
  // Indexed with the size read again, because Awake may attach components and reallocate the
  // vector. With components A and B the order is A.Awake, B.Awake, A.OnEnable, B.OnEnable, then
  // the children.
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (c->IsDestroyed() || c->m_awoken) continue;
    c->m_awoken = true;
    c->Awake();
  }
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (c->IsDestroyed() || !c->m_enabled || c->m_enableCalled || !m_activeInHierarchy) continue;
    c->m_enableCalled = true;
    c->OnEnable();
    m_scene->QueueStart(c);
  }
  // Children stay in build mode until their turn, so a parent hook that activates one changes only
  // its flags.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->RunCreationSteps();
}

void GameObject::SetActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  RefreshActive(m_parent ? m_parent->m_activeInHierarchy : true);
}

// Active means the own flag and the parent's state together. An unchanged result ends the walk,
// since the children depend on nothing else from above.
void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && m_activeSelf;
  if (now == m_activeInHierarchy) return;
  m_activeInHierarchy = now;
  if (!m_building && !IsDestroyed()) {
    for (size_t i = 0; i < m_components.size(); ++i) {
      Component* c = m_components[i].get();
      if (c->IsDestroyed()) continue;
      if (now) {
        if (!c->m_awoken) {
          c->m_awoken = true;
          c->Awake();
        }
        // Awake may have called SetActive(false), so the member is tested, not the older local.
        if (c->m_enabled && !c->m_enableCalled && m_activeInHierarchy) {
          c->m_enableCalled = true;
          c->OnEnable();
          if (!c->m_started) m_scene->QueueStart(c);
        }
      } else if (c->m_enableCalled) {
        c->m_enableCalled = false;
        c->OnDisable();
      }
    }
  }
  // Passes the current member, as a hook above may have changed it since it was computed.
  for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->RefreshActive(m_activeInHierarchy);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == m_parent || newParent == this) return;
  for (GameObject* p = newParent; p; p = p->m_parent)
    if (p == this) return;  // would make a cycle
  // The world pose must be read while the old parent is still linked.
  const glm::vec3 wp = m_transform.Position();
  const glm::quat wr = m_transform.Rotation();
  const glm::vec3 ws = m_transform.LossyScale();
  auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
  if (it == from.end()) return;
  // Ownership is moved out first; erasing the slot while it still held the pointer would delete
  // this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  m_parent = newParent;
  m_transform.ParentChanged();
  auto& to = newParent ? newParent->m_children : m_scene->m_roots;
  to.push_back(std::move(self));
  if (worldPositionStays) {
    m_transform.SetPosition(wp);
    m_transform.SetRotation(wr);
    // Local scale is world scale over parent scale per axis: 2 under a parent of 4 gives 0.5. A
    // zero parent axis keeps the world value to avoid dividing by zero.
    glm::vec3 ps = newParent ? newParent->GetTransform().LossyScale() : glm::vec3(1.f);
    m_transform.SetLocalScale(
        glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  // Comes last because it can run hooks, which then see the new parent and pose.
  RefreshActive(newParent ? newParent->m_activeInHierarchy : true);
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
  const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is clamped and means the final position: moving A to 2 in [A, B, C] leaves [B, C]
// after the erase, then gives [B, C, A].
void GameObject::SetSiblingIndex(int index) {
  auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  int cur = GetSiblingIndex();
  if (index < 0) index = 0;
  if (index >= static_cast<int>(list.size())) index = static_cast<int>(list.size()) - 1;
  if (cur == index) return;
  std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
  const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Takes the first live child with each name, active or not. Empty parts are skipped, so "a//b"
// equals "a/b", and a path without names gives nullptr.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part =
        path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) {
      const GameObject* next = nullptr;
      for (auto& ch : cur->m_children)
        if (!ch->IsDestroyed() && ch->m_name == part) {
          next = ch.get();
          break;
        }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = this; g; g = g->m_parent) chain.push_back(g);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->m_name;
  }
  return out;
}

void GameObject::DontDestroyOnLoad() {
  GameObject* root = this;
  while (root->m_parent) root = root->m_parent;
  // Set on the root because UnloadSceneObjects looks only at roots.
  root->m_dontDestroyOnLoad = true;
}

// Marking the whole subtree at once makes every Ref into it give nullptr immediately, although the
// memory lives until FlushDestroyed.
void GameObject::MarkTreeDestroyed() {
  MarkDestroyed();
  for (auto& c : m_components) c->MarkDestroyed();
  for (auto& ch : m_children) ch->MarkTreeDestroyed();
}

}  // namespace ll
