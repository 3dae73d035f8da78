/*
 * Binds each UI component class to the string a template uses for it, through the component
 * registry. The strings belong to the template format, so changing one breaks the templates that
 * use it.
 */
#include "platform/ui/UiRegistration.h"

#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"

namespace ll {
// Component types of platform/ui that templates may name.
void RegisterUiComponents() {
  ComponentRegistry::Add<RectTransform>("RectTransform");
  ComponentRegistry::Add<Canvas>("Canvas");
  ComponentRegistry::Add<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Add<Image>("Image");
  ComponentRegistry::Add<Text>("Text");
  ComponentRegistry::Add<Button>("Button");
  ComponentRegistry::Add<Outline>("Outline");
}
}  // namespace ll
