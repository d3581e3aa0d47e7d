// The Old Attic: a gable room under the roof, honey wood, a round window letting in dusty beams.
#include <cmath>

#include "landscape.h"
#include "scene_paint.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

namespace {

// The furniture, shelves and window take their wood from kWood by lightening or darkening it, so a
// change here shifts the whole room. The rafters, roof boards and floor carry their own browns and
// would have to be matched by hand.
const Rgba kWall = rgb(0x8a5a36), kWood = rgb(0x9a6238), kDark = rgb(0x5a3420), kBrass = rgb(0xd8a848);
const Rgba kLight = rgb(0xffd890);

// The roof's underside above the gable edge from (px, py) down to (ex, ey): boards running to the
// vanishing point and rafters parallel to the gable, spaced wider as they come nearer.
void roof_side(const Canvas& cv, double px, double py, double ex, double ey, double vx, double vy, int side) {
    cairo_t* cr = cv.cr();
    const double corner_x = side < 0 ? -4 : cv.w() + 4;
    // The region is what lies outside the gable edge on this side. It runs 4 past the canvas so
    // that no unpainted sliver shows at the border. The clip that follows lets the boards and
    // rafters below be drawn far too long and still end exactly at the edge.
    Pts region = {{px, py}, {ex, ey}, {corner_x, ey}, {corner_x, -4}, {px, -4}};
    cairo_save(cr);
    poly(cr, region);
    cairo_clip(cr);
    set_linear(cr, ex, ey, px + side * 200, py, {{0, rgb(0x4a2a18)}, {1, rgb(0x2e1a10)}});
    cairo_paint(cr);
    // Roof boards: lines from the vanishing point through points along the gable edge.
    for (int i = 0; i <= 14; ++i) {
        double t = i / 14.0, gx = px + (ex - px) * t, gy = py + (ey - py) * t;
        cairo_move_to(cr, gx, gy);
        cairo_line_to(cr, gx + (gx - vx) * 4, gy + (gy - vy) * 4);
    }
    cairo_set_line_width(cr, 1);
    set_colour(cr, rgb(0x1a0e08, 0.55));
    cairo_stroke(cr);
    // Rafters: beams parallel to the gable edge, nearer ones further out and thicker.
    const double dx = ex - px, dy = ey - py, len = std::hypot(dx, dy);
    // The normal points up and away from the wall only if side matches the direction of ex and the
    // eave is lower than the peak. With side -1, dx is negative and dy positive, so both nx and ny
    // come out negative: up and to the left. A wrong side would send the rafters down across the
    // wall, where the clip hides them.
    const double nx = -dy / len * -side, ny = dx / len * -side;  // outward normal (away from the wall)
    double off = 34;
    for (int i = 0; i < 4; ++i) {
        double thick = 10 + i * 7;
        // The beam overshoots the edge by a full edge length at both ends, so its square ends fall
        // outside the clip.
        Pts beam = {{px + nx * off - dx, py + ny * off - dy},
                    {px + nx * off + dx * 2, py + ny * off + dy * 2},
                    {px + nx * (off + thick) + dx * 2, py + ny * (off + thick) + dy * 2},
                    {px + nx * (off + thick) - dx, py + ny * (off + thick) - dy}};
        poly(cr, beam);
        set_linear(cr, px + nx * off, py + ny * off, px + nx * (off + thick), py + ny * (off + thick),
                   {{0, rgb(0x7a4a2a)}, {0.35, rgb(0x5e3820)}, {1, rgb(0x3a2214)}});
        cairo_fill(cr);
        // Both the thickness and the gap grow with i to suggest perspective. The rafters start 34,
        // 66, 125 and 211 out from the edge, are 10, 17, 24 and 31 thick, and leave gaps of 22, 42
        // and 62 between them.
        off += thick + 22 + i * 20;
    }
    cairo_restore(cr);
}

// Painted from the back forwards: the view, the bars, the sheen, then the frame. The frame must
// come last, because its ring from r to r + 11 hides the bar ends and the hard edge of the clipped
// sky. night_attic repeats this geometry, so the tree positions and bar sizes have to be changed
// in both places.
void round_window(const Canvas& cv, double cx, double cy, double r, uint32_t seed) {
    cairo_t* cr = cv.cr();
    // Sky through the glass: warm afternoon with a few soft clouds and far treetops.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    set_linear(cr, 0, cy - r, 0, cy + r, {{0, rgb(0x8cc4e8)}, {0.6, rgb(0xcfe6f0)}, {1, rgb(0xffe6b8)}});
    cairo_paint(cr);
    cloud(cv, cx - r * 0.35, cy - r * 0.2, r * 0.9, r * 0.3, rgb(0xffffff), rgb(0xf0dcc8), seed);
    cloud(cv, cx + r * 0.5, cy - r * 0.45, r * 0.7, r * 0.22, rgb(0xffffff), rgb(0xe8d8d0), seed + 1);
    // Seven trees a step of 0.34 r apart reach from the left edge to 1.04 r right of the centre,
    // so the row spans the whole pane. The clip trims whatever falls outside the glass.
    for (int i = 0; i < 7; ++i)
        round_tree(cr, cx - r + i * r * 0.34, cy + r * 1.02, r * 0.26, rgb(0x6a9a5a), rgb(0x9cc47a));
    soft_dot(cr, cx - r * 0.55, cy - r * 0.6, r * 0.9, rgb(0xfff4d0, 0.8));
    cairo_restore(cr);
    // Mullions.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_rectangle(c, cx - 3, cy - r, 6, r * 2);
            cairo_rectangle(c, cx - r, cy - 3, r * 2, 6);
            set_colour(c, kWood.darker(0.1));
            cairo_fill(c);
        },
        1.5, 1.5, 1.5, rgb(0x1a0c04, 0.4));
    // Glass sheen.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    // The slanted strip has corners outside the circle; the clip rounds them off to the pane.
    cairo_move_to(cr, cx - r, cy + r * 0.2);
    cairo_line_to(cr, cx - r * 0.2, cy - r);
    cairo_line_to(cr, cx + r * 0.05, cy - r);
    cairo_line_to(cr, cx - r, cy + r * 0.45);
    cairo_close_path(cr);
    set_colour(cr, rgb(0xffffff, 0.18));
    cairo_fill(cr);
    cairo_restore(cr);
    // The frame: a thick ring lit from the top-left.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            cairo_arc(c, cx, cy, r + 11, 0, 2 * kPi);
            cairo_new_sub_path(c);
            // The inner circle runs the opposite way to the outer one, so under cairo's default
            // winding rule it cuts a hole. Drawn in the same direction it would fill the window
            // over. The new sub-path keeps the two circles from being joined by a line.
            cairo_arc_negative(c, cx, cy, r, 2 * kPi, 0);
            set_linear(c, cx - r, cy - r, cx + r, cy + r, {{0, rgb(0xc48a52)}, {0.5, kWood}, {1, kDark}});
            cairo_fill(c);
            cairo_arc(c, cx, cy, r + 10.5, 0, 2 * kPi);
            cairo_set_line_width(c, 1);
            set_colour(c, kDark.darker(0.4));
            cairo_stroke(c);
            cairo_arc(c, cx, cy, r + 0.5, 0, 2 * kPi);
            set_colour(c, kDark.darker(0.3));
            cairo_stroke(c);
        },
        2, 3, 4, rgb(0x1a0c04, 0.5));
}

