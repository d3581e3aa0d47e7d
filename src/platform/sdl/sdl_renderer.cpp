// Implements engine::Renderer with SDL_Renderer.
// - Offscreen (headless): SDL's software renderer on an RGBA surface at twice the stage; frames are
//   byte-identical run after run, and read_frame averages 2x2 down to 874 x 576, which smooths the
//   edges that the software rasteriser leaves hard and samples 2x pictures texel for texel.
// - Windowed: draws straight into the window at its own resolution (the stage letterboxed by a
//   viewport and scaled here, not by SDL's logical size, so pointer positions keep their fractions);
//   read_frame reads the viewport back and area-resamples it to 874 x 576.
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform::sdl {

using engine::STAGE_HEIGHT;
using engine::STAGE_WIDTH;

namespace {

int software_driver_index() {
    for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) return i;
    }
    return -1;
}

bool is_software(SDL_Renderer* r) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_BlendMode sdl_blend(engine::BlendMode blend) {
    return blend == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD
           : blend == engine::BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                                : SDL_BLENDMODE_BLEND;
}

void set_texture_modes(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

SDL_Texture* make_texture(SDL_Renderer* r, const engine::Image& image) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    set_texture_modes(t);
    return t;
}

bool image_ok(const engine::Image& image) {
    return !image.empty() && image.rgba.size() >= size_t(image.width) * size_t(image.height) * 4;
}

// Whether SDL's GL renderer would run on a GL that rasterises on the CPU (Mesa's llvmpipe,
// softpipe or swrast, as on a machine without a GPU driver). SDL's own software renderer draws the
// same list at half the CPU, without the GL's compiled code and texture copies.
bool gl_on_cpu(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using get_string = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = gl_get_string ? gl_get_string(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("swrast") != std::string::npos || n.find("Software Rasterizer") != std::string::npos;
}

// Without a GPU device a GL could only rasterise on the CPU, so it is not even tried: making its
// context alone loads tens of megabytes of compiler code.
bool no_gpu_device() {
#ifdef __linux__
    std::error_code ec;
    for (const char* dev : {"/dev/dri", "/dev/nvidiactl"})
        if (std::filesystem::exists(dev, ec)) return false;
    return true;
#else
    return false;
#endif
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::create_offscreen(int supersample, std::string& error) {
    supersample = std::max(1, supersample);
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, STAGE_WIDTH * supersample, STAGE_HEIGHT * supersample, 32,
                                                SDL_PIXELFORMAT_RGBA32);
    if (!r->target_) {
        error = std::string("cannot make the offscreen frame: ") + SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->software_ = true;
    r->fit_ = r->current_fit();
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::create_for_window(SDL_Window* window, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    // Unless a driver is asked for by name, a GL drawn by the CPU gives way to the software renderer.
    const bool any_driver = !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (any_driver && no_gpu_device()) {
        log_line("no GPU device, using software");
    } else {
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r->renderer_) {
            log_line(std::string("no accelerated renderer (") + SDL_GetError() + "), using software");
        } else if (any_driver && gl_on_cpu(r->renderer_)) {
            log_line("the GL draws on the CPU, using software");
            SDL_DestroyRenderer(r->renderer_);
            r->renderer_ = nullptr;
        }
    }
    // By index, so that a render-driver hint naming something absent cannot block the fallback.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, software_driver_index(), SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->software_ = is_software(r->renderer_);
    r->fit_ = r->current_fit();
    return r;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, t] : textures_)
        if (t.sdl) SDL_DestroyTexture(t.sdl);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

std::string SdlRenderer::name() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

StageFit SdlRenderer::current_fit() const {
    int w = 0, h = 0;
    if (target_) {
        w = target_->w;
        h = target_->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        return fit_;
    }
    return fit_stage(w, h, STAGE_WIDTH, STAGE_HEIGHT);
}

engine::TextureId SdlRenderer::create_texture(const engine::Image& image) {
    Texture t;
    if (image_ok(image)) {
        t.sdl = make_texture(renderer_, image);
        t.w = image.width;
        t.h = image.height;
    }
    if (!t.sdl)
        log_line("cannot make a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 " texture: " + (image_ok(image) ? SDL_GetError() : "empty picture"));
    // A failed texture still gets its own id: drawing with it shows nothing, where 0 would be a solid fill.
    engine::TextureId id = next_id_++;
    textures_[id] = t;
    ++changes_;
    return id;
}

void SdlRenderer::update_texture(engine::TextureId id, const engine::Image& image) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !it->second.sdl) return;
    if (!image_ok(image) || image.width != it->second.w || image.height != it->second.h) {
        log_("update_texture: the picture's size differs from the texture's; ignored");
        return;
    }
    SDL_UpdateTexture(it->second.sdl, nullptr, image.rgba.data(), image.width * 4);
    ++changes_;
}

