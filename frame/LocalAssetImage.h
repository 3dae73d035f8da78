// PNG encoding and PNG/JPEG decoding for LocalAssetMgr's picture files. Main thread only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "frame/LocalAssetMgr.h"

// PNG bytes of `texture`; nothing when its size and pixel data do not agree.
std::optional<std::string> EncodePng(const Texture2D& texture);
// The picture in `bytes` as RGBA; nothing when it is not a readable PNG or JPEG.
std::optional<Texture2D> DecodeImage(std::string_view bytes);
