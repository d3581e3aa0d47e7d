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
    int width = 0, height = 0;           // pixels
    mutable std::vector<uint8_t> alpha;  // width * height, once known
    // A baked mask stays coded (a few bytes a run) until the pointer first asks about it: most
    // pictures never take the pointer, and their alpha would be most of the memory masks take.
    mutable std::shared_ptr<const std::string> coded;
    size_t coded_at = 0, coded_size = 0;

    uint8_t at(int px, int py) const {
        if (px < 0 || py < 0 || px >= width || py >= height) return 0;
        if (coded) expand();
        return alpha[size_t(py) * size_t(width) + size_t(px)];
    }
    // Decodes a coded mask into `alpha` (the game thread's hit tests are its only readers).
    void expand() const;
};

// A baked mask's coding (see tools/baker/masks.h): base-128 counts, odd for a run of one byte,
// even for bytes as they are. False unless it gives exactly `count` bytes; `out` may be null to
// check only.
bool decode_alpha(const std::string& bytes, size_t at, size_t size, size_t count, std::vector<uint8_t>* out);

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
