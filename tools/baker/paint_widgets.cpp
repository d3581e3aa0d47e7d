// Buttons, panels, banners, fields and small round icons of the game shell.
#include <cmath>

#include "painters.h"
#include "style.h"
#include "text.h"

namespace baker {

namespace {

const Rgba kWhite{1, 1, 1, 1};

// Shared by button and round_icon, so a recipe of either kind has to supply top, bottom and rim.
GlossColours gloss_of(const Recipe& s) { return {s.colour("top"), s.colour("bottom"), s.colour("rim")}; }

Art button(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 12);
    glossy_pill(cv, 0, 0, s.w, s.h, gloss_of(s));
    return cv.finish(s.origin);
}

// The colours match the fields of PanelColours by position, not by name, so a change of order
// there has to be repeated here.
PanelColours panel_colours(const Palette& p) {
    return {p("honey_light"), p("amber"), p("brown"), p("cream"), p("parchment"), p("honey_deep")};
}

// Works from back to front: the parchment sheet, then the crest over its border, then the four
// studs.
Art panel(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 20);
    // The hash of the recipe's name, cut to 32 bits, gives each call a number tied to that name,
    // so renaming a recipe can change what parchment_panel draws.
    parchment_panel(cv, 0, 0, s.w, s.h, s.num("radius", 26), panel_colours(p),
                    uint32_t(std::hash<std::string>{}(s.name)));
    // A top-left picture cannot reach above its origin, so its crest sits on the border.
    const bool top_left = s.origin == Origin::TopLeft;
    // With any other origin the crest is placed at y 0, the panel's top edge, and is given 62
    // instead of 44.
    crest(cv, s.w / 2, top_left ? 12 : 0, top_left ? 44 : 62, p("gold"), p("teal"));
    // Gold studs on the border's corners.
    const double in = 10;
    // The two loops give all four corners. For a 300 by 200 panel the centres are (10,10),
    // (10,190), (290,10) and (290,190).
    for (double x : {in, s.w - in})
        for (double y : {in, s.h - in}) {
            cairo_t* cr = cv.cr();
            // A dark disc goes down first, 0.6 lower and 0.2 larger than the stud. Its top at y -
            // 3 is hidden by the stud, which starts at y - 3.4, while its bottom at y + 4.2 shows
            // 0.8 below the stud.
            cairo_arc(cr, x, y + 0.6, 3.6, 0, 2 * kPi);
            set_colour(cr, p("brown").alpha(0.5));
            cairo_fill(cr);
            cairo_arc(cr, x, y, 3.4, 0, 2 * kPi);
            // The gradient starts up and to the left of the centre, which puts the highlight
            // there, and its outer circle matches the stud so the last stop falls on the rim.
            set_radial2(cr, x - 1.2, y - 1.2, 0, x, y, 3.4,
                        {{0, p("gold_light")}, {0.6, p("gold")}, {1, p("honey_deep")}});
            cairo_fill(cr);
        }
    return cv.finish(s.origin);
}

