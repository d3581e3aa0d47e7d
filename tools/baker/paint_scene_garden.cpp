// The Summer Garden: a potting bench on the lawn, a white greenhouse, a raised flower bed.
#include <cmath>

#include "landscape.h"
#include "scene_paint.h"
#include "scene_props.h"
#include "style.h"

namespace baker {

namespace {

// Paints the garden back to front with cairo: sky and hedge, lawn, stepping stones, greenhouse,
// bench and flower bed, then near foliage, sun rays and a vignette. Nothing is sorted by depth, so
// the order of calls in paint_garden decides what covers what. Each helper gets the same
// SceneBrush, which supplies the canvas, the seed and layout numbers looked up by name. Random
// detail comes from generators seeded with the scene seed plus a different offset per helper, so
// extra draws in one helper leave the others unchanged.
const Rgba kBenchWood = rgb(0xa8784a), kFrame = rgb(0xf2eee2), kBrick = rgb(0xb4583c);

void sky_and_far(const SceneBrush& b, double horizon) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w();
    // The sky runs 10 past the horizon so that no gap can open along the join; the hedge and the
    // lawn cover the surplus.
    cairo_rectangle(cr, 0, 0, W, horizon + 10);
    set_linear(cr, 0, 0, 0, horizon, {{0, rgb(0x78bfe8)}, {0.6, rgb(0xb8e0f0)}, {1, rgb(0xf0f4dc)}});
    cairo_fill(cr);
    soft_dot(cr, 60, 20, 260, rgb(0xfff6d0, 0.75));
    cloud(cv, 250, 110, 190, 48, rgb(0xffffff), rgb(0xdde8f0), b.seed() + 1);
    cloud(cv, 520, 70, 150, 36, rgb(0xffffff), rgb(0xdde8f0), b.seed() + 2);
    // Far trees in the haze, then the hedge that closes the garden.
    Rng rng(b.seed() + 3);
    for (int i = 0; i < 16; ++i) {
        // Sixteen trees, 58 apart, reach x = 870 before the jitter of up to 10 either way. The
        // reach is fixed and does not follow W.
        double x = i * 58 + rng.range(-10, 10);
        // Either branch takes one more number after this choice, so a tree uses three draws
        // whichever kind it is. An extra draw in one branch would reshape the trees after it.
        if (rng.uniform() < 0.35)
            conifer(cr, x, horizon - 30, rng.range(70, 110), rgb(0x6a9a88), rgb(0x8ab8a0));
        else
            round_tree(cr, x, horizon - 30, rng.range(26, 40), rgb(0x7aa884), rgb(0x9cc49a));
    }
    // This band starts 10 above the y given to the trees, so it must come after them to hide their
    // feet.
    cairo_rectangle(cr, 0, horizon - 40, W, 50);
    set_linear(cr, 0, horizon - 40, 0, horizon + 10, {{0, rgb(0x3e6e3a)}, {1, rgb(0x2a4e28)}});
    cairo_fill(cr);
    // x starts at -20, which makes the first seed -53. Converting a negative double straight to an
    // unsigned type is undefined, so it goes through int64_t, where the wrap to 32 bits is well
    // defined.
    for (double x = -20; x < W + 20; x += 26)
        foliage(cr, x, horizon - 42, 40, 26, rgb(0x2e5a2c), rgb(0x6aa050), uint32_t(int64_t(x * 3 + 7)), 4);
}

void lawn(const SceneBrush& b, double horizon) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    cairo_rectangle(cr, 0, horizon, W, H - horizon);
    set_linear(cr, 0, horizon, 0, H, {{0, rgb(0x7aae4a)}, {0.5, rgb(0x8cc050)}, {1, rgb(0x6a9e3c)}});
    cairo_fill(cr);
    // Mowing stripes fanning out towards the viewer.
    for (int i = -8; i < 9; i += 2) {
        // Each stripe is 60 wide at the horizon and 260 at the bottom edge. For i = 0 it runs from
        // W/2 to W/2 + 60 and widens to W/2 + 260; stepping i by 2 leaves an equal unpainted
        // stripe between.
        poly(cr, {{W / 2 + i * 60, horizon},
                  {W / 2 + (i + 1) * 60, horizon},
                  {W / 2 + (i + 1) * 260, H},
                  {W / 2 + i * 260, H}});
        set_colour(cr, rgb(0xffffff, 0.05));
        cairo_fill(cr);
    }
    // Spacing and blade size both grow with distance below the horizon. At 6 below, the step is
    // about 7.5 and the size 2.3; at 100 below, they are 15 and 7.
    for (double y = horizon + 6; y < H; y += 7 + (y - horizon) * 0.08)
        grass_row(cr, 0, W, y, 2 + (y - horizon) * 0.05, rgb(0x4e8a30), rgb(0xa8d468), uint32_t(y * 13), 0.35);
}