// The shelves are heights on the canvas, not offsets from top. The inside ends where the crown and
// plinth begin, from top + 14 down to top + h - 20, so these three sets of numbers must move
// together.
void bookcase(const SceneBrush& b, double x, double top, double w, double h, const std::vector<double>& shelves) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double side = 16, bottom = top + h;
    soft_rect_shadow(cv, x + 6, top + 6, w, h - 4, 10, rgb(0x1a0c04, 0.45));
    // The dark inside, shaded under every shelf.
    cairo_rectangle(cr, x + side, top + 14, w - 2 * side, h - 34);
    set_colour(cr, rgb(0x3a2214));
    cairo_fill(cr);
    planks(cv, x + side, top + 14, w - 2 * side, h - 34, 26, true, rgb(0x4a2c1a), b.seed() + 5);
    // prev is the underside of whatever casts the next shadow, first the crown and then each
    // board, whose thickness of 8 is added to its height. Shelves at 100 and 180 give shadows
    // starting at top + 14, 108 and 188.
    double prev = top + 14;
    for (double s : shelves) {
        set_linear(cr, 0, prev, 0, prev + 30, {{0, rgb(0x0e0604, 0.6)}, {1, rgb(0x0e0604, 0)}});
        cairo_rectangle(cr, x + side, prev, w - 2 * side, 30);
        cairo_fill(cr);
        prev = s + 8;
    }
    // The loop shades only the space above each shelf, so the one below the last shelf is done
    // here. With no shelves at all, this is the shadow under the crown.
    set_linear(cr, 0, prev, 0, prev + 30, {{0, rgb(0x0e0604, 0.6)}, {1, rgb(0x0e0604, 0)}});
    cairo_rectangle(cr, x + side, prev, w - 2 * side, 30);
    cairo_fill(cr);
    // Sides, crown and plinth.
    wood_panel(cv, x, top, side, h, kWood, 3, b.seed() + 1);
    wood_panel(cv, x + w - side, top, side, h, kWood, 3, b.seed() + 2);
    wood_panel(cv, x - 4, top - 2, w + 8, 16, kWood.lighter(0.05), 3, b.seed() + 3);
    wood_panel(cv, x, bottom - 20, w, 20, kWood.darker(0.05), 3, b.seed() + 4);
    for (double s : shelves) shelf_board(cv, x + side, s, w - 2 * side, 6, 8, kWood);
}

