#include "frame/Registration.h"

#include "platform/scene/Template.h"

// Component types of windows/ that templates may name.
void RegisterWindowComponents() {}
