/*
 * Makes the visual component classes known to ComponentRegistry under fixed strings. Templates
 * name a component by its string, so a string changed here no longer matches templates that use
 * the old one, and a new visual type needs its own line.
 */
#include "platform/visual/VisualRegistration.h"

#include "platform/scene/Template.h"
#include "platform/visual/Animator.h"
#include "platform/visual/Camera.h"
#include "platform/visual/DirectionalLight.h"
#include "platform/visual/LineRenderer.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleEmitter.h"

namespace ll {
// Component types of platform/visual that templates may name.
void RegisterVisualComponents() {
  ComponentRegistry::Add<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Add<Camera>("Camera");
  ComponentRegistry::Add<DirectionalLight>("DirectionalLight");
  ComponentRegistry::Add<ParticleEmitter>("ParticleEmitter");
  ComponentRegistry::Add<LineRenderer>("LineRenderer");
  ComponentRegistry::Add<Animator>("Animator");
}
}  // namespace ll
