/*
 * Paints the gold star of the score popup and the empty socket it lands in. Both shapes come from
 * one signed distance to a star outline, negative inside, which is shifted, shrunk or combined to
 * get shadow, rim, face and light. The layers are painted from back to front, so their order
 * matters. Each function hands over a painting routine that takes the scale, so the sizes inside
 * are in unscaled units.
 */
#include "game/scenes/level_score_popup_art.h"

#include <algorithm>

#include "game/art/canvas.h"

namespace game::score_art {

using paint::hex;

namespace {
constexpr float INNER = 0.48f;  // inner radius of the points, as a share of the outer

// The outline with its corners rounded off: a smaller star grown by `round`.
float sd_star(float x, float y, const std::vector<engine::Vec2>& pts, float round) {
    // Subtracting moves the edge outwards: with `round` 2, a point 1 outside the polygon gets -1
    // and counts as inside.
    return paint::sd_polygon(x, y, pts) - round;
}
}  // namespace

engine::PictureRef star(float size) {
    // For size 54, r is 27 and `round` 2.16. The polygon is drawn at 24.84 and grown by 2.16, so
    // its tips still reach 27, and `pad` leaves room for the shadow.
    const float pad = 5, r = size / 2, c = r + pad, round = r * 0.08f;
    auto painting = [=](float scale) {
        paint::canvas cv(size + 2 * pad, size + 2 * pad, scale);
        auto outer = paint::star_points(c, c, r - round, (r - round) * INNER);
        auto face = paint::star_points(c, c, r - round - 3.2f, (r - round - 3.2f) * INNER);
        engine::Rect all{0, 0, cv.width(), cv.height()};
        cv.shape(
            all, [&](float x, float y) { return sd_star(x, y - 2.5f, outer, round); },
            paint::solid(hex(0x000000, 0.4f)), 3);
        // The whole outline in darker gold; the smaller face painted over it leaves this showing
        // as a rim.
        cv.shape(
            all, [&](float x, float y) { return sd_star(x, y, outer, round); },
            paint::linear(0, c - r, 0, c + r, {{0, hex(0xffd24a)}, {1, hex(0xb2641a)}}));
        cv.shape(
            all, [&](float x, float y) { return sd_star(x, y, face, round); },
            paint::radial(c - r * 0.2f, c - r * 0.35f, r * 1.1f,
                          {{0, hex(0xfff6c0)}, {0.35f, hex(0xffd43d)}, {0.8f, hex(0xf5a623)}, {1, hex(0xe0871f)}}));
        // The upper half catches the light.
        cv.shape(
            all, [&](float x, float y) { return std::max(sd_star(x, y, face, round), y - c + r * 0.05f); },
            paint::linear(0, c - r, 0, c, {{0, hex(0xffffff, 0.55f)}, {1, hex(0xffffff, 0.05f)}}));
        // A small glint up and to the left of the centre, painted last so that nothing covers it.
        cv.circle(c - r * 0.18f, c - r * 0.3f, r * 0.09f, paint::solid(hex(0xffffff, 0.85f)), 1.5f);
        return cv;
    };
    return paint::picture({"score_star", paint::sizes({size}), c, c, painting});
}

engine::PictureRef star_socket(float size) {
    // r and `round` are worked out as in `star`, so for equal sizes both outlines match and the
    // star fills its socket. Only the padding differs.
    const float pad = 4, r = size / 2, c = r + pad, round = r * 0.08f;
    auto painting = [=](float scale) {
        paint::canvas cv(size + 2 * pad, size + 2 * pad, scale);
        auto outer = paint::star_points(c, c, r - round, (r - round) * INNER);
        engine::Rect all{0, 0, cv.width(), cv.height()};
        // Pressed into the parchment: a lit lower lip, a dark floor, shade under the upper edge.
        cv.shape(
            all, [&](float x, float y) { return sd_star(x, y - 1.2f, outer, round); },
            paint::solid(hex(0xffffff, 0.6f)));
        cv.shape(
            all, [&](float x, float y) { return sd_star(x, y, outer, round); },
            paint::linear(0, c - r, 0, c + r, {{0, hex(0x9a6a3a, 0.55f)}, {1, hex(0xc89a62, 0.45f)}}));
        cv.shape(
            all,
            [&](float x, float y) {
                // `max` keeps what is in both shapes: inside the star, but outside the same star
                // moved down by 2.2. That leaves a thin band along the upper edges.
                return std::max(sd_star(x, y, outer, round), -sd_star(x, y - 2.2f, outer, round));
            },
            paint::solid(hex(0x5a3b24, 0.45f)), 1.5f);
        return cv;
    };
    return paint::picture({"score_star_socket", paint::sizes({size}), c, c, painting});
}

}  // namespace game::score_art
