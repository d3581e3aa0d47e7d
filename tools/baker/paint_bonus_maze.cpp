// The world-3 bonus: the captain's desk, the frame the map lies in, and the nine tiles of the
// treasure map. The whole map is drawn once per tile, in map units (390 x 390), turned back by
// the tile's right angle and clipped to the tile, so the tile reads right at that angle only.
//
// The trail is a tree through all nine tiles with no straight or four-way tile: every tile has
// one, two (a bend) or three (a fork) ends on its edges, so no quarter turn other than the right
// one lets it join its neighbours.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "map_art.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

constexpr double kMap = 390, kTile = 130;
const Rgba kInk = rgb(0x5a3418);
const Rgba kShadow = rgb(0x2a1406);
const Rgba kTrail = rgb(0xb03a22);

struct Pt {
    double x, y;
};

// Where the trail crosses each tile edge: the edge's midpoint, leaving straight across it.
enum Side { N, E, S, W };
Pt edge_mid(int row, int col, Side s) {
    const double x0 = col * kTile, y0 = row * kTile, h = kTile / 2;
    switch (s) {
        case N:
            return {x0 + h, y0};
        case E:
            return {x0 + kTile, y0 + h};
        case S:
            return {x0 + h, y0 + kTile};
        default:
            return {x0, y0 + h};
    }
}
Pt inward(Side s, double d) {
    switch (s) {
        case N:
            return {0, d};
        case E:
            return {-d, 0};
        case S:
            return {0, -d};
        default:
            return {d, 0};
    }
}

// One stretch of trail: from an edge (or a point) to a point, as a cubic.
struct Leg {
    Pt a, c1, c2, b;
};
Leg from_edge(int row, int col, Side s, Pt to, Pt to_ctrl) {
    Pt m = edge_mid(row, col, s), in = inward(s, 42);
    return {m, {m.x + in.x, m.y + in.y}, to_ctrl, to};
}
Leg edge_to_edge(int row, int col, Side s1, Side s2) {
    Pt a = edge_mid(row, col, s1), b = edge_mid(row, col, s2);
    Pt i1 = inward(s1, 55), i2 = inward(s2, 55);
    return {a, {a.x + i1.x, a.y + i1.y}, {b.x + i2.x, b.y + i2.y}, b};
}

// The trail, tile by tile (rows from the top): the ship's tile (row 1, col 0) sends it north;
// it bends east, forks south and east along the top, and ends at the treasure (row 2, col 2).
// The volcano (top right) and the skull (bottom left) are dead ends.
std::vector<Leg> trail() {
    std::vector<Leg> legs;
    legs.push_back(edge_to_edge(0, 0, S, E));                    // 1: a bend
    legs.push_back(edge_to_edge(0, 1, W, E));                    // 2: a fork...
    legs.push_back(from_edge(0, 1, S, {195, 66}, {195, 86}));    //    ...south
    legs.push_back(from_edge(0, 2, W, {318, 80}, {296, 80}));    // 3: to the volcano
    legs.push_back(from_edge(1, 0, N, {84, 212}, {70, 196}));    // 4: down to the jetty
    legs.push_back(edge_to_edge(1, 1, N, S));                    // 5: a fork...
    legs.push_back(from_edge(1, 1, E, {196, 195}, {222, 200}));  //    ...east
    legs.push_back(edge_to_edge(1, 2, W, S));                    // 6: a bend
    legs.push_back(from_edge(2, 0, E, {74, 322}, {98, 334}));    // 7: to the skull
    legs.push_back(edge_to_edge(2, 1, N, W));                    // 8: a bend
    legs.push_back(from_edge(2, 2, N, {318, 318}, {326, 296}));  // 9: to the treasure
    return legs;
}

void leg_path(cairo_t* cr, const Leg& l) {
    cairo_move_to(cr, l.a.x, l.a.y);
    cairo_curve_to(cr, l.c1.x, l.c1.y, l.c2.x, l.c2.y, l.b.x, l.b.y);
}

