/*
 * Turns fills and strokes into rectangles and triangles, then draws and hit-tests them. New
 * geometry joins the last batch only when the kinds match, otherwise it starts another, so the
 * batches stay in paint order. A batch holds either rectangles or indexed triangles, not both, and
 * drawing relies on that. The bounds grow as geometry is added and give hit tests a cheap first
 * check.
 */
#include <cmath>

#include "engine/display.h"
#include "engine/render_context.h"

namespace engine {

namespace {
constexpr float PI = 3.14159265358979323846f;

// Twice the signed area of triangle o, a, b: the sign tells on which side of the line o-a the
// point b lies, and zero means the three are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// p is outside only when it lies strictly on different sides of two edges, so either winding works
// and points on an edge count as inside.
bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Ear clipping of a simple polygon; falls back to a fan if the outline crosses itself.
std::vector<int> triangulate(const std::vector<Vec2>& pts) {
    std::vector<int> out;
    int n = int(pts.size());
    if (n < 3) return out;
    // The shoelace sum, twice the signed area. Its sign lets the corner test below work for either
    // winding; zero, as for points in a line, gives no triangles.
    float area = 0;
    for (int i = 0; i < n; ++i) area += cross({}, pts[size_t(i)], pts[size_t((i + 1) % n)]);
    if (area == 0) return out;
    float sign = area > 0 ? 1.0f : -1.0f;
    std::vector<int> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) idx[size_t(i)] = i;
    // Each round cuts one convex corner whose triangle holds no other remaining point. For the
    // square (0,0), (10,0), (10,10), (0,10) corner 0 goes first as {3, 0, 1}, and the loop ends
    // with {1, 2, 3} left.
    while (idx.size() > 3) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            Vec2 a = pts[size_t(ia)], b = pts[size_t(ib)], c = pts[size_t(ic)];
            if (cross(a, b, c) * sign <= 0) continue;  // reflex or flat corner
            bool inside = false;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (in_triangle(pts[size_t(j)], a, b, c)) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + std::ptrdiff_t(i));
            cut = true;
            break;
        }
        if (!cut) break;
    }
    // Three corners left give one last triangle; more are left only when no ear was found, and
    // they become a fan from the first.
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

// The arcs run clockwise from the top-right corner, with y pointing down. r must not have a
// negative size, since std::clamp needs its limits in order.
std::vector<Vec2> round_rect_outline(Rect r, float radius) {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    if (radius <= 0) return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    std::vector<Vec2> pts;
    // One segment per unit of radius, within 4 to 16: a radius of 6 gives 7 points a corner, 28 in
    // all.
    int seg = std::clamp(int(radius), 4, 16);
    Vec2 centres[4] = {{r.right() - radius, r.y + radius},
                       {r.right() - radius, r.bottom() - radius},
                       {r.x + radius, r.bottom() - radius},
                       {r.x + radius, r.y + radius}};
    for (int k = 0; k < 4; ++k) {
        float a0 = -PI / 2 + float(k) * PI / 2;
        for (int i = 0; i <= seg; ++i) {
            float a = a0 + (PI / 2) * float(i) / float(seg);
            pts.push_back({centres[k].x + radius * std::cos(a), centres[k].y + radius * std::sin(a)});
        }
    }
    return pts;
}
}  // namespace

void Shape::clear() {
    batches_.clear();
    bounds_ = {};
}

// Appends geometry to the last batch when it shares the fill, else starts a new batch.
static void append(std::vector<Vec2> const& pts, const std::vector<int>& tris, Color c, std::vector<Vertex>& verts,
                   std::vector<int>& indices) {
    // Indices in tris count from the start of pts; base moves them past the vertices already in
    // the batch, so with 4 there {0, 1, 2} becomes {4, 5, 6}.
    int base = int(verts.size());
    for (auto& p : pts) verts.push_back({p.x, p.y, c, 0, 0});
    for (int i : tris) indices.push_back(base + i);
}

void Shape::fill_rect(Rect r, Color c) {
    if (r.empty()) return;
    // Rectangles share one colour per batch, so a change of colour starts a new one.
    const bool joins = !batches_.empty() && !batches_.back().picture && !batches_.back().rects.empty() &&
                       batches_.back().rect_color == c;
    if (!joins) batches_.push_back({nullptr, {}, {}, {}, c});
    batches_.back().rects.push_back(r);
    bounds_ = bounds_.united(r);
}

void Shape::fill_round_rect(Rect r, float radius, Color c) {
    if (r.empty()) return;
    fill_polygon(round_rect_outline(r, radius), c);
}

