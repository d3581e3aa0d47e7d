// Frame sequences of the effects: bursts, glows and twinkles in light colours.
#include <algorithm>
#include <cmath>

#include "painters.h"
#include "style.h"

namespace baker {

namespace {

// Each painter renders one frame per call: it takes the progress t from the job, derives radii,
// sizes and alphas from it, draws back to front on a canvas the size of the recipe and returns the
// finished art. The glow and the twinkle ask for job.t(true) and use whole sine cycles for their
// brightness; the others run once and fade towards t = 1. No state passes between frames, so
// anything scattered must come out the same from t and a fixed seed. The table at the end makes
// the painters reachable by name.
const Rgba kGold = rgb(0xffd45a), kWarm = rgb(0xffb84a), kPale = rgb(0xfff6d6), kWhite{1, 1, 1, 1};

// Cubic ease: fast at first, then settling, so t = 0.5 already gives 0.875. The clamp lets callers
// pass t * 1.2 to arrive early, at t = 0.83, and then hold at 1.
double ease_out(double t) { return 1 - std::pow(1 - clamp01(t), 3); }
// Starts at 0 and ends at 1, but overshoots on the way: the peak is about 1.1 near t = 0.58.
// Callers that must not exceed 1 have to cap the result themselves.
double ease_out_back(double t) {
    t = clamp01(t);
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}

// A plump rounded gold star, lit from the top-left.
void gold_star(cairo_t* cr, double cx, double cy, double r, double angle, double alpha) {
    // The pop starts from radius 0 and the fade ends at alpha 0, so both ends of the sequence can
    // land here with nothing to draw.
    if (r <= 0 || alpha <= 0) return;
    // Fill, outline and highlight overlap, so they are composed opaque in a group and faded once.
    // Fading each by itself would let the lower shapes show through.
    cairo_push_group(cr);
    star_path(cr, cx, cy, 5, r, r * 0.5, angle, 0.28);
    set_radial2(cr, cx - r * 0.3, cy - r * 0.35, 0, cx, cy, r * 1.1,
                {{0, rgb(0xfffbe0)}, {0.35, rgb(0xffe070)}, {0.8, rgb(0xf6a81e)}, {1, rgb(0xe08414)}});
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    set_colour(cr, rgb(0xb8600c));
    cairo_stroke(cr);
    star_path(cr, cx - r * 0.06, cy - r * 0.08, 5, r * 0.62, r * 0.3, angle, 0.3);
    set_linear(cr, cx - r, cy - r, cx + r * 0.3, cy + r * 0.3, {{0, kWhite.alpha(0.6)}, {1, kWhite.alpha(0)}});
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

Art fx_star(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    // Full strength up to t = 0.55, then a straight fall to 0 at t = 1; t = 0.775 gives 0.5.
    const double fade = t < 0.55 ? 1 : 1 - (t - 0.55) / 0.45;
    // The overshoot peaks near t = 0.16 and settles to 1 at t = 0.28. From 0.55 on the star swells
    // again, up to 1.12 at the end, while it fades.
    const double pop = ease_out_back(t / 0.28) * (1 + 0.12 * std::max(0.0, t - 0.55) / 0.45);
    // A shock ring early on.
    if (t < 0.45) {
        // The ring's own progress, 0 to 1. Its alpha falls to nothing as k nears 1, so it does not
        // vanish with a jump when this branch stops.
        double k = t / 0.45;
        cairo_arc(cr, cx, cy, R * (0.2 + 0.72 * ease_out(k)), 0, 2 * kPi);
        cairo_set_line_width(cr, 5 * (1 - k) + 1);
        set_colour(cr, kPale.alpha(0.6 * (1 - k)));
        cairo_stroke(cr);
    }
    // Capping the pop at 1 keeps the glow steady while the star overshoots and later swells.
    soft_dot(cr, cx, cy, R * 0.8 * std::min(1.0, pop), kGold.alpha(0.55 * fade));
    // Rays turning slowly, longest at the peak of the pop.
    {
        // The rays get their own layer so the blur softens them alone. They are painted before the
        // star, which hides the hub where they meet.
        Canvas rays = cv.layer();
        cairo_t* rc = rays.cr();
        const double len = R * (0.35 + 0.6 * smoothstep(0, 0.35, t));
        const double ra = fade * smoothstep(0, 0.12, t) * 0.8;
        for (int i = 0; i < 12; ++i) {
            // The wedges stand 30 degrees apart; odd ones are narrower and, below, shorter. They
            // gather in one path and share one gradient fill.
            double a = i * kPi / 6 + t * 0.5, half = (i % 2 ? 0.05 : 0.09);
            double l = len * (i % 2 ? 0.72 : 1);
            cairo_move_to(rc, cx, cy);
            cairo_line_to(rc, cx + std::cos(a - half) * l, cy + std::sin(a - half) * l);
            cairo_line_to(rc, cx + std::cos(a + half) * l, cy + std::sin(a + half) * l);
            cairo_close_path(rc);
        }
        set_radial(rc, cx, cy, 0, len, {{0, kPale.alpha(ra)}, {0.5, kGold.alpha(ra * 0.5)}, {1, kGold.alpha(0)}});
        cairo_fill(rc);
        rays.blur(1.2);
        cv.paint(rays);
    }
    // The tilt swings out to 0.15 radians at mid-sequence and returns to upright.
    gold_star(cr, cx, cy, R * 0.42 * pop, std::sin(t * kPi) * 0.15, fade);
    // Sparkles flung outwards.
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4 + kPi / 8, d = R * (0.25 + 0.65 * ease_out(t * 1.2));
        // The size is zero up to t = 0.02 and again at t = 1, so the sparkles grow in and shrink
        // away instead of popping.
        double size = R * 0.14 * (1 - t) * smoothstep(0.02, 0.15, t);
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, size, (i % 2 ? kPale : kGold).alpha(fade), t);
    }
    return cv.finish(s.origin);
}

Art fx_glow(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(true), cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    const double pulse = 0.5 + 0.5 * std::sin(2 * kPi * t);
    // The radius stays between 0.66 R and 0.72 R, which leaves room inside the picture for the
    // blurred band and the twinkles that straddle it.
    const double r = R * (0.66 + 0.06 * pulse);
    // The gradient runs backwards from a usual glow: clear in the centre and strongest at the rim,
    // so whatever lies behind the middle stays visible.
    set_radial(cr, cx, cy, 0, r,
               {{0, kGold.alpha(0)}, {0.6, kGold.alpha(0.08 + 0.08 * pulse)}, {1, kGold.alpha(0.2 + 0.1 * pulse)}});
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    {
        Canvas ring = cv.layer();
        cairo_arc(ring.cr(), cx, cy, r, 0, 2 * kPi);
        cairo_set_line_width(ring.cr(), R * 0.14);
        set_colour(ring.cr(), kGold.alpha(0.45 + 0.3 * pulse));
        cairo_stroke(ring.cr());
        ring.blur(R * 0.07);
        cv.paint(ring);
    }
    // The same circle again, thin and unblurred, gives the soft band a crisp core.
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_line_width(cr, 2.2);
    set_colour(cr, kPale.alpha(0.55 + 0.35 * pulse));
    cairo_stroke(cr);
    // Six twinkles riding the ring; a sixth of a turn per loop meets the first frame again.
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3 + t * kPi / 3 - kPi / 2;
        double tw = std::pow(std::max(0.0, std::sin(2 * kPi * t + i * 2 * kPi / 3)), 2);
        sparkle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, R * (0.06 + 0.12 * tw), kPale.alpha(0.5 + 0.5 * tw), a);
    }
    return cv.finish(s.origin);
}

