#include "windows/PopupDimmer.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Graphic.h"
#include "windows/BaseWindow.h"

void PopupDimmer::LateUpdate() {
  ll::Transform& tr = GetGameObject().GetTransform();
  // The popup's scale as it reaches the dimmer: the scales from its parent up to the window's
  // own object (the one that grows and shrinks).
  float s = 1.f;
  for (const ll::Transform* up = tr.Parent(); up; up = up->Parent()) {
    s *= up->LocalScale().x;
    if (up->GetGameObject().GetComponent<BaseWindow>()) break;
  }
  auto* img = GetGameObject().GetComponent<ll::Image>();
  if (!m_haveAlpha && img) {  // the template's alpha, read once its fields are in
    m_alpha = img->color.a;
    m_haveAlpha = true;
  }
  if (s < kOffScale) {
    tr.SetLocalScale(glm::vec3(1.f));
    if (img) {
      img->color.a = 0.f;
      img->raycastTarget = false;
    }
    return;
  }
  const float inv = 1.f / s;
  tr.SetLocalScale(glm::vec3(inv, inv, 1.f));
  if (img) {
    img->color.a = m_alpha * (s < 1.f ? s : 1.f);
    img->raycastTarget = true;
  }
}
