// AreaProxy: a spawn area of one species. It counts the animals placed under it at creation,
// and while it is short of them it breeds a new one every durationTimeMax seconds at a random
// point of its extents, from the template "Animals/" + its own object name. The fifteen
// species classes only fix the breeding interval and the extents. Main thread only.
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

// The species areas: breeding interval and extent of each.
#define LL_AREA(Name, Interval, Extent)                         \
  class Name : public AreaProxy {                               \
   public:                                                      \
    LL_COMPONENT(Name)                                          \
    float durationTimeMax() const override { return Interval; } \
    float upMax() const override { return Extent; }             \
  };

LL_AREA(RabbitArea, 5.f, 3.f)
LL_AREA(FoxArea, 5.f, 3.f)
LL_AREA(CatArea, 5.f, 3.f)
LL_AREA(CowArea, 5.f, 3.f)
LL_AREA(DonkeyArea, 5.f, 4.f)
LL_AREA(BeaverArea, 5.f, 4.f)
LL_AREA(DogArea, 5.f, 4.f)
LL_AREA(HyenaArea, 5.f, 4.f)
LL_AREA(GiraffeArea, 5.f, 4.f)
LL_AREA(CougerArea, 5.f, 4.f)
LL_AREA(BearArea, 20.f, 4.f)
LL_AREA(ElephantArea, 20.f, 4.f)
LL_AREA(SeagulArea, 5.f, 5.f)
LL_AREA(Cow2Area, 5.f, 5.f)
LL_AREA(SnakeArea, 5.f, 2.5f)
#undef LL_AREA

// Adds the area component types to the template registry.
void RegisterAreaComponents();
