/*
 * Turns drawing in a node's local space into stage-space calls on the renderer. Each path applies
 * the accumulated transform and colour, drops what cannot show in the view, and changes Normal
 * blending to Opaque where the colours are known to cover fully. Pictures end in draw_quad; those
 * with colour offsets first get a baked copy from the assets, which then takes the same path. The
 * context itself stays unchanged: where another transform or colour is needed, a copy of it is
 * used.
 */
#include "engine/render_context.h"

#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace engine {

namespace {
uint8_t to_byte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

Color multiply(Color c, const ColorTransform& ct) {
    return {to_byte(c.r * ct.rm), to_byte(c.g * ct.gm), to_byte(c.b * ct.bm), to_byte(c.a * ct.am)};
}

// The offset is added before the clamp: 200 * 0.5 + 150 = 250 fits, though 200 + 150 would not.
Color full(Color c, const ColorTransform& ct) {
    return {to_byte(c.r * ct.rm + ct.ro), to_byte(c.g * ct.gm + ct.go), to_byte(c.b * ct.bm + ct.bo),
            to_byte(c.a * ct.am + ct.ao)};
}

bool has_offsets(const ColorTransform& ct) { return ct.ro != 0 || ct.go != 0 || ct.bo != 0 || ct.ao != 0; }

// Rounded so that a transform animated by tiny steps does not bake a copy per frame.
std::string ct_key(const ColorTransform& ct) {
    char buf[160];
    // Factors of 0.5001 and 0.5004 both write 0.500 and so share one copy.
    std::snprintf(buf, sizeof buf, "|ct:%.3f,%.3f,%.3f,%.3f,%.1f,%.1f,%.1f,%.1f", ct.rm, ct.gm, ct.bm, ct.am, ct.ro,
                  ct.go, ct.bo, ct.ao);
    return buf;
}
}  // namespace

void RenderContext::draw_picture(const Picture& pic) const { draw_picture(pic, pic.local_rect()); }

namespace {
// True when stage-space vertices can show anything inside `view`.
bool can_show(const Vertex* v, int n, const Rect& view) {
    // Needs at least one vertex, as v[0] is read before the loop.
    float l = v[0].x, t = v[0].y, r = l, b = t;
    bool opaque_somewhere = false;
    for (int i = 0; i < n; ++i) {
        l = std::min(l, v[i].x), r = std::max(r, v[i].x);
        t = std::min(t, v[i].y), b = std::max(b, v[i].y);
        opaque_somewhere = opaque_somewhere || v[i].color.a > 0;
    }
    // Tests the bounding box, so a turned shape near a corner of the view may pass though none of
    // it shows; that costs a draw but loses nothing.
    if (!opaque_somewhere || r <= l || b <= t) return false;
    // An empty view turns off only the position test; the checks for area and alpha above still
    // hold.
    if (view.empty()) return true;
    return r > view.x && l < view.right() && b > view.y && t < view.bottom();
}
}  // namespace

void RenderContext::draw_picture(const Picture& pic, Rect d) const {
    if (pic.texture == 0 || d.empty()) return;  // not loaded: nothing to show
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A region from pixel 100, 50 wide, in a 400 wide texture spans 0.25 to 0.375. Without a known
    // size the whole texture is used.
    if (pic.tex_w > 0 && pic.tex_h > 0) {
        u0 = float(pic.px) / float(pic.tex_w);
        v0 = float(pic.py) / float(pic.tex_h);
        u1 = float(pic.px + pic.pw) / float(pic.tex_w);
        v1 = float(pic.py + pic.ph) / float(pic.tex_h);
    }
    draw_quad(pic, d, u0, v0, u1, v1);
}

void RenderContext::draw_picture_part(const Picture& pic, Rect part) const {
    const Rect whole = pic.local_rect();
    // Cut to the picture's own rectangle, so the texture coordinates cannot reach a neighbour in
    // the atlas.
    const float l = std::max(part.x, whole.x), t = std::max(part.y, whole.y);
    const float r = std::min(part.right(), whole.right()), b = std::min(part.bottom(), whole.bottom());
    if (pic.texture == 0 || r <= l || b <= t || pic.tex_w <= 0 || pic.tex_h <= 0) return;
    // At scale 2 and px 100, a point 10 units from the left edge is pixel 120; in a 400 wide
    // texture that is 0.3.
    auto u = [&](float x) { return (float(pic.px) + (x - whole.x) * pic.scale) / float(pic.tex_w); };
    auto v = [&](float y) { return (float(pic.py) + (y - whole.y) * pic.scale) / float(pic.tex_h); };
    draw_quad(pic, {l, t, r - l, b - t}, u(l), v(t), u(r), v(b));
}

