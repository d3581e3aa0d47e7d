#pragma once
// Colours in straight (non-premultiplied) 0..1 components.
#include <string>

namespace baker {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    Rgba alpha(double k) const { return {r, g, b, a * k}; }
    Rgba mix(const Rgba& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba lighter(double t) const { return mix({1, 1, 1, a}, t); }
    Rgba darker(double t) const { return mix({0, 0, 0, a}, t); }
};

// "#rrggbb" or "#rrggbbaa"; throws std::runtime_error on anything else.
Rgba parse_hex(const std::string& s);

inline Rgba rgb(int hex, double a = 1) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, a};
}

}  // namespace baker
