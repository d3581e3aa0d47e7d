// The trail overlays of the world pages: land washes, a dotted trail linking the stops, pads
// under the stops and small themed landmarks, drawn over the parchment map.
#include <algorithm>

#include <cmath>

#include "blur.h"
#include "landscape.h"
#include "map_art.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

using Pt = std::pair<double, double>;

// Built once by layout_of and then only read. Code that treats the bonus differently finds it by
// being last in stops, so nothing may be appended after it.
struct Layout {
    std::vector<Pt> stops;  // levels, then the bonus stop last
    std::vector<Pt> trail;  // the trail as a dense polyline
    double w = 0, h = 0;

    // Measures to the polyline's corners, not to the lines between them, so it relies on the fine
    // flattening done in layout_of. With an empty trail it returns 1e9, which counts as far from
    // everything.
    double to_trail(double x, double y) const {
        double best = 1e9;
        for (const Pt& p : trail) best = std::min(best, std::hypot(p.first - x, p.second - y));
        return best;
    }
    // Whether a decoration of radius r standing around (x, y) keeps clear of the stops, the
    // trail, the HUD band at the top and the buttons' corners at the bottom.
    bool clear(double x, double y, double r) const {
        for (size_t i = 0; i < stops.size(); ++i) {
            double keep = (i + 1 == stops.size() ? 66 : 56) + r;
            // The stars hang under a level stop, so its keep-out reaches further down.
            double dy = y - stops[i].second;
            // A level stop forgives the first 26 units below it, which widens the blocked area
            // downwards. For r = 10 at 80 units straight below, dy becomes 54, under the keep-out
            // of 66, so the spot is refused; without this step it would pass.
            if (i + 1 < stops.size() && dy > 0) dy = std::max(0.0, dy - 26);
            if (std::hypot(x - stops[i].first, dy) < keep) return false;
        }
        if (to_trail(x, y) < r + 8) return false;
        if (y - r < 66) return false;
        // These corners are fixed stage units and do not follow w or h. A decoration of radius 10
        // at (600, 500) reaches 610 and 510, past both limits, and is refused.
        if (x + r > 540 && y + r > 508) return false;
        // The map's back button sits in the bottom-left corner.
        if (x - r < 96 && y + r > 486) return false;
        // The last test keeps 4 units free at the left, right and bottom edges; the top is already
        // covered by the band of 66.
        return x - r > 4 && x + r < w - 4 && y + r < h - 4;
    }
};

Pt read_pt(const Recipe& s, const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error("picture \"" + s.name + "\": a stop is [x, y] in stage units");
    return {v[0].get<double>(), v[1].get<double>()};
}

Layout layout_of(const Recipe& s) {
    Layout l;
    l.w = s.w;
    l.h = s.h;
    // At least two level stops and a bonus are needed, so the layout holds three stops or more and
    // a trail that is never empty. Anything else ends with an error naming the picture.
    if (!s.params.contains("stops") || !s.params["stops"].is_array() || s.params["stops"].size() < 2)
        throw std::runtime_error("picture \"" + s.name + "\" wants \"stops\": [[x, y], ...]");
    for (auto& v : s.params["stops"]) l.stops.push_back(read_pt(s, v));
    if (!s.params.contains("bonus")) throw std::runtime_error("picture \"" + s.name + "\" wants \"bonus\": [x, y]");
    l.stops.push_back(read_pt(s, s.params["bonus"]));
    // The trail bends gently to alternate sides between stops, so it winds instead of zigzagging.
    std::vector<Pt> knots;
    for (size_t i = 0; i < l.stops.size(); ++i) {
        knots.push_back(l.stops[i]);
        if (i + 1 == l.stops.size()) break;
        Pt a = l.stops[i], b = l.stops[i + 1];
        double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
        double bend = (i % 2 ? -1 : 1) * len * 0.16;
        // The extra knot is the midpoint pushed sideways by 16 per cent of the gap, with the sign
        // flipping at every other gap. From (100, 100) to (200, 100) it lands on (150, 116) when i
        // is even and (150, 84) when odd. Neighbouring stops must not coincide, because len is a
        // divisor.
        knots.push_back({(a.first + b.first) / 2 - dy / len * bend, (a.second + b.second) / 2 + dx / len * bend});
    }
    // Nothing is drawn on this tiny surface. It exists because cairo needs a context to build a
    // path in, and the path is not limited by the surface's size.
    Surface scratch = make_surface(4, 4);
    cairo_t* cr = cairo_create(scratch.get());
    smooth_curve(cr, knots);
    // The tolerance has to be set before the path is flattened. A smaller value gives more points,
    // which both to_trail and trail_marks depend on.
    cairo_set_tolerance(cr, 0.05);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    // Each cairo path element is a header followed by its points, and header.length counts them
    // together, so it is the stride. A flattened path has just moves, lines and closes; a close
    // carries no point and is skipped.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length)
        if (path->data[i].header.type != CAIRO_PATH_CLOSE_PATH)
            l.trail.push_back({path->data[i + 1].point.x, path->data[i + 1].point.y});
    cairo_path_destroy(path);
    cairo_destroy(cr);
    return l;
}