// The island's coast, clockwise from the top left; the bay on the left holds the ship.
const Points& coast() {
    static const Points pts = {{30, 44},   {78, 24},   {140, 32},  {200, 22},  {268, 30},  {336, 24},
                               {366, 54},  {368, 124}, {360, 192}, {370, 262}, {362, 330}, {334, 366},
                               {268, 360}, {200, 370}, {130, 362}, {62, 366},  {28, 336},  {30, 290},
                               {70, 272},  {88, 240},  {72, 206},  {28, 186},  {22, 124},  {20, 76}};
    return pts;
}

void wave(cairo_t* cr, double x, double y, double size) {
    for (int i = 0; i < 2; ++i) {
        double wx = x + i * size * 0.9;
        cairo_move_to(cr, wx, y);
        cairo_curve_to(cr, wx + size * 0.25, y - size * 0.32, wx + size * 0.55, y - size * 0.32, wx + size * 0.9, y);
    }
}

// An inked hill with its lit and shaded flanks.
void hill(cairo_t* cr, double cx, double base, double w, double h) {
    cairo_move_to(cr, cx - w / 2, base);
    cairo_curve_to(cr, cx - w * 0.2, base - h * 0.9, cx - w * 0.1, base - h, cx, base - h);
    cairo_curve_to(cr, cx + w * 0.1, base - h, cx + w * 0.2, base - h * 0.9, cx + w / 2, base);
    cairo_close_path(cr);
    set_linear(cr, cx - w / 2, 0, cx + w / 2, 0, {{0, rgb(0xd7b47a)}, {0.5, rgb(0xc79a5c)}, {1, rgb(0x9c7040)}});
    cairo_fill_preserve(cr);
    set_colour(cr, kInk.alpha(0.85));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Hatching on the shaded side.
    for (int i = 1; i <= 3; ++i) {
        double t = i / 4.0;
        cairo_move_to(cr, cx + w * 0.08 * i, base - h * (1 - t) * 0.9);
        cairo_line_to(cr, cx + w * 0.12 * i, base - 2);
    }
    cairo_set_line_width(cr, 0.7);
    set_colour(cr, kInk.alpha(0.45));
    cairo_stroke(cr);
}

// A small wooden chest with gold bands and coins heaped in its open lid.
void chest(const Canvas& cv, const EmojiBook& emoji, double cx, double base, double w) {
    const double h = w * 0.62, x = cx - w / 2, y = base - h;
    contact_shadow(cv, cx, base, w * 0.62, w * 0.12, 0.45);
    cairo_t* cr = cv.cr();
    // The raised lid behind.
    rounded_rect(cr, x + 1, y - h * 0.78, w - 2, h * 0.8, w * 0.16);
    set_linear(cr, 0, y - h * 0.8, 0, y, {{0, rgb(0x8a4e22)}, {1, rgb(0x5e3016)}});
    cairo_fill_preserve(cr);
    set_colour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double dx : {-0.26, 0.04, 0.28}) emoji.draw_centre(cr, "coin", cx + dx * w, y - 1, w * 0.34, dx);
    emoji.draw_centre(cr, "gem", cx + w * 0.1, y - w * 0.14, w * 0.3, 0.2);
    // The box.
    rounded_rect(cr, x, y, w, h, w * 0.08);
    set_linear(cr, 0, y, 0, base, {{0, rgb(0xc07a3c)}, {1, rgb(0x7a4220)}});
    cairo_fill_preserve(cr);
    set_colour(cr, kInk);
    cairo_stroke(cr);
    for (double bx : {0.18, 0.82}) {
        cairo_rectangle(cr, x + w * bx - w * 0.05, y, w * 0.1, h);
        set_linear(cr, 0, y, 0, base, {{0, rgb(0xffe08a)}, {1, rgb(0xc98a34)}});
        cairo_fill(cr);
    }
    rounded_rect(cr, cx - w * 0.08, y + h * 0.2, w * 0.16, h * 0.34, 1.5);
    set_colour(cr, rgb(0xffd34e));
    cairo_fill(cr);
    sparkle(cr, cx + w * 0.42, y - h * 0.5, w * 0.16, rgb(0xfff6c8));
}