void dresser(const SceneBrush& b, double x, double top, double w, double h) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double body_top = top + 8, legs = 14, body_bottom = top + h - legs;
    soft_rect_shadow(cv, x + 8, body_top + 4, w - 6, h - 6, 9, rgb(0x1a0c04, 0.45));
    wood_panel(cv, x + 6, body_top, w - 12, body_bottom - body_top, kWood.darker(0.08), 0, b.seed() + 11);
    const int rows = 3;
    // The drawers share the body's height less a margin of 4 above and below. For h = 120 the body
    // is 98 high, so each row gets 30.
    const double dh = (body_bottom - body_top - 8) / rows;
    for (int i = 0; i < rows; ++i) {
        double dy = body_top + 4 + i * dh;
        for (int j = 0; j < (i == 0 ? 2 : 1); ++j) {
            double dw = (w - 24) / (i == 0 ? 2 : 1);
            double dx = x + 12 + j * dw;
            // The top row holds two drawers and the others one. Numbering by i * 2 + j gives the
            // four fronts the seeds 20, 21, 22 and 24 past the scene's, so no two share one.
            wood_panel(cv, dx + 1, dy + 1, dw - 2, dh - 3, kWood, 3, b.seed() + 20 + uint32_t(i * 2 + j));
            knob(cr, dx + dw / 2, dy + dh / 2 - 1, 3.2, kBrass);
        }
    }
    for (double lx : {x + 12, x + w - 22}) {
        cairo_rectangle(cr, lx, body_bottom, 10, legs);
        set_linear(cr, lx, 0, lx + 10, 0, {{0, kWood}, {1, kDark}});
        cairo_fill(cr);
    }
    // The top goes on last so that it overlaps the upper edge of the body.
    shelf_board(cv, x, top, w, 7, 8, kWood.lighter(0.05));
}

