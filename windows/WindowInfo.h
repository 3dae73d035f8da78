// Window enumerations and WindowInfo, the per-template description of how a window is layered
// and animated (read only by the code). Main thread only.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/scene/Component.h"

// The UI layer a window is placed in.
enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// The animation of an open or a close.
enum class OpenAnimType : int32_t { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

enum class UIMaskState : int32_t { None = 0, Use = 1 };

// The windows the main window opens with its buttons.
enum class WindowName : int32_t { Main = 0, Shop = 1, Upgrade = 2, Setting = 3, Gift = 4 };

class WindowInfo : public ll::Component {
 public:
  LL_COMPONENT(WindowInfo)

  WindowType windowType{WindowType::Normal};
  OpenAnimType openAnimType{OpenAnimType::None};
  OpenAnimType closeAnimType{OpenAnimType::None};
  float animTime{0.3f};
  bool closeOnEmpty{false};
  bool mask{false};
  glm::vec3 defaultPos{0.f};
  glm::vec3 openPos{0.f};
  int group{0};

  // Template fields under the same names; enumerations by name ("Modal", "ScaleAndAlpha") or
  // number. A bad value keeps the default with a warning.
  void ReadFields(const ll::FieldReader& f) override;
};
