// Names in scripts the interface fonts lack: every glyph comes from a font that has it, sizes
// agree with measure(), and right-to-left words read in their own order.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/image.h"
#include "engine/platform_api.h"
#include "platform/platform_factory.h"
#include "platform/sdl/sdl_text.h"

namespace {

using namespace engine;

const std::string kFonts = std::string(VELMORA_ASSETS_DIR) + "/fonts/";
constexpr float kScale = platform::sdl::SdlText::kMeasureScale;

class TextFallback : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PlatformOptions o;
        o.headless = true;
        std::string error;
        p_ = platform::make_platform(o, error);
        ASSERT_TRUE(p_) << error;
    }
    TextRenderer& text() { return p_->text(); }
    static TextStyle style(const std::string& font = "Quicksand-Bold.ttf", float wrap = 0) {
        TextStyle s{kFonts + font, 20, Color::rgb(0xffffff)};
        s.wrap_width = wrap;
        return s;
    }

    std::unique_ptr<Platform> p_;
};

std::vector<char32_t> code_points(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = uint8_t(s[i]);
        int n = b < 0x80 ? 0 : b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : 1;
        char32_t c = n == 0 ? b : b & (0x3f >> n);
        for (int k = 1; k <= n; ++k) c = (c << 6) | (uint8_t(s[i + size_t(k)]) & 0x3f);
        out.push_back(c);
        i += size_t(n) + 1;
    }
    return out;
}

long alpha_sum(const Image& img) {
    long sum = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i];
    return sum;
}

// Where `part` fits best inside `whole` (least difference of alpha), as the left edge in pixels.
int best_x(const Image& whole, const Image& part) {
    long best = std::numeric_limits<long>::max();
    int at = -1;
    for (int dy = -12; dy <= 12; ++dy)
        for (int x = 0; x + part.width <= whole.width; ++x) {
            long diff = 0;
            for (int y = 0; y < part.height; ++y) {
                int wy = y + dy;
                for (int px = 0; px < part.width; ++px) {
                    int a = part.pixel(px, y)[3];
                    int b = wy >= 0 && wy < whole.height ? whole.pixel(x + px, wy)[3] : 0;
                    diff += a > b ? a - b : b - a;
                }
            }
            if (diff < best) best = diff, at = x;
        }
    return at;
}

struct Name {
    const char* label;
    std::string utf8;
};

const Name kNames[] = {
    {"latin", "Velmora"},
    {"diaeresis", "Zo\u00eb"},
    {"hebrew", "\u05d3\u05e0\u05d4"},
    {"arabic", "\u0633\u0627\u0631\u0629"},
    {"cjk", "\u674e\u5c0f\u9f99"},
    {"emoji", "\U0001F600"},
    {"zwj_emoji", "\U0001F469\u200D\U0001F4BB"},
    {"mixed", "Dana \u05d3\u05e0\u05d4 \u674e \u0633\u0627\u0631\u0629 \U0001F600!"},
};

TEST_F(TextFallback, NamesInEveryScriptHaveTheirGlyphsAndMeasuredSizes) {
    for (const char* font : {"Quicksand-Bold.ttf", "Quicksand-Regular.ttf", "LobsterTwo-Bold.otf"}) {
        // The chain the renderer asks, opened here to see who provides what.
        std::vector<TTF_Font*> chain{TTF_OpenFont((kFonts + font).c_str(), 40)};
        for (const std::string& f : platform::sdl::SdlText::fallback_files(kFonts + font)) {
            chain.push_back(TTF_OpenFont(f.c_str(), 40));
            ASSERT_TRUE(chain.back()) << f << ": " << TTF_GetError();
        }
        for (const Name& n : kNames) {
            SCOPED_TRACE(std::string(font) + " " + n.label);
            for (char32_t c : code_points(n.utf8)) {
                if (c == 0x200d) continue;  // the joiner has no glyph of its own
                bool provided = false;
                for (TTF_Font* f : chain) provided = provided || TTF_GlyphIsProvided32(f, c);
                EXPECT_TRUE(provided) << "U+" << std::hex << uint32_t(c);
            }
            Image img = text().render(style(font), n.utf8, kScale);
            Vec2 m = text().measure(style(font), n.utf8);
            ASSERT_FALSE(img.empty());
            EXPECT_EQ(float(img.width) / kScale, m.x);
            EXPECT_EQ(float(img.height) / kScale, m.y);
        }
        for (TTF_Font* f : chain) TTF_CloseFont(f);
    }
}

// A fallback face whose file is not there yet (the page fetches it after the start) is left out,
// and is used from the first call after it arrives, drawing as a renderer that had it all along.
TEST_F(TextFallback, AFaceNotThereYetIsUsedOnceItArrives) {
    const Name* dana = &kNames[2];
    const Name* li = &kNames[4];
    for (const Name* n : {dana, li}) {
        SCOPED_TRACE(n->label);
        bool here = false;
        int asked = 0;
        platform::sdl::SdlText late([&](const std::string& path) {
            const bool fallback =
                path.find("NotoSansHebrew") != std::string::npos || path.find("NotoSansCJK") != std::string::npos;
            asked += fallback;
            return here || !fallback;
        });
        const Image before = late.render(style(), n->utf8, kScale);
        EXPECT_GT(asked, 0);
        here = true;
        const Image after = late.render(style(), n->utf8, kScale);
        const Image all_along = text().render(style(), n->utf8, kScale);
        ASSERT_FALSE(all_along.empty());
        EXPECT_NE(before.rgba, all_along.rgba) << "drawn without the face that has its glyphs";
        EXPECT_EQ(after.width, all_along.width);
        EXPECT_EQ(after.height, all_along.height);
        EXPECT_EQ(after.rgba, all_along.rgba);
    }
}

