#include "scene_objects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "blur.h"
#include "draw.h"

namespace baker {

namespace {

// The cut of a split item is one straight line through the middle of the picture's visible part,
// the line measure() cuts at, so each half keeps its own outline and the two fit together.
void cut_clip(cairo_t* cr, const SceneEmoji& e, Cut cut) {
    const double ccx = e.content.x + e.content.w / 2.0, ccy = e.content.y + e.content.h / 2.0;
    const double W = cairo_image_surface_get_width(e.surf.get()), H = cairo_image_surface_get_height(e.surf.get());
    switch (cut) {
        case Cut::Left:
            cairo_rectangle(cr, -1, -1, ccx + 1, H + 2);
            break;
        case Cut::Right:
            cairo_rectangle(cr, ccx, -1, W - ccx + 1, H + 2);
            break;
        case Cut::Top:
            cairo_rectangle(cr, -1, -1, W + 2, ccy + 1);
            break;
        case Cut::Bottom:
            cairo_rectangle(cr, -1, ccy, W + 2, H - ccy + 1);
            break;
        default:
            return;
    }
    cairo_clip(cr);
}

// Keeps every pixel's alpha at or below `cap` (0..255), scaling its colour with it.
void cap_alpha(cairo_surface_t* s, int cap) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t v = row[x], a = v >> 24;
            if (int(a) <= cap) continue;
            auto ch = [&](int sh) { return ((v >> sh) & 255u) * uint32_t(cap) / a; };
            row[x] = (uint32_t(cap) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Washes whatever is on the canvas (inside its own alpha) with a colour or a gradient.
void wash(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_paint(cr);
    cairo_restore(cr);
}

double margin_for(const ObjectLook& look) {
    if (!look.light) return 2;
    return 6 + std::max(std::abs(look.light->cast_dx), std::abs(look.light->cast_dy));
}

constexpr double kInnerEdge = 260;       // colour gradient (Sobel, 0..255 a channel) that marks a part
constexpr double kInnerLineAlpha = 0.3;  // what is left of the alpha on such a line

// A flat silhouette of a 3D picture loses the parts that lie over one another (an ear on a back, a
// wing over a wing). Where the colour inside changes sharply, the alpha is lowered along a line
// about a display pixel wide, so a one-colour copy still shows those parts.
void carve_inner_lines(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    auto at = [&](int x, int y) { return reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride))[x]; };
    constexpr uint32_t kSolidAlpha = 200;
    // Straight colour of a solid pixel, channel c (16, 8, 0).
    auto chan = [&](uint32_t v, int c) { return double((v >> c) & 255u) * 255.0 / double(v >> 24); };
    std::vector<uint8_t> edge(size_t(w) * size_t(h), 0);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool solid = true;
            for (int dy = -1; dy <= 1 && solid; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((at(x + dx, y + dy) >> 24) < kSolidAlpha) solid = false;
            if (!solid) continue;  // the outer edge is the outline itself
            double g = 0;
            for (int c : {16, 8, 0}) {
                auto v = [&](int dx, int dy) { return chan(at(x + dx, y + dy), c); };
                const double gx = v(1, -1) + 2 * v(1, 0) + v(1, 1) - v(-1, -1) - 2 * v(-1, 0) - v(-1, 1);
                const double gy = v(-1, 1) + 2 * v(0, 1) + v(1, 1) - v(-1, -1) - 2 * v(0, -1) - v(1, -1);
                g = std::max(g, std::hypot(gx, gy));
            }
            if (g > kInnerEdge) edge[size_t(y) * size_t(w) + size_t(x)] = 1;
        }
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h && edge[size_t(yy) * size_t(w) + size_t(xx)])
                        near = true;
                }
            if (!near) continue;
            const uint32_t v = row[x];
            auto ch = [&](int sh) { return uint32_t(double((v >> sh) & 255u) * kInnerLineAlpha + 0.5); };
            row[x] = (ch(24) << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace

void draw_placed(cairo_t* cr, const Placed& p) {
    const SceneEmoji& e = *p.emoji;
    const double k = p.h / e.content.h;
    cairo_save(cr);
    cairo_rotate(cr, p.rot * kPi / 180);
    cairo_scale(cr, p.flip ? -k : k, k);
    cairo_translate(cr, -(e.content.x + e.content.w / 2.0), -(e.content.y + e.content.h / 2.0));
    if (p.cut != Cut::None) cut_clip(cr, e, p.cut);
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(e.surf.get());
    cairo_pattern_set_filter(pat, CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_NONE);
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
    cairo_paint(cr);
    cairo_restore(cr);
}

Canvas render_object(const Placed& p, const ObjectLook& look, int scale) {
    const Box& b = p.box;
    const double margin = margin_for(look);
    Canvas out(b.w(), b.h(), margin, scale);
    Canvas body = out.layer();
    cairo_t* bc = body.cr();
    cairo_save(bc);
    cairo_translate(bc, -b.x0, -b.y0);
    draw_placed(bc, p);
    cairo_restore(bc);
    if (look.light) {
        const SceneLight& L = *look.light;
        // The room's light: brighter where it falls from above, deeper towards the floor.
        set_linear(bc, 0, 0, 0, b.h(), {{0, L.top}, {0.45, L.top.alpha(0)}, {0.6, L.bottom.alpha(0)}, {1, L.bottom}});
        wash(bc);
        if (look.haze.a > 0) {
            set_colour(bc, look.haze);
            wash(bc);
        }
        // Shadows on their own layer, kept faint enough for the hit test to pass through them.
        Canvas shade = out.layer();
        const double foot_w = std::max(b.foot1 - b.foot0, b.w() * 0.45);
        const double fx = (b.foot0 + b.foot1) / 2 - b.x0, fy = b.h() - 0.6;
        const double rx = foot_w * 0.62 + 2, ry = std::max(2.6, std::min(7.0, rx * 0.2));
        cairo_t* sc = shade.cr();
        cairo_save(sc);
        cairo_translate(sc, fx + L.cast_dx * 0.4, fy);
        cairo_scale(sc, rx, ry);
        set_radial(sc, 0, 0, 0, 1, {{0, L.shadow.alpha(1)}, {0.5, L.shadow.alpha(0.7)}, {1, L.shadow.alpha(0)}});
        cairo_arc(sc, 0, 0, 1, 0, 2 * kPi);
        cairo_fill(sc);
        cairo_restore(sc);
        shade.shadow(body, L.cast_dx, L.cast_dy, 2.2, L.shadow.alpha(0.55));
        cap_alpha(shade.surface(), int(L.shadow_alpha * 255));
        out.paint(shade);
    }
    out.paint(body);
    return out;
}

void paint_object(const Canvas& dst, const Placed& p, const ObjectLook& look, double cx, double cy) {
    Canvas obj = render_object(p, look, dst.scale());
    const double margin = margin_for(look);
    cairo_t* cr = dst.cr();
    cairo_save(cr);
    // Body top-left of the object canvas in the destination's units.
    const double x = cx - p.box.w() / 2 - margin, y = cy - p.box.h() / 2 - margin;
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0 / dst.scale(), 1.0 / dst.scale());
    cairo_set_source_surface(cr, obj.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

Art inventory_picture(const Placed& p, double size, bool inner_lines) {
    Placed up = p;
    up.rot = 0;
    Box b0 = measure(*p.emoji, p.h, 0, p.flip, p.cut);
    const double fit = size - 4;
    up.h = p.h * fit / std::max(b0.w(), b0.h());
    up.box = measure(*p.emoji, up.h, 0, p.flip, p.cut);
    Canvas cv(size, size, 0);
    cairo_t* cr = cv.cr();
    cairo_save(cr);
    cairo_translate(cr, size / 2 - up.box.cx(), size / 2 - up.box.cy());
    draw_placed(cr, up);
    cairo_restore(cr);
    // Scaling a 256 px picture down this far softens it; a gentle unsharp mask brings it back.
    sharpen(cv.surface(), 1, 0.35);
    if (inner_lines) carve_inner_lines(cv.surface());
    return cv.finish(Origin::Centre);
}

Art flashlight_dark(double hole, double edge, double rim, const Rgba& dark) {
    // Drawn at display size, so the game copies it without scaling; only the hole and a rim of
    // solid dark, which lets the game's dark fill overlap it without a seam.
    const double r0 = hole - edge / 2, r1 = hole + edge / 2, side = 2 * (r1 + rim);
    Canvas cv(side, side, 0);
    cairo_t* cr = cv.cr();
    cairo_pattern_t* pat = cairo_pattern_create_radial(side / 2, side / 2, 0, side / 2, side / 2, r1);
    const double t0 = r0 / r1;
    // One layer still lets the brightest items glow through; two laid one on the other do not.
    auto twice = [&](double a) { return 1 - (1 - a) * (1 - a); };
    cairo_pattern_add_color_stop_rgba(pat, 0, dark.r, dark.g, dark.b, 0);
    cairo_pattern_add_color_stop_rgba(pat, t0, dark.r, dark.g, dark.b, 0);
    // A smooth step from clear to dark across the edge.
    for (int i = 1; i <= 8; ++i) {
        double u = i / 8.0;
        cairo_pattern_add_color_stop_rgba(pat, t0 + (1 - t0) * u, dark.r, dark.g, dark.b,
                                          twice(dark.a * u * u * (3 - 2 * u)));
    }
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, pat);
    cairo_paint(cr);
    cairo_pattern_destroy(pat);
    return cv.finish(Origin::Centre);
}

}  // namespace baker
