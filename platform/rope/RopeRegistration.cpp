#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/rope that templates may name.
void RegisterRopeComponents() {}
}  // namespace ll
