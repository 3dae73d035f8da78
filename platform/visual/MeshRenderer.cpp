/*
 * Places a primitive shape by combining its own size, rotation and offset with the object's
 * transform, and reads those settings from template fields.
 */
#include "platform/visual/MeshRenderer.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"

namespace ll {

glm::mat4 MeshRenderer::ShapeMatrix() const {
  glm::mat4 m = glm::mat4_cast(Transform::QuatFromEuler(rotation));
  // Scaling the rotation's columns stretches the shape along its own axes before it is turned, the
  // same as translation * rotation * scale. Only xyz is non-zero in these columns, so w is
  // unaffected.
  m[0] *= size.x;
  m[1] *= size.y;
  m[2] *= size.z;
  m[3] = glm::vec4(offset, 1.f);
  return m;
}

glm::mat4 MeshRenderer::WorldMatrix() const { return GetTransform().LocalToWorld() * ShapeMatrix(); }

void MeshRenderer::ReadFields(const FieldReader& f) {
  if (f.Has("shape")) {
    std::string name;
    f.Read("shape", name);
    if (auto s = ParseMeshShape(name))
      shape = *s;
    else
      LogWarning(Format("MeshRenderer: unknown shape \"{0}\"; box kept", name));
  }
  f.Read("size", size);
  f.Read("offset", offset);
  f.Read("rotation", rotation);
  f.Read("color", color);
  f.Read("castShadow", castShadow);
  f.Read("visible", visible);
  f.Read("segments", segments);
}

std::string MeshRenderer::DumpState() const {
  return Format("{0} {1}", MeshShapeName(shape), visible ? "visible" : "hidden");
}

}  // namespace ll