void garden_path(const SceneBrush& b, double fx, double fy, double fw) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double H = cv.h();
    Rng rng(b.seed() + 9);
    // Stepping stones in perspective: rows widen and grow towards the bottom.
    double y = fy + 6;
    int row = 0;
    while (y < H + 20) {
        // t is 0 at the far end and 1 at the bottom of the canvas, passing 1 slightly because rows
        // continue to H + 20. fy must be less than H, since the division breaks down when they are
        // equal.
        double t = (y - fy) / (H - fy);
        // Between t = 0 and t = 1 the stone size goes from 10 to 50, the half-width from 0.175 to
        // 0.725 of fw, and the centre drifts 20 to the right.
        double size = 10 + t * 40, cx = fx + t * 20, half = fw * (0.35 + t * 1.1) / 2;
        for (double x = cx - half; x < cx + half; x += size * 1.5) {
            // Odd rows shift by 0.6 of a size against a spacing of 1.5, so their stones fall near
            // the gaps of the row above.
            double sx = x + rng.range(-3, 3) + (row % 2) * size * 0.6, sy = y + rng.range(-2, 2);
            double rx = size * rng.range(0.55, 0.7), ry = size * 0.3 * rng.range(0.85, 1.1);
            contact_shadow(cv, sx + 1, sy + ry * 0.5, rx * 1.05, ry * 0.9, 0.35);
            ellipse(cr, sx, sy, rx, ry);
            set_linear(cr, 0, sy - ry, 0, sy + ry, {{0, rgb(0xe4dccc)}, {1, rgb(0xa89c8a)}});
            // Preserving the path lets the stroke below outline the same ellipse without
            // rebuilding it.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.6);
            set_colour(cr, rgb(0x6a604e, 0.6));
            cairo_stroke(cr);
        }
        // The step follows the size of the row just painted, so far rows pack tightly. Size is at
        // least 10, so y always advances and the loop ends.
        y += size * 0.75;
        ++row;
    }
}

