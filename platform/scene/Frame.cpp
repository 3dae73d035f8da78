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
  int running{0};  // stages being walked: removals only clear the hook until the walk ends
  bool holes{false};
};
Hooks& AllHooks() {
  // Never destroyed: owners held in other function statics (the physics world) remove their
  // hooks from their destructors at exit, whatever order the statics die in.
  static Hooks* h = new Hooks;
  return *h;
}
void RunStage(FrameStage stage) {
  Hooks& h = AllHooks();
  ++h.running;
  for (size_t i = 0; i < h.list.size(); ++i)
    if (h.list[i].stage == stage && h.list[i].fn) {
      auto fn = h.list[i].fn;  // a hook may remove itself or add others
      fn();
    }
  if (--h.running == 0 && h.holes) {
    std::erase_if(h.list, [](const Hook& k) { return !k.fn; });
    h.holes = false;
  }
}
}  // namespace

int AddFrameStage(FrameStage stage, std::function<void()> fn) {
  Hooks& h = AllHooks();
  h.list.push_back(Hook{h.nextId, stage, std::move(fn)});
  return h.nextId++;
}

void RemoveFrameStage(int id) {
  Hooks& h = AllHooks();
  for (Hook& k : h.list)
    if (k.id == id) k.fn = nullptr;
  if (h.running == 0)
    std::erase_if(h.list, [](const Hook& k) { return !k.fn; });
  else
    h.holes = true;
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