Art fx_money(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    const std::string coin = s.str("emoji");
    const double fade = t < 0.65 ? 1 : 1 - (t - 0.65) / 0.35;
    if (t < 0.3) soft_dot(cr, cx, cy, R * (0.3 + 0.5 * t / 0.3), kPale.alpha(0.9 * (1 - t / 0.3)));
    soft_dot(cr, cx, cy, R * 0.5, kGold.alpha(0.25 * fade));
    // Reseeding on each call gives a coin the same angle, reach and spin in each frame. The draws
    // are taken in a fixed order, so an added or skipped one changes all the coins and sparkles
    // after it.
    Rng rng(131);
    // Coins burst out all round (mostly upwards), slow down, then sink a little while they spin;
    // the reach keeps every coin inside the picture.
    for (int i = 0; i < 10; ++i) {
        // The fan runs from -198 to 18 degrees before the jitter. With y pointing down, negative
        // angles are upwards, so only the outermost coins head below the centre.
        double a = -kPi * 1.1 + kPi * 1.2 * i / 9.0 + rng.range(-0.1, 0.1);
        double reach = R * rng.range(0.45, 0.66), spin = rng.range(2.5, 4.5), ph = rng.range(0, kPi);
        double d = reach * ease_out(t * 1.15);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d + R * 0.22 * t * t;
        // Coins appear at 40 percent of their size and reach full size at t = 0.1.
        double size = R * rng.range(0.24, 0.32) * std::min(1.0, 0.4 + t * 6);
        // The width of a spinning disc seen from the side: 1 face on, 0 edge on. The absolute
        // value keeps the face from being mirrored on its back half.
        double flip = std::abs(std::cos(spin * t * kPi + ph));
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The floor keeps an edge-on coin visible, and a scale of 0 would put the cairo context
        // into an error state.
        cairo_scale(cr, std::max(0.22, flip), 1);
        cairo_push_group(cr);
        job.emoji.draw_centre(cr, coin, 0, 0, size);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
        // Back to unsquashed coordinates before the glint, which is placed by x and y and must
        // keep its shape.
        cairo_restore(cr);
        // A glint when the face turns to the viewer.
        if (flip > 0.92) sparkle(cr, x - size * 0.2, y - size * 0.2, size * 0.35, kWhite.alpha(fade));
    }
    for (int i = 0; i < 12; ++i) {
        double a = rng.range(0, 2 * kPi), d = R * (0.15 + rng.range(0.5, 0.8) * ease_out(t));
        // The sine runs through one and a half cycles and its negative half is cut to 0, so a
        // sparkle blinks off and on again.
        double tw = std::max(0.0, std::sin((t * 3 + rng.uniform()) * kPi));
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, R * 0.09 * tw * (1 - t),
                (i % 2 ? kGold : kPale).alpha(fade));
    }
    return cv.finish(s.origin);
}

