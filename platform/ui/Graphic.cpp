/*
 * Fills images and labels from templates and splits a label into the coloured runs to draw. Image
 * and Text read the shared Graphic fields first, then their own. Enum names are looked up in
 * tables whose order must match the enum values, because the index is cast.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/RectTransform.h"

namespace ll {

void Graphic::ReadFields(const FieldReader& f) {
  f.Read("color", color);
  f.Read("raycastTarget", raycastTarget);
}

// ---- Image ----
void Image::SetFillAmount(float f) {
  // std::clamp would let NaN through, since its comparisons with NaN are false, so NaN becomes 0
  // first.
  if (std::isnan(f)) f = 0.f;
  m_fillAmount = std::clamp(f, 0.f, 1.f);
}

void Image::SetNativeSize() {
  if (!sprite) return;  // no sprite: no native size
  // One picture pixel becomes one layout unit: a 64 by 32 sprite gives sizeDelta (64, 32). That is
  // the final size only while both anchors share a point; otherwise the anchor box is added to it.
  if (auto* rt = GetGameObject().GetComponent<RectTransform>())
    rt->sizeDelta = glm::vec2(static_cast<float>(sprite->width), static_cast<float>(sprite->height));
}

void Image::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  std::string spriteName;
  f.Read("sprite", spriteName);
  if (!spriteName.empty()) {
    sprite = LoadSprite("Atlas/" + spriteName);
    if (!sprite) LogWarning("Image: sprite Atlas/" + spriteName + " is missing; drawn as a plain rectangle");
  }
  std::string method;
  f.Read("fillMethod", method);
  if (!method.empty()) {
    static const char* kNames[] = {"None", "Horizontal", "Vertical", "Radial360"};
    bool ok = false;
    for (int i = 0; i < 4; ++i)
      if (method == kNames[i]) {
        fillMethod = static_cast<FillMethod>(i);
        ok = true;
      }
    if (!ok) LogWarning("Image: unknown fillMethod \"" + method + "\"; None kept");
  }
  f.Read("fillOrigin", fillOrigin);
  f.Read("fillClockwise", fillClockwise);
  f.Read("preserveAspect", preserveAspect);
  // Reading into a local sends the template's value through the clamp, so 1.5 is stored as 1.
  float amount = m_fillAmount;
  f.Read("fillAmount", amount);
  SetFillAmount(amount);
  bool native = false;
  f.Read("nativeSize", native);
  // This needs the sprite loaded above and a RectTransform already on the object. A sizeDelta set
  // afterwards replaces the native size.
  if (native) SetNativeSize();
}

std::string Image::DumpState() const {
  if (fillMethod == FillMethod::None) return {};
  return "fill=" + ToTextFixed(m_fillAmount, 2);
}

// ---- Text ----
std::vector<TextRun> Text::Runs() const {
  if (!richText) {
    // An empty label gives no runs, just as ParseRichText drops empty ones.
    if (m_text.empty()) return {};
    return {TextRun{m_text, color}};
  }
  std::vector<TextRun> runs = ParseRichText(m_text, color);
  // Runs in the base colour already carry the label's alpha, and multiplying again would fade them
  // twice. With a label alpha of 0.5, plain text stays at 0.5 and an opaque tag colour drops from
  // 1 to 0.5.
  for (TextRun& r : runs)
    if (r.color != color) r.color.a *= color.a;  // fading the label fades its coloured runs
  return runs;
}

void Text::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  std::string t = m_text;
  f.Read("text", t);
  // SetText is virtual, so a subclass that overrides it also receives the template's text.
  SetText(std::move(t));
  f.Read("fontSize", fontSize);
  std::string align;
  f.Read("alignment", align);
  if (!align.empty()) {
    static const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    bool ok = false;
    for (int i = 0; i < 9; ++i)
      if (align == kNames[i]) {
        alignment = static_cast<TextAnchor>(i);
        ok = true;
      }
    if (!ok) LogWarning("Text: unknown alignment \"" + align + "\"; MiddleCenter kept");
  }
  f.Read("richText", richText);
  f.Read("bold", bold);
  f.Read("shrinkToFit", shrinkToFit);
  f.Read("minFitScale", minFitScale);
  // The negated range test also catches NaN, which would pass a plain "below 0.1 or above 1" test.
  // So 0.05 becomes 0.1, 2 becomes 1 and NaN becomes 0.5.
  if (!(minFitScale >= 0.1f && minFitScale <= 1.f)) {
    LogWarning("Text: minFitScale " + ToText(minFitScale) + " is outside 0.1 to 1; clamped");
    minFitScale = std::isnan(minFitScale) ? 0.5f : std::clamp(minFitScale, 0.1f, 1.f);
  }
}

std::string Text::DumpState() const {
  std::string out = "text=\"";
  for (char c : m_text) {
    // Escaping keeps a quote in the text from looking like the closing one, and a newline is
    // written as two characters so that it does not break the dump's line.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace ll