// The whole map in map units, on a canvas of its own.
void draw_map(const Canvas& cv, const Job& job) {
    cairo_t* cr = cv.cr();
    const Palette& p = job.pal();
    const EmojiBook& emoji = job.emoji;

    // The sea, with its lighter shallows along the coast.
    cairo_rectangle(cr, -20, -20, kMap + 40, kMap + 40);
    set_radial(cr, kMap / 2, kMap / 2, kMap * 0.3, kMap * 0.75, {{0, rgb(0x8fcfc0)}, {1, rgb(0x4f9f98)}});
    cairo_fill(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (auto [width, a] : {std::pair{26.0, 0.18}, {14.0, 0.3}}) {
        closed_curve(cr, coast());
        cairo_set_line_width(cr, width);
        set_colour(cr, rgb(0xe8fff4, a));
        cairo_stroke(cr);
    }
    set_colour(cr, rgb(0x2f6f6a, 0.55));
    cairo_set_line_width(cr, 1.1);
    for (auto [wx, wy] : {std::pair{40.0, 14.0},
                          {210.0, 10.0},
                          {372.0, 100.0},
                          {376.0, 300.0},
                          {290.0, 382.0},
                          {96.0, 382.0},
                          {6.0, 150.0},
                          {12.0, 316.0},
                          {300.0, 12.0}})
        wave(cr, wx - 8, wy, 9);
    cairo_stroke(cr);

    // The land: parchment with grain, inked coast.
    Canvas land = cv.layer();
    closed_curve(land.cr(), coast());
    set_radial(land.cr(), kMap * 0.45, kMap * 0.42, 20, kMap * 0.62,
               {{0, p("cream")}, {0.55, p("parchment")}, {1, p("parchment_dark")}});
    cairo_fill(land.cr());
    apply_grain(land.surface(), 0.16, 6, 903);
    cv.paint(land);
    closed_curve(cr, coast());
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, kInk.alpha(0.9));
    cairo_stroke(cr);

    // Scenery, kept off the trail.
    hill(cr, 156, 120, 34, 26);
    hill(cr, 176, 124, 26, 19);
    hill(cr, 236, 348, 40, 30);
    hill(cr, 214, 352, 26, 18);
    hill(cr, 110, 126, 24, 16);
    // A lake west of the middle fork.
    closed_curve(cr, blob(156, 182, 17, 13, 0.15, 41, 12));
    set_colour(cr, rgb(0x7cc4b8));
    cairo_fill_preserve(cr);
    set_colour(cr, kInk.alpha(0.7));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (auto [x, y, h, e] : {std::tuple{52.0, 76.0, 34.0, "map_palm"},
                              {236.0, 124.0, 26.0, "pine"},
                              {222.0, 116.0, 20.0, "pine"},
                              {352.0, 172.0, 30.0, "map_palm"},
                              {110.0, 250.0, 26.0, "map_cottage"},
                              {288.0, 250.0, 20.0, "map_rock"},
                              {282.0, 342.0, 30.0, "map_palm"},
                              {232.0, 250.0, 22.0, "pine"},
                              {160.0, 296.0, 18.0, "map_rock"}})
        prop(cv, emoji, e, x, y, h);

    // A compass rose above the skull, north up on the finished map.
    {
        const double cx = 104, cy = 288, r = 12;
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        set_colour(cr, p("cream").alpha(0.8));
        cairo_fill_preserve(cr);
        set_colour(cr, kInk.alpha(0.8));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            double a = -kPi / 2 + i * kPi / 2, len = i == 0 ? r * 1.5 : r * 0.95;
            cairo_move_to(cr, cx + std::cos(a - kPi / 2) * 3, cy + std::sin(a - kPi / 2) * 3);
            cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
            cairo_line_to(cr, cx + std::cos(a + kPi / 2) * 3, cy + std::sin(a + kPi / 2) * 3);
            cairo_close_path(cr);
            set_colour(cr, i == 0 ? p("terracotta") : kInk.alpha(0.8));
            cairo_fill(cr);
        }
    }

    // The trail: a worn sandy track with the red dashes of the route along it.
    const std::vector<Leg> legs = trail();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Leg& l : legs) leg_path(cr, l);
    cairo_set_line_width(cr, 17);
    set_colour(cr, kInk.alpha(0.28));
    cairo_stroke(cr);
    for (const Leg& l : legs) leg_path(cr, l);
    cairo_set_line_width(cr, 14);
    set_colour(cr, rgb(0xe9cf9a));
    cairo_stroke(cr);
    for (const Leg& l : legs) leg_path(cr, l);
    const double dash[] = {6, 5};
    cairo_set_dash(cr, dash, 2, 2);
    cairo_set_line_width(cr, 3.4);
    set_colour(cr, kTrail);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // The ends: the ship and its jetty, the volcano, the skull, and the X with the treasure.
    cairo_set_line_width(cr, 3);
    set_colour(cr, rgb(0x7a4a22));
    for (double k : {0.0, 7.0, 14.0}) {
        cairo_move_to(cr, 84 - k * 1.4, 214 + k * 0.4);
        cairo_line_to(cr, 80 - k * 1.4, 222 + k * 0.4);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 86, 216);
    cairo_line_to(cr, 58, 226);
    cairo_set_line_width(cr, 5);
    set_colour(cr, rgb(0x9a6030));
    cairo_stroke(cr);
    with_shadow(
        cv, [&](cairo_t* c) { emoji.draw_centre(c, "map_sailboat", 40, 236, 38); }, 1, 2, 2, kShadow.alpha(0.4));
    prop(cv, emoji, "maze_volcano", 334, 98, 50);
    prop(cv, emoji, "maze_skull", 60, 338, 30);
    for (int k = 0; k < 2; ++k) {
        double a = k ? -1 : 1;
        cairo_move_to(cr, 318 - 13, 322 - 13 * a);
        cairo_line_to(cr, 318 + 13, 322 + 13 * a);
    }
    cairo_set_line_width(cr, 5);
    set_colour(cr, kTrail);
    cairo_stroke(cr);
    chest(cv, emoji, 344, 348, 32);
}

