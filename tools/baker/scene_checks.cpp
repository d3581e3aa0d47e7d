/*
 * Measures how well the items of a scene's rounds can be seen and told apart, and prints the
 * figures. The report walks through scenes, rounds and items, asking for each item how much of it
 * stays uncovered and where the nearest object of a similar colour is. Visibility is counted in
 * pixels, by drawing the item into a mask and erasing whatever lies over it. Colour is compared
 * through mean Lab values, and a separate test uses emoji codes to tell whether two pictures read
 * as the same thing. Positions follow one rule throughout: decor is placed by its bottom centre,
 * items by their centre.
 */
#include "scene_checks.h"

#include <algorithm>
#include <cmath>

#include "scene_objects.h"

namespace baker {

namespace {

// Alpha from which a pixel counts as part of the object, as the outlines are measured.
constexpr int kSolid = 64;
// Pixels per stage unit of the coverage masks.
constexpr double kMaskScale = 2;

// Undoes the sRGB curve for a channel in 0..1, since the matrix in lab_of holds only for linear
// light. For example, 0.5 becomes about 0.214.
double to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Takes sRGB channels in 0..1. White gives x, y and z close to 1 and so L near 100 with a and b
// near 0.
Lab lab_of(double r, double g, double b) {
    r = to_linear(r);
    g = to_linear(g);
    b = to_linear(b);
    // sRGB to XYZ under D65, relative to the white point.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Near zero the cube root is too steep, so a straight line takes over. At 0 it gives 16/116,
    // which makes L exactly 0 for black.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Pictures that read as one thing, by their first code point.
const std::vector<std::vector<std::string>>& twins() {
    // Codes are compared as text, so they have to be lower-case hex. A code may stand in several
    // families without joining them: 1f6e0 matches both 1f528 and 1f527, yet those two do not
    // match each other.
    static const std::vector<std::vector<std::string>> t = {
        {"1f41f", "1f420", "1f421", "1f3a3", "1f988"},  // fish, and the rod that carries one
        {"1f511", "1f5dd"},                             // keys
        {"1f4d4", "1f4d5", "1f4d6", "1f4d7", "1f4d8", "1f4d9", "1f4da", "1f4d2", "1f4d3"},  // books
        {"23f0", "1f570", "231a"},                                                          // clocks
        {"231b", "23f3"},                                                                   // hourglasses
        {"1f426", "1f54a", "1f423", "1f424", "1f425"},                                      // small birds
        {"1f407", "1f430"},
        {"1f408", "1f431"},
        {"1f415", "1f436", "1f429"},
        {"1f401", "1f42d", "1f400"},
        {"1f43b", "1f9f8"},                                                        // bear and teddy
        {"1f40e", "1f434", "1f3a0"},                                               // horses
        {"1f337", "1f339", "1f33a", "1f33b", "1f33c", "1f338", "1f940", "1f490"},  // flowers
        {"1f340", "2618"},                                                         // clovers
        {"1f341", "1f342", "1f343"},                                               // leaves
        {"1f34e", "1f34f"},
        {"1f34a", "1f34b"},
        {"1f35e", "1f956"},
        {"2615", "1f375"},
        {"1f9c1", "1f370", "1f382"},
        {"1f9c0", "1f9c8"},
        {"1f944", "1f374", "1f37d"},
        {"1f373", "1f958"},
        {"1f9c4", "1f9c5"},
        {"1f954", "1f360"},
        {"1f528", "1f6e0", "2692"},
        {"1f527", "1f6e0"},
        {"1fa93", "26cf"},
        {"1f50d", "1f50e"},
        {"1f512", "1f513", "1f50f", "1f510"},
        {"1f514", "1f6ce", "1f515"},
        {"1f3b8", "1fa95", "1f3bb"},  // guitar, banjo, violin
        {"1f3ba", "1f3b7", "1f4ef"},
        {"1f941", "1fa98"},
        {"2602", "2614", "1f302", "26f1"},              // umbrellas
        {"1f3a9", "1f452", "1f9e2", "1f393", "1f920"},  // hats
        {"1f30d", "1f30e", "1f30f", "1f310"},
        {"1f4f7", "1f4f8", "1f4f9", "1f3a5"},
        {"1f41e", "1fab2"},
        {"1f41d", "1fab0"},
        {"1faba", "1fab9"},
        {"1f980", "1f99e", "1f990"},  // crab, lobster, shrimp
        {"1f419", "1f991"},
        {"26f5", "1f6a2", "1f6e5", "1f6f6"},
        {"270f", "1f58d", "1f58a", "1f58b"},
        {"1f5e1", "2694", "1f52a"},
        {"1f48e", "1f48d"},
        {"1f56f", "1fa94"},
    };
    return t;
}

// Keeps the text before the first dash, so "1f54a-fe0f" gives "1f54a". Without a dash, find
// returns npos and the whole code is kept.
std::string base_of(const std::string& code) { return code.substr(0, code.find('-')); }

// An A8 mask of the item's bounds at kMaskScale, in stage units, with the item drawn in it.
struct Mask {
    Surface surf;
    cairo_t* cr = nullptr;
    Mask(const Item& it) {
        const Box& b = it.obj.box;
        // An item of 40 by 30 units gets 82 by 62 pixels; the 2 extra leave some room at the edge.
        surf = make_surface(int(std::ceil(b.w() * kMaskScale)) + 2, int(std::ceil(b.h() * kMaskScale)) + 2,
                            CAIRO_FORMAT_A8);
        cr = cairo_create(surf.get());
        cairo_scale(cr, kMaskScale, kMaskScale);
        // Moves the top left corner of the item's box to pixel 0, so everything afterwards can be
        // drawn in stage coordinates.
        cairo_translate(cr, -(it.x - b.w() / 2), -(it.y - b.h() / 2));
        put(it.obj, origin_of(it));
        // Has to follow the drawing of the item: from here on, put no longer adds to the mask but
        // erases from it, in proportion to the alpha of what is drawn.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    }
    ~Mask() { cairo_destroy(cr); }
    // Expects the picture's origin as origin_of returns it, not the object's centre.
    void put(const Placed& p, StagePoint at) {
        cairo_save(cr);
        cairo_translate(cr, at.x, at.y);
        draw_placed(cr, p);
        cairo_restore(cr);
    }
    long solid() {
        // Finishes pending drawing before the pixels are read directly. Rows are stepped by
        // stride, which may be larger than the width.
        cairo_surface_flush(surf.get());
        const int w = cairo_image_surface_get_width(surf.get()), h = cairo_image_surface_get_height(surf.get());
        const int stride = cairo_image_surface_get_stride(surf.get());
        const unsigned char* px = cairo_image_surface_get_data(surf.get());
        long n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += px[size_t(y) * size_t(stride) + size_t(x)] > kSolid;
        return n;
    }
};

// Takes the centres of both boxes. Doubling the distance avoids halving the sizes: widths 40 and
// 20 meet at 29 apart, as 58 is below 60, but at 30 they only touch and do not count.
bool boxes_meet(double ax, double ay, const Box& a, double bx, double by, const Box& b) {
    return std::abs(ax - bx) * 2 < a.w() + b.w() && std::abs(ay - by) * 2 < a.h() + b.h();
}

}  // namespace

// Needs a surface with 32-bit premultiplied pixels. Every solid pixel counts the same, whatever
// its alpha.
Lab mean_lab(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    double r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t v = row[x], a = v >> 24;
            // Skipping faint pixels also keeps the divisions below from dividing by zero.
            if (int(a) <= kSolid) continue;
            // Premultiplied: divide the alpha back out.
            r += double((v >> 16) & 255u) / a;
            g += double((v >> 8) & 255u) / a;
            b += double(v & 255u) / a;
            ++n;
        }
    }
    // A picture without solid pixels gets a default Lab value instead of a division by zero.
    if (n == 0) return {};
    return lab_of(r / n, g / n, b / n);
}

double delta_e(const Lab& a, const Lab& b) { return std::hypot(a.L - b.L, a.a - b.a, a.b - b.b); }

// Variants that share the first code point are alike at once; otherwise one family has to contain
// both.
bool looks_alike(const std::string& a, const std::string& b) {
    const std::string x = base_of(a), y = base_of(b);
    if (x == y) return true;
    for (const auto& family : twins())
        if (std::find(family.begin(), family.end(), x) != family.end() &&
            std::find(family.begin(), family.end(), y) != family.end())
            return true;
    return false;
}

// Subtracting x0 and y0 places the visible box, not the picture's origin. For decor at (100, 200)
// with a 40 by 30 box starting at (-20, -15), the origin is (100, 185).
StagePoint origin_of(const Decor& d) {
    const Box& b = d.obj.box;
    return {d.x - b.w() / 2 - b.x0, d.y - b.h() - b.y0};
}

StagePoint origin_of(const Item& it) {
    const Box& b = it.obj.box;
    return {it.x - b.w() / 2 - b.x0, it.y - b.h() / 2 - b.y0};
}

// Compares boxes only, so a result may still cover no pixel of the item. The pointers refer into
// s.decor and hold only while that vector is unchanged. The centre of a decor lies half its height
// above its y.
std::vector<const Decor*> covers_of(const Scene& s, const Item& it) {
    std::vector<const Decor*> out;
    for (const Decor& d : s.decor)
        if (d.front && boxes_meet(it.x, it.y, it.obj.box, d.x, d.y - d.obj.box.h() / 2, d.obj.box)) out.push_back(&d);
    return out;
}

double visible_share(const Scene& s, const Round& r, size_t k) {
    const Item& it = r.items[k];
    Mask m(it);
    const long all = m.solid();
    // An item without solid pixels counts as unseen, which also avoids dividing by zero.
    if (all == 0) return 0;
    for (const Decor* d : covers_of(s, it)) m.put(d->obj, origin_of(*d));
    // Later items in the list lie over earlier ones, so only those after k can hide it.
    for (size_t j = k + 1; j < r.items.size(); ++j) {
        const Item& o = r.items[j];
        if (boxes_meet(it.x, it.y, it.obj.box, o.x, o.y, o.obj.box)) m.put(o.obj, origin_of(o));
    }
    // If 5000 of 8000 pixels remain, the share is 0.625.
    return double(m.solid()) / double(all);
}

ColourMate colour_mate(const Scene& s, const Round& r, size_t k) {
    const Item& it = r.items[k];
    ColourMate best;
    // Keeps the nearest object whose colour difference is within kLikeColour. At equal distance
    // the first one found stays, and decor is tried before items.
    auto consider = [&](const Placed& p, const std::string& code, double x, double y) {
        const double de = delta_e(it.obj.emoji->mean, p.emoji->mean);
        if (de > kLikeColour) return;
        const double d = std::hypot(x - it.x, y - it.y);
        if (best.found && d >= best.distance) return;
        best = {true, d, de, code};
    };
    for (const Decor& d : s.decor) consider(d.obj, d.code, d.x, d.y - d.obj.box.h() / 2);
    for (size_t j = 0; j < r.items.size(); ++j)
        if (j != k) consider(r.items[j].obj, r.items[j].code, r.items[j].x, r.items[j].y);
    return best;
}

void print_scene_report(const SceneLibrary& lib, std::FILE* out) {
    for (const Scene& s : lib.scenes()) {
        const int painted = lib.painted_props(s);
        const int objects = int(s.decor.size()) + painted;
        // The string built for the warning lives until the call ends, so its c_str stays valid
        // while printing.
        std::fprintf(out, "%s \"%s\": %d objects (%zu decor, %d painted)%s\n", s.id.c_str(), s.title.c_str(), objects,
                     s.decor.size(), painted,
                     objects < kSceneMinObjects ? ("  below " + std::to_string(kSceneMinObjects)).c_str() : "");
        for (const Round& r : s.rounds) {
            std::fprintf(out, "  round %d (%s)\n", r.number, r.module.c_str());
            for (size_t k = 0; k < r.items.size(); ++k) {
                const Item& it = r.items[k];
                const ColourMate m = colour_mate(s, r, k);
                std::string mate = "none within dE " + std::to_string(int(kLikeColour));
                if (m.found) {
                    char buf[96];
                    // Cuts off text that would not fit in buf, so a long code is shortened rather
                    // than written past the end.
                    std::snprintf(buf, sizeof buf, "%.0f u (%s, dE %.0f)", m.distance, m.code.c_str(), m.delta);
                    mate = buf;
                }
                std::fprintf(out, "    %-18s %3.0f x %3.0f  at %3.0f,%3.0f  visible %3.0f %%  like colour %s\n",
                             it.label.c_str(), it.obj.box.w(), it.obj.box.h(), it.x, it.y, 100 * visible_share(s, r, k),
                             mate.c_str());
            }
        }
    }
}

}  // namespace baker
