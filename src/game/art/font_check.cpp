/*
 * Opens the four interface fonts through the paths that the assets give and returns a line of text
 * for a file that will not open or fails the structure check. The check reads the file header and
 * table directory, not the glyph data.
 */
#include "game/art/font_check.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/assets.h"
#include "game/art/shell_art.h"

namespace game::art {

namespace {

uint32_t be32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// An sfnt file (TrueType or OpenType) whose every table lies within it.
bool whole_font(const std::string& b) {
    if (b.size() < 12) return false;
    const uint32_t tag = be32(b, 0);
    if (tag != 0x00010000 && tag != 0x4F54544F /* OTTO */ && tag != 0x74727565 /* true */) return false;
    const size_t tables = size_t(uint8_t(b[4])) << 8 | uint8_t(b[5]);
    // Ten tables need 12 + 16 * 10 = 172 bytes. This test keeps the directory reads in the loop
    // inside the string.
    if (tables == 0 || 12 + 16 * tables > b.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        // Held in 64 bits, since the sum of two 32-bit values read from the file could wrap and
        // pass the test.
        const uint64_t offset = be32(b, 12 + 16 * i + 8), length = be32(b, 12 + 16 * i + 12);
        if (offset + length > b.size()) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> check_fonts(const engine::Assets& assets) {
    std::vector<std::string> out;
    for (const char* font : {TITLE_FONT, CAPTION_FONT, UI_FONT, BODY_FONT}) {
        const std::string path = assets.font_path(font);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            out.push_back("missing font " + path);
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (!whole_font(bytes)) out.push_back("damaged font " + path);
    }
    return out;
}

}  // namespace game::art
