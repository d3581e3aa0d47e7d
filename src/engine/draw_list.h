#pragma once
// One frame's draws, kept between the walk of the tree and the renderer. Kept, a frame that
// equals the one on screen need not be drawn again; seen whole, a draw that lies wholly under
// later opaque ones can be left out.
#include <cstdint>
#include <vector>

#include "engine/platform_api.h"

namespace engine {

class DrawList final : public Renderer {
public:
    struct Command {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        bool clipped = false;
        Rect clip;
        uint32_t first_vertex = 0, vertex_count = 0, first_index = 0, index_count = 0;
        // A rectangle fill has rectangles of one colour in place of vertices.
        uint32_t first_rect = 0, rect_count = 0;
        Color color;
    };

    // Draws are kept; textures go to `textures` (may be null: no textures then).
    explicit DrawList(Renderer* textures = nullptr) : textures_(textures) {}

    void pass_textures_to(Renderer* textures) { textures_ = textures; }
    void clear();
    // Leaves out every draw whose pixels all lie under opaque upright quads or rectangle fills
    // drawn after it, or wholly outside its clip. When they cover the whole stage, the clear
    // colour loses its alpha: the renderer need not clear.
    void drop_hidden();
    // Hands the draws to `r` in order, clips included (after its begin_frame).
    void replay(Renderer& r) const;

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Rect>& rects() const { return rects_; }
    bool operator==(const DrawList& o) const;

    // Renderer: draws and clips are recorded; textures pass through.
    TextureId create_texture(const Image& image) override { return textures_ ? textures_->create_texture(image) : 0; }
    void update_texture(TextureId id, const Image& image) override {
        if (textures_) textures_->update_texture(id, image);
    }
    void destroy_texture(TextureId id) override {
        if (textures_) textures_->destroy_texture(id);
    }
    void begin_frame(Color clear) override;
    void draw_triangles(TextureId texture, const Vertex* vertices, int vertex_count, const int* indices,
                        int index_count, BlendMode blend) override;
    void fill_rects(const Rect* rects, int count, Color color, BlendMode blend) override;
    void set_clip(const Rect* stage_rect) override;
    Image read_frame() override { return textures_ ? textures_->read_frame() : Image{}; }
    void end_frame() override {}
    uint64_t changes() const override { return textures_ ? textures_->changes() : 0; }

    Color clear_color;

private:
    Renderer* textures_;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Rect> rects_;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace engine