uint8_t* SdlRenderer::begin_texture(engine::TextureId& id, int width, int height) {
    // A GL's streaming texture keeps a copy of its pixels besides the driver's: no saving there.
    if (!software_ || width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || pitch != width * 4) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    set_texture_modes(t);
    id = next_id_++;
    textures_[id] = Texture{t, width, height, true};
    return static_cast<uint8_t*>(pixels);
}

void SdlRenderer::end_texture(engine::TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !it->second.locked) return;
    SDL_UnlockTexture(it->second.sdl);
    it->second.locked = false;
    ++changes_;
}

void SdlRenderer::destroy_texture(engine::TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
    textures_.erase(it);  // ids are never given again: a freed one changes no frame
}

uint64_t SdlRenderer::changes() const {
    // A resize is seen here as well as from its window event, which a full-screen switch may lack.
    const StageFit now = current_fit();
    if (now.x != fit_.x || now.y != fit_.y || now.w != fit_.w || now.h != fit_.h) ++changes_;
    return changes_;
}

void SdlRenderer::begin_frame(engine::Color clear) {
    fit_ = current_fit();
    clip_empty_ = false;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool covered = clear.a == 0;
    if (target_) {
        if (!covered) {
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderClear(renderer_);
        }
    } else if (software_) {
        // Each pixel once: the letterbox margins here, the stage below unless the draws cover it.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const int right = fit_.x + fit_.w, below = fit_.y + fit_.h;
        SDL_Rect margins[4];
        int n = 0;
        if (fit_.y > 0) margins[n++] = {0, 0, w, fit_.y};
        if (below < h) margins[n++] = {0, below, w, h - below};
        if (fit_.x > 0) margins[n++] = {0, fit_.y, fit_.x, fit_.h};
        if (right < w) margins[n++] = {right, fit_.y, w - right, fit_.h};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (n > 0) SDL_RenderFillRects(renderer_, margins, n);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the letterbox margins
        SDL_RenderClear(renderer_);
    }
    SDL_Rect vp{fit_.x, fit_.y, fit_.w, fit_.h};
    SDL_RenderSetViewport(renderer_, &vp);
    if (target_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    if (!covered) {
        SDL_RenderFillRect(renderer_, nullptr);
        return;
    }
    // The stage may end part way into its last column and row, which the draws, cut to whole
    // pixels, do not reach: those are cleared still.
    const SDL_Rect edges[2] = {{fit_.w - 1, 0, 1, fit_.h}, {0, fit_.h - 1, fit_.w, 1}};
    SDL_RenderFillRects(renderer_, edges, 2);
}

void SdlRenderer::draw_triangles(engine::TextureId texture, const engine::Vertex* vertices, int vertex_count,
                                 const int* indices, int index_count, engine::BlendMode blend) {
    if (!vertices || vertex_count < 3 || clip_empty_ || fit_.w <= 0 || fit_.h <= 0) return;
    if (indices) {
        if (index_count < 3 || index_count % 3 != 0) {
            log_("draw_triangles: the index count is not a whole number of triangles; skipped");
            return;
        }
        for (int i = 0; i < index_count; ++i)
            if (indices[i] < 0 || indices[i] >= vertex_count) {
                log_("draw_triangles: an index lies outside the vertices; skipped");
                return;
            }
    } else if (vertex_count % 3 != 0) {
        log_("draw_triangles: the vertex count is not a whole number of triangles; skipped");
        return;
    }

    SDL_Texture* tex = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end()) {
            log_("draw_triangles: unknown texture " + std::to_string(texture) + "; skipped");
            return;
        }
        tex = it->second.sdl;
        if (!tex || it->second.locked) return;
    }
    const SDL_BlendMode mode = sdl_blend(blend);
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        // SDL's software path turns upright quads into copies and leaves their colour on the texture.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }

    const float s = fit_.scale;
    bool out_of_range = false;
    // SDL's software path truncates u * width to a whole texel, and k / width * width often lands a
    // hair under k: an eighth of a texel more keeps atlas pieces from taking their neighbour's edge.
    float nudge_u = 0, nudge_v = 0;
    if (tex && software_) {
        const Texture& t = textures_[texture];
        nudge_u = 0.125f / float(t.w);
        nudge_v = 0.125f / float(t.h);
    }
    auto convert = [&](const engine::Vertex& v) {
        SDL_Vertex o;
        o.position = {v.x * s, v.y * s};
        o.color = {v.color.r, v.color.g, v.color.b, v.color.a};
        float u = v.u, w = v.v;
        if (tex) {
            out_of_range |= u < -1e-3f || u > 1.001f || w < -1e-3f || w > 1.001f;
            u = std::clamp(u + nudge_u, 0.0f, 1.0f);
            w = std::clamp(w + nudge_v, 0.0f, 1.0f);
        } else {
            u = w = 0;
        }
        o.tex_coord = {u, w};
        return o;
    };

    // The software path fills upright solid quads as plain blends whatever the draw mode says,
    // so solid additive triangles go in unshared, where it cannot see quads.
    const bool unshare = !tex && software_ && blend == engine::BlendMode::Additive;
    vertices_.clear();
    indices_.clear();
    const int* idx = indices;
    int idx_count = indices ? index_count : 0;
    if (unshare) {
        int n = indices ? index_count : vertex_count;
        for (int i = 0; i < n; ++i) {
            vertices_.push_back(convert(vertices[indices ? indices[i] : i]));
            indices_.push_back(i);
        }
        idx = indices_.data();
        idx_count = n;
    } else {
        for (int i = 0; i < vertex_count; ++i) vertices_.push_back(convert(vertices[i]));
    }
    if (out_of_range) log_("draw_triangles: texture coordinates outside 0..1 were clamped (SDL does not repeat)");
    if (SDL_RenderGeometry(renderer_, tex, vertices_.data(), int(vertices_.size()), idx, idx_count) != 0)
        log_(std::string("draw_triangles: ") + SDL_GetError());
}

