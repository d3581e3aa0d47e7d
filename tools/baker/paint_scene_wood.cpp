// The Enchanted Wood: old trunks round a misty clearing, a path to a gate of standing stones, a
// pond, a mossy log and a stump. At night the moon stands in the clearing, the blue toadstools
// and the carved stones glow and fireflies come out.
#include <cmath>
#include <tuple>
#include <vector>

#include "landscape.h"
#include "paint_scene_wood_parts.h"
#include "scene_paint.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

namespace {

const Rgba kBark = rgb(0x5e4a3a), kMistTop = rgb(0x35605a), kMist = rgb(0xa4c4a8), kMistLow = rgb(0xdcebd0);
const Rgba kSun = rgb(0xfff4cc), kLeafDark = rgb(0x1e3a22), kLeafLit = rgb(0x6a9a48);

// The colour of a rank of far trees: the farthest (0) is nearly lost in the mist.
Rgba far_tone(int layer) { return kMist.mix(rgb(0x2e4a3e), 0.18 + 0.22 * layer); }

void far_trunk(cairo_t* cr, double x, double w, double base, const Rgba& c, int lit) {
    poly(cr, {{x - w * 0.45, -10},
              {x + w * 0.45, -10},
              {x + w * 0.55, base - 14},
              {x + w * 0.85, base + 1},
              {x - w * 0.85, base + 1},
              {x - w * 0.55, base - 14}});
    set_colour(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, x + lit * w * 0.45, -10);
    cairo_line_to(cr, x + lit * w * 0.55, base - 14);
    cairo_set_line_width(cr, std::max(1.0, w * 0.12));
    set_colour(cr, c.lighter(0.25).alpha(0.6));
    cairo_stroke(cr);
}

// Mist, the light of the clearing, and three ranks of trees fading into it.
void mist_and_far_trees(const SceneBrush& b, double ground, const std::vector<double>& glow) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), gx = glow[0], gy = glow[1], gr = glow[2];
    cairo_rectangle(cr, 0, 0, W, ground + 20);
    set_linear(cr, 0, 0, 0, ground + 20, {{0, kMistTop}, {0.55, kMist}, {1, kMistLow}});
    cairo_fill(cr);
    add_glow(cr, gx, gy, gr, kSun.alpha(0.85));
    Rng rng(b.seed() + 1);
    for (int layer = 0; layer < 3; ++layer) {
        const Rgba c = far_tone(layer);
        const double base = ground + 2 + layer * 5, gap = 46 + layer * 34;
        // Leaves high up close the roof of the wood, thinner over the clearing.
        for (double x = -30; x < W + 40; x += 46 - layer * 6) {
            double d = std::abs(x - gx);
            if (d < gap + 60 && rng.uniform() < 0.8) continue;
            double h = 60 + layer * 30 + rng.range(-10, 20);
            foliage(cr, x, rng.range(-10, 20) + (d < 200 ? -20 : 0), 90 + layer * 20, h, c.darker(0.12),
                    c.lighter(0.12), uint32_t(rng.next()), 8);
        }
        for (double x = rng.range(-10, 20); x < W + 20; x += rng.range(28, 56) + layer * 14) {
            if (std::abs(x - gx) < gap) continue;
            double w = rng.range(5, 10) + layer * 7;
            far_trunk(cr, x, w, base, c, x < gx ? 1 : -1);
        }
        // A veil of mist in front of each rank, thickest low down.
        cairo_rectangle(cr, 0, ground - 160, W, 180);
        set_linear(cr, 0, ground - 160, 0, ground + 20,
                   {{0, kMistLow.alpha(0)}, {0.7, kMistLow.alpha(0.22)}, {1, kMistLow.alpha(0.5)}});
        cairo_fill(cr);
    }
    // Light pouring out of the clearing through the mist.
    for (int i = 0; i < 5; ++i) {
        double a = -0.7 + i * 0.35 + rng.range(-0.08, 0.08), spread = rng.range(0.05, 0.1), len = 520;
        Pts beam = {{gx + std::sin(a - spread) * 20, gy - 150},
                    {gx + std::sin(a + spread) * 20, gy - 150},
                    {gx + std::sin(a + spread) * len, gy + len * 0.9},
                    {gx + std::sin(a - spread) * len, gy + len * 0.9}};
        light_shaft(cv, beam, kSun.alpha(0.22), kSun.alpha(0), 10);
    }
}

