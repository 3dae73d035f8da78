// AnimText: a label that counts its number towards a target. The text shown is headStr
// followed by curValue in decimal. A change of at most skipNumLimit, or the first change after
// creation or re-enabling, jumps; a larger one counts over animTime seconds of game time.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

class AnimText : public ll::Text {
 public:
  LL_COMPONENT(AnimText)

  std::string headStr;
  float animTime{0.5f};
  float curAnimTime{0.f};
  int32_t targetValue{0};
  int32_t curValue{0};
  int32_t lastValue{0};
  bool skipAnim{true};
  int32_t skipNumLimit{3};

  void SetHeadStr(const std::string& _headStr) { headStr = _headStr; }
  void SetAnimTime(float _animTime) { animTime = _animTime; }
  // Starts counting towards `_targetValue` (or jumps; see above).
  void SetTarget(int32_t _targetValue);

  // Advances a running count by the frame's game time.
  void Update() override;
  // The next change jumps.
  void OnDisable() override;
  // Template fields: those of Text, "headStr", "animTime", "skipNumLimit".
  void ReadFields(const ll::FieldReader& f) override;

 private:
  void Show();
};
