#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/physics that templates may name.
void RegisterPhysicsComponents() {}
}  // namespace ll
