#include "frame/Registration.h"

#include "platform/scene/Template.h"

// Component types of world/ that templates may name.
void RegisterWorldComponents() {}