// One tile of the map: the map turned back by the tile's right angle about the tile's centre.
Art maze_piece(const Job& job) {
    const Recipe& s = job.recipe;
    const int n = int(s.num("piece"));
    const double turn = s.num("turn");
    const int row = (n - 1) / 3, col = (n - 1) % 3;
    Canvas map(kMap, kMap, 0, s.scale);
    draw_map(map, job);
    Canvas cv(s.w, s.h, 0, s.scale);
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, s.w, s.h);
    cairo_clip(cr);
    cairo_translate(cr, s.w / 2, s.h / 2);
    cairo_rotate(cr, -turn * kPi / 180);
    cairo_scale(cr, s.w / kTile, s.h / kTile);
    cairo_translate(cr, -(col + 0.5) * kTile, -(row + 0.5) * kTile);
    cairo_scale(cr, 1.0 / s.scale, 1.0 / s.scale);  // the map's pixels into map units
    cairo_set_source_surface(cr, map.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
    // A thin gold edge, so the nine tiles read as tiles.
    cairo_rectangle(cr, 0.8, 0.8, s.w - 1.6, s.h - 1.6);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, job.pal()("gold").alpha(0.85));
    cairo_stroke(cr);
    cairo_rectangle(cr, 2.2, 2.2, s.w - 4.4, s.h - 4.4);
    cairo_set_line_width(cr, 0.8);
    set_colour(cr, kShadow.alpha(0.3));
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