// Points along the trail every `step` units, outside the stops.
std::vector<std::pair<Pt, double>> trail_marks(const Layout& l, double step) {
    std::vector<std::pair<Pt, double>> out;
    // The distance walked since the last mark, carried from one segment to the next so that
    // spacing stays even across corners.
    double carry = 0;
    for (size_t i = 0; i + 1 < l.trail.size(); ++i) {
        Pt a = l.trail[i], b = l.trail[i + 1];
        double seg = std::hypot(b.first - a.first, b.second - a.second);
        double angle = std::atan2(b.second - a.second, b.first - a.first);
        // With a step of 13 and segments of 5, the carry goes 5, then 10, and the third segment
        // gets a mark 3 units in. The carry stays below the step, so d is above zero and a segment
        // of no length is passed over before it could be divided by.
        double d = step - carry;
        while (d <= seg) {
            double t = d / seg, x = a.first + (b.first - a.first) * t, y = a.second + (b.second - a.second) * t;
            // Marks too near a stop are dropped, but the count of distance runs on, so the dots
            // beyond a stop keep the same rhythm. The bonus clears a wider circle, 62 against 50.
            bool inside = false;
            for (size_t k = 0; k < l.stops.size(); ++k)
                if (std::hypot(x - l.stops[k].first, y - l.stops[k].second) < (k + 1 == l.stops.size() ? 62 : 50))
                    inside = true;
            if (!inside) out.push_back({{x, y}, angle});
            d += step;
        }
        carry = seg - (d - step);
    }
    return out;
}

struct Look {
    Rgba land, land_edge, pad, band, dot_ink;
};

// map_path calls this first, so an unknown theme fails before the stops are read. A new theme
// needs an entry here and in decor_of, and map_path picks further colours by comparing the name.
Look look_of(const std::string& theme) {
    if (theme == "meadow") return {rgb(0xf4cf6c), rgb(0xb0742a), rgb(0xfff2c0), rgb(0xa8743a), rgb(0x6a3a16)};
    if (theme == "harbour") return {rgb(0xf6dca4), rgb(0xb88a50), rgb(0xfbe8bc), rgb(0xb88a50), rgb(0x5a3a1e)};
    if (theme == "forest") return {rgb(0x8c72d4), rgb(0x3a2680), rgb(0xd8c8ff), rgb(0x5a42a0), rgb(0x3a2468)};
    throw std::runtime_error("unknown map theme \"" + theme + "\"");
}