void forest_floor(const SceneBrush& b, double ground, const std::vector<double>& glow) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    cairo_rectangle(cr, 0, ground, W, H - ground);
    set_linear(cr, 0, ground, 0, H,
               {{0, rgb(0xb4c89c)}, {0.12, rgb(0x7ea254)}, {0.45, rgb(0x557e32)}, {1, rgb(0x34561e)}});
    cairo_fill(cr);
    // Dappled light on the moss, stronger towards the clearing.
    Rng rng(b.seed() + 5);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < 60; ++i) {
        double y = ground + std::pow(rng.uniform(), 1.4) * (H - ground), x = rng.range(0, W);
        double k = (y - ground) / (H - ground), near_glow = std::exp(-std::pow((x - glow[0]) / 260, 2));
        double rx = 10 + k * 40 * rng.range(0.5, 1.2), ry = rx * (0.18 + k * 0.12);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx, ry);
        set_radial(cr, 0, 0, 0, 1, {{0, kSun.alpha(0.1 + 0.12 * near_glow)}, {1, kSun.alpha(0)}});
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // Tufts and moss texture, larger nearer.
    for (double y = ground + 4; y < H; y += 6 + (y - ground) * 0.07)
        grass_row(cr, 0, W, y, 1.5 + (y - ground) * 0.045, rgb(0x2e5220), rgb(0x9cc462), uint32_t(y * 7 + 3), 0.22);
    // Fallen leaves.
    const Rgba leaves[] = {rgb(0xc8742a), rgb(0xa8501e), rgb(0xd8a040), rgb(0x8a6a2a)};
    for (int i = 0; i < 110; ++i) {
        double y = ground + 10 + std::pow(rng.uniform(), 0.8) * (H - ground), x = rng.range(0, W);
        double k = (y - ground) / (H - ground), s = 1.5 + k * 4;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.range(0, kPi));
        cairo_scale(cr, 1, 0.45);
        ellipse(cr, 0, 0, s, s * 0.55);
        cairo_restore(cr);
        set_colour(cr, leaves[rng.next() % 4].alpha(0.85));
        cairo_fill(cr);
    }
}

// The centre and half width of the painted path at d (0 near, 1 far), as winding_path lays it,
// so that what lies on the path lands on it.
struct PathPoint {
    double x, y, half;
};
PathPoint path_at(const PathPlan& p, double d) {
    const double depth = 1 - std::pow(1 - d, 1.7);
    return {p.near_x + (p.far_x - p.near_x) * depth + p.swing * (1 - depth) * std::sin(d * p.turns * 2 * kPi + p.phase),
            p.near_y + (p.far_y - p.near_y) * depth, (p.far_w + (p.near_w - p.far_w) * std::pow(1 - depth, 1.4)) / 2};
}

