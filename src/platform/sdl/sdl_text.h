#pragma once
// engine::TextRenderer on SDL_ttf.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "engine/platform_api.h"

namespace platform::sdl {

class SdlText final : public engine::TextRenderer {
public:
    SdlText() = default;
    // `ready` says whether a font file is there yet; one that is not is left out for now and tried
    // again on a later call, where a font that fails to open is given up for good.
    explicit SdlText(std::function<bool(const std::string&)> ready) : ready_(std::move(ready)) {}
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    engine::Image render(const engine::TextStyle& style, const std::string& utf8, float pixel_scale) override;
    engine::Vec2 measure(const engine::TextStyle& style, const std::string& utf8) override;

    // The scale measure() works at: the one the game renders at, so sizes and line breaks agree.
    static constexpr float kMeasureScale = 2;

    // Fonts asked for glyphs the style's font lacks, in order, looked up beside the style's font.
    static std::vector<std::string> fallback_files(const std::string& style_font);

    // A face of the fallback chain: a font and the factor its glyphs are scaled by (bitmap-only
    // faces have one fixed size).
    struct Face {
        TTF_Font* font = nullptr;
        float scale = 1;
    };

private:
    TTF_Font* font(const std::string& path, int pixels);
    SDL_Surface* draw(const engine::TextStyle& style, const std::string& utf8, float pixel_scale);
    std::vector<Face> chain(const std::string& style_font, int pixels);

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> missing_;  // fonts that failed once are not retried nor logged again
    std::function<bool(const std::string&)> ready_;
};

}  // namespace platform::sdl