// A watercolour wash: the shapes (which paint themselves in the current source) laid flat, with
// the pigment pooling darker at their edges.
void wash(const Canvas& cv, const PathFn& shapes, const Rgba& fill, const Rgba& edge, double alpha) {
    // The shapes are filled at full strength on their own layer and the opacity is applied when
    // that layer is painted. Overlapping blobs therefore merge into one flat tint instead of
    // darkening where they cross.
    Canvas land = cv.layer();
    set_colour(land.cr(), fill);
    shapes(land.cr());
    Canvas rim = cv.layer();
    rim.paint(land);
    {
        // The radius is multiplied by the canvas scale because the blur works on the surface's
        // pixels.
        Surface inner(blurred_alpha(land.surface(), box_radius_for(7 * cv.scale())));
        cairo_t* rc = rim.cr();
        cairo_save(rc);
        // The mask is a surface in pixels, so the drawing scale is dropped while it is applied.
        cairo_identity_matrix(rc);
        // DEST_OUT removes the copy wherever the blurred shape is dense. Well inside, the blur is
        // still full and everything goes; near the edge it has thinned, so a soft band is left.
        cairo_set_operator(rc, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(rc, 0, 0, 0, 1);
        cairo_mask_surface(rc, inner.get(), 0, 0);
        // ATOP colours just what remains of the band and adds nothing outside it. The restore
        // below brings back the scale and the normal operator.
        cairo_set_operator(rc, CAIRO_OPERATOR_ATOP);
        set_colour(rc, edge);
        cairo_paint(rc);
        cairo_restore(rc);
    }
    cv.paint(land, alpha);
    cv.paint(rim, alpha * 0.9);
}

// Sets no colour, so the same blobs can serve for shallow water and for sand. Callers pass a
// different seed for each blob, so neighbours do not share an outline.
void blob_at(cairo_t* cr, double x, double y, double rx, double ry, uint64_t seed) {
    closed_curve(cr, blob(x, y, rx, ry, 0.12, seed, 14));
    cairo_fill(cr);
}

// Little grass tufts scattered where the ground is clear.
void tufts(cairo_t* cr, const Layout& l, int count, const Rgba& c, uint64_t seed) {
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        // The count is a number of tries, not of tufts. All three random values are drawn before
        // the test, so a refused try uses up as many as an accepted one; moving a stop changes the
        // tufts near it and leaves the others in place.
        double x = rng.range(20, l.w - 20), y = rng.range(80, l.h - 20), k = rng.range(2.5, 4.5);
        if (!l.clear(x, y, 4)) continue;
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, x + b * k * 0.3, y);
            cairo_line_to(cr, x + b * k * 0.8, y - k * (b == 0 ? 1.2 : 0.85));
        }
        cairo_set_line_width(cr, 0.9);
        set_colour(cr, c);
        cairo_stroke(cr);
    }
}

void wave_marks(cairo_t* cr, const Layout& l, int count, uint64_t seed) {
    Rng rng(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(30, l.w - 30), y = rng.range(80, l.h - 20), k = rng.range(6, 10);
        if (!l.clear(x, y, 14)) continue;
        for (int j = 0; j < 2; ++j) {
            // The two arches are centred at x - 0.5 k and x + 0.6 k and are 1.1 k wide, so the
            // first ends where the second begins. At k = 10 the pair spans 22 units, which fits
            // within the radius of 14 given to clear.
            double wx = x + j * k * 1.1 - k * 0.5;
            cairo_move_to(cr, wx - k * 0.55, y);
            cairo_curve_to(cr, wx - k * 0.25, y - k * 0.45, wx + k * 0.25, y - k * 0.45, wx + k * 0.55, y);
        }
        cairo_set_line_width(cr, 1.5);
        set_colour(cr, rgb(0x1f8a86, 0.55));
        cairo_stroke(cr);
    }
}

// A landmark or prop at a fixed place, drawn only if it keeps clear of the stops and trail.
struct Decor {
    // The field order matters: decor_of fills these by position, and gulls pass a nullptr emoji
    // just to reach the angle. For the Emoji kind the pointer must name a picture. A new kind
    // needs a case in draw_decor, and falls under the default in reach unless given its own.
    enum Kind { Emoji, Windmill, Lighthouse, Gull, Crystals, Pines, Fields, RoundTree } kind;
    double x, base, size;
    const char* emoji = nullptr;
    double angle = 0;
    bool mirror = false;
};

