#pragma once
// Cropping drawn pictures, packing them into atlas pages and writing pictures.json.
#include <functional>
#include <string>
#include <vector>

#include "surface.h"

namespace baker {

struct Baked {
    std::string name;
    Surface surf;           // cropped pixels
    double ox = 0, oy = 0;  // registration point in stage units from the top-left
    double scale = 2;
};

// Crops to the visible pixels, then widens the crop so the registration point keeps its
// meaning: centred for "c", at the top-left for "tl", top centre for "tc".
Baked crop(const std::string& name, Art art);

struct Sequence {
    std::string name;
    std::vector<std::string> frames;
};

// Pages are at most kAtlasPage square, with kAtlasPad clear pixels between pictures.
inline constexpr int kAtlasPage = 2048;
inline constexpr int kAtlasPad = 2;

// A page file: kPageMagic, width and height (u32, little end first), then the page's straight
// RGBA bytes, row by row, as one LZ4 block. Raw pixels decode four times faster than QOI and ten
// times faster than PNG, and the texture is made from them as they come.
inline constexpr const char* kPageMagic = "VPG1";
std::string encode_page(cairo_surface_t* s);

// A page at half size for windows at the stage's size: each pixel the alpha-weighted mean of
// the 2 x 2 it covers (pixels past an odd edge count as clear).
Surface half_size(cairo_surface_t* s);

// Pictures are packed per group onto pages of their own, so a group's pages can be loaded and
// released together. Without `of`, every picture is in one group named "all".
struct PageGroups {
    std::function<std::string(const std::string&)> of;  // picture name -> group
    std::vector<std::string> order;                     // groups' page order; others follow as met
    std::vector<std::string> first;                     // what the loader waits for
};

// Packs and writes atlas_N.lz4, its half-size twin atlas_N_1x.lz4 (every picture on an even pixel,
// so its rect there is its rect halved), each page's hit masks as atlas_N.mask, and then pictures.json
// into `out` (with "page_groups", one per page, and "first_groups"). Throws on failure, naming a
// picture too large for a page. Returns the size of each page written.
std::vector<PixelRect> write_atlases(const std::vector<Baked>& pics, const std::vector<Sequence>& seqs,
                                     const std::string& out, int threads, const PageGroups& groups = {});

// Debug views: every picture as its own PNG plus contact sheets on a checkerboard.
void write_preview(const std::vector<Baked>& pics, const std::string& dir);

}  // namespace baker
