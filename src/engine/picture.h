#pragma once
// A picture: a region of a texture (usually an atlas) with its size in stage units, its
// registration point, and an alpha mask kept on the CPU for pointer hit tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/geom.h"
#include "engine/image.h"
#include "engine/platform_api.h"

namespace engine {

struct AlphaMask {
    int width = 0, height = 0;   // pixels
    std::vector<uint8_t> alpha;  // width * height
    uint8_t at(int px, int py) const {
        if (px < 0 || py < 0 || px >= width || py >= height) return 0;
        return alpha[size_t(py) * size_t(width) + size_t(px)];
    }
};

struct Picture {
    std::string name;
    TextureId texture = 0;
    int tex_w = 0, tex_h = 0;               // size of the whole texture, pixels
    int px = 0, py = 0, pw = 0, ph = 0;     // region in the texture, pixels
    float scale = 2;                        // pixels per stage unit (art is drawn at twice the stage size)
    float origin_x = 0, origin_y = 0;       // registration point, stage units from the region's top-left
    std::shared_ptr<const AlphaMask> mask;  // the region's alpha
    bool opaque = false;                    // every pixel of the region has full alpha (known at bake time)

    float width() const { return float(pw) / scale; }
    float height() const { return float(ph) / scale; }
    // Local rectangle of the picture with its registration point at (0, 0).
    Rect local_rect() const { return {-origin_x, -origin_y, width(), height()}; }
    // Alpha under a local point (0 outside).
    uint8_t alpha_at(Vec2 local) const;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace engine