// Draws both tails and their folds first and the band over them, so the band hides the tails'
// inner ends. All of it sits in one with_shadow callback, which makes the ribbon a single shape
// for the shadow.
Art ribbon(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 14);
    const double w = s.w, h = s.h;
    const Rgba teal = p("teal"), teal_light = p("teal_light"), teal_dark = p("teal_dark"), gold = p("gold");
    // For a ribbon of 600 by 100, band_h is 72, tail_w is 78 and inset is about 48. The band
    // starts at x 48 while each tail runs in to tail_w + inset * 0.4, about 97, so the two overlap
    // and no gap opens between them.
    const double band_top = 4, band_h = h * 0.72, tail_w = w * 0.13, inset = tail_w * 0.62, arch = 5;
    // The tails hang lower than the band: at h 100 they span y 24 to 96, while the band's top edge
    // is at about 4 in the middle.
    const double tail_top = band_top + h * 0.2, tail_h = band_h;
    // The band's edges bow up a little, as cloth hung from its ends.
    auto band = [&](cairo_t* cr) {
        // Only builds the path. Filling, clipping and stroking each use the path up, so the code
        // below calls band again before every such step.
        cairo_move_to(cr, inset, band_top + arch);
        // The curve's ends lie at band_top + 5 and its control points at band_top - 1.5, so the
        // middle comes out at about band_top + 0.1, nearly 5 higher than the ends.
        cairo_curve_to(cr, w * 0.35, band_top - arch * 0.3, w * 0.65, band_top - arch * 0.3, w - inset,
                       band_top + arch);
        cairo_line_to(cr, w - inset, band_top + band_h + arch);
        cairo_curve_to(cr, w * 0.65, band_top + band_h - arch * 0.3, w * 0.35, band_top + band_h - arch * 0.3, inset,
                       band_top + band_h + arch);
        cairo_close_path(cr);
    };
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            for (int side : {-1, 1}) {
                cairo_save(cr);
                if (side > 0) {
                    // Mirrors the x axis for the right tail, turning x into w - x, so one set of
                    // left-hand coordinates serves both sides. The translate has to come before
                    // the scale, or the shift would be mirrored as well.
                    cairo_translate(cr, w, 0);
                    cairo_scale(cr, -1, 1);
                }
                // Tail with a swallow-tail notch.
                cairo_move_to(cr, 0, tail_top);
                cairo_line_to(cr, tail_w + inset * 0.4, tail_top);
                cairo_line_to(cr, tail_w + inset * 0.4, tail_top + tail_h);
                cairo_line_to(cr, 0, tail_top + tail_h);
                // This point cuts the notch: it lies 0.32 of tail_w in from the outer edge,
                // halfway down.
                cairo_line_to(cr, tail_w * 0.32, tail_top + tail_h / 2);
                cairo_close_path(cr);
                set_linear(cr, 0, tail_top, 0, tail_top + tail_h,
                           {{0, teal.darker(0.08)}, {0.5, teal_dark}, {1, teal_dark.darker(0.25)}});
                // Keeps the path for the dark outline. The stroke that follows clears it, so the
                // hem starts with an empty path.
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 1.2);
                set_colour(cr, teal_dark.darker(0.5));
                cairo_stroke(cr);
                // Gold hem on the tail.
                cairo_move_to(cr, 6, tail_top + 5);
                cairo_line_to(cr, tail_w + inset * 0.4, tail_top + 5);
                cairo_move_to(cr, 6, tail_top + tail_h - 5);
                cairo_line_to(cr, tail_w + inset * 0.4, tail_top + tail_h - 5);
                cairo_set_line_width(cr, 1.6);
                set_colour(cr, gold.darker(0.2).alpha(0.8));
                cairo_stroke(cr);
                // The fold where the band turns behind.
                cairo_move_to(cr, inset, band_top + band_h + arch);
                cairo_line_to(cr, tail_w + inset * 0.4, tail_top + tail_h);
                cairo_line_to(cr, tail_w + inset * 0.4, band_top + band_h * 0.6);
                cairo_close_path(cr);
                set_colour(cr, teal_dark.darker(0.45));
                cairo_fill(cr);
                cairo_restore(cr);
            }
            band(cr);
            set_linear(cr, 0, band_top, 0, band_top + band_h + arch, {{0, teal_light}, {0.45, teal}, {1, teal_dark}});
            cairo_fill(cr);
            // The borders and the sheen run the full width from 0 to w, past the ends of the band,
            // and the clip trims them to its shape.
            cairo_save(cr);
            band(cr);
            cairo_clip(cr);
            // Gold borders top and bottom with a light line inside each.
            for (double yy : {band_top, band_top + band_h}) {
                cairo_move_to(cr, 0, yy + arch);
                cairo_curve_to(cr, w * 0.35, yy - arch * 0.3, w * 0.65, yy - arch * 0.3, w, yy + arch);
            }
            // The stroke is centred close to the band's edge, so the clip removes about half of it
            // and roughly 4.5 of the 9 units remain. Both borders are in one path and are painted
            // by this one stroke.
            cairo_set_line_width(cr, 9);
            set_linear(cr, 0, band_top - 4, 0, band_top + band_h + 8,
                       {{0, gold.lighter(0.35)}, {0.5, gold}, {1, gold.darker(0.3)}});
            cairo_stroke(cr);
            for (double yy : {band_top + 8.5, band_top + band_h - 7.5}) {
                cairo_move_to(cr, 0, yy + arch);
                cairo_curve_to(cr, w * 0.35, yy - arch * 0.3, w * 0.65, yy - arch * 0.3, w, yy + arch);
            }
            cairo_set_line_width(cr, 1.2);
            set_colour(cr, kWhite.alpha(0.45));
            cairo_stroke(cr);
            // Sheen across the upper half.
            cairo_rectangle(cr, 0, band_top + 8, w, band_h * 0.36);
            set_linear(cr, 0, band_top + 8, 0, band_top + 8 + band_h * 0.36,
                       {{0, kWhite.alpha(0.3)}, {1, kWhite.alpha(0)}});
            cairo_fill(cr);
            // Lifts the clip before the outline is stroked, as the clip would cut away the outer
            // half of that line.
            cairo_restore(cr);
            band(cr);
            cairo_set_line_width(cr, 1.3);
            set_colour(cr, teal_dark.darker(0.5));
            cairo_stroke(cr);
            // Little gold studs at both ends of the band.
            for (double xx : {inset + 14, w - inset - 14}) {
                // The band hangs lower at its ends than in the middle, so the stars are moved down
                // by 4 to look centred where they stand.
                double yy = band_top + band_h / 2 + arch * 0.8;
                star_path(cr, xx, yy, 4, 6.5, 2.4, 0, 0.2);
                set_linear(cr, xx - 6, yy - 6, xx + 6, yy + 6, {{0, gold.lighter(0.5)}, {1, gold.darker(0.25)}});
                cairo_fill(cr);
            }
        },
        0, 4, 5, rgb(0x1c2a2a, 0.45));
    return cv.finish(s.origin);
}

