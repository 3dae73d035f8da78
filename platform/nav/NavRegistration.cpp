#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/nav that templates may name.
void RegisterNavComponents() {}
}  // namespace ll
