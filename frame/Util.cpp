/*
 * Changes one coordinate, one angle or the uniform scale of an object's local transform, and logs
 * absent template parts. The position and rotation setters share two helpers that read the whole
 * vector, replace one component and write it back, with axis 0, 1, 2 for x, y, z. A null object
 * makes every setter a no-op.
 */
#include "frame/Util.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace {
void SetPosAxis(ll::GameObject* go, int axis, float v) {
  if (!go) return;  // callers pass lookups that may fail: nothing to move
  glm::vec3 p = go->GetTransform().LocalPosition();
  // Setting axis 1 to 5 turns (1, 2, 3) into (1, 5, 3).
  p[axis] = v;
  go->GetTransform().SetLocalPosition(p);
}
void SetRotAxis(ll::GameObject* go, int axis, float v) {
  if (!go) return;  // callers pass lookups that may fail: nothing to turn
  glm::vec3 e = go->GetTransform().LocalEulerAngles();
  e[axis] = v;
  go->GetTransform().SetLocalEulerAngles(e);
}
}  // namespace

void Util::SetPosX(ll::GameObject* go, float x) { SetPosAxis(go, 0, x); }
void Util::SetPosY(ll::GameObject* go, float y) { SetPosAxis(go, 1, y); }
void Util::SetPosZ(ll::GameObject* go, float z) { SetPosAxis(go, 2, z); }
void Util::SetRotX(ll::GameObject* go, float degrees) { SetRotAxis(go, 0, degrees); }
void Util::SetRotY(ll::GameObject* go, float degrees) { SetRotAxis(go, 1, degrees); }
void Util::SetRotZ(ll::GameObject* go, float degrees) { SetRotAxis(go, 2, degrees); }
void Util::SetScale(ll::GameObject* go, float scale) {
  if (go) go->GetTransform().SetLocalScale(glm::vec3(scale));
}

void Util::WarnMissingParts(const ll::Component& owner, std::initializer_list<Part> parts) {
  for (const Part& p : parts) {
    // The caller has already done the lookups; one call logs as many lines as there are absent
    // parts.
    if (p.found) continue;
    ll::LogWarning(
        ll::Format("{0}: the template {1} has no {2}", owner.TypeName(), owner.GetGameObject().GetName(), p.path));
  }
}
