#pragma once
// A max-rects packer: places rectangles on pages of at most page_w x page_h, each with `pad`
// pixels of clear space to its right and below (and none needed at the page edge).
#include <vector>

#include "surface.h"

namespace baker {

struct Placement {
    int page = -1;
    int x = 0, y = 0;
};

// Sizes are in pixels. Bigger rectangles go first; every size must fit on an empty page.
std::vector<Placement> pack(const std::vector<PixelRect>& sizes, int page_w, int page_h, int pad);

// The same, with the last page packed again into the smallest page that holds its pictures.
std::vector<Placement> pack_tight(const std::vector<PixelRect>& sizes, int page_w, int page_h, int pad);

// True when every placement lies inside its page and no two padded rectangles overlap.
bool check_packing(const std::vector<PixelRect>& sizes, const std::vector<Placement>& places, int page_w, int page_h,
                   int pad);

}  // namespace baker
