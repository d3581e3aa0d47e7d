#pragma once
// The score popup's own pictures: a big gold star and the empty socket it fills.
#include "engine/picture.h"

namespace game::score_art {

engine::PictureRef star(float size);
engine::PictureRef star_socket(float size);

}  // namespace game::score_art