// The frame the tiles lie in: dark wood with a gold inlay round a recessed well, whose soft
// shadow shows round the tiles.
Art maze_board(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 24);
    const double w = s.w, h = s.h, o = s.num("opening"), ox = (w - o) / 2, oy = (h - o) / 2;
    auto outer = [&](cairo_t* c) { rounded_rect(c, 0, 0, w, h, 16); };
    with_shadow(
        cv,
        [&](cairo_t* c) {
            outer(c);
            set_linear(c, 0, 0, w, h, {{0, rgb(0x9a5a2a)}, {0.5, rgb(0x74401c)}, {1, rgb(0x4e2810)}});
            cairo_fill(c);
        },
        0, 8, 12, kShadow.alpha(0.6));
    cairo_t* cr = cv.cr();
    Canvas wood = cv.layer();
    outer(wood.cr());
    set_colour(wood.cr(), rgb(0x74401c));
    cairo_fill(wood.cr());
    apply_grain(wood.surface(), 0.22, 9, 57);
    cv.paint(wood, 0.4);
    rounded_rect(cr, 1.5, 1.5, w - 3, h - 3, 15);
    cairo_set_line_width(cr, 2);
    set_linear(cr, 0, 0, 0, h * 0.5, {{0, rgb(0xffd8a0, 0.7)}, {1, rgb(0xffd8a0, 0.05)}});
    cairo_stroke(cr);
    rounded_rect(cr, ox - 7, oy - 7, o + 14, o + 14, 6);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, p("gold").alpha(0.8));
    cairo_stroke(cr);
    for (auto [cx, cy] :
         {std::pair{ox - 7, oy - 7}, {ox + o + 7, oy - 7}, {ox - 7, oy + o + 7}, {ox + o + 7, oy + o + 7}}) {
        cairo_arc(cr, cx, cy, 3.2, 0, 2 * kPi);
        set_colour(cr, p("gold"));
        cairo_fill(cr);
    }
    auto well = [&](cairo_t* c) { cairo_rectangle(c, ox, oy, o, o); };
    well(cr);
    set_colour(cr, rgb(0x2a160a));
    cairo_fill(cr);
    inner_shadow(cv, well, 0, 3, 5, rgb(0x000000, 0.7));
    return cv.finish(s.origin);
}

// The captain's desk: warm planks under a lamp, with the captain's things at the sides.
Art maze_backdrop(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    cairo_rectangle(cr, 0, 0, w, h);
    set_linear(cr, 0, 0, 0, h, {{0, rgb(0x6e3c1a)}, {1, rgb(0x4a2410)}});
    cairo_fill(cr);
    Canvas grain = cv.layer();
    cairo_rectangle(grain.cr(), 0, 0, w, h);
    set_colour(grain.cr(), rgb(0x8a4e22));
    cairo_fill(grain.cr());
    apply_grain(grain.surface(), 0.35, 14, 611);
    cv.paint(grain, 0.45);
    // Plank seams with a lit lip below each.
    for (double y = 64; y < h; y += 96) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
        cairo_set_line_width(cr, 2);
        set_colour(cr, rgb(0x24100a, 0.6));
        cairo_stroke(cr);
        cairo_move_to(cr, 0, y + 1.8);
        cairo_line_to(cr, w, y + 1.8);
        cairo_set_line_width(cr, 1);
        set_colour(cr, rgb(0xd69a58, 0.25));
        cairo_stroke(cr);
    }
    // The lamp's pool of light over the middle of the desk.
    cairo_rectangle(cr, 0, 0, w, h);
    set_radial2(cr, w * 0.42, h * 0.38, 0, w * 0.5, h * 0.5, w * 0.62,
                {{0, rgb(0xffd985, 0.32)}, {0.6, rgb(0xffb060, 0.08)}, {1, rgb(0x000000, 0)}});
    cairo_fill(cr);
    vignette(cv, 0.55, rgb(0x1a0a04));

    // The captain's things, clear of the map in the middle.
    const EmojiBook& e = job.emoji;
    with_shadow(
        cv, [&](cairo_t* c) { e.draw_centre(c, "scroll", 112, 452, 120, -0.35); }, 3, 5, 6, kShadow.alpha(0.55));
    prop(cv, e, "candle", 96, 262, 118);
    soft_dot(cr, 100, 160, 60, rgb(0xffd985, 0.25));
    with_shadow(
        cv, [&](cairo_t* c) { e.draw_centre(c, "compass", 770, 200, 104, 0.25); }, 3, 5, 6, kShadow.alpha(0.55));
    prop(cv, e, "lantern", 784, 470, 112);
    for (auto [x, y, a] : {std::tuple{700.0, 330.0, 0.3}, {726.0, 350.0, -0.2}, {168.0, 540.0, 0.5}})
        with_shadow(
            cv, [&](cairo_t* c) { e.draw_centre(c, "coin", x, y, 30, a); }, 1, 2, 2, kShadow.alpha(0.5));
    return cv.finish(s.origin);
}

}  // namespace

void add_bonus_maze_painters(PainterTable& t) {
    t["maze_backdrop"] = maze_backdrop;
    t["maze_board"] = maze_board;
    t["maze_piece"] = maze_piece;
}

}  // namespace baker
