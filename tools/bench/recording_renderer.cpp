/*
 * Depending on two independent switches, copies a frame's calls into a list and passes them to the
 * inner renderer. recording and muted are read anew at each call. Texture calls ignore both, so
 * ids and the mirror's copies stay in step even while drawing is muted.
 */
#include "bench/recording_renderer.h"

namespace bench {

engine::TextureId RecordingRenderer::create_texture(const engine::Image& image) {
    // The inner renderer runs first because it gives the id under which the mirror keeps its copy.
    engine::TextureId id = inner_.create_texture(image);
    ++textures_made;
    if (mirror_) mirror_->created(id, image);
    return id;
}

void RecordingRenderer::update_texture(engine::TextureId id, const engine::Image& image) {
    inner_.update_texture(id, image);
    ++textures_updated;
    if (mirror_) mirror_->updated(id, image);
}

void RecordingRenderer::destroy_texture(engine::TextureId id) {
    inner_.destroy_texture(id);
    if (mirror_) mirror_->destroyed(id);
}

void RecordingRenderer::begin_frame(engine::Color clear) {
    if (recording) {
        // The list starts over with each recorded frame, whose first entry is this Clear; begin()
        // in the replay looks for it there.
        calls.clear();
        DrawCall c;
        c.kind = DrawCall::Kind::Clear;
        c.color = clear;
        calls.push_back(std::move(c));
    }
    if (!muted) inner_.begin_frame(clear);
}

void RecordingRenderer::draw_triangles(engine::TextureId texture, const engine::Vertex* vertices, int vertex_count,
                                       const int* indices, int index_count, engine::BlendMode blend) {
    if (recording) {
        DrawCall c;
        c.texture = texture;
        // The vertices are copied, since the caller's array need not outlast this call.
        c.vertices.assign(vertices, vertices + vertex_count);
        if (indices) c.indices.assign(indices, indices + index_count);
        c.blend = blend;
        calls.push_back(std::move(c));
    }
    if (!muted) inner_.draw_triangles(texture, vertices, vertex_count, indices, index_count, blend);
}

void RecordingRenderer::fill_rects(const engine::Rect* rects, int count, engine::Color color, engine::BlendMode blend) {
    if (recording) {
        DrawCall c;
        c.kind = DrawCall::Kind::Rects;
        c.rects.assign(rects, rects + count);
        c.color = color;
        c.blend = blend;
        calls.push_back(std::move(c));
    }
    if (!muted) inner_.fill_rects(rects, count, color, blend);
}

void RecordingRenderer::set_clip(const engine::Rect* stage_rect) {
    if (recording) {
        DrawCall c;
        c.kind = DrawCall::Kind::Clip;
        // A null rectangle lifts the clip; the replay then passes null to SDL.
        c.has_clip = stage_rect != nullptr;
        if (stage_rect) c.clip = *stage_rect;
        calls.push_back(std::move(c));
    }
    if (!muted) inner_.set_clip(stage_rect);
}

void RecordingRenderer::end_frame() {
    if (!muted) inner_.end_frame();
}

}  // namespace bench