// Stacks three rounded shapes: the light one shifted down 1.2, the border colour at full size and
// the pale face inset by 1.6. What the face leaves uncovered is the border, so no stroke is
// needed.
Art input_field(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 8);
    cairo_t* cr = cv.cr();
    const double r = s.h * 0.32;
    // A light line under the field makes it read as pressed into the panel.
    rounded_rect(cr, 0, 1.2, s.w, s.h, r);
    set_colour(cr, kWhite.alpha(0.8));
    cairo_fill(cr);
    rounded_rect(cr, 0, 0, s.w, s.h, r);
    set_linear(cr, 0, 0, 0, s.h, {{0, p("honey_deep").darker(0.2)}, {1, p("honey_deep").lighter(0.2)}});
    cairo_fill(cr);
    // Takes the context as a parameter because the same outline is filled here and then handed to
    // inner_shadow. The radius shrinks with the inset to keep the border even around the corners:
    // at h 50 it goes from 16 to 14.6.
    auto face = [&](cairo_t* c) { rounded_rect(c, 1.6, 1.6, s.w - 3.2, s.h - 3.2, r - 1.4); };
    face(cr);
    set_linear(cr, 0, 0, 0, s.h, {{0, rgb(0xf7f1e6)}, {0.35, rgb(0xfffdf9)}, {1, rgb(0xffffff)}});
    cairo_fill(cr);
    inner_shadow(cv, face, 0, 2.2, 2.4, p("brown").alpha(0.4));
    return cv.finish(s.origin);
}