void fields_patch(const Canvas& cv, double x, double y, double s) {
    cairo_t* cr = cv.cr();
    const Rgba colours[] = {rgb(0xf2b640), rgb(0x8cc04e), rgb(0xe08a3a), rgb(0xf6d06a), rgb(0x9ccc5a), rgb(0xeaa040)};
    cairo_matrix_t skew;
    // This shear moves a point left by half its depth, turning each rectangle into a leaning plot.
    cairo_matrix_init(&skew, 1, 0, -0.5, 1, 0, 0);
    const double fw = s * 0.42, fh = s * 0.26;
    for (int i = 0; i < 6; ++i) {
        // Three columns by two rows. The second row is also shifted left by half the row step,
        // matching the shear, so the columns run on in a straight slant. For s = 64 it sits 19.6
        // units lower and 9.8 further left.
        double fx = x - s * 0.55 + (i % 3) * (fw + 3) - (i / 3) * (fh + 3) * 0.5, fy = y - s * 0.3 + (i / 3) * (fh + 3);
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_transform(cr, &skew);
        rounded_rect(cr, 0, 0, fw, fh, 3);
        cairo_restore(cr);
        set_colour(cr, colours[i]);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.6);
        set_colour(cr, rgb(0x4e7a2a, 0.85));
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, fx, fy);
        cairo_transform(cr, &skew);
        // Furrows start 3.5 units in and repeat every 3.4 until the plot ends; a plot 16.6 deep,
        // from s = 64, gets four.
        for (double k = 3.5; k < fh; k += 3.4) {
            cairo_move_to(cr, 3, k);
            cairo_line_to(cr, fw - 3, k);
        }
        cairo_restore(cr);
        cairo_set_line_width(cr, 0.7);
        set_colour(cr, colours[i].darker(0.3).alpha(0.5));
        cairo_stroke(cr);
    }
}

void pine_grove(const Canvas& cv, double x, double base, double s, uint64_t seed) {
    cairo_t* cr = cv.cr();
    Rng rng(seed);
    contact_shadow(cv, x, base, s * 0.7, s * 0.14, 0.35);
    // Each row is an x offset, a depth and a height factor, all relative to s. The last two trees
    // stand lowest and are drawn last, so they overlap the three behind.
    const double spots[][3] = {
        {-0.45, -0.12, 0.8}, {0.4, -0.1, 0.85}, {0, -0.2, 1}, {-0.22, 0.05, 0.75}, {0.22, 0.06, 0.7}};
    for (auto& sp : spots)
        conifer(cr, x + sp[0] * s, base + sp[1] * s * 0.4, s * sp[2] * rng.range(0.9, 1.05), rgb(0x2e2866),
                rgb(0x8070cc));
}

void draw_decor(const Canvas& cv, const EmojiBook& e, const Decor& d) {
    switch (d.kind) {
        case Decor::Emoji:
            prop(cv, e, d.emoji, d.x, d.base, d.size, d.angle, d.mirror);
            break;
        case Decor::Windmill:
            windmill(cv, d.x, d.base, d.size);
            break;
        case Decor::Lighthouse:
            lighthouse(cv, d.x, d.base, d.size);
            break;
        case Decor::Gull:
            gull(cv.cr(), d.x, d.base, d.size, d.angle);
            break;
        case Decor::Crystals:
            crystal_cluster(cv, d.x, d.base, d.size);
            break;
        case Decor::Pines:
            // The seed comes from the position, so groves in different places vary. The one at
            // (78, 250) gets 796.
            pine_grove(cv, d.x, d.base, d.size, uint64_t(d.x * 7 + d.base));
            break;
        case Decor::Fields:
            fields_patch(cv, d.x, d.base, d.size);
            break;
        case Decor::RoundTree:
            contact_shadow(cv, d.x + 1, d.base, d.size * 0.42, d.size * 0.1, 0.4);
            round_tree(cv.cr(), d.x, d.base, d.size * 0.38, rgb(0x4f9a46), rgb(0xc8e680));
            break;
    }
}

// How far a decoration reaches around its base point, for the keep-clear test.
double reach(const Decor& d) {
    // A radius used both by clear and for the spacing between decorations, so raising a factor
    // makes that kind harder to place. A tree of size 40 takes 18 units, a fields patch of size 64
    // takes 57.6, and the slim lighthouse less than a third of its size.
    switch (d.kind) {
        case Decor::Gull:
            return d.size * 1.2;
        case Decor::Fields:
            return d.size * 0.9;
        case Decor::Pines:
            return d.size * 0.75;
        case Decor::Lighthouse:
            return d.size * 0.3;
        default:
            return d.size * 0.45;
    }
}