void RenderContext::draw_quad(const Picture& pic, Rect d, float u0, float v0, float u1, float v1) const {
    Color c = multiply(Color{}, color);
    Vertex v[4] = {{d.x, d.y, c, u0, v0},
                   {d.right(), d.y, c, u1, v0},
                   {d.right(), d.bottom(), c, u1, v1},
                   {d.x, d.bottom(), c, u0, v1}};
    for (auto& q : v) {
        Vec2 p = transform.apply(Vec2{q.x, q.y});
        q.x = p.x;
        q.y = p.y;
    }
    if (!can_show(v, 4, view)) return;
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    // Replacing looks like blending only when neither the texels nor the vertex alpha let anything
    // through. Other blend modes are kept as they are.
    const bool opaque = blend == BlendMode::Normal && pic.opaque && c.a == 255;
    renderer.draw_triangles(pic.texture, v, 4, idx, 6, opaque ? BlendMode::Opaque : blend);
}

void RenderContext::draw_picture_colored(const PictureRef& pic, Vec2 offset) const {
    if (!pic) return;
    RenderContext c = *this;
    // The offset is in local units and goes inside the node's transform, so a node at scale 2
    // shifts the picture by twice as much.
    if (offset.x != 0 || offset.y != 0) c.transform = transform * Affine::translate(offset.x, offset.y);
    if (!has_offsets(color) || !assets) {
        c.draw_picture(*pic);
        return;
    }
    // Bake colour and offsets; a pure alpha fade on top stays per vertex so fading reuses the copy.
    ColorTransform baked = color;
    // Without an alpha offset the fade is a plain factor: at am 0.4 the copy is baked with 1 and
    // the vertices carry 0.4. With one, alpha is a * am + ao, and a factor applied later would
    // scale ao too, so everything is baked.
    if (color.ao == 0) {
        baked.am = 1;
        c.color = ColorTransform{1, 1, 1, color.am, 0, 0, 0, 0};
    } else {
        c.color = ColorTransform{};
    }
    PictureRef copy = assets->transformed(pic, baked, pic->name + ct_key(baked));
    if (copy) c.draw_picture(*copy);
}

void RenderContext::draw_triangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) const {
    if (n <= 0 || ni <= 0) return;
    std::vector<Vertex> out(v, v + n);
    for (auto& q : out) {
        Vec2 p = transform.apply(Vec2{q.x, q.y});
        q.x = p.x;
        q.y = p.y;
        // With a texture the vertex colour is a factor on the texels, so an offset added here
        // would be scaled by them; without one it is the final colour.
        q.color = tex == 0 ? full(q.color, color) : multiply(q.color, color);
    }
    if (!can_show(out.data(), n, view)) return;
    // A texture's own alpha is not known here, so only solid fills can qualify.
    const bool opaque = blend == BlendMode::Normal && tex == 0 &&
                        std::all_of(out.begin(), out.end(), [](const Vertex& q) { return q.color.a == 255; });
    renderer.draw_triangles(tex, out.data(), n, idx, ni, opaque ? BlendMode::Opaque : blend);
}

void RenderContext::fill_rects(const Rect* rects, int n, Color c) const {
    if (!rects || n <= 0) return;
    const Color col = full(c, color);
    if (col.a == 0) return;
    if (transform.b != 0 || transform.c != 0) {
        std::vector<Vertex> v;
        std::vector<int> idx;
        // Takes c, not col: draw_triangles applies the context's colour itself, and col would have
        // it applied twice.
        rect_triangles(rects, n, c, v, idx);
        draw_triangles(0, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return;
    }
    std::vector<Rect> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Rect& r = rects[i];
        float l = transform.a * r.x + transform.tx, rt = transform.a * r.right() + transform.tx;
        float t = transform.d * r.y + transform.ty, b = transform.d * r.bottom() + transform.ty;
        // A negative scale turns the edges round: with a = -1 and tx = 100, x from 10 to 30 gives
        // 90 and 70.
        if (rt < l) std::swap(l, rt);  // mirrored
        if (b < t) std::swap(t, b);
        if (rt <= l || b <= t) continue;
        if (!view.empty() && (rt <= view.x || l >= view.right() || b <= view.y || t >= view.bottom())) continue;
        out.push_back({l, t, rt - l, b - t});
    }
    if (out.empty()) return;
    const bool opaque = blend == BlendMode::Normal && col.a == 255;
    renderer.fill_rects(out.data(), int(out.size()), col, opaque ? BlendMode::Opaque : blend);
}

}  // namespace engine