// The white glyph of a round icon, drawn centred on 0,0 for a button of radius 24.
void icon_glyph(cairo_t* cr, const std::string& icon) {
    // No colour is set in this function. The caller has to choose the source, and to move and
    // scale the context, before calling.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The x given here shifts the whole body, whose front edge lies at x + 3. Stroking the outline
    // before filling it rounds the corners and makes the body 1.1 larger on every side.
    auto speaker = [&](double x) {
        cairo_move_to(cr, x - 9, -4.5);
        cairo_line_to(cr, x - 4, -4.5);
        cairo_line_to(cr, x + 3, -10.5);
        cairo_line_to(cr, x + 3, 10.5);
        cairo_line_to(cr, x - 4, 4.5);
        cairo_line_to(cr, x - 9, 4.5);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    };
    if (icon == "speaker_on") {
        // At -3 the front edge falls on x 0, the centre of the two sound waves, which open about
        // 49 degrees up and down from there.
        speaker(-3);
        cairo_set_line_width(cr, 2.6);
        for (double r : {5.5, 10.5}) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r, -0.85, 0.85);
            cairo_stroke(cr);
        }
    } else if (icon == "speaker_off") {
        // Sits one unit further left than in the other speaker icon, to leave room for the cross
        // between x 3.5 and 12.5.
        speaker(-4);
        cairo_set_line_width(cr, 3);
        cairo_move_to(cr, 3.5, -5.5);
        cairo_line_to(cr, 12.5, 5.5);
        cairo_move_to(cr, 12.5, -5.5);
        cairo_line_to(cr, 3.5, 5.5);
        cairo_stroke(cr);
    } else if (icon == "fullscreen") {
        for (int q = 0; q < 4; ++q) {
            cairo_save(cr);
            // The arrow is drawn once towards the lower right and turned by a quarter circle each
            // time. The save and restore keep the turns from adding up.
            cairo_rotate(cr, q * kPi / 2);
            // An arrow from near the centre out to a corner, with a filled head.
            cairo_move_to(cr, 3.2, 3.2);
            // The shaft stops at (8.5, 8.5), the middle of the head's base between (12.5, 4.5) and
            // (4.5, 12.5), so its round end does not poke through the tip.
            cairo_line_to(cr, 8.5, 8.5);
            cairo_set_line_width(cr, 2.8);
            cairo_stroke(cr);
            cairo_move_to(cr, 12.5, 12.5);
            cairo_line_to(cr, 12.5, 4.5);
            cairo_line_to(cr, 4.5, 12.5);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 1.6);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else if (icon == "bird") {
        // A plump songbird facing right: round body, raised tail, small beak; the wing and eye
        // are cut out of the white.
        cairo_new_path(cr);
        ellipse(cr, 0, 2, 10.5, 8.5);
        // Starts the head as a separate outline, so no line joins it to the point where the body
        // ended.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 7, -5.5, 6, 0, 2 * kPi);
        cairo_move_to(cr, -8, -1);
        cairo_curve_to(cr, -12, -5, -15, -9, -15.5, -12);
        cairo_curve_to(cr, -12, -10, -9, -9, -5, -5);
        cairo_close_path(cr);
        cairo_move_to(cr, 12, -7.5);
        cairo_line_to(cr, 17, -5.2);
        cairo_line_to(cr, 12, -3.2);
        cairo_close_path(cr);
        // Body, head, tail and beak overlap within one path. The winding rule keeps the overlaps
        // filled, where the even-odd rule would leave holes in them.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_save(cr);
        // This operator erases to transparent whatever the source colour is, so the eye and the
        // wing line become holes in the surface being drawn on. The restore below brings the
        // normal operator back.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, 8.6, -6.4, 1.4, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_move_to(cr, -6, 0);
        cairo_curve_to(cr, -2, -4, 4, -3, 6, 2);
        cairo_curve_to(cr, 2, 1.5, -2, 3, -6, 0);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 1.4);
        // Only the wing's outline is erased, 1.4 wide; its inside stays white.
        cairo_stroke(cr);
        cairo_restore(cr);
    } else if (icon == "f") {
        text_path(cr, kUiFont, 30, "f", 0.5, 11, 0.5);
        cairo_fill(cr);
    } else {
        // A misspelt icon name stops the painter with an exception rather than giving a button
        // without a glyph.
        throw std::runtime_error("unknown icon \"" + icon + "\"");
    }
}

Art round_icon(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 8);
    // The shorter side sets the radius, so the disc also fits a picture that is not square: 60 by
    // 48 gives 24.
    const double r = std::min(s.w, s.h) / 2;
    glossy_disc(cv, s.w / 2, s.h / 2, r, gloss_of(s));
    const std::string icon = s.str("icon");
    // Colours only the shadow below; the glyph itself stays white.
    const Rgba ink = s.colour("ink");
    // The glyph is drawn white with a soft dark shadow, as if embossed on the button.
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            // Centres the glyph but raises it by 6 % of the radius. The move comes before the
            // scale, so it is measured in picture units: with r 36 the glyph goes up 2.16 and is
            // then drawn 1.5 times its base size.
            cairo_translate(cr, s.w / 2, s.h / 2 - r * 0.06);
            cairo_scale(cr, r / 24, r / 24);
            set_colour(cr, kWhite);
            icon_glyph(cr, icon);
        },
        0, 1.3, 1.1, ink.alpha(0.75));
    return cv.finish(s.origin);
}

