/*
 * Keeps one root object alive and puts windows under one of its four layer canvases. ReadFields
 * stores the layer paths, Awake claims the instance and turns the paths into objects, and
 * SortWindow then picks a layer by window type. The order of kFields must match both layers arrays
 * and the values of WindowType, as all of them share one index.
 */
#include "windows/UIRootTwoD.h"

#include "frame/LocalAssetMgr.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace {
const char* const kFields[4] = {"normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas"};
}

UIRootTwoD* UIRootTwoD::EnsureInstance() {
  if (UIRootTwoD* r = Instance()) return r;
  auto t = LocalAssetMgr::Instance().Load_UITemplate("UIRoot");
  if (!t) return nullptr;  // the loader logged the missing resource
  ll::Instantiate(*t);
  if (!Instance()) ll::LogError("UI/Prefab/UIRoot has no UIRootTwoD component");
  return Instance();
}

void UIRootTwoD::ReadFields(const ll::FieldReader& f) {
  for (int i = 0; i < 4; ++i) f.Read(kFields[i], m_paths[i]);
}

void UIRootTwoD::Awake() {
  if (UIRootTwoD* other = s_instance.get(); other && other != this) {
    ll::Scene::Main().Destroy(&GetGameObject());
    ll::LogInfo(" UIRoot2D Already Awaked !!! ");
    return;
  }
  s_instance = this;
  GetGameObject().DontDestroyOnLoad();
  ll::Ref<ll::GameObject>* layers[4] = {&normalCanvas, &modalCanvas, &tipCanvas, &systemCanvas};
  for (int i = 0; i < 4; ++i) {
    // A layer already set is kept, and an empty path leaves its layer null without a warning;
    // SortWindow reports that layer when a window needs it.
    if (layers[i]->get() || m_paths[i].empty()) continue;
    ll::GameObject* layer = GetGameObject().Find(m_paths[i]);
    if (!layer) ll::LogWarning(std::string("UIRootTwoD: ") + kFields[i] + " \"" + m_paths[i] + "\" not found");
    *layers[i] = layer;
  }
}

void UIRootTwoD::SortWindow(ll::GameObject* winTR, WindowType winType) {
  const int t = static_cast<int>(winType);
  if (!winTR || t < 0 || t > 3) return;
  ll::Ref<ll::GameObject>* layers[4] = {&normalCanvas, &modalCanvas, &tipCanvas, &systemCanvas};
  // Tips has the value 2, so it takes tipCanvas, and kFields[2] names that layer in the warning.
  ll::GameObject* layer = layers[t]->get();
  if (!layer) {
    ll::LogWarning(std::string("UIRootTwoD: no ") + kFields[t] + "; " + winTR->GetName() + " stays where it is");
    return;
  }
  winTR->SetParent(layer, false);
}