void trunk(const SceneBrush& b, double x, double top, double w, double h) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const Rgba leather = rgb(0x7a3e26), strap = rgb(0x4a2414);
    contact_shadow(cv, x + w / 2 + 6, top + h, w * 0.58, 10, 0.5);
    // Body and a domed lid band, seen from a little above.
    poly(cr, {{x + 4, top - 8}, {x + w - 4, top - 8}, {x + w, top}, {x, top}});
    set_linear(cr, 0, top - 8, 0, top, {{0, leather.darker(0.2)}, {1, leather.lighter(0.1)}});
    cairo_fill(cr);
    rounded_rect(cr, x, top, w, h, 3);
    set_linear(cr, x, top, x + w * 0.4, top + h,
               {{0, leather.lighter(0.15)}, {0.6, leather}, {1, leather.darker(0.25)}});
    cairo_fill(cr);
    wood_grain(cr, x, top, w, h, false, leather.darker(0.6), 0.25, b.seed() + 31);
    // The lid's lip.
    cairo_rectangle(cr, x - 2, top + 16, w + 4, 7);
    set_linear(cr, 0, top + 16, 0, top + 23, {{0, rgb(0x9a6a3a)}, {1, rgb(0x5a3218)}});
    cairo_fill(cr);
    // The straps come after the lip so that they cross over it, and start at top - 6 to wrap onto
    // the lid's upper face. The buckles at top + 28 clear the lip, which ends at top + 23.
    for (double sx : {x + w * 0.22, x + w * 0.78}) {
        cairo_rectangle(cr, sx - 7, top - 6, 14, h + 6);
        set_linear(cr, sx - 7, 0, sx + 7, 0, {{0, strap.lighter(0.25)}, {0.5, strap}, {1, strap.darker(0.3)}});
        cairo_fill(cr);
        rounded_rect(cr, sx - 5, top + 28, 10, 12, 2);
        cairo_set_line_width(cr, 1.6);
        set_colour(cr, kBrass);
        cairo_stroke(cr);
    }
    // Brass corners and the lock.
    for (auto [cx, cy, sx, sy] :
         {std::tuple{x, top, 1, 1}, {x + w, top, -1, 1}, {x, top + h, 1, -1}, {x + w, top + h, -1, -1}}) {
        poly(cr, {{cx, cy}, {cx + sx * 16, cy}, {cx, cy + sy * 16}});
        set_linear(cr, cx, cy, cx + sx * 16, cy + sy * 16, {{0, kBrass.lighter(0.3)}, {1, kBrass.darker(0.3)}});
        cairo_fill(cr);
    }
    rounded_rect(cr, x + w / 2 - 9, top + 14, 18, 20, 3);
    set_linear(cr, 0, top + 14, 0, top + 34, {{0, kBrass.lighter(0.35)}, {1, kBrass.darker(0.35)}});
    cairo_fill(cr);
    cairo_arc(cr, x + w / 2, top + 23, 2.4, 0, 2 * kPi);
    set_colour(cr, rgb(0x2a1408));
    cairo_fill(cr);
}

void crate(const SceneBrush& b, double x, double top, double w, double h) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    contact_shadow(cv, x + w / 2 + 4, top + h, w * 0.6, 8, 0.5);
    const Rgba pine = rgb(0xb88a52);
    poly(cr, {{x + 4, top - 7}, {x + w - 4, top - 7}, {x + w, top}, {x, top}});
    set_colour(cr, pine.darker(0.2));
    cairo_fill(cr);
    planks(cv, x, top, w, h, h / 3, false, pine, b.seed() + 41);
    for (double sx : {x + 3, x + w - 11}) wood_panel(cv, sx, top, 8, h, pine.darker(0.1), 2, b.seed() + 42);
    // The brace runs between the inner edges of the two uprights, which stand 3 to 11 in from each
    // side.
    cairo_move_to(cr, x + 11, top + 3);
    cairo_line_to(cr, x + w - 11, top + h - 3);
    cairo_set_line_width(cr, 7);
    set_colour(cr, pine.darker(0.12));
    cairo_stroke(cr);
}