void Shape::fill_circle(Vec2 centre, float radius, Color c) {
    if (radius <= 0) return;
    // A radius of 40 gives 60 sides. The first point is not repeated at the end, as the outline
    // closes itself.
    int seg = std::clamp(int(radius * 1.5f), 24, 128);
    std::vector<Vec2> pts;
    for (int i = 0; i < seg; ++i) {
        float a = 2 * PI * float(i) / float(seg);
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    fill_polygon(pts, c);
}

void Shape::fill_polygon(const std::vector<Vec2>& points, Color c) {
    auto tris = triangulate(points);
    if (tris.empty()) return;
    // Colour is stored per vertex, so polygons and strokes of different colours can share a batch.
    if (batches_.empty() || batches_.back().picture || !batches_.back().rects.empty()) batches_.push_back({});
    auto& b = batches_.back();
    append(points, tris, c, b.vertices, b.indices);
    float l = points[0].x, t = points[0].y, r = l, bt = t;
    for (auto& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        bt = std::max(bt, p.y);
    }
    bounds_ = bounds_.united({l, t, r - l, bt - t});
}

void Shape::fill_polygon(const std::vector<Vec2>& points, PictureRef fill) {
    if (!fill) return;
    auto tris = triangulate(points);
    if (tris.empty()) return;
    // fill is not null here, so a colour or rectangle batch, whose picture is null, does not match
    // it.
    if (batches_.empty() || batches_.back().picture != fill) batches_.push_back({fill, {}, {}, {}, {}});
    auto& b = batches_.back();
    append(points, tris, Color{}, b.vertices, b.indices);
    float l = points[0].x, t = points[0].y, r = l, bt = t;
    for (auto& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        bt = std::max(bt, p.y);
    }
    bounds_ = bounds_.united({l, t, r - l, bt - t});
}

void Shape::stroke(const std::vector<Vec2>& points, float width, Color c, bool closed) {
    if (points.size() < 2 || width <= 0) return;
    if (batches_.empty() || batches_.back().picture || !batches_.back().rects.empty()) batches_.push_back({});
    auto& b = batches_.back();
    float h = width / 2;
    // A closed stroke has one more segment, which the modulo below leads from the last point back
    // to the first.
    size_t n = points.size(), segs = closed ? n : n - 1;
    float l = points[0].x, t = points[0].y, r = l, bt = t;
    for (size_t i = 0; i < segs; ++i) {
        Vec2 p = points[i], q = points[(i + 1) % n];
        float dx = q.x - p.x, dy = q.y - p.y, len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction, and the division below needs a length above zero.
        if (len == 0) continue;
        dx /= len;
        dy /= len;
        // Square ends reaching half a width past each point cover the gaps at the joints.
        Vec2 a{p.x - dx * h, p.y - dy * h}, e{q.x + dx * h, q.y + dy * h};
        // The direction turned a quarter and scaled to half the width. From (0,0) to (10,0) at
        // width 2 the quad spans x -1 to 11 and y -1 to 1.
        float nx = -dy * h, ny = dx * h;
        std::vector<Vec2> quad = {
            {a.x + nx, a.y + ny}, {e.x + nx, e.y + ny}, {e.x - nx, e.y - ny}, {a.x - nx, a.y - ny}};
        append(quad, {0, 1, 2, 0, 2, 3}, c, b.vertices, b.indices);
        for (auto& v : quad) {
            l = std::min(l, v.x);
            t = std::min(t, v.y);
            r = std::max(r, v.x);
            bt = std::max(bt, v.y);
        }
    }
    bounds_ = bounds_.united({l, t, r - l, bt - t});
}

void Shape::quad_to(std::vector<Vec2>& path, Vec2 control, Vec2 end, int segments) {
    Vec2 start = path.empty() ? Vec2{} : path.back();
    if (path.empty()) path.push_back(start);
    segments = std::max(1, segments);
    // Starts at 1 because the start point is already in the path. From (0,0) with control (10,0),
    // end (10,10) and 2 segments this adds (7.5, 2.5) and (10,10).
    for (int i = 1; i <= segments; ++i) {
        float t = float(i) / float(segments), u = 1 - t;
        path.push_back({u * u * start.x + 2 * u * t * control.x + t * t * end.x,
                        u * u * start.y + 2 * u * t * control.y + t * t * end.y});
    }
}

Rect Shape::content_bounds() const { return bounds_; }

bool Shape::hit_content(Vec2 local) const {
    if (!bounds_.contains(local)) return false;
    for (auto& b : batches_) {
        for (const Rect& r : b.rects)
            if (r.contains(local)) return true;
        for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
            auto& a = b.vertices[size_t(b.indices[i])];
            auto& c = b.vertices[size_t(b.indices[i + 1])];
            auto& d = b.vertices[size_t(b.indices[i + 2])];
            if (in_triangle(local, {a.x, a.y}, {c.x, c.y}, {d.x, d.y})) {
                if (!b.picture) return true;
                // A picture fill takes the hit where the picture is opaque.
                if (b.picture->hit(local, 8)) return true;
            }
        }
    }
    return false;
}

void Shape::draw_content(RenderContext& ctx) const {
    for (auto& b : batches_) {
        if (!b.rects.empty()) {
            ctx.fill_rects(b.rects.data(), int(b.rects.size()), b.rect_color);
            continue;
        }
        if (!b.picture) {
            ctx.draw_triangles(0, b.vertices.data(), int(b.vertices.size()), b.indices.data(), int(b.indices.size()));
            continue;
        }
        const Picture& p = *b.picture;
        if (p.texture == 0 || p.tex_w <= 0 || p.tex_h <= 0) continue;
        // Texture coordinates now, not when the shape was made: the atlas may load later.
        std::vector<Vertex> v = b.vertices;
        for (auto& q : v) {
            // Shape units become texture pixels, then a fraction of the texture: x 10, origin 0,
            // scale 2 and px 100 give 120, which is 0.5 at a width of 240.
            q.u = ((q.x + p.origin_x) * p.scale + float(p.px)) / float(p.tex_w);
            q.v = ((q.y + p.origin_y) * p.scale + float(p.py)) / float(p.tex_h);
        }
        ctx.draw_triangles(p.texture, v.data(), int(v.size()), b.indices.data(), int(b.indices.size()));
    }
}

}  // namespace engine
