// Animator: procedural motion chosen by named triggers. "Idle" breathes (a slow, small bob of
// the body, legs at rest), "Run" trots (the body bobs, legs swing in alternating pairs),
// "Escape" is the same gait faster and wider. It drives child transforms named in fields;
// the motion eases between states over "blendTime". Runs headless too. The motion's state
// advances every frame; the parts are posed only while the object can show (ViewReach, which
// poses again before drawing what comes into view later in the frame), so an animal out of
// view costs a few multiplications and is posed right when it comes in.
// Template fields: "body" (child path of the bobbing part; "" bobs nothing, since the object
// itself is usually placed by navigation),
// "legs" (child paths; even entries swing against odd ones), "idleBob" (0.015), "runBob"
// (0.06), "legSwing" (28 degrees), "idleFrequency" (0.7 Hz), "runFrequency" (2.2 Hz),
// "escapeSpeed" (1.8, gait frequency factor), "blendTime" (0.15 s), "state" (initial, "Idle").
// Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ll {

class GameObject;

enum class AnimatorMotion { Idle = 0, Run, Escape };

class Animator : public Component {
 public:
  LL_COMPONENT(Animator)

  std::string body;
  std::vector<std::string> legs;
  float idleBob{0.015f};
  float runBob{0.06f};
  float legSwing{28.f};
  float idleFrequency{0.7f};
  float runFrequency{2.2f};
  float escapeSpeed{1.8f};
  float blendTime{0.15f};

  // Switches to the motion named "Idle", "Run" or "Escape"; an unknown name logs a warning
  // and changes nothing.
  void SetTrigger(std::string_view name);
  AnimatorMotion Motion() const { return m_motion; }
  const char* MotionName() const;
  // Advances the motion by `dt` seconds and poses the driven parts (Update uses frame time).
  void Step(float dt);

  void Awake() override;
  void Update() override;
  void ReadFields(const FieldReader& f) override;
  std::string DumpState() const override { return MotionName(); }

 private:
  struct Part {
    Ref<GameObject> node;
    glm::vec3 restPosition{0.f};
    glm::quat restRotation{1.f, 0.f, 0.f, 0.f};
  };
  void Bind();
  // Poses the body and legs from the motion's state.
  void Pose();

  AnimatorMotion m_motion{AnimatorMotion::Idle};
  Part m_body;
  std::vector<Part> m_legs;
  bool m_bound{false};
  float m_reach{0.f};  // radius of the meshes around the object (its own units)
  float m_phase{0.f};  // gait phase, radians
  float m_bob{0.f};    // current bob height (blended)
  float m_swing{0.f};  // current leg swing, degrees (blended)
  float m_freq{0.f};   // current gait frequency, Hz (blended)
  float m_gait{0.f};   // 0 breathing, 1 trotting (blended)
  float m_k{1.f};      // blend factor for m_kDt and m_kBlend
  float m_kDt{-1.f};
  float m_kBlend{-1.f};
};

}  // namespace ll
