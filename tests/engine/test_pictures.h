#pragma once
// Hand-made pictures for engine tests: no atlas, an alpha mask drawn in code.
#include <memory>
#include <vector>

#include "engine/picture.h"

namespace enginetest {

// A w x h picture at one pixel per unit, registration at its top-left, opaque except for a
// transparent square of `hole` units in its top-left corner.
inline engine::PictureRef picture_with_hole(int w, int h, int hole, engine::TextureId tex = 0) {
    auto p = std::make_shared<engine::Picture>();
    p->name = "test_pic";
    p->texture = tex;
    p->tex_w = p->pw = w;
    p->tex_h = p->ph = h;
    p->scale = 1;
    std::vector<uint8_t> alpha(size_t(w) * size_t(h), 255);
    for (int y = 0; y < hole; ++y)
        for (int x = 0; x < hole; ++x) alpha[size_t(y) * size_t(w) + size_t(x)] = 0;
    p->mask = engine::AlphaMask::of_bytes(w, h, alpha);
    return p;
}

}  // namespace enginetest
