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

// A picture's alpha, kept coded (a few bytes a run, see tools/baker/masks.h). Most pictures
// never take the pointer; those that do get one bit a texel per threshold they are tested at,
// made on the first test, so the answers are the coded alpha's exactly. A baked mask's coding
// stays in its file until a question needs it, and goes again once the planes answer the pointer.
struct AlphaMask {
    int width = 0, height = 0;                         // pixels
    mutable std::shared_ptr<const std::string> coded;  // held, or read from `coded_file` on demand
    mutable size_t coded_at = 0;
    size_t coded_size = 0;
    std::shared_ptr<const std::string> coded_file;  // the mask file the coding lies in, at `file_at`
    size_t file_at = 0;

    // A mask coding `alpha` (width * height bytes, row by row).
    static std::shared_ptr<AlphaMask> of_bytes(int width, int height, const std::vector<uint8_t>& alpha);

    // Alpha of one texel (0 outside), read from the coded bytes: for the odd look, not per frame.
    uint8_t at(int px, int py) const;
    // Whether a texel's alpha is above `threshold` (false outside); the game thread's hit tests
    // are the only callers, so the planes are made without a lock.
    bool above(int px, int py, uint8_t threshold) const;
    // The whole alpha, decoded for a moment (all zero if the coding is bad).
    std::vector<uint8_t> bytes() const;
    // Bytes held beyond the coding: the bit planes made so far.
    size_t plane_bytes() const;

private:
    struct Plane {
        uint8_t threshold;
        std::vector<uint64_t> bits;
    };
    mutable std::vector<Plane> planes_;
    const Plane& plane(uint8_t threshold) const;
    // The coding, read from its file when not held; null when it cannot be had.
    const std::string* coding() const;
};

// A baked mask's coding (see tools/baker/masks.h): base-128 counts, odd for a run of one byte,
// even for bytes as they are. False unless it gives exactly `count` bytes; `out` may be null to
// check only.
bool decode_alpha(const std::string& bytes, size_t at, size_t size, size_t count, std::vector<uint8_t>* out);
// The same coding of `count` bytes.
std::string encode_alpha(const uint8_t* alpha, size_t count);

struct Picture {
    std::string name;
    TextureId texture = 0;
    // Size of the whole texture in the region's pixels: a half-size page counts double, so the
    // region, the scale and the mask keep the numbers of the full-size art.
    int tex_w = 0, tex_h = 0;
    int px = 0, py = 0, pw = 0, ph = 0;     // region in the texture, pixels
    float scale = 2;                        // pixels per stage unit (art is drawn at twice the stage size)
    float origin_x = 0, origin_y = 0;       // registration point, stage units from the region's top-left
    std::shared_ptr<const AlphaMask> mask;  // the region's alpha
    bool opaque = false;                    // every pixel of the region has full alpha (known at bake time)

    float width() const { return float(pw) / scale; }
    float height() const { return float(ph) / scale; }
    // Local rectangle of the picture with its registration point at (0, 0).
    Rect local_rect() const { return {-origin_x, -origin_y, width(), height()}; }
    // Alpha under a local point (0 outside); slow, see AlphaMask::at.
    uint8_t alpha_at(Vec2 local) const;
    // Whether the alpha under a local point is above `threshold`: the pointer's question.
    bool hit(Vec2 local, uint8_t threshold) const;
};

using PictureRef = std::shared_ptr<const Picture>;

}  // namespace engine
