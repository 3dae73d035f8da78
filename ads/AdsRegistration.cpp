#include "ads/AdManager.h"
#include "frame/Registration.h"
#include "platform/scene/Template.h"

// Component types of ads/ that templates may name.
void RegisterAdsComponents() { ll::ComponentRegistry::Add<AdManager>("AdManager"); }
