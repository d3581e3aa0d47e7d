#pragma once
// The engine's recorded frame drawn again with plain SDL: each picture a SDL_RenderCopyExF of its
// atlas rectangle with its colour and alpha modulation, in the recorded order; rectangle fills
// are SDL_RenderFillRectsF of the same output rectangles; only what is not an upright-or-rotated picture
// (solid triangles, skewed or shaded ones) goes to SDL_RenderGeometry.
// It keeps its own copy of every texture the engine makes.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL.h>

#include "bench/draw_call.h"
#include "platform/sdl/stage_fit.h"

namespace bench {

class RawSdlReplay final : public TextureMirror {
public:
    // Headless: SDL's software renderer on its own surface of `supersample` times the stage, as the
    // game's offscreen frame is made.
    static std::unique_ptr<RawSdlReplay> offscreen(int supersample, std::string& error);
    // Windowed: the renderer of the game's window, shared with it.
    static std::unique_ptr<RawSdlReplay> on_window(std::string& error);
    ~RawSdlReplay() override;

    void created(engine::TextureId id, const engine::Image& image) override;
    void updated(engine::TextureId id, const engine::Image& image) override;
    void destroyed(engine::TextureId id) override;

    struct Counts {
        int copies = 0;    // pictures blitted with SDL_RenderCopyExF
        int turned = 0;    // of those, turned or mirrored
        int empty = 0;     // pictures of no area (a node at scale 0): SDL is not asked
        int geometry = 0;  // calls left to SDL_RenderGeometry
        int fills = 0;     // rectangle fills, SDL_RenderFillRects
    };
    // Counts what draw() would do with `calls`, without drawing.
    Counts classify(const std::vector<DrawCall>& calls) const;
    void draw(const std::vector<DrawCall>& calls);
    // Draws the frame as draw() does, finishing each call before the next: the time of each, µs
    // (0 for clips). Only the software renderer draws at the flush, so only there is it exact.
    std::vector<double> time_each(const std::vector<DrawCall>& calls);
    // Waits until SDL has drawn everything asked (a one-pixel read makes a GPU finish).
    void finish();
    engine::Image read_frame();  // 874 x 576, as the game reads its own
    SDL_Renderer* sdl() const { return renderer_; }
    std::pair<int, int> texture_size(engine::TextureId id) const {
        auto it = textures_.find(id);
        return it == textures_.end() ? std::pair{0, 0} : std::pair{it->second.w, it->second.h};
    }
    bool owns_target() const { return target_ != nullptr; }

private:
    RawSdlReplay() = default;
    struct Texture {
        SDL_Texture* sdl = nullptr;
        int w = 0, h = 0;
    };
    struct Copy {
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
    };
    enum class Shape { Copy, Empty, Other };
    Shape as_copy(const DrawCall& c, const Texture& t, Copy& out) const;
    void set_clip(const DrawCall& c);
    void geometry(const DrawCall& c, SDL_Texture* tex);
    void fill(const DrawCall& c);
    void begin(const std::vector<DrawCall>& calls);
    void draw_one(const DrawCall& c);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only: then the renderer is ours
    platform::sdl::StageFit fit_;
    bool clip_empty_ = false;
    std::unordered_map<engine::TextureId, Texture> textures_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_FRect> rect_scratch_;
};

}  // namespace bench