// Paints outwards in and back to front: glow, dark body with its shadow, inner glow, sheen, then
// the two rim lines. The body is filled after the glow and so covers most of what falls inside the
// panel.
Art block_panel(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 22);
    const double r = 24;
    // The glow, the body, the inner shadow and the sheen's clip all use this one outline, so they
    // stay aligned when the radius changes.
    auto shape = [&](cairo_t* cr) { rounded_rect(cr, 0, 0, s.w, s.h, r); };
    const Rgba edge_top = p("amber_bright"), edge_bottom = p("terracotta_deep");
    // A warning glow around the panel.
    glow_of(
        cv,
        [&](cairo_t* cr) {
            shape(cr);
            cairo_set_line_width(cr, 4);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        },
        7, edge_top.mix(edge_bottom, 0.5).alpha(0.45));
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            shape(cr);
            // The body is slightly see-through, with an alpha of 0.9 at the top and 0.92 at the
            // bottom.
            set_linear(cr, 0, 0, 0, s.h, {{0, p("night").lighter(0.08).alpha(0.9)}, {1, p("night").alpha(0.92)}});
            cairo_fill(cr);
        },
        0, 6, 9, rgb(0x000000, 0.45));
    cairo_t* cr = cv.cr();
    inner_shadow(cv, shape, 0, 0, 6, edge_bottom.alpha(0.55));
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    // The ellipse is centred above the panel and its lowest point is at 0.35 of the height, from
    // -0.25 + 0.6. The gradient reaches zero at the same height, so the sheen ends there without a
    // visible edge.
    ellipse(cr, s.w / 2, -s.h * 0.25, s.w * 0.6, s.h * 0.6);
    set_linear(cr, 0, 0, 0, s.h * 0.35, {{0, kWhite.alpha(0.12)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
    cairo_restore(cr);
    // A stroke spreads evenly to both sides of its path, so an inset of 1.6 with a width of 3.2
    // covers exactly the outer 3.2 units. The thin line after it covers 3.7 to 4.7, just inside
    // this rim.
    rounded_rect(cr, 1.6, 1.6, s.w - 3.2, s.h - 3.2, r - 1.5);
    cairo_set_line_width(cr, 3.2);
    set_linear(cr, 0, 0, 0, s.h, {{0, edge_top.lighter(0.2)}, {0.5, edge_top}, {1, edge_bottom}});
    cairo_stroke(cr);
    rounded_rect(cr, 4.2, 4.2, s.w - 8.4, s.h - 8.4, r - 4);
    cairo_set_line_width(cr, 1);
    set_linear(cr, 0, 0, 0, s.h * 0.5, {{0, rgb(0xffe0b0, 0.55)}, {1, rgb(0xffe0b0, 0)}});
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

// The pointer is drawn at one pixel per unit, its tip one pixel in from the corner.
Art cursor(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0, s.scale);
    auto arrow = [&](cairo_t* cr) {
        cairo_move_to(cr, 1.2, 1.2);
        cairo_line_to(cr, 1.2, 22.5);
        cairo_line_to(cr, 6.6, 17.6);
        cairo_line_to(cr, 10.4, 26.4);
        cairo_line_to(cr, 14.4, 24.6);
        cairo_line_to(cr, 10.7, 16.1);
        cairo_line_to(cr, 18, 15.6);
        cairo_close_path(cr);
    };
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            arrow(cr);
            cairo_set_line_width(cr, 2.2);
            set_colour(cr, p("ink"));
            // The outline is stroked first and the gold fill then covers its inner half, leaving
            // 1.1 outside the arrow. With the tip at 1.2 the outline reaches 0.1, so it stays
            // inside the picture.
            cairo_stroke_preserve(cr);
            set_linear(cr, 0, 0, 12, 24, {{0, p("gold_light")}, {0.45, p("gold")}, {1, p("amber")}});
            cairo_fill(cr);
            // A lit bevel along the left edge.
            cairo_move_to(cr, 2.9, 5);
            cairo_line_to(cr, 2.9, 18.5);
            cairo_set_line_width(cr, 1.1);
            set_colour(cr, kWhite.alpha(0.8));
            cairo_stroke(cr);
        },
        1.2, 1.6, 1.0, rgb(0x000000, 0.45));
    return cv.finish(s.origin);
}

