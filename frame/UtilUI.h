// The UI setters of Util: label texts, opacity, colour and sprites of interface widgets.
// Null widgets are ignored. Main thread only.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/ui/Graphic.h"

class UtilUI {
 public:
  // The float's default text ("1.5", "3", en-US).
  static void SetText(ll::Text* text, float value);
  // "{0}-{1}-{2}" with year, month and day as plain numbers ("2026-3-7").
  static void SetText(ll::Text* text, const ll::DateTime& date);
  // Only the opacity of an image or label.
  static void SetAlpha(ll::Graphic* graphic, float alpha);
  // Only the colour channels (r, g, b of `color`); the opacity stays.
  static void SetRGB(ll::Graphic* graphic, const glm::vec4& color);
  static void SetRGB(ll::Graphic* graphic, const glm::vec3& rgb);
  // Loads "Atlas/{atlasName}/{spriteName}" and assigns it (nothing when missing, after the
  // line "Sprite is null " + atlasName + "/" + spriteName); with `setNativeSize` the image then
  // takes the sprite's natural size.
  static void SetSprite(ll::Image* image, const std::string& spriteName, const std::string& atlasName,
                        bool setNativeSize = false);
};
