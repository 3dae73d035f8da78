// AreaProxy: a spawn area of one species. It counts the animals placed under it at creation,
// and while it is short of them it breeds a new one every durationTimeMax seconds at a random
// point of its extents, from the template "Animals/" + its own object name. The species classes
// (one per row of frame/Species.def) only fix the breeding interval and the extents. Main
// thread only.
#pragma once
#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace ll {
struct Template;
class GameObject;
}  // namespace ll

class AreaProxy : public ll::Component {
 public:
  LL_COMPONENT(AreaProxy)

  // One of its animals was caught.
  void CatchAnimal() { curCount -= 1.f; }
  // A new animal grows in at a random point of the area with a random heading.
  ll::GameObject* CreateAnimal();

  // Seconds between births, and the extents from the centre towards +Z, -Z, -X and +X.
  virtual float durationTimeMax() const { return 5.f; }
  virtual float upMax() const { return 3.f; }
  virtual float downMax() const { return upMax(); }
  virtual float leftMax() const { return upMax(); }
  virtual float rightMax() const { return upMax(); }

  void Awake() override;
  void Update() override;
  std::string DumpState() const override;

  float countMax{0.f};
  float curCount{0.f};
  float createTimer{0.f};
  std::shared_ptr<const ll::Template> animal;
};

// The species areas (frame/Species.def): breeding interval and extent of each.
#define LL_AREA(Name, Interval, Extent)                         \
  class Name : public AreaProxy {                               \
   public:                                                      \
    LL_COMPONENT(Name)                                          \
    float durationTimeMax() const override { return Interval; } \
    float upMax() const override { return Extent; }             \
  };

#define LL_SPECIES(Type, Value, Template, AreaClass, Area, Interval, Extent) LL_AREA(AreaClass, Interval, Extent)
#include "frame/Species.def"
#undef LL_SPECIES
#undef LL_AREA

// Adds the area component types to the template registry.
void RegisterAreaComponents();
