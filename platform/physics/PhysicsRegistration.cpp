#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/physics that templates may name.
void RegisterPhysicsComponents() {
  ComponentRegistry::Add<Rigidbody>("Rigidbody");
  ComponentRegistry::Add<BoxCollider>("BoxCollider");
  ComponentRegistry::Add<SphereCollider>("SphereCollider");
  ComponentRegistry::Add<CapsuleCollider>("CapsuleCollider");
}
}  // namespace ll