// Where a decoration's footprint is centred: most stand on their base, gulls and fields lie flat.
double foot_y(const Decor& d) {
    // A tree of size 40 based at y = 300 is tested around y = 284, nearer the middle of the
    // picture than its foot.
    return d.kind == Decor::Gull || d.kind == Decor::Fields ? d.base : d.base - d.size * 0.4;
}

// These are wishes, not promises: map_path drops any that fail its tests. Order is priority,
// because an earlier entry holds its place against a later one. Pairs of trees stand close on
// purpose, within the overlap that map_path allows.
std::vector<Decor> decor_of(const std::string& theme) {
    using D = Decor;
    if (theme == "meadow")
        return {{D::Windmill, 112, 236, 92},
                {D::Emoji, 62, 300, 40, "tree"},
                {D::Emoji, 84, 314, 30, "tree", 0, true},
                {D::Emoji, 236, 176, 34, "tree"},
                {D::Emoji, 258, 190, 27, "tree", 0, true},
                {D::Emoji, 226, 246, 40, "map_house"},
                {D::Emoji, 452, 238, 36, "tree"},
                {D::Emoji, 418, 214, 30, "map_cottage", 0, true},
                {D::Emoji, 388, 250, 22, "map_sheep"},
                {D::Emoji, 792, 168, 40, "tree"},
                {D::Emoji, 818, 182, 30, "tree", 0, true},
                {D::Fields, 800, 300, 64},
                {D::Emoji, 806, 452, 36, "map_cottage"},
                {D::Emoji, 838, 470, 28, "tree", 0, true},
                {D::Emoji, 762, 420, 22, "map_sheep", 0, true},
                {D::Fields, 360, 500, 70},
                {D::Emoji, 462, 492, 38, "map_house", 0, true},
                {D::Emoji, 262, 420, 24, "map_sunflower", -0.06},
                {D::Emoji, 278, 432, 27, "map_sunflower", 0.05},
                {D::Emoji, 294, 424, 22, "map_sunflower", 0.1},
                {D::Emoji, 640, 470, 32, "tree"},
                {D::Emoji, 606, 300, 24, "map_sunflower"},
                {D::Emoji, 566, 282, 32, "map_cottage"},
                {D::Emoji, 594, 292, 26, "tree", 0, true},
                {D::Emoji, 420, 424, 26, "map_sheaf", 0.06},
                {D::Emoji, 440, 430, 22, "map_sunflower", -0.04},
                {D::Emoji, 56, 520, 28, "map_sheaf", -0.06},
                {D::Emoji, 78, 528, 22, "map_sheaf", 0.08, true}};
    if (theme == "harbour")
        return {{D::Lighthouse, 96, 262, 124},
                {D::Emoji, 80, 272, 24, "map_rock"},
                {D::Emoji, 112, 276, 20, "map_rock", 0, true},
                {D::Gull, 206, 120, 8, nullptr, 0.1},
                {D::Gull, 232, 138, 6, nullptr, -0.1},
                {D::Gull, 420, 112, 8, nullptr, -0.05},
                {D::Gull, 446, 128, 6, nullptr, 0.12},
                {D::Gull, 792, 104, 8, nullptr, 0.08},
                {D::Gull, 660, 448, 6, nullptr, -0.08},
                {D::Emoji, 424, 236, 42, "map_sailboat"},
                {D::Emoji, 806, 340, 46, "map_sailboat", 0, true},
                {D::Emoji, 372, 510, 34, "map_sailboat"},
                {D::Emoji, 252, 474, 26, "map_rock"},
                {D::Emoji, 272, 482, 18, "map_rock", 0.2, true},
                {D::Emoji, 802, 442, 28, "map_rock", 0, true},
                {D::Emoji, 824, 452, 18, "map_rock"},
                {D::Emoji, 800, 200, 22, "map_rock"},
                {D::Emoji, 470, 470, 20, "map_rock", 0.1}};
    if (theme == "forest")
        return {{D::Pines, 78, 250, 58},
                {D::Pines, 420, 226, 46},
                {D::Pines, 806, 430, 56},
                {D::Pines, 812, 172, 44},
                {D::Pines, 236, 190, 40},
                {D::Crystals, 254, 486, 54},
                {D::Crystals, 796, 290, 48},
                {D::Crystals, 644, 486, 36},
                {D::Crystals, 130, 150, 34},
                {D::Emoji, 58, 512, 30, "mushroom", -0.08},
                {D::Emoji, 80, 520, 20, "mushroom", 0.12, true},
                {D::Emoji, 388, 478, 26, "mushroom"},
                {D::Emoji, 474, 262, 22, "mushroom", 0.1, true},
                {D::Emoji, 728, 440, 24, "mushroom", -0.1},
                {D::Emoji, 160, 320, 22, "butterfly", 0.2},
                {D::Emoji, 82, 410, 34, "owl"}};
    throw std::runtime_error("unknown map theme \"" + theme + "\"");
}

