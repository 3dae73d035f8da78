/*
 * Maps type names to component classes in the shared registry. Each string is the key that
 * template data uses, so renaming a class must leave its string alone, or the templates must
 * change with it.
 */
#include "frame/Registration.h"
#include "platform/scene/Template.h"
#include "world/AnimalProxy.h"
#include "world/AreaProxy.h"
#include "world/CameraMgr.h"
#include "world/CatchRangeProxy.h"
#include "world/DoorProxy.h"
#include "world/PlayHints.h"
#include "world/PlayerProxy.h"
#include "world/RopeProxy.h"
#include "world/SitePanel.h"
#include "world/TreeSwinger.h"

// Component types of world/ that templates may name.
void RegisterWorldComponents() {
  ll::ComponentRegistry::Add<PlayerProxy>("PlayerProxy");
  ll::ComponentRegistry::Add<AutoRotate>("AutoRotate");
  ll::ComponentRegistry::Add<CameraMgr>("CameraMgr");
  ll::ComponentRegistry::Add<CatchRangeProxy>("CatchRangeProxy");
  ll::ComponentRegistry::Add<CatchRate>("CatchRate");
  ll::ComponentRegistry::Add<RopeProxy>("RopeProxy");
  ll::ComponentRegistry::Add<Ring>("Ring");
  ll::ComponentRegistry::Add<AnimalProxy>("AnimalProxy");
  ll::ComponentRegistry::Add<DoorProxy>("DoorProxy");
  ll::ComponentRegistry::Add<TreeSwinger>("TreeSwinger");
  ll::ComponentRegistry::Add<SitePanel>("SitePanel");
  ll::ComponentRegistry::Add<PlayHints>("PlayHints");
  // Area components are registered by their own function, so the list above is not the full set of
  // names.
  RegisterAreaComponents();
}
