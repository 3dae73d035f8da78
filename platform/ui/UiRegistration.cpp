#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/ui that templates may name.
void RegisterUiComponents() {}
}  // namespace ll
