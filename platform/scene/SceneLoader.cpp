#include "platform/scene/SceneLoader.h"

#include "platform/core/Log.h"
#include "platform/scene/Frame.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateJson.h"

namespace ll {
namespace {

std::shared_ptr<SceneLoadOperation>& PendingRef() {
  static std::shared_ptr<SceneLoadOperation> pending;
  return pending;
}

std::shared_ptr<const Template> Fetch(std::string_view name) {
  const std::string path = SceneLoader::ScenePath(name);
  auto t = LoadTemplate(path);
  if (!t) {
    LogError("LoadScene: scene " + path + " is missing or damaged");
    return nullptr;
  }
  if (t->root.contains("components"))
    LogWarning(path + ": the scene's top node only names the scene; its components are ignored");
  return t;
}

// The root objects of a scene: the object entries of the top node's "children".
std::vector<const nlohmann::json*> RootEntries(const Template& t) {
  std::vector<const nlohmann::json*> out;
  auto it = t.root.find("children");
  if (it == t.root.end() || !it->is_array()) return out;
  for (const nlohmann::json& ch : *it)
    if (ch.is_object()) out.push_back(&ch);
  return out;
}

void BuildEntry(const Template& t, const nlohmann::json& entry, GameObject* parent) {
  Template part;
  part.path = t.path;
  part.root = entry;
  Instantiate(part, parent);
}

// Marks every root of the current scene for removal at the end of the frame.
void DestroyCurrentScene() {
  Scene& scene = Scene::Main();
  for (const auto& r : scene.Roots())
    if (!r->IsDestroyed() && !r->SurvivesSceneLoad()) scene.Destroy(r.get());
}

void InstallFrameStep(void (*step)()) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Background loads advance at the start of every frame, whatever the order in which hooks
  // were added: a routine polling the load sees this frame's step, and objects activated
  // here get their Start in this same frame.
  AddFrameStage(FrameStage::Input, step);
  RegisterReset([] { PendingRef().reset(); });
}

}  // namespace

float SceneLoadOperation::Progress() const {
  if (m_done) return 1.f;
  return m_total > 0 ? static_cast<float>(m_built) / static_cast<float>(m_total) : 0.f;
}

std::string SceneLoader::ScenePath(std::string_view name) { return "Scenes/" + std::string(name); }

std::shared_ptr<SceneLoadOperation> SceneLoader::Pending() { return PendingRef(); }

bool SceneLoader::Load(std::string_view name) {
  auto t = Fetch(name);
  if (!t) return false;
  if (auto p = PendingRef()) GiveUp(*p);
  DestroyCurrentScene();
  for (const nlohmann::json* e : RootEntries(*t)) BuildEntry(*t, *e, nullptr);
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(std::string_view name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->m_name = std::string(name);
  op->m_template = Fetch(name);
  if (!op->m_template) {
    op->m_done = true;
    op->m_failed = true;
    return op;
  }
  if (auto p = PendingRef()) GiveUp(*p);
  InstallFrameStep(&SceneLoader::Step);
  GameObject* holder = Scene::Main().CreateObject("SceneLoad " + op->m_name);
  holder->SetActive(false);  // what is built here waits for activation
  holder->DontDestroyOnLoad();
  op->m_holder = holder;
  op->m_total = static_cast<int>(RootEntries(*op->m_template).size());
  if (op->m_total == 0) {
    Activate(*op);
    return op;
  }
  PendingRef() = op;
  return op;
}

void SceneLoader::Step() {
  std::shared_ptr<SceneLoadOperation> op = PendingRef();
  if (!op) return;  // no load in progress
  GameObject* holder = op->m_holder.get();
  if (!holder) {  // the holder was removed under us (a reset): nothing to finish
    GiveUp(*op);
    return;
  }
  auto entries = RootEntries(*op->m_template);
  if (op->m_built < static_cast<int>(entries.size()))
    BuildEntry(*op->m_template, *entries[static_cast<size_t>(op->m_built)], holder);
  ++op->m_built;
  if (op->m_built >= op->m_total) {
    PendingRef().reset();
    Activate(*op);
  }
}

void SceneLoader::Activate(SceneLoadOperation& op) {
  DestroyCurrentScene();  // the holder survives: it is marked DontDestroyOnLoad
  if (GameObject* holder = op.m_holder.get()) {
    // Built objects become roots in template order; they activate (Awake, OnEnable) here.
    while (holder->ChildCount() > 0) holder->GetChild(0)->SetParent(nullptr, false);
    Scene::Main().Destroy(holder);
  }
  op.m_holder.Reset();
  op.m_template.reset();
  op.m_built = op.m_total;
  op.m_done = true;
}

void SceneLoader::GiveUp(SceneLoadOperation& op) {
  if (GameObject* holder = op.m_holder.get()) Scene::Main().Destroy(holder);
  op.m_holder.Reset();
  op.m_template.reset();
  op.m_done = true;
  op.m_failed = true;
  if (PendingRef().get() == &op) PendingRef().reset();
}

}  // namespace ll
