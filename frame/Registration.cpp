#include "frame/Registration.h"

void RegisterAllComponents() {
  ll::RegisterUiComponents();
  ll::RegisterPhysicsComponents();
  ll::RegisterNavComponents();
  ll::RegisterRopeComponents();
  RegisterFrameComponents();
  RegisterWorldComponents();
  RegisterEconomyComponents();
  RegisterWindowComponents();
}