void greenhouse(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    // The four numbers are left edge, eave y, width and height below the eave. The roof is not
    // part of that height: it fills everything from the eave to the top of the canvas.
    auto g = b.nums("greenhouse", 4);
    const double x = g[0], eave = g[1], w = g[2], bottom = g[1] + g[3];
    const double ledge = b.num("ledge_y"), staging = b.num("staging_y");
    auto door = b.nums("door", 3);
    soft_rect_shadow(cv, x + 8, eave, w, bottom - eave + 4, 10, rgb(0x10200a, 0.3));
    // Inside: leafy dark green with the staging shelf, seen through the glass.
    cairo_rectangle(cr, x, 0, w, ledge - 0);
    set_linear(cr, 0, 0, 0, ledge, {{0, rgb(0x6aa878)}, {0.5, rgb(0x3e7a4e)}, {1, rgb(0x2a5a3a)}});
    cairo_fill(cr);
    // The i % 3 term lifts clumps by 0, 14 and 28 in turn, so the tops of the leaves do not form a
    // straight line.
    for (int i = 0; i < 22; ++i)
        foliage(cr, x + 20 + i * 20, staging - 60 - (i % 3) * 14, 46, 40, rgb(0x2a5a34), rgb(0x7ab864),
                uint32_t(i * 17 + 3), 5);
    shelf_board(cv, x + 30, staging, w - 40, 5, 6, rgb(0x8a9a88));
    // Called after the interior and before the glass, so whatever it paints gets the pale film,
    // the reflections and the frame on top.
    b.decor("far");
    // The glass: a pale cool film with slanting reflections.
    cairo_rectangle(cr, x, 0, w, ledge);
    set_linear(cr, x, 0, x + w, ledge, {{0, rgb(0xe8fff4, 0.35)}, {0.5, rgb(0xd0f0e8, 0.18)}, {1, rgb(0xe8fff4, 0.3)}});
    cairo_fill(cr);
    // The reflections lean 86 to the left on their way down, so the first would end at x - 56,
    // outside the building. The clip trims them, and the restore must precede the frame, which
    // overhangs that rectangle.
    cairo_save(cr);
    cairo_rectangle(cr, x, 0, w, ledge);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        double sx = x + 30 + i * 80;
        poly(cr, {{sx, eave}, {sx + 26, eave}, {sx - 60, ledge}, {sx - 86, ledge}});
        set_colour(cr, rgb(0xffffff, 0.12));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // White frame: roof bars, eave beam, mullions, the transom and the door.
    with_shadow(
        cv,
        [&](cairo_t* c) {
            // Seven panes need eight bars, hence i <= 7 below. The roof bars lean inwards by 6 for
            // each step from the middle: the leftmost ends 21 further right at the top, the
            // rightmost 21 further left.
            const double pane = w / 7;
            for (int i = 0; i <= 7; ++i) {
                double mx = x + i * pane;
                cairo_rectangle(c, mx - 2.5, eave, 5, ledge - eave);
                // Roof bars slant up to the ridge above the stage.
                poly(
                    c,
                    {{mx - 2.5, eave}, {mx + 2.5, eave}, {mx + 2.5 - (i - 3.5) * 6, 0}, {mx - 2.5 - (i - 3.5) * 6, 0}});
            }
            cairo_rectangle(c, x - 4, eave - 8, w + 8, 10);
            cairo_rectangle(c, x, (eave + ledge) / 2 - 2, w, 4);
            set_colour(c, kFrame);
            cairo_fill(c);
            // Only the door's outline is wanted, so it is stroked after the fill has consumed the
            // bars. The line of 5 reaches 2.5 to either side of the edge.
            cairo_rectangle(c, door[0], door[1], door[2], bottom - door[1]);
            cairo_set_line_width(c, 5);
            cairo_stroke(c);
        },
        2, 2, 2, rgb(0x1a2a18, 0.35));
    cairo_rectangle(cr, x - 4, eave - 8, w + 8, 3);
    set_colour(cr, rgb(0xffffff, 0.8));
    cairo_fill(cr);
    // The low brick wall, its coping stone the ledge the pots stand on.
    const double bx = door[0] + door[2] + 3;
    // The wall begins 3 past the door's right edge, just clear of the 2.5 that the stroked door
    // frame reaches outwards.
    cairo_rectangle(cr, bx, ledge, x + w - bx, bottom - ledge);
    set_colour(cr, kBrick);
    cairo_fill(cr);
    Rng rng(b.seed() + 11);
    for (double by = ledge + 6, row = 0; by < bottom; by += 10, ++row)
        for (double cx = bx + (int(row) % 2) * 11 - 11; cx < x + w; cx += 22) {
            // Bricks of 20.4 by 8.4 on a grid of 22 by 10 leave gaps of 1.6, where the flat fill
            // beneath shows as mortar.
            rounded_rect(cr, cx + 0.8, by + 0.8, 20.4, 8.4, 1.2);
            set_colour(cr, kBrick.mix(rng.uniform() < 0.5 ? rgb(0xd87a52) : rgb(0x8a3a28), rng.range(0.1, 0.5)));
            cairo_fill(cr);
        }
    // This shading goes over the finished bricks: a shadow under the coping that fades out by 30%
    // of the height, then a darkening towards the ground.
    set_linear(cr, 0, ledge, 0, bottom, {{0, rgb(0x000000, 0.25)}, {0.3, rgb(0x000000, 0)}, {1, rgb(0x000000, 0.2)}});
    cairo_rectangle(cr, bx, ledge, x + w - bx, bottom - ledge);
    cairo_fill(cr);
    shelf_board(cv, bx - 4, ledge, x + w - bx + 8, 6, 7, rgb(0xc8bca8));
    // The door's own panes catch the light.
    cairo_rectangle(cr, door[0] + 3, door[1] + 3, door[2] - 6, bottom - door[1] - 6);
    set_colour(cr, rgb(0xffffff, 0.12));
    cairo_fill(cr);
    knob(cr, door[0] + door[2] - 9, (door[1] + bottom) / 2, 2.6, rgb(0xc8a048));
}

