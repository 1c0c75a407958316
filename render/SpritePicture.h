#pragma once
// Pictures for UI images: an Image's `sprite` names a PNG file by content path ("sprites/sound_on" is
// <content root>/sprites/sound_on.png). Decoding is kept apart from GL so tests can check it headless.
#include <optional>
#include <string>
#include <string_view>

#include "render/Image.h"

namespace render {

// The decoded picture (RGBA8, top row first), or nothing when the path is no content path, the file is
// missing or it is not a PNG; `why` then says which, naming the file.
std::optional<Image> LoadSpritePicture(std::string_view contentPath, std::string* why);

}  // namespace render
