#pragma once
// engine::Renderer on SDL_Renderer: textured and solid triangles, rectangle fills, clipping, frame read-back.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/platform_api.h"
#include "platform/sdl/sdl_log.h"
#include "platform/sdl/stage_fit.h"

namespace platform::sdl {

class SdlRenderer final : public engine::Renderer {
public:
    // Offscreen: SDL's software renderer on a surface of `supersample` times the stage.
    static std::unique_ptr<SdlRenderer> create_offscreen(int supersample, std::string& error);
    // On a window: accelerated with vsync when SDL can, else software.
    static std::unique_ptr<SdlRenderer> create_for_window(SDL_Window* window, std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    engine::TextureId create_texture(const engine::Image& image) override;
    void update_texture(engine::TextureId id, const engine::Image& image) override;
    void destroy_texture(engine::TextureId id) override;
    // The software renderer's textures are surfaces in memory: locked, a page decodes into them.
    uint8_t* begin_texture(engine::TextureId& id, int width, int height) override;
    void end_texture(engine::TextureId id) override;
    void begin_frame(engine::Color clear) override;
    void draw_triangles(engine::TextureId texture, const engine::Vertex* vertices, int vertex_count, const int* indices,
                        int index_count, engine::BlendMode blend) override;
    void fill_rects(const engine::Rect* rects, int count, engine::Color color, engine::BlendMode blend) override;
    void set_clip(const engine::Rect* stage_rect) override;
    engine::Image read_frame() override;
    void end_frame() override;
    uint64_t changes() const override;
    // The window's pixels were lost or its size changed: the next frame is drawn whatever it holds.
    void touch() { ++changes_; }

    std::string name() const;  // SDL's name for the renderer it picked
    bool software() const { return software_; }
    // Where the stage lies in the output right now (windows resize between frames).
    StageFit current_fit() const;

private:
    SdlRenderer() = default;
    struct Texture {
        SDL_Texture* sdl = nullptr;  // null when SDL could not make it: draws with it are skipped
        int w = 0, h = 0;
        bool locked = false;  // being filled (begin_texture): not drawn yet
    };

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only
    SDL_Window* window_ = nullptr;   // windowed only
    bool software_ = false;
    StageFit fit_;
    bool clip_empty_ = false;
    mutable uint64_t changes_ = 0;
    std::unordered_map<engine::TextureId, Texture> textures_;
    engine::TextureId next_id_ = 1;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> rects_;
    LogOnce log_;
};

}  // namespace platform::sdl
