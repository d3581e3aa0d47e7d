/*
 * Records a frame's draws as commands that point into shared vertex, index and rectangle arrays,
 * then plays them to a renderer. Drawing calls copy their input and stamp the current clip onto
 * the command. On a finished frame, drop_hidden removes commands that later opaque fills cover,
 * and replay sends the rest in their original order. Two lists compare equal by what they draw,
 * wherever it lies in the arrays.
 */
#include "engine/draw_list.h"

#include <algorithm>

namespace engine {

namespace {

bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool same_vertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

// Where they lie in their lists aside.
bool same_command(const DrawList::Command& a, const DrawList::Command& b) {
    // The clip counts only when clipped, and the colour only with rectangles, since triangles
    // carry theirs in the vertices.
    return a.texture == b.texture && a.blend == b.blend && a.clipped == b.clipped &&
           (!a.clipped || same_rect(a.clip, b.clip)) && a.vertex_count == b.vertex_count &&
           a.index_count == b.index_count && a.rect_count == b.rect_count && (a.rect_count == 0 || a.color == b.color);
}

Rect meet(const Rect& a, const Rect& b) {
    const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const float r = std::min(a.right(), b.right()), btm = std::min(a.bottom(), b.bottom());
    if (r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

// The upright rectangle four vertices span, when they are its four corners; empty otherwise.
Rect upright_quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const float l = std::min({a.x, b.x, c.x, d.x}), r = std::max({a.x, b.x, c.x, d.x});
    const float t = std::min({a.y, b.y, c.y, d.y}), btm = std::max({a.y, b.y, c.y, d.y});
    unsigned corners = 0;
    for (const Vertex* v : {&a, &b, &c, &d}) {
        const bool on_x = v->x == l || v->x == r, on_y = v->y == t || v->y == btm;
        if (!on_x || !on_y) return {};
        // Bits 0 to 3 stand for top-left, top-right, bottom-left and bottom-right: a bottom-right
        // vertex gives 1 + 2 = 3. Two vertices on one corner leave some bit clear, and the 0xF
        // test fails.
        corners |= 1u << ((v->x == r ? 1 : 0) + (v->y == btm ? 2 : 0));
    }
    if (corners != 0xF || r <= l || btm <= t) return {};
    return {l, t, r - l, btm - t};
}

// The upright rectangle two triangles fill when they meet along its diagonal, whichever corner
// each starts from (a picture's quad and a shape's cut fill differ); empty otherwise.
Rect quad_of_pair(const Vertex* v, const int* q) {
    // Indices 0 1 2 and 0 2 3 give shared 0 and 2, with a = 1 and b = 3 as the corners off the
    // diagonal.
    int shared[2], n = 0, a = -1, b = -1;
    for (int i = 0; i < 3; ++i) {
        const bool in_second = q[i] == q[3] || q[i] == q[4] || q[i] == q[5];
        if (in_second && n < 2)
            shared[n++] = q[i];
        else if (!in_second)
            a = q[i];
    }
    for (int i = 3; i < 6; ++i)
        if (q[i] != q[0] && q[i] != q[1] && q[i] != q[2]) b = q[i];
    if (n != 2 || a < 0 || b < 0) return {};
    const Vertex &s0 = v[shared[0]], &s1 = v[shared[1]];
    if (s0.x == s1.x || s0.y == s1.y) return {};  // a shared side: the two overlap and leave a gap
    return upright_quad(s0, v[a], s1, v[b]);
}

// True when the opaque rectangles leave nothing of `r` showing. Pieces of `r` not yet covered
// are cut by each rectangle in turn; past a few hundred pieces it gives up and says no.
bool covered(const Rect& r, const std::vector<Rect>& opaque) {
    std::vector<Rect> left{r}, next;
    for (const Rect& o : opaque) {
        next.clear();
        for (const Rect& p : left) {
            if (!p.intersects(o)) {
                next.push_back(p);
                continue;
            }
            // What lies above, below, left and right of the cover.
            if (p.y < o.y) next.push_back({p.x, p.y, p.w, o.y - p.y});
            if (p.bottom() > o.bottom()) next.push_back({p.x, o.bottom(), p.w, p.bottom() - o.bottom()});
            // The side pieces take only the rows the cover spans, so the pieces do not overlap. A
            // 10 by 10 piece with a 2 by 2 cover at (4, 4) leaves two 10 by 4 strips and two 4 by
            // 2 sides, 96 of its 100 square units.
            const float t = std::max(p.y, o.y), b = std::min(p.bottom(), o.bottom());
            if (p.x < o.x) next.push_back({p.x, t, o.x - p.x, b - t});
            if (p.right() > o.right()) next.push_back({o.right(), t, p.right() - o.right(), b - t});
        }
        left.swap(next);
        if (left.empty()) return true;
        if (left.size() > 256) return false;
    }
    return left.empty();
}

}  // namespace

void DrawList::clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    rects_.clear();
    clipped_ = false;
    clear_color = Color{};
}

void DrawList::begin_frame(Color clear_with) {
    clear();
    // Has to follow clear(), which resets the colour.
    clear_color = clear_with;
}

void DrawList::draw_triangles(TextureId texture, const Vertex* vertices, int vertex_count, const int* indices,
                              int index_count, BlendMode blend) {
    if (!vertices || vertex_count <= 0) return;
    Command c;
    c.texture = texture;
    c.blend = blend;
    c.clipped = clipped_;
    c.clip = clip_;
    c.first_vertex = uint32_t(vertices_.size());
    c.vertex_count = uint32_t(vertex_count);
    c.first_index = uint32_t(indices_.size());
    c.index_count = indices ? uint32_t(std::max(index_count, 0)) : 0;
    // Indices are stored as given, counted from the command's own first vertex, so they hold
    // wherever the vertices land in the shared array.
    vertices_.insert(vertices_.end(), vertices, vertices + vertex_count);
    if (indices) indices_.insert(indices_.end(), indices, indices + c.index_count);
    commands_.push_back(c);
}

void DrawList::fill_rects(const Rect* rects, int count, Color color, BlendMode blend) {
    if (!rects || count <= 0) return;
    Command c;
    c.blend = blend;
    c.clipped = clipped_;
    c.clip = clip_;
    // The command adds no vertices or indices, but operator== still adds first_index to an
    // iterator, so it must lie within the list.
    c.first_vertex = uint32_t(vertices_.size());
    c.first_index = uint32_t(indices_.size());
    c.first_rect = uint32_t(rects_.size());
    c.rect_count = uint32_t(count);
    c.color = color;
    rects_.insert(rects_.end(), rects, rects + count);
    commands_.push_back(c);
}

// Affects draws recorded from here on; commands already in the list keep their own copy of the
// clip.
void DrawList::set_clip(const Rect* stage_rect) {
    clipped_ = stage_rect != nullptr;
    clip_ = stage_rect ? *stage_rect : Rect{};
}

// Walks from the last command to the first, so `opaque` holds only fills drawn later than command
// i. Each command is tested before its own fills are added, or it would hide itself.
void DrawList::drop_hidden() {
    std::vector<Rect> opaque;
    std::vector<bool> keep(commands_.size(), true);
    for (size_t i = commands_.size(); i-- > 0;) {
        const Command& c = commands_[i];
        if (c.rect_count > 0) {
            const Rect* rs = rects_.data() + c.first_rect;
            Rect box;
            // One box around all the rectangles is tested, gaps included, so a command may stay
            // although each of its rectangles is hidden.
            for (uint32_t k = 0; k < c.rect_count; ++k) box = box.united(c.clipped ? meet(rs[k], c.clip) : rs[k]);
            if (box.empty() || covered(box, opaque)) {
                keep[i] = false;
                continue;
            }
            // A blended fill lets what is under it show, so it can be hidden but hides nothing.
            if (c.blend != BlendMode::Opaque) continue;
            for (uint32_t k = 0; k < c.rect_count; ++k) {
                const Rect fill = c.clipped ? meet(rs[k], c.clip) : rs[k];
                if (!fill.empty()) opaque.push_back(fill);
            }
            continue;
        }
        const Vertex* v = vertices_.data() + c.first_vertex;
        float l = v[0].x, t = v[0].y, r = l, b = t;
        for (uint32_t k = 1; k < c.vertex_count; ++k) {
            l = std::min(l, v[k].x), r = std::max(r, v[k].x);
            t = std::min(t, v[k].y), b = std::max(b, v[k].y);
        }
        Rect box{l, t, r - l, b - t};
        if (c.clipped) box = meet(box, c.clip);
        if (box.empty() || covered(box, opaque)) {
            keep[i] = false;
            continue;
        }
        if (c.blend != BlendMode::Opaque || c.index_count % 6 != 0) continue;
        // Each quad of an opaque draw hides what was drawn before it.
        const int* idx = indices_.data() + c.first_index;
        for (uint32_t k = 0; k + 6 <= c.index_count; k += 6) {
            const int* q = idx + k;
            // quad_of_pair reads vertices through these indices, so a group pointing outside the
            // command's range is passed over as a cover; the command itself stays.
            bool in_range = true;
            for (int j = 0; j < 6; ++j) in_range = in_range && q[j] >= 0 && uint32_t(q[j]) < c.vertex_count;
            if (!in_range) continue;
            Rect quad = quad_of_pair(v, q);
            if (c.clipped) quad = meet(quad, c.clip);
            if (!quad.empty()) opaque.push_back(quad);
        }
    }
    // Closes the gaps in order. The vertex, index and rectangle arrays stay whole, so the offsets
    // in the surviving commands still hold.
    size_t out = 0;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (keep[i]) commands_[out++] = commands_[i];
    commands_.resize(out);
    // The clear is left out only where the covers overlap: two that merely touch at a fraction of a
    // pixel could round apart and show the frame before through a seam.
    constexpr float SEAM = 0.5f;
    // A cover from 0 to 100 shrinks to 0.5..99.5. Two that meet at 100 leave 99.5 to 100.5 open,
    // so the clear stays; an overlap of 1 closes the gap. The stage is pulled in by the same
    // amount, so a single fill of exactly the stage still counts.
    for (Rect& o : opaque) o = {o.x + SEAM, o.y + SEAM, o.w - 2 * SEAM, o.h - 2 * SEAM};
    std::erase_if(opaque, [](const Rect& o) { return o.w <= 0 || o.h <= 0; });
    if (covered({SEAM, SEAM, STAGE_WIDTH - 2 * SEAM, STAGE_HEIGHT - 2 * SEAM}, opaque)) clear_color.a = 0;
}

// Takes the renderer to have no clip at the start, sends a clip only when it changes, and removes
// the last one so that it does not reach later draws.
void DrawList::replay(Renderer& r) const {
    bool clipped = false;
    Rect clip;
    for (const Command& c : commands_) {
        if (c.clipped != clipped || (c.clipped && !same_rect(c.clip, clip))) {
            r.set_clip(c.clipped ? &c.clip : nullptr);
            clipped = c.clipped;
            clip = c.clip;
        }
        if (c.rect_count > 0) {
            r.fill_rects(rects_.data() + c.first_rect, int(c.rect_count), c.color, c.blend);
            continue;
        }
        r.draw_triangles(c.texture, vertices_.data() + c.first_vertex, int(c.vertex_count),
                         c.index_count ? indices_.data() + c.first_index : nullptr, int(c.index_count), c.blend);
    }
    if (clipped) r.set_clip(nullptr);
}

bool DrawList::operator==(const DrawList& o) const {
    if (commands_.size() != o.commands_.size() || clear_color.r != o.clear_color.r ||
        clear_color.g != o.clear_color.g || clear_color.b != o.clear_color.b || clear_color.a != o.clear_color.a)
        return false;
    // Only what is drawn counts: draws left out may differ.
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command &a = commands_[i], &b = o.commands_[i];
        // Settles that the counts are equal before the loops below use a's counts to read both
        // lists.
        if (!same_command(a, b)) return false;
        for (uint32_t k = 0; k < a.rect_count; ++k)
            if (!same_rect(rects_[a.first_rect + k], o.rects_[b.first_rect + k])) return false;
        for (uint32_t k = 0; k < a.vertex_count; ++k)
            if (!same_vertex(vertices_[a.first_vertex + k], o.vertices_[b.first_vertex + k])) return false;
        if (!std::equal(indices_.begin() + a.first_index, indices_.begin() + a.first_index + a.index_count,
                        o.indices_.begin() + b.first_index))
            return false;
    }
    return true;
}

}  // namespace engine
