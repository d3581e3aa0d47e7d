/*
 * Replays recorded draw calls through SDL and times them or reads the result back. Textures arrive
 * through created(), updated() and destroyed() and wait in textures_ under the engine's ids.
 * draw() and time_each() run begin() first, which sets the fit, viewport and clip that the later
 * steps rely on, then pass the calls in order to draw_one(). as_copy() decides whether a call is a
 * plain picture, and classify() asks it too, so counting and drawing share one test. A non-null
 * target_ means the renderer belongs to this object; otherwise it is the game's.
 */
#include "bench/raw_sdl_replay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace bench {

using engine::STAGE_HEIGHT;
using engine::STAGE_WIDTH;

namespace {

SDL_Texture* make_texture(SDL_Renderer* r, const engine::Image& image) {
    if (image.empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_BlendMode sdl_blend(engine::BlendMode b) {
    return b == engine::BlendMode::Additive ? SDL_BLENDMODE_ADD
           : b == engine::BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                            : SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<RawSdlReplay> RawSdlReplay::offscreen(int supersample, std::string& error) {
    std::unique_ptr<RawSdlReplay> r(new RawSdlReplay());
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, STAGE_WIDTH * supersample, STAGE_HEIGHT * supersample, 32,
                                                SDL_PIXELFORMAT_RGBA32);
    if (r->target_) r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->renderer_) {
        error = std::string("raw SDL: no software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->fit_ = platform::sdl::fit_stage(r->target_->w, r->target_->h, STAGE_WIDTH, STAGE_HEIGHT);
    return r;
}

std::unique_ptr<RawSdlReplay> RawSdlReplay::on_window(std::string& error) {
    std::unique_ptr<RawSdlReplay> r(new RawSdlReplay());
    // The game opens one window; SDL numbers windows from a small id.
    for (Uint32 id = 0; id < 64 && !r->renderer_; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) r->renderer_ = SDL_GetRenderer(w);
    if (!r->renderer_) {
        error = "raw SDL: the game's window has no renderer";
        return nullptr;
    }
    return r;
}

RawSdlReplay::~RawSdlReplay() {
    // Textures go before their renderer, because destroying an SDL renderer frees its textures
    // too; in a window this is also what takes ours off the game's renderer.
    for (auto& [id, t] : textures_)
        if (t.sdl) SDL_DestroyTexture(t.sdl);
    if (target_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }
}

void RawSdlReplay::created(engine::TextureId id, const engine::Image& image) {
    textures_[id] = {make_texture(renderer_, image), image.width, image.height};
}

void RawSdlReplay::updated(engine::TextureId id, const engine::Image& image) {
    auto it = textures_.find(id);
    // With a null rectangle SDL reads the texture's full size from the pixels, so an image of
    // another size is left out rather than read past its end.
    if (it != textures_.end() && it->second.sdl && image.width == it->second.w && image.height == it->second.h)
        SDL_UpdateTexture(it->second.sdl, nullptr, image.rgba.data(), image.width * 4);
}

void RawSdlReplay::destroyed(engine::TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
    textures_.erase(it);
}

// A picture is four corners in the order the engine gives them (top left, top right, bottom
// right, bottom left of the texture rectangle), one colour, and a rectangle turned by any angle.
RawSdlReplay::Shape RawSdlReplay::as_copy(const DrawCall& c, const Texture& t, Copy& out) const {
    static const int QUAD[6] = {0, 1, 2, 0, 2, 3};
    if (c.vertices.size() != 4 || c.indices.size() != 6 || !std::equal(c.indices.begin(), c.indices.end(), QUAD))
        return Shape::Other;
    const auto& v = c.vertices;
    for (int i = 1; i < 4; ++i)
        if (v[i].color != v[0].color) return Shape::Other;
    // The texture coordinates must form an upright rectangle, since a copy takes its source as an
    // SDL_Rect; either axis may still run backwards.
    if (v[0].v != v[1].v || v[0].u != v[3].u || v[1].u != v[2].u || v[3].v != v[2].v) return Shape::Other;
    const float ax = v[1].x - v[0].x, ay = v[1].y - v[0].y;  // along the texture's width
    const float bx = v[3].x - v[0].x, by = v[3].y - v[0].y;  // along its height
    const float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    if (w <= 0 || h <= 0) return Shape::Empty;
    // The dot product over w * h is the cosine of the corner's angle, so up to about 0.06 degrees
    // away from square still passes.
    if (std::fabs(ax * bx + ay * by) > 1e-3f * w * h) return Shape::Other;  // skewed
    // With y downwards an unmirrored quad has a positive cross product: sides (20, 0) and (0, 10)
    // give 200, while (-20, 0) with (0, 10) gives -200.
    const bool mirrored = ax * by - ay * bx < 0;

    const float u0 = std::min(v[0].u, v[1].u), u1 = std::max(v[0].u, v[1].u);
    const float t0 = std::min(v[0].v, v[3].v), t1 = std::max(v[0].v, v[3].v);
    out.src = {int(std::lround(u0 * float(t.w))), int(std::lround(t0 * float(t.h))),
               int(std::lround((u1 - u0) * float(t.w))), int(std::lround((t1 - t0) * float(t.h)))};
    const float s = fit_.scale;
    // The destination is the unturned box around the quad's centre, as SDL turns it about its
    // middle. Corners (10, 10) and (30, 20) at scale 2 give centre (40, 30) and the box 20, 20,
    // 40, 20.
    const float cx = (v[0].x + v[2].x) / 2 * s, cy = (v[0].y + v[2].y) / 2 * s;
    out.dst = {cx - w * s / 2, cy - h * s / 2, w * s, h * s};
    out.angle = std::atan2(ay, ax) * 180.0 / M_PI;
    int flip = SDL_FLIP_NONE;
    if (v[1].u < v[0].u) flip ^= SDL_FLIP_HORIZONTAL;
    // The angle follows the top edge, so a mirror across the width already shows up as a half turn
    // and needs a vertical flip to undo the rest: top edge (-20, 0) gives 180 degrees plus a
    // vertical flip, which together mirror left to right.
    if ((v[3].v < v[0].v) != mirrored) flip ^= SDL_FLIP_VERTICAL;
    out.flip = SDL_RendererFlip(flip);
    return Shape::Copy;
}

RawSdlReplay::Counts RawSdlReplay::classify(const std::vector<DrawCall>& calls) const {
    Counts n;
    Copy copy;
    for (const auto& c : calls) {
        if (c.kind == DrawCall::Kind::Rects) ++n.fills;
        if (c.kind != DrawCall::Kind::Triangles) continue;
        auto it = c.texture ? textures_.find(c.texture) : textures_.end();
        // The shape test depends on the corners and texture coordinates, not on fit_, so the
        // counts hold even before the first begin().
        const Shape shape = it != textures_.end() ? as_copy(c, it->second, copy) : Shape::Other;
        if (shape == Shape::Copy) {
            ++n.copies;
            n.turned += copy.angle != 0 || copy.flip != SDL_FLIP_NONE;
        } else if (shape == Shape::Empty) {
            ++n.empty;
        } else {
            ++n.geometry;
        }
    }
    return n;
}

void RawSdlReplay::set_clip(const DrawCall& c) {
    clip_empty_ = false;
    if (!c.has_clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Both edges are scaled and rounded on their own, so clips that share an edge on the stage
    // share it in pixels: at scale 2, x 10.3 to 20.3 becomes 21 to 41. Coordinates count from the
    // viewport's corner, hence no fit_.x or fit_.y.
    const float s = fit_.scale;
    int x0 = std::clamp(int(std::lround(c.clip.x * s)), 0, fit_.w);
    int y0 = std::clamp(int(std::lround(c.clip.y * s)), 0, fit_.h);
    int x1 = std::clamp(int(std::lround(c.clip.right() * s)), 0, fit_.w);
    int y1 = std::clamp(int(std::lround(c.clip.bottom() * s)), 0, fit_.h);
    clip_empty_ = x1 <= x0 || y1 <= y0;
    // An empty clip leaves SDL's clip as it was; clip_empty_ makes draw_one() skip drawing until
    // the next clip call or begin().
    if (clip_empty_) return;
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

void RawSdlReplay::geometry(const DrawCall& c, SDL_Texture* tex) {
    const float s = fit_.scale;
    scratch_.clear();
    for (const auto& v : c.vertices)
        scratch_.push_back(
            {{v.x * s, v.y * s}, {v.color.r, v.color.g, v.color.b, v.color.a}, {tex ? v.u : 0, tex ? v.v : 0}});
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    if (tex)
        SDL_SetTextureBlendMode(tex, sdl_blend(c.blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(c.blend));
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), int(scratch_.size()),
                       c.indices.empty() ? nullptr : c.indices.data(), int(c.indices.size()));
}

void RawSdlReplay::fill(const DrawCall& c) {
    const float s = fit_.scale;
    rect_scratch_.clear();
    for (const auto& r : c.rects)
        if (!r.empty()) rect_scratch_.push_back({r.x * s, r.y * s, r.right() * s - r.x * s, r.bottom() * s - r.y * s});
    if (rect_scratch_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(c.blend));
    SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderFillRectsF(renderer_, rect_scratch_.data(), int(rect_scratch_.size()));
}

void RawSdlReplay::begin(const std::vector<DrawCall>& calls) {
    int out_w = 0, out_h = 0;
    if (target_) {
        out_w = target_->w, out_h = target_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    }
    fit_ = platform::sdl::fit_stage(out_w, out_h, STAGE_WIDTH, STAGE_HEIGHT);
    clip_empty_ = false;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool told = !calls.empty() && calls[0].kind == DrawCall::Kind::Clear;
    const engine::Color clear = told ? calls[0].color : engine::Color::rgb(0x101014);
    // A clear colour with alpha 0 asks for no clear; otherwise the clear is painted opaque
    // whatever its alpha.
    if (clear.a > 0) {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(renderer_);
    } else if (!target_) {
        // The draws cover the stage: only the margins around it.
        const int right = fit_.x + fit_.w, below = fit_.y + fit_.h;
        const SDL_Rect margins[4] = {{0, 0, out_w, fit_.y},
                                     {0, below, out_w, out_h - below},
                                     {0, fit_.y, fit_.x, fit_.h},
                                     {right, fit_.y, out_w - right, fit_.h}};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRects(renderer_, margins, 4);
    }
    SDL_Rect vp{fit_.x, fit_.y, fit_.w, fit_.h};
    // From here on coordinates count from the stage's corner, so the draws multiply by the scale
    // and add no offset.
    SDL_RenderSetViewport(renderer_, &vp);
    if (clear.a == 0 && !target_) {
        // The last column and row, which draws cut to whole pixels may leave.
        const SDL_Rect edges[2] = {{fit_.w - 1, 0, 1, fit_.h}, {0, fit_.h - 1, fit_.w, 1}};
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRects(renderer_, edges, 2);
    }
}

void RawSdlReplay::draw_one(const DrawCall& c) {
    // Clips are handled before the clip_empty_ test, as a new clip is what ends an empty one.
    if (c.kind == DrawCall::Kind::Clip) {
        set_clip(c);
        return;
    }
    if (c.kind == DrawCall::Kind::Clear) return;  // begin() cleared
    if (clip_empty_) return;
    if (c.kind == DrawCall::Kind::Rects) {
        fill(c);
        return;
    }
    SDL_Texture* tex = nullptr;
    const Texture* t = nullptr;
    if (c.texture) {
        auto it = textures_.find(c.texture);
        // A texture that is unknown or has no pixels skips the call; going on would paint it as a
        // solid shape.
        if (it == textures_.end() || !it->second.sdl) return;
        t = &it->second;
        tex = t->sdl;
    }
    Copy copy;
    const Shape shape = t ? as_copy(c, *t, copy) : Shape::Other;
    if (shape == Shape::Empty) return;
    if (shape == Shape::Copy) {
        const engine::Color& k = c.vertices[0].color;
        SDL_SetTextureBlendMode(tex, sdl_blend(c.blend));
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        SDL_RenderCopyExF(renderer_, tex, &copy.src, &copy.dst, copy.angle, nullptr, copy.flip);
    } else {
        if (tex) {
            // Modulation stays on a texture after a copy, so it is set back to neutral before the
            // vertices bring their own colours.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        geometry(c, tex);
    }
}

void RawSdlReplay::draw(const std::vector<DrawCall>& calls) {
    begin(calls);
    for (const auto& c : calls) draw_one(c);
    // The clip must not stay on a renderer shared with the game. The viewport does stay, and
    // read_frame() reads back that area.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

std::vector<double> RawSdlReplay::time_each(const std::vector<DrawCall>& calls) {
    using clk = std::chrono::steady_clock;
    std::vector<double> us(calls.size(), 0);
    begin(calls);
    // Settles the clear first, so its cost does not fall on the first call.
    finish();
    for (size_t i = 0; i < calls.size(); ++i) {
        auto t0 = clk::now();
        draw_one(calls[i]);
        finish();
        if (calls[i].kind == DrawCall::Kind::Triangles || calls[i].kind == DrawCall::Kind::Rects)
            us[i] = std::chrono::duration<double, std::micro>(clk::now() - t0).count();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return us;
}

void RawSdlReplay::finish() {
    // SDL batches its commands; the flush sends them off, and the read must then wait for their
    // pixels.
    SDL_RenderFlush(renderer_);
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

engine::Image RawSdlReplay::read_frame() {
    engine::Image frame(STAGE_WIDTH, STAGE_HEIGHT);
    std::vector<uint8_t> pixels(size_t(fit_.w) * size_t(fit_.h) * 4);
    if (fit_.w <= 0 || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), fit_.w * 4) != 0)
        return engine::Image();
    // A window's alpha is no part of the picture, so each fourth byte is made 255 and cannot count
    // as a difference.
    if (!target_)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    platform::sdl::resample_area(pixels.data(), fit_.w, fit_.h, fit_.w * 4, frame);
    return frame;
}

}  // namespace bench
