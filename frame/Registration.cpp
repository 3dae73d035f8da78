/*
 * Runs the registration function of each subsystem in a fixed order, the platform's before the
 * game's own.
 */
#include "frame/Registration.h"

void RegisterAllComponents() {
  ll::RegisterUiComponents();
  ll::RegisterPhysicsComponents();
  ll::RegisterNavComponents();
  ll::RegisterRopeComponents();
  ll::RegisterVisualComponents();
  RegisterFrameComponents();
  RegisterWorldComponents();
  RegisterEconomyComponents();
  RegisterWindowComponents();
  RegisterAdsComponents();
}