void forest_path(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto p = b.nums("path", 9);
    const PathPlan recipe{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]};
    winding_path(cv, recipe, rgb(0x8a6c4a), rgb(0xcfc8a6), rgb(0x2a3a18, 0.5));
    Rng rng(b.seed() + 7);
    // Trodden earth: grit, then pebbles and a few leaves, all smaller with distance.
    for (int i = 0; i < 700; ++i) {
        const double d = std::pow(rng.uniform(), 1.3);
        const PathPoint q = path_at(recipe, d);
        const double k = 1 - d, x = q.x + rng.range(-0.92, 0.92) * q.half, y = q.y + rng.range(-3, 3) * k;
        cairo_arc(cr, x, y, 0.3 + k * rng.range(0.3, 1.1), 0, 2 * kPi);
        set_colour(cr, rng.uniform() < 0.55 ? rgb(0x4a3620, 0.35) : rgb(0xf4ead0, 0.3));
        cairo_fill(cr);
    }
    for (int i = 0; i < 60; ++i) {
        const double d = std::pow(rng.uniform(), 1.2);
        const PathPoint q = path_at(recipe, d);
        const double k = 1 - d, x = q.x + rng.range(-0.85, 0.85) * q.half, y = q.y, r = 0.8 + k * rng.range(1.5, 4.5);
        contact_shadow(cv, x + r * 0.2, y + r * 0.35, r * 1.2, r * 0.5, 0.35);
        ellipse(cr, x, y, r, r * 0.62);
        set_linear(cr, 0, y - r * 0.6, 0, y + r * 0.6, {{0, rgb(0xd8d4c4)}, {1, rgb(0x8a8474)}});
        cairo_fill(cr);
    }
    const Rgba leaves[] = {rgb(0xc8742a), rgb(0xa8501e), rgb(0xd8a040)};
    for (int i = 0; i < 40; ++i) {
        const double d = rng.uniform() * 0.8;
        const PathPoint q = path_at(recipe, d);
        const double k = 1 - d, s = 1.5 + k * 4;
        cairo_save(cr);
        cairo_translate(cr, q.x + rng.range(-0.9, 0.9) * q.half, q.y);
        cairo_rotate(cr, rng.range(0, kPi));
        cairo_scale(cr, 1, 0.45);
        ellipse(cr, 0, 0, s, s * 0.55);
        cairo_restore(cr);
        set_colour(cr, leaves[rng.next() % 3].alpha(0.9));
        cairo_fill(cr);
    }
    // Grass leaning in over both verges.
    for (double d = 0; d < 0.97; d += 0.012) {
        const PathPoint q = path_at(recipe, d);
        const double k = 1 - d, h = 2 + k * 10;
        for (int side : {-1, 1})
            grass_row(cr, q.x + side * q.half - h * 0.6, q.x + side * q.half + h * 0.3 * side, q.y, h, rgb(0x2e5220),
                      rgb(0x9cc462), uint32_t(d * 1000) + uint32_t(side + 5), 0.9);
    }
}

// Mist lying on the far ground, over the end of the path.
void ground_mist(const SceneBrush& b, double ground) {
    cairo_t* cr = b.cv.cr();
    cairo_rectangle(cr, 0, ground - 4, b.cv.w(), 76);
    set_linear(cr, 0, ground - 4, 0, ground + 72,
               {{0, kMistLow.alpha(0.8)}, {0.4, kMistLow.alpha(0.3)}, {1, kMistLow.alpha(0)}});
    cairo_fill(cr);
}

void stones(const SceneBrush& b) {
    uint32_t k = 0;
    for (const auto& s : b.rows("stones", 5)) standing_stone(b.cv, s[0], s[1], s[2], s[3], s[4], b.seed() + 20 + k++);
    auto l = b.nums("lintel", 4);
    lintel(b.cv, l[0], l[1], l[2], l[3], b.seed() + 30);
}

void toadstools(const SceneBrush& b) {
    for (const auto& t : b.rows("toadstools", 4))
        toadstool(b.cv, t[0], t[1], t[2], int(t[3]), t[2] * (t[0] < 437 ? 0.12 : -0.12));
}