Art bar_back(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 6);
    cairo_t* cr = cv.cr();
    // The trough: a dark slot with a gold rim, lit from above so its floor is shaded at the top.
    pill(cr, 0, 0.8, s.w, s.h);
    set_colour(cr, rgb(0xffe6b0, 0.35));
    cairo_fill(cr);
    pill(cr, 0, 0, s.w, s.h);
    set_linear(cr, 0, 0, 0, s.h, {{0, p("honey_light")}, {0.5, p("honey")}, {1, p("amber").darker(0.2)}});
    cairo_fill(cr);
    // The inset of 3 leaves a rim of that width from the gold pill beneath. The same outline
    // bounds the fill and the inner shadow.
    auto slot = [&](cairo_t* c) { pill(c, 3, 3, s.w - 6, s.h - 6); };
    slot(cr);
    set_linear(cr, 0, 3, 0, s.h - 3, {{0, p("night").darker(0.2)}, {1, p("plum")}});
    cairo_fill(cr);
    inner_shadow(cv, slot, 0, 2, 2.5, rgb(0x000000, 0.7));
    // With an inset of 0.6 and a width of 1.1 the dark line covers about 0.05 to 1.15, right at
    // the outer edge.
    pill(cr, 0.6, 0.6, s.w - 1.2, s.h - 1.2);
    cairo_set_line_width(cr, 1.1);
    set_colour(cr, p("brown").alpha(0.8));
    cairo_stroke(cr);
    pill(cr, 1.8, 1.6, s.w - 3.6, s.h - 3.2);
    cairo_set_line_width(cr, 0.9);
    // Fades out at half height, so only the upper part of the rim catches the light.
    set_linear(cr, 0, 0, 0, s.h * 0.5, {{0, kWhite.alpha(0.7)}, {1, kWhite.alpha(0)}});
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

Art bar_fill(const Job& job) {
    const Recipe& s = job.recipe;
    const Palette& p = job.pal();
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    auto shape = [&](cairo_t* c) { pill(c, 0, 0, s.w, s.h); };
    shape(cr);
    set_linear(cr, 0, 0, 0, s.h,
               {{0, p("gold_light")}, {0.35, p("gold")}, {0.75, p("amber")}, {1, p("amber").darker(0.15)}});
    cairo_fill(cr);
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    // Soft diagonal bands give the light a sense of flow.
    for (double x = -s.h; x < s.w + s.h; x += s.h * 1.3) {
        cairo_move_to(cr, x, s.h);
        cairo_line_to(cr, x + s.h * 0.6, 0);
        cairo_line_to(cr, x + s.h * 1.1, 0);
        cairo_line_to(cr, x + s.h * 0.5, s.h);
        cairo_close_path(cr);
    }
    set_colour(cr, kWhite.alpha(0.13));
    // All bands are filled in one go, and the clip keeps them inside the pill.
    cairo_fill(cr);
    // A hot core line and the gloss on top.
    cairo_rectangle(cr, 0, s.h * 0.38, s.w, s.h * 0.3);
    // Both outer stops are transparent and the brightest one lies at 0.53 of the height, so the
    // rectangle shows no edges.
    set_linear(cr, 0, s.h * 0.38, 0, s.h * 0.68,
               {{0, rgb(0xfff6c8, 0)}, {0.5, rgb(0xfff6c8, 0.45)}, {1, rgb(0xfff6c8, 0)}});
    cairo_fill(cr);
    pill(cr, s.h * 0.35, 2, s.w - s.h * 0.7, s.h * 0.36);
    set_linear(cr, 0, 2, 0, 2 + s.h * 0.36, {{0, kWhite.alpha(0.75)}, {1, kWhite.alpha(0.1)}});
    cairo_fill(cr);
    // The clip is removed before the outline, which it would otherwise cut to its inner half.
    cairo_restore(cr);
    shape(cr);
    cairo_set_line_width(cr, 1.2);
    set_colour(cr, p("amber").darker(0.35).alpha(0.7));
    cairo_stroke(cr);
    return cv.finish(s.origin);
}

}  // namespace

// An entry under a name already in the table is replaced, so when two files use the same kind, the
// one added later in all_painters wins.
void add_widget_painters(PainterTable& t) {
    t["button"] = button;
    t["panel"] = panel;
    t["ribbon"] = ribbon;
    t["input_field"] = input_field;
    t["round_icon"] = round_icon;
    t["block_panel"] = block_panel;
    t["cursor"] = cursor;
    t["bar_back"] = bar_back;
    t["bar_fill"] = bar_fill;
}

}  // namespace baker
