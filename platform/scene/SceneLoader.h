// Scene loading. A scene is a template at resource path "Scenes/" + name whose top node names
// the scene and whose "children" are the scene's root objects:
//   { "name": "Main", "children": [ { "name": "Launch", "components": [...] }, { ... } ] }
// Loading replaces the current scene: every root object not marked DontDestroyOnLoad is
// destroyed (at the end of the frame, so that a caller belonging to the old scene can finish
// its call), and each child of the template is built as a root object.
// The background form builds one root object per frame (at the start of the frame) into a
// hidden holder, reporting progress 0..1; when all are built it replaces the scene the same
// way and progress is 1.
// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Object.h"

namespace ll {

class GameObject;
struct Template;

// A background scene load; poll Progress() once per frame.
class SceneLoadOperation {
 public:
  const std::string& SceneName() const { return m_name; }
  // Root objects built so far over the number to build; 1.0 once the scene has replaced the old one.
  float Progress() const;
  // True once the scene is in place (or the load was given up: missing scene, replaced by a newer load).
  bool IsDone() const { return m_done; }
  // True when the scene was not loaded (missing, damaged, or superseded by another load).
  bool Failed() const { return m_failed; }

 private:
  friend class SceneLoader;
  std::string m_name;
  std::shared_ptr<const Template> m_template;
  Ref<GameObject> m_holder;  // inactive root that keeps the built objects until activation
  int m_total{0};
  int m_built{0};
  bool m_done{false};
  bool m_failed{false};
};

class SceneLoader {
 public:
  // "Scenes/" + name.
  static std::string ScenePath(std::string_view name);
  // Replaces the current scene now. False, with an error line and the current scene kept,
  // when the scene is missing or damaged. Gives up a background load in progress.
  static bool Load(std::string_view name);
  // Starts a background load (a running one is given up). A missing scene gives an operation
  // that is done and failed at once, after the error line.
  static std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
  // The background load in progress, or nothing.
  static std::shared_ptr<SceneLoadOperation> Pending();

 private:
  static void Step();
  static void Activate(SceneLoadOperation& op);
  static void GiveUp(SceneLoadOperation& op);
};

}  // namespace ll
