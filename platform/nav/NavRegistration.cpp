#include "platform/nav/Navigation.h"
#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/nav that templates may name.
void RegisterNavComponents() {
  ComponentRegistry::Add<NavMeshAgent>("NavMeshAgent");
  ComponentRegistry::Add<NavSurface>("NavSurface");
  ComponentRegistry::Add<NavObstacle>("NavObstacle");
}
}  // namespace ll
