#include "frame/AnimText.h"
#include "frame/CoDelegator.h"
#include "frame/Launch.h"
#include "frame/Registration.h"
#include "frame/SoundMgr.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Template.h"

// Component types of frame/ that templates may name.
void RegisterFrameComponents() {
  ll::ComponentRegistry::Add<AnimText>("AnimText");
  ll::ComponentRegistry::Add<CoDelegator>("CoDelegator");
  ll::ComponentRegistry::Add<Launch>("Launch");
  ll::ComponentRegistry::Add<SoundMgr>("SoundMgr");
  ll::ComponentRegistry::Add<ll::AudioSource>("AudioSource");  // platform/audio has no registration of its own
}