void SdlRenderer::fill_rects(const engine::Rect* rects, int count, engine::Color color, engine::BlendMode blend) {
    if (!rects || count <= 0 || clip_empty_ || fit_.w <= 0 || fit_.h <= 0) return;
    const float s = fit_.scale;
    rects_.clear();
    // In output pixels as the triangles' corners would be: SDL's software path fills an upright
    // solid quad as just this rectangle, so the pixels stay the same.
    for (int i = 0; i < count; ++i) {
        const engine::Rect& r = rects[i];
        if (!r.empty()) rects_.push_back({r.x * s, r.y * s, r.right() * s - r.x * s, r.bottom() * s - r.y * s});
    }
    if (rects_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(blend));
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (SDL_RenderFillRectsF(renderer_, rects_.data(), int(rects_.size())) != 0)
        log_(std::string("fill_rects: ") + SDL_GetError());
}

void SdlRenderer::set_clip(const engine::Rect* stage_rect) {
    if (!stage_rect) {
        clip_empty_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const float s = fit_.scale;
    // Pixels whose centres fall inside, as the rasteriser decides coverage.
    int x0 = std::clamp(int(std::lround(stage_rect->x * s)), 0, fit_.w);
    int y0 = std::clamp(int(std::lround(stage_rect->y * s)), 0, fit_.h);
    int x1 = std::clamp(int(std::lround(stage_rect->right() * s)), 0, fit_.w);
    int y1 = std::clamp(int(std::lround(stage_rect->bottom() * s)), 0, fit_.h);
    clip_empty_ = x1 <= x0 || y1 <= y0;
    if (clip_empty_) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

engine::Image SdlRenderer::read_frame() {
    const int w = fit_.w, h = fit_.h;
    if (w <= 0 || h <= 0) return engine::Image();  // a window with no area has no frame
    engine::Image frame(STAGE_WIDTH, STAGE_HEIGHT);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    // A null rectangle reads the viewport, which is the stage's rectangle.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log_(std::string("read_frame: ") + SDL_GetError());
        return engine::Image();
    }
    if (!target_)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // a window is opaque
    if (w == STAGE_WIDTH && h == STAGE_HEIGHT)
        frame.rgba = std::move(pixels);
    else
        resample_area(pixels.data(), w, h, w * 4, frame);
    return frame;
}

void SdlRenderer::end_frame() {
    if (window_)
        SDL_RenderPresent(renderer_);
    else
        SDL_RenderFlush(renderer_);
}

}  // namespace platform::sdl