// The frame: fern clumps at the foot of the big trees, grass in front, leaves hanging from above.
void near_frame(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    uint32_t k = 0;
    for (const auto& f : b.rows("ferns", 3))
        fern_clump(cr, f[0], f[1], f[2], 2.6, rgb(0x24481c), rgb(0x8cc454), b.seed() + 100 + k++);
    grass_row(cr, 0, W, H - 70, 26, rgb(0x24481a), rgb(0x7aa848), b.seed() + 61, 0.5);
    grass_row(cr, 0, W, H - 40, 34, rgb(0x1e3e16), rgb(0x6a9a40), b.seed() + 62, 0.8);
    for (double x : {-20.0, 100.0, W - 130, W + 10})
        foliage(cr, x, 20, 190, 90, kLeafDark, kLeafLit, b.seed() + uint32_t(x + 40), 20);
    // Hanging strands of leaves under the canopy.
    Rng rng(b.seed() + 63);
    for (double x : {70.0, 150.0, 200.0, W - 150, W - 70}) {
        double len = rng.range(60, 120);
        cairo_move_to(cr, x, 30);
        cairo_curve_to(cr, x + 4, 30 + len * 0.4, x - 4, 30 + len * 0.7, x + 2, 30 + len);
        cairo_set_line_width(cr, 1.2);
        set_colour(cr, kLeafDark);
        cairo_stroke(cr);
        for (double t = 0.1; t <= 1; t += 0.09) {
            double ly = 30 + len * t, lx = x + std::sin(t * 9) * 3;
            for (int side : {-1, 1}) {
                cairo_save(cr);
                cairo_translate(cr, lx, ly);
                cairo_rotate(cr, side * rng.range(0.5, 1.1));
                cairo_move_to(cr, 0, 0);
                cairo_curve_to(cr, side * 3, 2, side * 6, 4, side * 8, 8);
                cairo_curve_to(cr, side * 4, 8, side * 1, 5, 0, 0);
                cairo_restore(cr);
                set_colour(cr, kLeafDark.mix(kLeafLit, rng.range(0.3, 1)));
                cairo_fill(cr);
            }
        }
    }
}

}  // namespace

void paint_wood(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    const double H = cv.h();
    const double ground = b.num("far_ground");
    const auto glow = b.nums("glow", 3);
    const uint32_t seed = b.seed();

    // Far: mist, light and trees, the floor, the path to the clearing and the stones by it.
    mist_and_far_trees(b, ground, glow);
    forest_floor(b, ground, glow);
    forest_path(b);
    ground_mist(b, ground);
    stones(b);
    b.decor("far");

    // Middle: the nearer trunks, the pond, the big trees and what grows on them.
    uint32_t k = 0;
    for (const auto& t : b.rows("mid_trunks", 3))
        wood_trunk(cv, t[0] - t[1] / 2, t[1], t[2], t[0] < glow[0] ? 1 : -1, kBark.lighter(0.1), 0.3, seed + 40 + k++);
    auto pd = b.nums("pond", 4);
    forest_pond(cv, pd[0], pd[1], pd[2], pd[3], b.rows("lily_pads", 3), seed + 50);
    uint32_t n = 0;
    for (const auto& f : b.rows("small_ferns", 3))
        fern_clump(cv.cr(), f[0], f[1], f[2], 2.2, rgb(0x2e5a22), rgb(0xa0d060), seed + 110 + n++);
    for (const auto& f : b.rows("bluebells", 3)) bluebells(cv.cr(), f[0], f[1], f[2], seed + 130 + n++);
    for (const auto& t : b.rows("trunks", 3))
        wood_trunk(cv, t[0], t[1], t[2], t[0] < glow[0] ? 1 : -1, kBark, 0, seed + 40 + k++);
    auto bo = b.nums("bough", 5);
    wood_bough(cv, bo[0], bo[1], bo[2], bo[3], bo[4], seed + 55);
    for (const auto& f : b.rows("fungi", 3)) shelf_fungus(cv, f[0], f[1], f[2], seed + 60 + k++);
    auto ho = b.nums("hollow", 4);
    trunk_hollow(cv, ho[0], ho[1], ho[2], ho[3]);
    auto lg = b.nums("log", 4);
    fallen_log(cv, lg[0], lg[1], lg[2], lg[3], seed + 70);
    auto st = b.nums("stump", 4);
    tree_stump(cv, st[0], st[1], st[2], st[3], seed + 75);
    toadstools(b);
    // The painted things of the wood, one for each tree, stone, fungus, plant and pad the rows
    // hold, and the lintel, pond, bough, hollow, log and stump.
    int painted = 6;
    for (const char* row :
         {"stones", "mid_trunks", "trunks", "fungi", "toadstools", "ferns", "small_ferns", "bluebells", "lily_pads"})
        painted += int(b.scene.backdrop[row].size());
    b.props(painted);
    b.decor("mid");

    near_frame(b);
    b.decor("near");
    // Pollen drifting in the light, and the soft green dark at the edges.
    motes(cv, {{glow[0] - 300, 60}, {glow[0] + 300, 60}, {glow[0] + 360, H - 100}, {glow[0] - 360, H - 100}}, 90,
          rgb(0xfff6d0, 0.85), seed + 80);
    vignette(cv, 0.4, rgb(0x0a1a08));
}

