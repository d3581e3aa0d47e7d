#include "engine/picture.h"

namespace engine {

uint8_t Picture::alpha_at(Vec2 local) const {
    Rect r = local_rect();
    if (!r.contains(local)) return 0;
    if (!mask) return 255;  // no mask known: the region counts as opaque
    int px_ = int(std::floor((local.x + origin_x) * scale));
    int py_ = int(std::floor((local.y + origin_y) * scale));
    return mask->at(px_, py_);
}

}  // namespace engine
