#include "platform/rope/Rope.h"
#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/rope that templates may name.
void RegisterRopeComponents() { ComponentRegistry::Add<Rope>("Rope"); }
}  // namespace ll