Art fx_found(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(), cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    // Falls from 1 to 0 slightly faster than a straight line and scales the alpha of the ring,
    // glow, sparkles and dots together.
    const double life = std::pow(1 - t, 1.2);
    if (t < 0.3) soft_dot(cr, cx, cy, R * (0.35 + 0.3 * t / 0.3), kPale.alpha(0.85 * (1 - t / 0.3)));
    const double r = R * (0.18 + 0.7 * ease_out(t));
    cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * kPi);
    cairo_set_line_width(cr, 1 + 4 * (1 - t));
    set_colour(cr, kGold.alpha(0.55 * life));
    cairo_stroke(cr);
    soft_dot(cr, cx, cy, r, kGold.alpha(0.18 * life));
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6 + t * 0.6;
        // Sparkles shrink from 0.16 R to 0.05 R and never reach zero size; it is the alpha that
        // makes them disappear.
        double size = R * (0.05 + 0.11 * std::pow(1 - t, 0.7)) * (i % 2 ? 0.75 : 1);
        sparkle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, size, (i % 2 ? kPale : kGold).alpha(life), a);
    }
    for (int i = 0; i < 12; ++i) {
        // The twelfth of pi sets these dots midway between the sparkles at t = 0. They do not
        // turn, so the sparkles drift past them.
        double a = i * kPi / 6 + kPi / 12, rr = r * 0.72;
        soft_dot(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr, R * 0.05, kWarm.alpha(0.7 * life));
    }
    return cv.finish(s.origin);
}

Art fx_twinkle(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double t = job.t(true), cx = s.w / 2, cy = s.h / 2, R = std::min(s.w, s.h) / 2;
    soft_dot(cr, cx, cy, R * 0.55, kGold.alpha(0.16 + 0.08 * std::sin(2 * kPi * t)));
    // Each twinkle rises and falls on its own phase; all periods divide the loop.
    const double spots[][4] = {{0, 0, 0.34, 0.0},        {-0.42, -0.3, 0.22, 0.3}, {0.45, -0.22, 0.2, 0.55},
                               {-0.3, 0.42, 0.18, 0.75}, {0.36, 0.4, 0.24, 0.15},  {0.05, -0.55, 0.14, 0.45}};
    int k = 0;
    // A row holds the x and y offset, the size, all as fractions of R, and the phase as a fraction
    // of a cycle.
    for (auto& sp : spots) {
        double cycles = (k % 2) ? 2 : 1;
        // Whole cycles per loop bring the sine back to its start. For the second spot, phase 0.3
        // with two cycles, the light goes out at t = 0.1 and returns from 0.35 to 0.6.
        double v = std::max(0.0, std::sin(2 * kPi * (t * cycles + sp[3])));
        double tw = std::pow(v, 1.5);
        // At rest a twinkle keeps a fifth of its size and, below, an alpha of 0.35, so it dims
        // without disappearing.
        double size = R * sp[2] * (0.2 + 0.8 * tw);
        sparkle(cr, cx + sp[0] * R, cy + sp[1] * R, size, (k % 2 ? kPale : kGold).alpha(0.35 + 0.65 * tw),
                2 * kPi * t / 4 * (k % 2 ? -1 : 1));
        ++k;
    }
    return cv.finish(s.origin);
}

}  // namespace

// The painters have internal linkage, so other source files reach them only through these entries.
void add_fx_painters(PainterTable& t) {
    t["fx_star"] = fx_star;
    t["fx_glow"] = fx_glow;
    t["fx_money"] = fx_money;
    t["fx_found"] = fx_found;
    t["fx_twinkle"] = fx_twinkle;
}

}  // namespace baker
