#include "platform/scene/Frame.h"

#include <algorithm>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/scene/Scene.h"

namespace ll {
namespace {
struct Hook {
  int id;
  FrameStage stage;
  std::function<void()> fn;
};
struct Hooks {
  std::vector<Hook> list;
  int nextId{1};
};
Hooks& AllHooks() {
  static Hooks h;
  return h;
}
void RunStage(FrameStage stage) {
  auto& list = AllHooks().list;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].stage == stage && list[i].fn) {
      auto fn = list[i].fn;  // a hook may remove itself
      fn();
    }
}
}  // namespace

int AddFrameStage(FrameStage stage, std::function<void()> fn) {
  Hooks& h = AllHooks();
  h.list.push_back(Hook{h.nextId, stage, std::move(fn)});
  return h.nextId++;
}

void RemoveFrameStage(int id) {
  auto& list = AllHooks().list;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Hook& k) { return k.id == id; }), list.end());
}

void RunFrame(float unscaledDt) {
  Scene& scene = Scene::Main();
  RunStage(FrameStage::Input);
  Clock::Main().Advance(unscaledDt);
  scene.RunStarts();
  RunStage(FrameStage::Physics);
  scene.RunUpdate();
  RunStage(FrameStage::Routines);
  RunStage(FrameStage::Tweens);
  RunStage(FrameStage::Navigation);
  scene.RunLateUpdate();
  scene.FlushDestroyed();
}

}  // namespace ll