// A glyph the interface font lacks draws exactly as its fallback draws it, not as a box.
TEST_F(TextFallback, MissingGlyphsDrawFromTheFallbackNotAsBoxes) {
    struct Case {
        std::string utf8, fallback;
    };
    const Case cases[] = {
        {"\u05d3", "NotoSansHebrew-Bold.ttf"},
        {"\u0633", "NotoSansArabic-Bold.ttf"},
        {"\u674e", "NotoSansCJK-Bold.ttc"},
        {"\u0416", "NotoSans-Bold.ttf"},  // Cyrillic, which Quicksand lacks
    };
    TTF_Font* main = TTF_OpenFont((kFonts + "Quicksand-Bold.ttf").c_str(), 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallback);
        ASSERT_FALSE(TTF_GlyphIsProvided32(main, code_points(c.utf8)[0]));
        TTF_Font* f = TTF_OpenFont((kFonts + c.fallback).c_str(), 40);
        ASSERT_TRUE(f);
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, c.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_TRUE(s);
        long expected = 0;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                expected += static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24;
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
        EXPECT_EQ(alpha_sum(text().render(style(), c.utf8, kScale)), expected);
    }
    TTF_CloseFont(main);
    // Emoji come in their own colours whatever the text's colour, which a box never would.
    Image emoji = text().render(style(), "\U0001F600", kScale);
    int coloured = 0;
    for (size_t i = 0; i < emoji.rgba.size(); i += 4)
        if (emoji.rgba[i + 3] > 128 && (emoji.rgba[i] != emoji.rgba[i + 1] || emoji.rgba[i + 1] != emoji.rgba[i + 2]))
            ++coloured;
    EXPECT_GT(coloured, 100);
    // Scaled to the text's size, not drawn at the emoji font's one bitmap size.
    EXPECT_LE(text().measure(style(), "\U0001F600").y, text().measure(style(), "\u674e").y * 1.1f);
}

TEST_F(TextFallback, RightToLeftReadsInItsOwnOrder) {
    struct Case {
        std::string whole, first, last;
        bool first_right;
    };
    const Case cases[] = {
        {"\u05d3\u05e0\u05d4", "\u05d3", "\u05d4", true},  // letters of a Hebrew word
        {"\u062f\u0627\u0631", "\u062f", "\u0631", true},  // Arabic letters that do not join
        {"\u05d3\u05e0\u05d4 \u05db\u05d4\u05df", "\u05d3\u05e0\u05d4", "\u05db\u05d4\u05df", true},  // words
        {"Dana \u05d3\u05e0\u05d4", "Dana", "\u05d3\u05e0\u05d4", false},        // a Hebrew word after Latin
        {"\u05d3\u05e0\u05d4 Dana", "\u05d3\u05e0\u05d4", "Dana", true},         // Latin inside Hebrew
        {"\u05d3\u05e0\u05d4 \u674e \U0001F600", "\u674e", "\U0001F600", true},  // an emoji ends a Hebrew line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        Image whole = text().render(style(), c.whole, kScale);
        int first = best_x(whole, text().render(style(), c.first, kScale));
        int last = best_x(whole, text().render(style(), c.last, kScale));
        if (c.first_right)
            EXPECT_GT(first, last);
        else
            EXPECT_LT(first, last);
    }
    // Arabic letters join, which draws a word narrower than its letters apart.
    EXPECT_LT(text().measure(style(), "\u0628\u0628\u0628").x, 3 * text().measure(style(), "\u0628").x);
}

TEST_F(TextFallback, MixedTextWrapsByWordsAndKeepsItsMeasure) {
    const std::string utf8 = "\u05d3\u05e0\u05d4 and \u674e\u5c0f\u9f99 met \U0001F600 at the old mill";
    for (TextAlign a : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextStyle s = style("Quicksand-Regular.ttf", 120);
        s.align = a;
        Image img = text().render(s, utf8, kScale);
        Vec2 m = text().measure(s, utf8);
        ASSERT_FALSE(img.empty());
        EXPECT_EQ(float(img.width) / kScale, m.x);
        EXPECT_EQ(float(img.height) / kScale, m.y);
        EXPECT_LE(m.x, 120);
        EXPECT_GT(m.y, 3 * text().measure(style("Quicksand-Regular.ttf"), utf8).y);
    }
    // Newlines break mixed text too.
    Vec2 one = text().measure(style(), "\u05d3\u05e0\u05d4");
    Vec2 two = text().measure(style(), "\u05d3\u05e0\u05d4\n\u674e");
    EXPECT_GT(two.y, 1.8f * one.y);
}

}  // namespace
