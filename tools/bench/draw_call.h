#pragma once
// One thing the engine asked its renderer to do while drawing a frame, kept so that the same
// frame can be drawn again without the engine.
#include <algorithm>
#include <vector>

#include "engine/platform_api.h"

namespace bench {

struct DrawCall {
    // Clear: the frame's clear colour, first of its calls (no alpha: the draws cover the stage).
    enum class Kind { Triangles, Rects, Clip, Clear } kind = Kind::Triangles;
    engine::TextureId texture = 0;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;         // empty: the vertices are taken three by three
    std::vector<engine::Rect> rects;  // Rects: upright, all of `color`
    engine::Color color;              // Rects, Clear
    engine::BlendMode blend = engine::BlendMode::Normal;
    bool has_clip = false;  // Clip: false removes it
    engine::Rect clip;

    // The stage box around what it draws; empty for a clip.
    engine::Rect box() const {
        engine::Rect b;
        for (const auto& r : rects) b = b.united(r);
        if (vertices.empty()) return b;
        float x0 = vertices[0].x, y0 = vertices[0].y, x1 = x0, y1 = y0;
        for (const auto& v : vertices)
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

// The textures the engine makes, told to whoever keeps copies of them.
class TextureMirror {
public:
    virtual ~TextureMirror() = default;
    virtual void created(engine::TextureId id, const engine::Image& image) = 0;
    virtual void updated(engine::TextureId id, const engine::Image& image) = 0;
    virtual void destroyed(engine::TextureId id) = 0;
};

}  // namespace bench