// The country of the meadow and forest pages: one stretch of land under the whole trail.
Points country(const Layout& l) { return blob(l.w * 0.49, l.h * 0.55, l.w * 0.43, l.h * 0.37, 0.09, 500, 26); }

// Trees along the coast of the country, wherever they keep clear of the trail and stops.
std::vector<Decor> coast_trees(const Layout& l, const std::string& theme) {
    std::vector<Decor> out;
    const Points outline = country(l);
    // The same centre as in country, so the trees shrink towards the middle of that outline.
    // Change one and the other has to follow.
    const double cx = l.w * 0.49, cy = l.h * 0.55;
    Rng rng(601);
    for (size_t i = 0; i < outline.size() * 2; ++i) {
        Pt a = outline[i / 2], b = outline[(i / 2 + 1) % outline.size()];
        // Even steps take a corner of the outline and odd ones the middle of the edge after it,
        // wrapping round at the end, so the coast gets two candidates for each corner.
        Pt p = i % 2 ? Pt{(a.first + b.first) / 2, (a.second + b.second) / 2} : a;
        const double k = rng.range(0.88, 0.94);
        // Pulls the point 6 to 12 per cent of the way in from the coast, then 10 units down. On a
        // 900 by 600 page the centre is (441, 330), and an outline point at (828, 330) with k =
        // 0.9 becomes (789.3, 340).
        const double x = cx + (p.first - cx) * k, y = cy + (p.second - cy) * k + 10;
        if (theme == "forest")
            out.push_back({Decor::Pines, x, y, rng.range(30, 42)});
        else if (i % 3 == 1)
            out.push_back({Decor::RoundTree, x, y, rng.range(20, 26)});
        else
            out.push_back({Decor::Emoji, x, y, rng.range(24, 32), "tree", 0, i % 3 == 0});
    }
    return out;
}

