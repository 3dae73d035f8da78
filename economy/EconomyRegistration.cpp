#include "frame/Registration.h"
#include "platform/scene/Template.h"

// Component types of economy/ that templates may name.
void RegisterEconomyComponents() {}
