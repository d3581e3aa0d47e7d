// The guide, the mood faces and other single Fluent pictures set on a glow.
#include <algorithm>
#include <cmath>
#include <vector>

#include "blur.h"
#include "painters.h"
#include "style.h"

namespace baker {

namespace {

// A round glow disc in colour c filling radius r.
void glow_disc(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    set_radial(cr, cx, cy, 0, r,
               {{0, c.lighter(0.5).alpha(0.95)}, {0.45, c.alpha(0.6)}, {0.75, c.alpha(0.22)}, {1, c.alpha(0)}});
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
}

// A fluffy cloud seat; the guide's picture ends at the waist, so it rests on this.
void cloud_seat(const Canvas& cv, double cx, double base, double w, double h) {
    // Two rows of puffs that overlap well, so they read as one cloud and not as balls.
    struct Puff {
        double x, y, r;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < 8; ++i) {
        double t = i / 7.0;
        puffs.push_back(
            {cx - w / 2 + h * 0.38 + (w - h * 0.76) * t, base - h * 0.36, h * (0.36 + 0.06 * std::sin(i * 2.1))});
    }
    for (int i = 0; i < 5; ++i) {
        double t = i / 4.0;
        puffs.push_back({cx - w * 0.34 + w * 0.68 * t, base - h * 0.64, h * (0.4 + 0.08 * std::sin(i * 1.3 + 1))});
    }
    auto shape = [&](cairo_t* cr) {
        for (const Puff& p : puffs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p.x, p.y, p.r, 0, 2 * kPi);
        }
        cairo_rectangle(cr, cx - w / 2 + h * 0.38, base - h * 0.5, w - h * 0.76, h * 0.5 - h * 0.06);
    };
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            shape(cr);
            set_linear(cr, 0, base - h * 1.1, 0, base, {{0, rgb(0xffffff)}, {0.5, rgb(0xf6f0ff)}, {1, rgb(0xc4b2ea)}});
            cairo_fill(cr);
            // Light on the upper puffs only, so the cloud keeps one soft outline.
            cairo_save(cr);
            shape(cr);
            cairo_clip(cr);
            for (size_t i = 8; i < puffs.size(); ++i) {
                const Puff& p = puffs[i];
                soft_dot(cr, p.x - p.r * 0.2, p.y - p.r * 0.35, p.r * 0.8, rgb(0xffffff, 0.55));
            }
            cairo_restore(cr);
        },
        0, 4, 4, rgb(0x3a2450, 0.35));
}

Art guide(const Job& job) {
    const Recipe& s = job.recipe;
    const EmojiBook& e = job.emoji;
    const std::string name = s.str("emoji");
    // The lean is a shear about the waist line, so the figure stays seated on its cloud.
    const double lean = std::tan(s.num("tilt", 0) * kPi / 180);
    Canvas cv(s.w, s.h, 0);
    cairo_t* cr = cv.cr();
    const double w = s.w, h = s.h;
    const double cloud_h = 66, seat = h - 34;
    const Emoji& em = e.get(name);
    const double aspect = double(em.content.w) / em.content.h;
    double height = std::min(seat - 8, (w - 24 - std::abs(lean) * seat) / aspect);
    const double cx = w / 2 + lean * height * 0.5;
    set_radial(cr, w / 2, seat - height * 0.5, 0, std::min(w, h) * 0.5,
               {{0, rgb(0xfff2c0, 0.75)}, {0.5, rgb(0xffd780, 0.3)}, {1, rgb(0xffd780, 0)}});
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    contact_shadow(cv, w / 2, h - 8, w * 0.4, 8, 0.4);
    auto figure = [&](cairo_t* c) {
        cairo_save(c);
        cairo_matrix_t m;
        cairo_matrix_init(&m, 1, 0, lean, 1, -lean * seat, 0);
        cairo_transform(c, &m);
        e.draw_bottom(c, name, cx, seat, height);
        cairo_restore(c);
    };
    // Enlarged from a small picture, so crisped up a little; a faint light rim separates it from busy scenes.
    Canvas fig = cv.layer();
    figure(fig.cr());
    sharpen(fig.surface(), 2, 0.45);
    cv.shadow(fig, 0, 0, 5, rgb(0xfff4cc, 0.6));
    cv.paint(fig);
    cloud_seat(cv, w / 2, h - 8, w * 0.97, cloud_h);
    sparkle(cr, w * 0.1, h * 0.3, 9, rgb(0xfff4c8));
    sparkle(cr, w * 0.9, h * 0.18, 7, rgb(0xfff4c8), 0.4);
    return cv.finish(s.origin);
}

Art mood(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 4);
    cairo_t* cr = cv.cr();
    const double r = std::min(s.w, s.h) / 2;
    glow_disc(cr, s.w / 2, s.h / 2, r + 2, s.colour("glow"));
    contact_shadow(cv, s.w / 2, s.h / 2 + r * 0.74, r * 0.55, r * 0.1, 0.35);
    job.emoji.draw_centre(cr, s.str("emoji"), s.w / 2, s.h / 2, r * 1.55);
    return cv.finish(s.origin);
}

Art emoji_glow(const Job& job) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 4);
    cairo_t* cr = cv.cr();
    const double r = std::min(s.w, s.h) / 2;
    glow_disc(cr, s.w / 2, s.h / 2, r + 2, s.colour("glow"));
    glow_of(
        cv, [&](cairo_t* c) { job.emoji.draw_centre(c, s.str("emoji"), s.w / 2, s.h / 2, r * 1.6); }, 3,
        rgb(0xffffff, 0.6));
    job.emoji.draw_centre(cr, s.str("emoji"), s.w / 2, s.h / 2, r * 1.6);
    return cv.finish(s.origin);
}

}  // namespace

void add_character_painters(PainterTable& t) {
    t["guide"] = guide;
    t["mood"] = mood;
    t["emoji_glow"] = emoji_glow;
}

}  // namespace baker
