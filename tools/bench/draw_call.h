#pragma once
// One thing the engine asked its renderer to do while drawing a frame, kept so that the same
// frame can be drawn again without the engine.
#include <vector>

#include "engine/platform_api.h"

namespace bench {

struct DrawCall {
    enum class Kind { Triangles, Clip } kind = Kind::Triangles;
    engine::TextureId texture = 0;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;  // empty: the vertices are taken three by three
    engine::BlendMode blend = engine::BlendMode::Normal;
    bool has_clip = false;  // Clip: false removes it
    engine::Rect clip;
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
