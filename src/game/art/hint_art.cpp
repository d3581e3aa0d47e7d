/*
 * Builds the recipes for the hint bar's pictures. A builder works out its sizes, captures them by
 * value in a painting lambda and returns that with a name, a size key and a registration point;
 * nothing is drawn until the lambda is run with a scale. Paintings are layered back to front,
 * usually a soft shadow, the body, then sheen and outlines, so the order of calls on the canvas is
 * part of the picture. Margins round the shapes leave room for shadows, and the registration point
 * has to include them. The icon helpers draw onto the canvas that hint_face has already filled.
 */
#include "game/art/hint_art.h"

#include <cmath>

#include "game/art/canvas.h"
#include "game/art/palette.h"

namespace game::hint_art {

using paint::canvas;
using paint::hex;
using paint::linear;
using paint::radial;
using paint::rgba;
using paint::solid;

namespace {
// The palette of the baked shell art, from its manifest.
namespace pal = art::palette;
// Made with the default alpha of 1. As with_alpha multiplies, with_alpha(0.35f) on one of these
// gives an opacity of exactly 0.35.
const rgba CREAM = hex(pal::CREAM), PARCHMENT = hex(pal::PARCHMENT), HONEY_LIGHT = hex(pal::HONEY_LIGHT),
           HONEY = hex(pal::HONEY), HONEY_DEEP = hex(pal::HONEY_DEEP), AMBER = hex(pal::AMBER), GOLD = hex(pal::GOLD),
           GOLD_LIGHT = hex(pal::GOLD_LIGHT), TERRACOTTA = hex(pal::TERRACOTTA),
           TERRACOTTA_DEEP = hex(pal::TERRACOTTA_DEEP), BROWN = hex(pal::BROWN), INK = hex(pal::INK),
           TEAL = hex(pal::TEAL), TEAL_LIGHT = hex(pal::TEAL_LIGHT), TEAL_DARK = hex(pal::TEAL_DARK),
           GREEN_TOP = hex(pal::GREEN_TOP), GREEN = hex(pal::GREEN), GREEN_RIM = hex(pal::GREEN_RIM),
           WOOD_LIGHT = hex(pal::WOOD_LIGHT), WOOD = hex(pal::WOOD), WOOD_DARK = hex(pal::WOOD_DARK),
           WOOD_EDGE = hex(pal::WOOD_EDGE), WHITE = hex(0xffffff), BLACK = hex(0x000000);

// Planks of warm wood with a fine grain, as on the top HUD.
paint::fill wood(float top, float h) {
    // The captures are copies because the fill is called after this function has returned. The
    // colour runs in two ramps that meet at WOOD when t is 0.45, so there is no step between them.
    // For example, top 13 and h 40 at y 22 give t = 0.225, halfway along the first ramp.
    return [top, h](float x, float y) {
        float t = std::clamp((y - top) / h, 0.f, 1.f);
        rgba c = t < 0.45f ? WOOD_LIGHT.mix(WOOD, t / 0.45f) : WOOD.mix(WOOD_DARK, (t - 0.45f) / 0.55f);
        // The inner sine bends the grain lines slowly along x. The two waves add up to at most
        // 0.08, so a colour is scaled by between 0.92 and 1.08, and its alpha is left alone.
        float grain = 0.05f * std::sin(y * 1.7f + 2.5f * std::sin(x * 0.045f)) + 0.03f * std::sin(y * 4.3f + x * 0.11f);
        c.r *= 1 + grain, c.g *= 1 + grain, c.b *= 1 + grain;
        return c;
    };
}

// The gold band that edges the wooden bars.
paint::fill gold_band(float top, float h) {
    // The bars pass a height of 11 units but leave a top trim of 5 units uncovered by the wood.
    // Along the top edge the ramp is therefore seen only up to 5 / 11, about 0.45, just past the
    // GOLD stop.
    return linear(0, top, 0, top + h, {{0, GOLD_LIGHT}, {0.4f, GOLD}, {1, HONEY_DEEP}});
}

// Draws the whole icon twice, first as a flat blurred shadow and then in colour, both from the
// same lambda so that their outlines agree. Sizes are fractions of s, while the shadow's offset
// and blur are fixed in units and do not grow with the icon.
void magnifier(canvas& cv, float cx, float cy, float s) {
    auto draw = [&](float dx, float dy, bool shadow) {
        rgba dark = BLACK.with_alpha(0.35f);
        engine::Vec2 a{cx + dx + 0.22f * s, cy + dy + 0.22f * s}, b{cx + dx + 0.46f * s, cy + dy + 0.46f * s};
        cv.capsule(a, b, 0.1f * s, shadow ? solid(dark) : linear(a.x, a.y, b.x, b.y, {{0, BROWN}, {1, INK}}),
                   shadow ? 1.2f : 0);
        // The lens sits up and left of the centre to balance the handle. Its ring is painted after
        // the handle and covers the end where they join.
        float lx = cx + dx - 0.1f * s, ly = cy + dy - 0.1f * s;
        cv.ring(lx, ly, 0.3f * s, 0.13f * s,
                shadow ? solid(dark) : linear(lx, ly - 0.4f * s, lx, ly + 0.4f * s, {{0, GOLD_LIGHT}, {1, HONEY_DEEP}}),
                shadow ? 1.2f : 0);
        // The glass and its glint are left out of the shadow, which needs only the handle and rim.
        if (shadow) return;
        cv.circle(
            lx, ly, 0.24f * s,
            radial(lx - 0.1f * s, ly - 0.1f * s, 0.3f * s, {{0, WHITE.with_alpha(0.85f)}, {1, hex(0xbfeff0, 0.55f)}}));
        cv.capsule({lx - 0.13f * s, ly - 0.05f * s}, {lx - 0.05f * s, ly - 0.14f * s}, 0.035f * s,
                   solid(WHITE.with_alpha(0.95f)));
    };
    draw(0.6f, 1.2f, true);
    draw(0, 0, false);
}

void torch(canvas& cv, float cx, float cy, float s) {
    // The beam first, so the torch lies over it.
    std::vector<engine::Vec2> cone{
        {cx + 0.02f * s, cy - 0.1f * s}, {cx + 0.2f * s, cy - 0.62f * s}, {cx + 0.62f * s, cy - 0.2f * s}};
    // The gradient runs along the up-right diagonal and reaches zero alpha before the far corners
    // of the cone, so the beam fades out with no visible end.
    cv.polygon(cone,
               linear(cx, cy, cx + 0.45f * s, cy - 0.45f * s,
                      {{0, GOLD_LIGHT.with_alpha(0.95f)}, {1, GOLD_LIGHT.with_alpha(0)}}),
               1.5f);
    auto body = [&](float dx, float dy, bool shadow) {
        engine::Vec2 tail{cx + dx - 0.34f * s, cy + dy + 0.34f * s}, neck{cx + dx - 0.02f * s, cy + dy + 0.02f * s};
        rgba dark = BLACK.with_alpha(0.35f);
        cv.capsule(tail, neck, 0.12f * s,
                   shadow ? solid(dark)
                          : linear(tail.x - 0.1f * s, tail.y - 0.1f * s, tail.x + 0.1f * s, tail.y + 0.1f * s,
                                   {{0, hex(0xe8735a)}, {0.5f, TERRACOTTA}, {1, TERRACOTTA_DEEP}}),
                   shadow ? 1.2f : 0);
        // The head widens towards the lens.
        std::vector<engine::Vec2> head{{cx + dx - 0.13f * s, cy + dy - 0.01f * s},
                                       {cx + dx + 0.01f * s, cy + dy + 0.13f * s},
                                       {cx + dx + 0.2f * s, cy + dy - 0.02f * s},
                                       {cx + dx - 0.02f * s, cy + dy - 0.2f * s}};
        cv.polygon(head,
                   shadow ? solid(dark)
                          : linear(cx - 0.1f * s, cy + 0.1f * s, cx + 0.1f * s, cy - 0.1f * s,
                                   {{0, HONEY_DEEP}, {1, GOLD_LIGHT}}),
                   shadow ? 1.2f : 0);
        // The highlights below mix plain cx, cy with the shifted tail and neck. That works because
        // only the colour pass gets here, with dx and dy both 0; a shifted colour pass would need
        // the offsets added.
        if (shadow) return;
        cv.capsule({cx + 0.2f * s, cy - 0.02f * s}, {cx - 0.02f * s, cy - 0.2f * s}, 0.035f * s, solid(WHITE));
        cv.capsule({tail.x + 0.06f * s, tail.y - 0.1f * s}, {neck.x - 0.04f * s, neck.y - 0.08f * s}, 0.025f * s,
                   solid(WHITE.with_alpha(0.45f)));
        cv.circle(cx - 0.17f * s, cy + 0.17f * s, 0.045f * s, solid(GOLD_LIGHT));
    };
    body(0.6f, 1.2f, true);
    body(0, 0, false);
}

void target(canvas& cv, float cx, float cy, float s) {
    cv.circle(cx + 0.6f, cy + 1.2f, 0.36f * s, solid(BLACK.with_alpha(0.35f)), 1.2f);
    const float radii[] = {0.36f, 0.27f, 0.18f, 0.09f};
    // Discs go from largest to smallest, each covering the middle of the one before, which leaves
    // rings. Even indexes are TERRACOTTA and odd ones CREAM, so the bull's-eye is cream. With s =
    // 100 the radii are 36, 27, 18 and 9.
    for (int i = 0; i < 4; ++i) {
        float r = radii[i] * s;
        rgba c = i % 2 ? CREAM : TERRACOTTA;
        cv.circle(cx, cy, r,
                  radial(cx - r * 0.3f, cy - r * 0.4f, r * 1.3f, {{0, c.mix(WHITE, 0.25f)}, {1, c.mix(BLACK, 0.12f)}}));
    }
    // A dart in the centre.
    engine::Vec2 tip{cx + 0.02f * s, cy - 0.02f * s}, end{cx + 0.4f * s, cy - 0.4f * s};
    // The dart's shadow is painted after the discs, so it falls on the target's face, and before
    // the dart, which has to lie over it.
    cv.capsule({tip.x + 0.6f, tip.y + 1.2f}, {end.x + 0.6f, end.y + 1.2f}, 0.04f * s, solid(BLACK.with_alpha(0.3f)), 1);
    cv.capsule(tip, end, 0.04f * s, linear(tip.x, tip.y, end.x, end.y, {{0, INK}, {1, BROWN}}));
    std::vector<engine::Vec2> feather{{end.x - 0.06f * s, end.y + 0.06f * s},
                                      {end.x + 0.04f * s, end.y + 0.16f * s},
                                      {end.x + 0.1f * s, end.y + 0.1f * s},
                                      {end.x + 0.16f * s, end.y - 0.04f * s},
                                      {end.x + 0.06f * s, end.y - 0.06f * s}};
    cv.polygon(feather, linear(end.x, end.y, end.x + 0.16f * s, end.y, {{0, TEAL_LIGHT}, {1, TEAL_DARK}}));
}
}  // namespace

// The canvas has 8 units above the wood and 10 to its right for the shadow. The registration y is
// that same top margin, so placing the picture at a point puts the wood's top-left corner there,
// not the margin's.
paint::recipe dock(float w, float h) {
    const float top = 8, trim = 5, radius = 24;
    auto painting = [=](float scale) {
        canvas cv(w + 10, h + top, scale);
        // The dock runs off the stage at the left and the bottom: its shape reaches past the canvas.
        cv.round_rect(-40, top + 1, w + 40, h + 40, radius, solid(BLACK.with_alpha(0.5f)), 5);
        cv.round_rect(-40, top, w + 40, h + 40, radius, gold_band(top, trim * 2.2f));
        // The right edge is pulled in by trim as well, so gold shows along the top and the right.
        // Taking trim off the radius, 24 - 5 = 19, keeps the two corners concentric and the band
        // even round the bend.
        cv.round_rect(-40, top + trim, w + 40 - trim, h + 40, radius - trim, wood(top + trim, h - trim));
        // Sheen on the upper half, a lit line under the trim and a dark seam above it.
        cv.round_rect(-40, top + trim, w + 40 - trim, (h - trim) * 0.5f, radius - trim,
                      linear(0, top + trim, 0, top + trim + (h - trim) * 0.5f,
                             {{0, WHITE.with_alpha(0.26f)}, {1, WHITE.with_alpha(0)}}));
        // The absolute value turns the filled rectangle into its outline, and the 0.5 makes that a
        // line one unit wide. The bounds cover only y from 7 to 11, so the seam follows the top
        // edge and does not run down the right side.
        cv.shape(
            {-1, top - 1, w + 2, 4},
            [=](float x, float y) {
                return std::max(std::abs(paint::sd_round_rect(x, y, -40, top, w + 40, h + 40, radius)) - 0.5f, 0.f);
            },
            solid(WOOD_EDGE.with_alpha(0.8f)));
        // The studs stop short of the rounded corner. With w = 200 the limit is 176, giving x =
        // 18, 54, 90, 126 and 162.
        for (float x = 18; x < w - radius; x += 36) cv.circle(x, top + trim * 0.5f, 1.2f, solid(hex(0xfff6d0, 0.9f)));
        return cv;
    };
    return {"hint_dock", paint::sizes({w, h}), 0, top, painting};
}

namespace {
// Used both as the margin above the painted wood and as the registration y in tray. The two must
// stay equal, or the strip would sit too high or too low.
constexpr float TRAY_TOP = 8;

// Uses the dock's top margin, trim and vertical ramps, so with the same h the bands of the two
// bars lie at the same heights. The rectangles reach 20 units past both sides and have square
// corners, which leaves the top as the only edge in view.
canvas paint_tray(float w, float h, float scale) {
    const float top = TRAY_TOP, trim = 5;
    canvas cv(w, h + top, scale);
    cv.round_rect(-20, top + 1, w + 40, h + 40, 0, solid(BLACK.with_alpha(0.5f)), 5);
    cv.round_rect(-20, top, w + 40, h + 40, 0, gold_band(top, trim * 2.2f));
    cv.round_rect(-20, top + trim, w + 40, h + 40, 0, wood(top + trim, h - trim));
    cv.round_rect(-20, top + trim, w + 40, (h - trim) * 0.5f, 0,
                  linear(0, top + trim, 0, top + trim + (h - trim) * 0.5f,
                         {{0, WHITE.with_alpha(0.26f)}, {1, WHITE.with_alpha(0)}}));
    // Centred on the wood's top edge, from 7.5 to 8.5, which is where the dock's seam lies too.
    cv.round_rect(-20, top - 0.5f, w + 40, 1, 0, solid(WOOD_EDGE.with_alpha(0.8f)));
    for (float x = 18; x < w; x += 36) cv.circle(x, top + trim * 0.5f, 1.2f, solid(hex(0xfff6d0, 0.9f)));
    return cv;
}

}  // namespace

paint::recipe tray(float w, float h) {
    // Every scene shows the same one: its pixels are kept.
    auto painting = [=](float scale) { return paint_tray(w, h, scale); };
    return {"hint_tray", paint::sizes({w, h}), 0, TRAY_TOP, painting, true};
}

paint::recipe seat(float d) {
    const float pad = 3, r = d / 2, c = r + pad;
    auto painting = [=](float scale) {
        canvas cv(d + 2 * pad, d + 2 * pad, scale);
        // A light disc set 1.2 lower. The dark seat painted over it leaves only a thin bright
        // crescent along the bottom, which makes the hole look cut in.
        cv.circle(c, c + 1.2f, r, solid(hex(0xffe0b0, 0.45f)));
        cv.circle(c, c, r, linear(0, c - r, 0, c + r, {{0, hex(0x2a140c)}, {0.6f, hex(0x3c2014)}, {1, hex(0x5e3620)}}));
        // Shade under the upper lip.
        cv.shape(
            {c - r, c - r, d, d},
            [=](float x, float y) {
                // Taking the larger of one distance and the negative of another keeps what is
                // inside the first circle and outside the second, here a crescent up to 2.6 units
                // thick at the top. With d = 40, c is 23: straight above the centre, y = 4 gives
                // max(-1, -1.6) = -1, inside, and y = 10 gives max(-7, 4.4) = 4.4, outside.
                return std::max(paint::sd_circle(x, y, c, c, r), -paint::sd_circle(x, y, c, c + 2.6f, r));
            },
            solid(BLACK.with_alpha(0.55f)), 1.5f);
        return cv;
    };
    return {"hint_seat", paint::sizes({d}), c, c, painting};
}

paint::recipe hint_face(icon which, float d) {
    const float pad = 4, r = d / 2, c = r + pad, face = r * 0.8f;
    // Indexed by the value of icon, so the order must follow the enum. The icons need separate
    // names because their sizes keys are equal for one diameter, and pictures that are alike share
    // a texture.
    const char* names[] = {"hint_face_magnifier", "hint_face_torch", "hint_face_target"};
    auto painting = [=](float scale) {
        canvas cv(d + 2 * pad, d + 2 * pad, scale);
        cv.circle(c, c + r * 0.09f, r, solid(BLACK.with_alpha(0.5f)), r * 0.11f);
        cv.circle(c, c, r,
                  linear(c - r, c - r, c + r * 0.6f, c + r,
                         {{0, GOLD_LIGHT}, {0.45f, HONEY}, {1, HONEY_DEEP.mix(BLACK, 0.1f)}}));
        cv.ring(c, c, r - 1.4f, 1.6f,
                linear(0, c - r, 0, c + r,
                       {{0, WHITE.with_alpha(0.85f)}, {0.5f, WHITE.with_alpha(0.1f)}, {1, WHITE.with_alpha(0)}}));
        // Shows as a 1.2-unit bevel round the face. Its gradient is dark above and light below,
        // the reverse of the outer rim's, so the face looks sunk into the gold.
        cv.circle(c, c, face + 1.2f,
                  linear(0, c - face, 0, c + face, {{0, HONEY_DEEP.mix(BLACK, 0.35f)}, {1, GOLD_LIGHT}}));
        cv.circle(
            c, c, face,
            radial(c - face * 0.35f, c - face * 0.45f, face * 1.5f, {{0, TEAL_LIGHT}, {0.5f, TEAL}, {1, TEAL_DARK}}));
        // Inner shadow along the top of the face, and a soft gloss.
        cv.shape(
            {c - face, c - face, 2 * face, 2 * face},
            [=](float x, float y) {
                return std::max(paint::sd_circle(x, y, c, c, face), -paint::sd_circle(x, y, c, c + face * 0.12f, face));
            },
            solid(TEAL_DARK.mix(BLACK, 0.4f).with_alpha(0.6f)), 1.2f);
        cv.ring(c, c, r - 0.5f, 1, solid(HONEY_DEEP.mix(BLACK, 0.5f).with_alpha(0.7f)));
        // For d = 50 the radius is 25, the face 20 and the icon size 31.
        const float s = face * 1.55f;
        switch (which) {
            case icon::magnifier:
                magnifier(cv, c, c, s);
                break;
            case icon::torch:
                torch(cv, c + 0.04f * s, c + 0.06f * s, s);
                break;
            case icon::target:
                // The dart sticks out to the upper right, so the target is moved a little down and
                // left to balance the whole icon.
                target(cv, c - 0.03f * s, c + 0.03f * s, s);
                break;
        }
        return cv;
    };
    return {names[int(which)], paint::sizes({d}), c, c, painting};
}

paint::recipe badge(float d) {
    const float pad = 2, r = d / 2, c = r + pad;
    auto painting = [=](float scale) {
        canvas cv(d + 2 * pad, d + 2 * pad, scale);
        cv.circle(c, c + 1, r, solid(BLACK.with_alpha(0.45f)), 1.2f);
        cv.circle(c, c, r, linear(0, c - r, 0, c + r, {{0, CREAM}, {1, PARCHMENT}}));
        // Leaves a cream rim 1.8 units wide. The gradient still spans the full badge, so the red
        // disc shows nearly all of it.
        cv.circle(c, c, r - 1.8f,
                  linear(0, c - r, 0, c + r, {{0, hex(0xe8735a)}, {0.6f, TERRACOTTA}, {1, TERRACOTTA_DEEP}}));
        cv.circle(c, c - r * 0.35f, r * 0.45f, solid(WHITE.with_alpha(0.16f)), 1);
        return cv;
    };
    return {"hint_badge", paint::sizes({d}), c, c, painting};
}

paint::recipe buy_pill(float w, float h) {
    const float pad = 3, r = h / 2;
    auto painting = [=](float scale) {
        canvas cv(w + 2 * pad, h + 2 * pad, scale);
        const float x = pad, y = pad;
        cv.round_rect(x, y + 1.5f, w, h, r, solid(BLACK.with_alpha(0.45f)), 2);
        cv.round_rect(x, y, w, h, r, solid(GREEN_RIM));
        cv.round_rect(x + 1.3f, y + 1.3f, w - 2.6f, h - 2.6f, r - 1.3f,
                      linear(0, y, 0, y + h, {{0, GREEN_TOP}, {1, GREEN}}));
        cv.round_rect(
            x + 4, y + 2.2f, w - 8, h * 0.42f, r * 0.6f,
            linear(0, y + 2, 0, y + 2 + h * 0.42f, {{0, WHITE.with_alpha(0.5f)}, {1, WHITE.with_alpha(0.08f)}}));
        // The coin with its plus.
        const float cx = x + r, cy = y + r, cr = r - 2.5f;
        cv.circle(cx, cy + 0.8f, cr, solid(BLACK.with_alpha(0.35f)), 1);
        cv.circle(cx, cy, cr, linear(cx - cr, cy - cr, cx + cr, cy + cr, {{0, GOLD_LIGHT}, {0.5f, GOLD}, {1, AMBER}}));
        cv.ring(cx, cy, cr - 1.6f, 0.8f, solid(HONEY_DEEP.with_alpha(0.8f)));
        const float arm = cr * 0.5f, t = cr * 0.16f;
        // Both bars are opaque and of one colour, so their overlap does not show as a darker
        // square.
        cv.capsule({cx - arm, cy}, {cx + arm, cy}, t, solid(BROWN));
        cv.capsule({cx, cy - arm}, {cx, cy + arm}, t, solid(BROWN));
        return cv;
    };
    return {"hint_buy_pill", paint::sizes({w, h}), pad + w / 2, pad + h / 2, painting};
}

paint::recipe glow_ring(float w, float h) {
    const float pad = 12, gap = 3;
    // The ring's centre line lies 3 units outside the control and 9 from the canvas edge. The
    // halo's half width of 2 and blur of 6 come to 8, so it fades out before it would be clipped.
    const float x = pad - gap, y = pad - gap, rw = w + 2 * gap, rh = h + 2 * gap, radius = std::min(rw, rh) / 2;
    auto painting = [=](float scale) {
        canvas cv(w + 2 * pad, h + 2 * pad, scale);
        // Distance to the outline from either side. Subtracting a half width from it gives a band:
        // 4 units wide for the soft halo, then 2.4 for the crisp line on top.
        auto edge = [=](float px, float py) { return std::abs(paint::sd_round_rect(px, py, x, y, rw, rh, radius)); };
        cv.shape(
            {0, 0, cv.width(), cv.height()}, [=](float px, float py) { return edge(px, py) - 2; },
            solid(GOLD.with_alpha(0.75f)), 6);
        cv.shape(
            {0, 0, cv.width(), cv.height()}, [=](float px, float py) { return edge(px, py) - 1.2f; },
            solid(GOLD_LIGHT));
        return cv;
    };
    return {"walkthrough_ring", paint::sizes({w, h}), pad + w / 2, pad + h / 2, painting};
}

}  // namespace game::hint_art