void wall_shelf(const SceneBrush& b, double x, double y, double w) {
    // The brackets hang from y + 7, the underside of a board 7 thick, and are drawn first so that
    // the board covers their tops.
    for (double bx : {x + 18, x + w - 18}) shelf_bracket(b.cv.cr(), bx, y + 7, 22, kWood.darker(0.1));
    shelf_board(b.cv, x, y, w, 6, 7, kWood);
}

void rug(const Canvas& cv, double cx, double cy, double rx, double ry) {
    cairo_t* cr = cv.cr();
    contact_shadow(cv, cx, cy + 4, rx * 1.02, ry * 1.05, 0.35);
    const Rgba rings[] = {rgb(0x8a2e2a), rgb(0xd8a050), rgb(0x3e6a6a), rgb(0xc8604a), rgb(0xe8c888), rgb(0x8a2e2a)};
    for (int i = 0; i < 6; ++i) {
        // Each ellipse is a full disc laid over the larger one before it, so the order from the
        // outside in is what leaves rings. The scales are 1, 0.85, 0.7, 0.55, 0.4 and 0.25, one
        // for each colour.
        double k = 1 - i * 0.15;
        ellipse(cr, cx, cy, rx * k, ry * k);
        set_colour(cr, rings[i]);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        set_colour(cr, rgb(0x000000, 0.18));
        cairo_stroke(cr);
    }
    // Braided texture: short dashes round each ring.
    cairo_save(cr);
    const double dash[] = {2, 2};
    cairo_set_dash(cr, dash, 2, 0);
    for (int i = 0; i < 12; ++i) {
        // Half the step of the rings, so each ring carries two dashed lines. The smallest scale is
        // 0.175, and the insets of 2 and 1 keep its radii positive only if rx is above about 12
        // and ry above about 6.
        double k = 1 - i * 0.075;
        ellipse(cr, cx, cy, rx * k - 2, ry * k - 1);
        cairo_set_line_width(cr, 1.4);
        set_colour(cr, rgb(0xffffff, 0.12));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace

// Everything is painted back to front onto one canvas, so the order of the blocks is the depth
// order. Each b.props call reports how many things have just been painted; when adding or removing
// a piece of furniture, change the count with it.
void paint_attic(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    const double floor_y = b.num("floor_y");
    auto vp = b.nums("vanish", 2);
    auto win = b.nums("window", 3);
    const uint32_t seed = b.seed();

    // Far: the gable wall, its window and the roof above.
    planks(cv, 0, 0, W, floor_y + 4, 30, true, kWall, seed);
    set_radial(cr, win[0], win[1], win[2], W * 0.55, {{0, kLight.alpha(0.35)}, {1, kLight.alpha(0)}});
    cairo_save(cr);
    // Soft light tints the planks and keeps their grain visible, where a plain paint would veil
    // it. The save and restore keep the operator from leaking into the later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOFT_LIGHT);
    cairo_paint(cr);
    cairo_restore(cr);
    // The wall darkens towards the floor and the corners.
    set_linear(cr, 0, 0, 0, floor_y, {{0, rgb(0x1a0c04, 0.0)}, {0.6, rgb(0x1a0c04, 0.08)}, {1, rgb(0x1a0c04, 0.35)}});
    cairo_rectangle(cr, 0, 0, W, floor_y);
    cairo_fill(cr);
    round_window(cv, win[0], win[1], win[2], seed + 7);
    b.props(1);
    // The peak lies above the canvas, so only the two slopes show. On a canvas 1000 wide they
    // cross the top edge about 325 in from either side.
    const double peak_y = -130, eave_y = 250;
    roof_side(cv, W / 2, peak_y, -10, eave_y, vp[0], vp[1], -1);
    roof_side(cv, W / 2, peak_y, W + 10, eave_y, vp[0], vp[1], 1);
    // The end rafters along the gable, with their shadow on the wall.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            for (int side : {-1, 1}) {
                double ex = side < 0 ? -10 : W + 10;
                double dx = ex - W / 2, dy = eave_y - peak_y, len = std::hypot(dx, dy);
                // The same outward normal as in roof_side. The beam runs from 4 inside the edge to
                // 18 outside it, which covers the seam between wall and roof and stops short of
                // the first rafter at 34.
                double nx = -dy / len * -side, ny = dx / len * -side;
                Pts beam = {{W / 2 - nx * 4, peak_y - ny * 4},
                            {ex - nx * 4, eave_y - ny * 4},
                            {ex + nx * 18, eave_y + ny * 18},
                            {W / 2 + nx * 18, peak_y + ny * 18}};
                poly(c, beam);
                set_linear(c, W / 2 - nx * 4, peak_y - ny * 4, W / 2 + nx * 18, peak_y + ny * 18,
                           {{0, rgb(0xb07a48)}, {0.3, rgb(0x8a5a34)}, {1, rgb(0x4a2a18)}});
                cairo_fill(c);
            }
            // A collar beam across the gable.
            cairo_rectangle(c, 0, 40, W, 20);
            set_linear(c, 0, 40, 0, 60, {{0, rgb(0xa87444)}, {0.4, rgb(0x8a5a34)}, {1, rgb(0x4a2a18)}});
            cairo_fill(c);
        },
        5, 7, 6, rgb(0x1a0c04, 0.5));
    wood_grain(cr, 0, 40, W, 20, false, rgb(0x2a1408), 0.35, seed + 9);

    // The floor, its light patch and the rug.
    floorboards(cv, floor_y, H, vp[0], vp[1] - 300, 40, rgb(0x6a4024), rgb(0xa06a3c), seed + 3);
    set_linear(cr, 0, floor_y - 2, 0, floor_y + 10, {{0, rgb(0x1a0c04, 0.6)}, {1, rgb(0x1a0c04, 0)}});
    cairo_rectangle(cr, 0, floor_y - 2, W, 12);
    cairo_fill(cr);
    cairo_save(cr);
    // Under this transform the unit circle and its gradient become an ellipse 190 by 60, to the
    // right of the window where the beams land. Adding the light brightens the boards instead of
    // covering them. The rug is painted later and hides any of the patch beneath it.
    cairo_translate(cr, win[0] + 170, floor_y + 110);
    cairo_scale(cr, 190, 60);
    set_radial(cr, 0, 0, 0, 1, {{0, kLight.alpha(0.35)}, {1, kLight.alpha(0)}});
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    auto rg = b.nums("rug", 4);
    rug(cv, rg[0], rg[1], rg[2], rg[3]);
    b.props(1);
    b.decor("far");

    // Middle: furniture and the shelves on the wall.
    auto sill = b.nums("sill", 3);
    shelf_board(cv, sill[0], sill[1], sill[2], 6, 8, kWood);
    for (const auto& s : b.rows("small_shelves", 3)) {
        shelf_bracket(cr, s[0] + 14, s[1] + 7, 18, kWood.darker(0.1));
        shelf_bracket(cr, s[0] + s[2] - 14, s[1] + 7, 18, kWood.darker(0.1));
        shelf_board(cv, s[0], s[1], s[2], 5, 7, kWood);
    }
    auto ws = b.nums("wall_shelf", 3);
    wall_shelf(b, ws[0], ws[1], ws[2]);
    auto bc = b.nums("bookcase", 4);
    bookcase(b, bc[0], bc[1], bc[2], bc[3], b.nums("shelves", 1));
    auto dr = b.nums("dresser", 4);
    dresser(b, dr[0], dr[1], dr[2], dr[3]);
    auto tr = b.nums("trunk", 4);
    trunk(b, tr[0], tr[1], tr[2], tr[3]);
    // Only the crate may be left out of the scene, so it reports itself here and not in the fixed
    // counts below.
    if (b.scene.backdrop.contains("crate")) {
        auto c = b.nums("crate", 4);
        crate(b, c[0], c[1], c[2], c[3]);
        b.props(1);
    }
    // The sill, the small shelves, the wall shelf, bookcase, dresser and trunk.
    b.props(2 + int(b.rows("small_shelves", 3).size()));
    b.props(3);
    uint32_t k = 0;
    // Each row of painted spines counts as one thing, though it shows several books.
    for (const auto& s : b.rows("spines", 3)) {
        book_spines(cv, s[0], s[1], s[2], 64, seed + 50 + k++);
        b.props(1);
    }
    b.decor("mid");
    b.decor("near");

    // Air: beams from the window with dust in them, cobwebs, and a warm, soft frame.
    const double cx = win[0], cy = win[1], r = win[2];
    for (int i = 0; i < 3; ++i) {
        // The beams leave the window at -0.55 r, 0 and 0.55 r from its centre. Their feet widen
        // with spread, 228, 258 and 288 across, while their strength falls from 0.20 to 0.16 and
        // 0.12. They end 20 below the canvas so that the lower edge stays out of sight.
        double o = (i - 1) * r * 0.55, spread = 40 + i * 25;
        Pts beam = {{cx + o - r * 0.3, cy - r * 0.6},
                    {cx + o + r * 0.3, cy - r * 0.2},
                    {cx + o + 330 + spread, H + 20},
                    {cx + o + 150 - spread * 0.2, H + 20}};
        light_shaft(cv, beam, kLight.alpha(0.20 - i * 0.04), kLight.alpha(0.02), 10);
    }
    motes(cv, {{cx - r, cy - r}, {cx + r, cy}, {cx + 420, H}, {cx + 80, H}}, 110, rgb(0xfff0c8, 0.9), seed + 60);
    // The webs hang at 62, just under the collar beam, which ends at 60.
    cobweb(cr, 0, 62, 70, -0.1, kPi / 2, rgb(0xffffff, 0.25));
    cobweb(cr, W, 62, 60, kPi / 2, kPi + 0.1, rgb(0xffffff, 0.22));
    vignette(cv, 0.42, rgb(0x1a0a02));
}