Art map_path(const Job& job) {
    const Recipe& s = job.recipe;
    const std::string theme = s.str("theme");
    const Look look = look_of(theme);
    const Layout l = layout_of(s);
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const size_t bonus = l.stops.size() - 1;
    // Leaves the path current without stroking it, so each caller can pick its own width, caps and
    // colour.
    auto trail_path = [&](cairo_t* c) {
        cairo_move_to(c, l.trail[0].first, l.trail[0].second);
        for (const Pt& p : l.trail) cairo_line_to(c, p.first, p.second);
    };
    // The land the trail crosses. The harbour's stops stand on their own sandy isles in shallows;
    // the meadow and the forest are one stretch of country.
    if (theme == "harbour") {
        auto isles = [&](cairo_t* c) {
            for (size_t i = 0; i < l.stops.size(); ++i)
                blob_at(c, l.stops[i].first, l.stops[i].second + 10, i == bonus ? 92 : 84, i == bonus ? 62 : 56,
                        300 + i);
        };
        Canvas shallows = cv.layer();
        cairo_save(shallows.cr());
        set_colour(shallows.cr(), rgb(0x3cc8c0, 0.55));
        isles(shallows.cr());
        cairo_set_line_width(shallows.cr(), 34);
        trail_path(shallows.cr());
        cairo_stroke(shallows.cr());
        cairo_restore(shallows.cr());
        shallows.blur(12);
        cv.paint(shallows);
        // Waves go down before the sand. clear keeps them about 70 units from a level stop, while
        // an isle spreads about 84 to each side, so the wash that follows covers those that
        // overlap.
        wave_marks(cr, l, 70, 401);
        wash(cv, isles, look.land, look.land_edge, 0.95);
        // Beach grass and a shell on each isle.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (size_t i = 0; i < l.stops.size(); ++i) {
            const double x = l.stops[i].first, y = l.stops[i].second, side = i % 2 ? -1 : 1;
            for (int b = 0; b < 2; ++b) {
                const double gx = x + side * (64 + b * 9), gy = y + 26 - b * 12;
                // The grass just fits: beside a level stop the 26 units downward are forgiven,
                // which leaves 64 sideways against a keep-out of 60. The shell and the palm go on
                // the opposite side, and each piece is skipped by itself when its spot is taken.
                if (!l.clear(gx, gy, 4)) continue;
                for (int k = -2; k <= 2; ++k) {
                    cairo_move_to(cr, gx + k * 1.2, gy);
                    cairo_curve_to(cr, gx + k * 1.5, gy - 5, gx + k * 3, gy - 8, gx + k * 4,
                                   gy - 10 + std::abs(k) * 1.5);
                }
                cairo_set_line_width(cr, 1.1);
                set_colour(cr, rgb(0x5a9a48));
                cairo_stroke(cr);
            }
            if (l.clear(x - side * 66, y + 30, 6))
                prop(cv, job.emoji, "map_shell", x - side * 66, y + 34, 12, 0.3 * side);
            if (l.clear(x - side * 70, y - 10, 9))
                prop(cv, job.emoji, "map_palm", x - side * 70, y + 6, 38, -0.05 * side, side > 0);
        }
    } else {
        // One stretch of country under the whole trail, bulging out around each stop.
        auto land = [&](cairo_t* c) {
            closed_curve(c, country(l));
            cairo_fill(c);
            // The bulges keep ground under a stop that lies near or beyond the coast. They are
            // filled in the same colour as the country, and wash flattens them together.
            for (size_t i = 0; i < l.stops.size(); ++i)
                blob_at(c, l.stops[i].first, l.stops[i].second + 6, 100, 74, 501 + i);
        };
        wash(cv, land, look.land, look.land_edge, theme == "forest" ? 0.7 : 0.62);
        // Greener meadows (or moonlit glades) in the country, and a lighter way along the trail,
        // softened together on one layer.
        Canvas soft = cv.layer();
        cairo_t* sc = soft.cr();
        Rng rng(605);
        for (int i = 0; i < 9; ++i) {
            set_colour(sc, theme == "forest" ? rgb(0x4a3890, 0.5) : rgb(0x9cc85a, 0.55));
            blob_at(sc, rng.range(90, l.w - 90), rng.range(130, l.h - 70), rng.range(40, 80), rng.range(26, 44),
                    606 + i);
        }
        trail_path(sc);
        cairo_set_line_width(sc, 64);
        cairo_set_line_cap(sc, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(sc, CAIRO_LINE_JOIN_ROUND);
        set_colour(sc, theme == "forest" ? rgb(0xe8dcff, 0.35) : rgb(0xfff4c8, 0.5));
        cairo_stroke(sc);
        soft.blur(9);
        cv.paint(soft);
        // The tufts come after the blurred layer so that they stay crisp and are not veiled by it.
        tufts(cr, l, 260, look.land_edge.alpha(0.45), 402);
    }
    // A worn band under the dots, then the pads the stops stand on.
    {
        Canvas band = cv.layer();
        trail_path(band.cr());
        cairo_set_line_width(band.cr(), 13);
        cairo_set_line_cap(band.cr(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(band.cr(), CAIRO_LINE_JOIN_ROUND);
        set_colour(band.cr(), look.band.alpha(0.4));
        cairo_stroke(band.cr());
        band.blur(2.5);
        cv.paint(band);
    }
    for (size_t i = 0; i < l.stops.size(); ++i) {
        const double x = l.stops[i].first, y = l.stops[i].second, k = i == bonus ? 1.3 : 1;
        cairo_save(cr);
        // Squashing a circle to 0.42 of its height makes a pad seen at a slant. A level stop gets
        // 60 by 25.2 units, centred 24 below it. The gradient is set inside the same scaling, so
        // its fade is squashed to match.
        cairo_translate(cr, x, y + 24 * k);
        cairo_scale(cr, 1, 0.42);
        cairo_arc(cr, 0, 0, 60 * k, 0, 2 * kPi);
        set_radial(cr, 0, 0, 0, 60 * k, {{0, look.pad.alpha(0.9)}, {0.6, look.pad.alpha(0.7)}, {1, look.pad.alpha(0)}});
        cairo_fill(cr);
        cairo_restore(cr);
        contact_shadow(cv, x, y + 40 * k, 36 * k, 8 * k, 0.4);
    }
    // Landmarks first, then the coast's trees where room is left; drawn back to front.
    std::vector<Decor> wanted = decor_of(theme);
    if (theme != "harbour")
        for (const Decor& d : coast_trees(l, theme)) wanted.push_back(d);
    std::vector<Decor> placed;
    for (const Decor& d : wanted) {
        // The same centre and radius are used for the test against the stops and for the test
        // against neighbours. A refused decoration is left out, never moved.
        const double fy = foot_y(d), r = reach(d);
        if (!l.clear(d.x, fy, r)) continue;
        bool free = true;
        // Neighbours may overlap by a fifth of their joined radii. The meadow's trees at (62, 300)
        // and (84, 314) have radii 18 and 13.5, so they need 25.2 units between them; they are
        // 28.4 apart and can both stand.
        for (const Decor& o : placed)
            if (std::hypot(o.x - d.x, foot_y(o) - fy) < (reach(o) + r) * 0.8) free = false;
        if (free) placed.push_back(d);
    }
    // Sorting waits until the places are settled, since the order of the list decides who gets
    // room. Lower bases come later and cover what stands behind them, and the stable sort keeps
    // equal bases in list order.
    std::stable_sort(placed.begin(), placed.end(), [](const Decor& a, const Decor& b) { return a.base < b.base; });
    for (const Decor& d : placed) draw_decor(cv, job.emoji, d);
    if (theme == "forest") {
        // The mist is laid over the finished landmarks, and the fireflies over the mist. Both come
        // before the trail's dots, which therefore stay sharp.
        Canvas mist = cv.layer();
        Rng rng(403);
        for (int i = 0; i < 7; ++i) {
            ellipse(mist.cr(), rng.range(120, l.w - 120), rng.range(150, l.h - 80), rng.range(50, 90),
                    rng.range(10, 16));
            set_colour(mist.cr(), rgb(0xf4eeff, 0.45));
            cairo_fill(mist.cr());
        }
        mist.blur(8);
        cv.paint(mist);
        fireflies(cv, 20, 90, l.w - 40, l.h - 110, 60, rgb(0xd8ff9a, 0.85), 404);
    }
    // The trail's dots: cream pebbles with a dark edge and a soft shadow, readable on any tint.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // Pebbles 9.2 units long every 13 leave gaps of 3.8 between them.
            for (auto& [p, a] : trail_marks(l, 13)) {
                cairo_save(c);
                cairo_translate(c, p.first, p.second);
                cairo_rotate(c, a);
                ellipse(c, 0, 0, 4.6, 3.4);
                cairo_restore(c);
                // Set after the restore, so each pebble is lit from straight above whichever way
                // the trail turns; only its outline follows the angle.
                set_linear(c, 0, p.second - 3.4, 0, p.second + 3.4, {{0, rgb(0xfffcf0)}, {1, rgb(0xf0d49a)}});
                cairo_fill_preserve(c);
                cairo_set_line_width(c, 1.1);
                set_colour(c, look.dot_ink.alpha(0.85));
                cairo_stroke(c);
            }
        },
        0, 1.4, 1.2, look.dot_ink.alpha(0.5));
    return cv.finish(s.origin);
}

}  // namespace

// One painter serves all three worlds; the recipe's "theme" chooses between them.
void add_map_path_painters(PainterTable& t) { t["map_path"] = map_path; }

}  // namespace baker
