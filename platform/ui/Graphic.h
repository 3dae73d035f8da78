// Graphic components the renderer draws: Image (colour, sprite, fill) and Text (rich text).
// Both fill their RectTransform's rectangle. The colour drawn is the component colour with its
// alpha multiplied by every CanvasGroup above. Main thread only.
//
// Index: Graphic, Image (FillMethod), Text (TextAnchor).
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Sprite.h"

namespace ll {

class Graphic : public Component {
 public:
  glm::vec4 color{1.f};
  bool raycastTarget{true};  // hit by the pointer (blocks what lies below)

  glm::vec4 GetColor() const { return color; }
  void SetColor(const glm::vec4& c) { color = c; }
  // Changes only the opacity.
  void SetAlpha(float a) { color.a = a; }

  // Template fields: "color" (colour), "raycastTarget".
  void ReadFields(const FieldReader& f) override;
};

class Image : public Graphic {
 public:
  LL_COMPONENT(Image)

  // Fill: the part of the picture drawn is `fillAmount` (0..1) of it, growing from the origin.
  //  Horizontal: origin 0 left, 1 right.  Vertical: origin 0 bottom, 1 top.
  //  Radial360: a pie swept from origin 0 bottom, 1 right, 2 top, 3 left, clockwise or not.
  enum class FillMethod : int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

  std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of `color`
  FillMethod fillMethod{FillMethod::None};
  int fillOrigin{0};
  bool fillClockwise{true};
  bool preserveAspect{false};

  float FillAmount() const { return m_fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float f);
  // Sizes the RectTransform (if any) to the sprite's natural size.
  void SetNativeSize();

  // Template fields: those of Graphic, "sprite" ("Pack/name" under Atlas/, a warning when
  // missing), "fillMethod" ("None"/"Horizontal"/"Vertical"/"Radial360"), "fillOrigin",
  // "fillAmount", "fillClockwise", "preserveAspect", "nativeSize" (true: size to the sprite).
  void ReadFields(const FieldReader& f) override;
  // "fill=0.50" for a filled image.
  std::string DumpState() const override;

 private:
  float m_fillAmount{1.f};
};

// Where a label places its text inside its rectangle.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  LL_COMPONENT(Text)
  Text() { raycastTarget = false; }  // labels let the pointer through unless asked

  int fontSize{28};  // layout units (the font's line height at the 750 reference)
  TextAnchor alignment{TextAnchor::MiddleCenter};
  bool richText{true};  // parse <color=...> tags
  bool bold{false};
  // One line whose size is reduced (down to half) until it fits the label's width, instead of
  // wrapping: for counters and prices, whose digits must never split across lines.
  bool shrinkToFit{false};
  // How far shrink-to-fit may go, as a share of fontSize (0.1 to 1): counters that must hold
  // very long numbers in a short label go lower than the usual half.
  float minFitScale{0.5f};

  const std::string& GetText() const { return m_text; }
  virtual void SetText(std::string t) { m_text = std::move(t); }
  // The coloured runs to draw (one run of `color` when richText is off).
  std::vector<TextRun> Runs() const;

  // Template fields: those of Graphic, "text", "fontSize", "alignment" (the TextAnchor name,
  // e.g. "MiddleLeft"), "richText", "bold", "shrinkToFit",
  // "minFitScale" (out of range: a warning, and the value clamped into it).
  void ReadFields(const FieldReader& f) override;
  // text="..." (quotes and backslashes escaped).
  std::string DumpState() const override;

 protected:
  std::string m_text;
};

}  // namespace ll