// Draws over a finished attic: it replaces the view in the glass and adds moonlight, but paints no
// wall, furniture or frame. The window must therefore be the same one paint_attic used.
void night_attic(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto win = b.nums("window", 3);
    const double cx = win[0], cy = win[1], r = win[2];
    // The window now shows a night sky with the moon.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_clip(cr);
    set_linear(cr, 0, cy - r, 0, cy + r, {{0, rgb(0x0c1440)}, {1, rgb(0x2a3a78)}});
    cairo_paint(cr);
    starfield(cr, cx - r, cy - r, r * 2, r * 2, 40, b.seed() + 70, cy + r);
    // The halo and the moon's disc share a centre, up and right of the middle, so move them
    // together.
    soft_dot(cr, cx + r * 0.35, cy - r * 0.35, r * 0.7, rgb(0xdde8ff, 0.5));
    cairo_arc(cr, cx + r * 0.35, cy - r * 0.35, r * 0.22, 0, 2 * kPi);
    set_colour(cr, rgb(0xf4f6ff));
    cairo_fill(cr);
    // Same places and sizes as the daytime trees, in night colours, so the skyline does not jump
    // between the two pictures.
    for (int i = 0; i < 7; ++i)
        round_tree(cr, cx - r + i * r * 0.34, cy + r * 1.02, r * 0.26, rgb(0x0c1430), rgb(0x1a2450));
    cairo_restore(cr);
    // Mullions again over the new sky.
    cairo_rectangle(cr, cx - 3, cy - r, 6, r * 2);
    cairo_rectangle(cr, cx - r, cy - 3, r * 2, 6);
    set_colour(cr, rgb(0x2a2438));
    cairo_fill(cr);
    // Moonlight falling in, cool and faint.
    Pts beam = {
        {cx - r * 0.6, cy - r * 0.5}, {cx + r * 0.6, cy + r * 0.2}, {cx + 300, cv.h() + 20}, {cx + 60, cv.h() + 20}};
    light_shaft(cv, beam, rgb(0x9ab4ff, 0.16), rgb(0x9ab4ff, 0.02), 12);
}

}  // namespace baker
