/*
 * Splits a string into UTF-8 characters with their code points, keeping every input byte in the
 * output.
 */
#include "engine/utf8.h"

namespace engine {

namespace {
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::vector<U8Char> utf8_chars(const std::string& s) {
    std::vector<U8Char> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // The lead byte's high bits give the length; 0 marks a byte that cannot start a character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back({s.substr(i, 1), -1});
            ++i;
            continue;
        }
        // The mask strips the length bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        int32_t cp = len == 1 ? c : int32_t(c & (0x7F >> len));
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = (unsigned char)s[i + k];
            if (!is_continuation(cc)) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Gives up one byte only, so a valid character right after it is still found.
            out.push_back({s.substr(i, 1), -1});
            ++i;
            continue;
        }
        out.push_back({s.substr(i, len), cp});
        i += len;
    }
    return out;
}

}  // namespace engine