void night_wood(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double H = cv.h();
    const auto glow = b.nums("glow", 3);
    const uint32_t seed = b.seed();
    // The moon in the clearing and its cold light falling through the trees.
    const double mx = glow[0] + 10, my = glow[1] - 64;
    add_glow(cr, mx, my, 200, rgb(0x6a88d8, 0.45));
    soft_dot(cr, mx, my, 46, rgb(0xdde8ff, 0.6));
    cairo_arc(cr, mx, my, 19, 0, 2 * kPi);
    set_radial2(cr, mx - 6, my - 6, 0, mx, my, 19, {{0, rgb(0xffffff)}, {1, rgb(0xd8e0f4)}});
    cairo_fill(cr);
    for (auto [dx, dy, r] : {std::tuple{-6.0, 4.0, 3.5}, {5.0, -3.0, 2.5}, {4.0, 8.0, 2.0}}) {
        cairo_arc(cr, mx + dx, my + dy, r, 0, 2 * kPi);
        set_colour(cr, rgb(0xb8c4e0, 0.5));
        cairo_fill(cr);
    }
    starfield(cr, glow[0] - 90, 40, 180, 90, 22, seed + 90, 140);
    Pts beam = {{mx - 16, my}, {mx + 16, my}, {mx + 150, H - 90}, {mx - 110, H - 90}};
    light_shaft(cv, beam, rgb(0x9ab4ff, 0.16), rgb(0x9ab4ff, 0.02), 12);
    // The moon in the pond.
    auto pd = b.nums("pond", 4);
    add_glow(cr, pd[0] + pd[2] * 0.2, pd[1] - pd[3] * 0.2, 30, rgb(0xc8d8ff, 0.35));
    // The carved spirals and the blue toadstools give their own light.
    for (const auto& s : b.rows("stones", 5)) {
        glow_of(
            cv, [&](cairo_t* c) { stone_rune(c, s[0], s[1], s[2], s[3], s[4], rgb(0x70f0ff), 3); }, 4, rgb(0x40d8ff),
            1.5);
        stone_rune(cr, s[0], s[1], s[2], s[3], s[4], rgb(0xc8fcff, 0.9), 1.4);
    }
    for (const auto& t : b.rows("toadstools", 4)) {
        if (int(t[3]) != 1) continue;
        add_glow(cr, t[0], t[1] - t[2] * 1.5, t[2] * 4, rgb(0x58d8ff, 0.5));
        add_glow(cr, t[0], t[1] - t[2] * 1.5, t[2] * 1.2, rgb(0xb0f4ff, 0.45));
    }
    fireflies(cv, 120, 140, 640, 330, 46, rgb(0xd8ff70, 0.9), seed + 91);
    // Will-o'-the-wisps drifting low over the moss.
    Rng rng(seed + 92);
    for (int i = 0; i < 4; ++i) {
        double x = rng.range(140, 740), y = rng.range(300, 440);
        add_glow(cr, x, y, 26, rgb(0x80c8ff, 0.4));
        soft_dot(cr, x, y, 4, rgb(0xe8f8ff, 0.9));
    }
}

}  // namespace baker
