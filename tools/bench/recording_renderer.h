#pragma once
// A renderer in front of the platform's: passes everything on, tells a mirror about every texture,
// and on demand records a frame's draws or swallows them (to time the engine's own walk alone).
#include <vector>

#include "bench/draw_call.h"
#include "engine/platform_api.h"

namespace bench {

class RecordingRenderer final : public engine::Renderer {
public:
    RecordingRenderer(engine::Renderer& inner, TextureMirror* mirror) : inner_(inner), mirror_(mirror) {}

    bool recording = false;  // draws are appended to `calls`
    bool muted = false;      // nothing reaches the platform's renderer
    std::vector<DrawCall> calls;
    int textures_made = 0, textures_updated = 0;  // since the start, to tell pictures made per frame

    engine::TextureId create_texture(const engine::Image& image) override;
    void update_texture(engine::TextureId id, const engine::Image& image) override;
    void destroy_texture(engine::TextureId id) override;
    void begin_frame(engine::Color clear) override;
    void draw_triangles(engine::TextureId texture, const engine::Vertex* vertices, int vertex_count, const int* indices,
                        int index_count, engine::BlendMode blend) override;
    void fill_rects(const engine::Rect* rects, int count, engine::Color color, engine::BlendMode blend) override;
    void set_clip(const engine::Rect* stage_rect) override;
    engine::Image read_frame() override { return inner_.read_frame(); }
    void end_frame() override;
    uint64_t changes() const override { return inner_.changes(); }

private:
    engine::Renderer& inner_;
    TextureMirror* mirror_;
};

}  // namespace bench
