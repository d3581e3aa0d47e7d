/*
 * Reads a hex colour into straight 0..1 components, two digits to a channel, with alpha 1 when
 * only six digits are given.
 */
#include "color.h"

#include <stdexcept>

namespace baker {

Rgba parse_hex(const std::string& s) {
    auto bad = [&] { return std::runtime_error("bad colour \"" + s + "\" (want #rrggbb or #rrggbbaa)"); };
    if (s.size() != 7 && s.size() != 9) throw bad();
    if (s[0] != '#') throw bad();
    auto nib = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw bad();
    };
    // For "80" this gives (8 * 16 + 0) / 255, about 0.502.
    auto byte = [&](size_t i) { return (nib(s[i]) * 16 + nib(s[i + 1])) / 255.0; };
    Rgba c{byte(1), byte(3), byte(5), 1};
    if (s.size() == 9) c.a = byte(7);
    return c;
}

}  // namespace baker
