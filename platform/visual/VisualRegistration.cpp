#include "platform/scene/Template.h"

namespace ll {
// Component types of platform/visual that templates may name.
void RegisterVisualComponents() {}
}  // namespace ll