void bench(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    auto g = b.nums("bench", 4);
    // Three absolute y positions from top to bottom: the high shelf, the working top and the low
    // shelf.
    auto sh = b.nums("bench_shelves", 3);
    const double x = g[0], top = g[1], w = g[2], bottom = g[1] + g[3];
    contact_shadow(cv, x + w / 2 + 14, bottom, w * 0.6, 12, 0.45);
    // Backboard of upright boards with its high shelf.
    soft_rect_shadow(cv, x + 12, top + 6, w - 20, sh[1] - top, 8, rgb(0x10200a, 0.35));
    planks(cv, x + 10, top, w - 20, sh[1] - top, 24, true, kBenchWood.darker(0.12), b.seed() + 21);
    poly(cr, {{x + 4, top - 6}, {x + w / 2, top - 22}, {x + w - 4, top - 6}, {x + w - 4, top + 2}, {x + 4, top + 2}});
    set_linear(cr, 0, top - 22, 0, top + 2, {{0, kBenchWood.lighter(0.1)}, {1, kBenchWood.darker(0.2)}});
    cairo_fill(cr);
    for (double bx : {x + 30, x + w - 30}) shelf_bracket(cr, bx, sh[0] + 6, 20, kBenchWood.darker(0.15));
    shelf_board(cv, x + 12, sh[0], w - 24, 6, 6, kBenchWood);
    // Legs and the low slatted shelf.
    for (double lx : {x + 8, x + w - 22}) {
        // The legs start at the same y as the working top, so that slab is painted last to cover
        // their upper ends.
        cairo_rectangle(cr, lx, sh[1], 14, bottom - sh[1]);
        set_linear(cr, lx, 0, lx + 14, 0, {{0, kBenchWood.lighter(0.1)}, {1, kBenchWood.darker(0.35)}});
        cairo_fill(cr);
        wood_grain(cr, lx, sh[1], 14, bottom - sh[1], true, kBenchWood.darker(0.5), 0.3, uint32_t(lx));
    }
    shelf_board(cv, x + 10, sh[2], w - 20, 8, 8, kBenchWood.darker(0.05));
    // The thick working top.
    shelf_board(cv, x, sh[1], w, 10, 12, kBenchWood.lighter(0.05));
}

void flower_bed(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    // The bed has no height of its own; its front boards run down to the edge of the canvas.
    auto g = b.nums("bed", 3);
    const double x = g[0], y = g[1], w = g[2], H = cv.h();
    // Soil seen from above, then the boards of the bed's front.
    poly(cr, {{x + 10, y - 16}, {x + w + 20, y - 16}, {x + w + 20, y + 2}, {x, y + 2}});
    set_linear(cr, 0, y - 16, 0, y, {{0, rgb(0x4a3020)}, {1, rgb(0x6a4630)}});
    cairo_fill(cr);
    Rng rng(b.seed() + 31);
    for (int i = 0; i < 90; ++i) {
        // Specks lie 1 to 14 above the boards' top edge, which keeps them inside the soil band
        // even at the largest radius of 1.6.
        cairo_arc(cr, x + rng.range(8, w + 10), y - rng.range(1, 14), rng.range(0.6, 1.6), 0, 2 * kPi);
        set_colour(cr, rgb(0x2a1a10, 0.5));
        cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i)
        foliage(cr, x + 20 + i * 22, y - 12, 30, 16, rgb(0x2e5e24), rgb(0x78b04a), uint32_t(i * 5 + 1), 4);
    // Painted after soil and leaves, so the boards hide whatever hangs below y.
    planks(cv, x, y, w + 20, H - y, 24, false, rgb(0x9a6a40), b.seed() + 32);
    cairo_rectangle(cr, x, y, w + 20, 2);
    set_colour(cr, rgb(0xe8c890, 0.6));
    cairo_fill(cr);
}

}  // namespace

void paint_garden(const SceneBrush& b) {
    const Canvas& cv = b.cv;
    cairo_t* cr = cv.cr();
    const double W = cv.w(), H = cv.h();
    const double horizon = b.num("horizon");
    sky_and_far(b, horizon);
    lawn(b, horizon);
    auto p = b.nums("path", 3);
    // The stones go down before the greenhouse, bench and bed, which may therefore overlap them.
    garden_path(b, p[0], p[1], p[2]);
    greenhouse(b);
    bench(b);
    flower_bed(b);
    // The path, the greenhouse with its staging and door, the potting bench and the raised bed.
    b.props(6);
    b.decor("mid");
    // Near: tall grass and blooms at the bottom corners, leaves hanging in from the top-left.
    for (double x : {0.0, W - 120}) {
        grass_row(cr, x, x + 120, H - 40, 60, rgb(0x3e7a28), rgb(0x9ad060), uint32_t(x + 5), 1.2);
        // The bush is placed 20 below the bottom edge, so it seems to rise from outside the
        // picture. Adding 9 to x gives the two corners different seeds.
        bush(cr, x + 60, H + 20, 150, 90, rgb(0x2e6a2a), rgb(0x8ac25a), uint64_t(x + 9), true);
    }
    foliage(cr, 40, 20, 200, 70, rgb(0x2a5a24), rgb(0x7aba50), b.seed() + 41, 18);
    b.props(3);  // the two bushes and the bough hanging in
    b.decor("near");
    sun_rays(cv, 40, -20, 9, 700, rgb(0xfff2c0, 0.12), 0.05, b.seed() + 51);
    // The vignette comes last so that it darkens the corners of everything, the decor and the rays
    // included.
    vignette(cv, 0.28, rgb(0x10240a));
}

}  // namespace baker
