#include "blur.h"

#include "surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace baker {

namespace {
const uint32_t kAlphaProbe = 0xff000000u;
}  // namespace

int box_radius_for(double sigma) {
    if (sigma <= 0) return 0;
    // Three passes of width 2r+1 give a variance of (w*w - 1) / 4.
    double w = std::sqrt(4 * sigma * sigma + 1);
    return std::max(1, int(std::lround((w - 1) / 2)));
}

namespace {

// Box passes over `w` x `h` pixels of C interleaved channels, with zero outside. Raw pointers
// keep unoptimised (sanitizer) builds fast enough to bake in every build.
template <int C>
void pass_h(const uint32_t* src, uint32_t* dst, int w, int h, int r) {
    const uint32_t div = uint32_t(2 * r + 1), half = div / 2;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = src + size_t(y) * size_t(w) * C;
        uint32_t* out = dst + size_t(y) * size_t(w) * C;
        // Four named sums rather than a loop over channels: unoptimised builds run this a lot.
        uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int x = 0; x <= std::min(r, w - 1); ++x) {
            const uint32_t* q = row + x * C;
            s0 += q[0];
            if (C == 4) s1 += q[1], s2 += q[2], s3 += q[3];
        }
        for (int x = 0; x < w; ++x, out += C) {
            out[0] = (s0 + half) / div;
            if (C == 4) out[1] = (s1 + half) / div, out[2] = (s2 + half) / div, out[3] = (s3 + half) / div;
            if (x + r + 1 < w) {
                const uint32_t* q = row + (x + r + 1) * C;
                s0 += q[0];
                if (C == 4) s1 += q[1], s2 += q[2], s3 += q[3];
            }
            if (x - r >= 0) {
                const uint32_t* q = row + (x - r) * C;
                s0 -= q[0];
                if (C == 4) s1 -= q[1], s2 -= q[2], s3 -= q[3];
            }
        }
    }
}

// The vertical pass runs along rows with one running sum per column, which stays cache friendly.
template <int C>
void pass_v(const uint32_t* src, uint32_t* dst, uint32_t* sum, int w, int h, int r) {
    const uint32_t div = uint32_t(2 * r + 1), half = div / 2;
    const size_t n = size_t(w) * C;
    std::fill(sum, sum + n, 0u);
    for (int y = 0; y <= std::min(r, h - 1); ++y) {
        const uint32_t* row = src + size_t(y) * n;
        for (size_t i = 0; i < n; ++i) sum[i] += row[i];
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* out = dst + size_t(y) * n;
        for (size_t i = 0; i < n; ++i) out[i] = (sum[i] + half) / div;
        const int add = y + r + 1, sub = y - r;
        if (add < h) {
            const uint32_t* row = src + size_t(add) * n;
            for (size_t i = 0; i < n; ++i) sum[i] += row[i];
        }
        if (sub >= 0) {
            const uint32_t* row = src + size_t(sub) * n;
            for (size_t i = 0; i < n; ++i) sum[i] -= row[i];
        }
    }
}

template <int C>
void blur_plane(std::vector<uint32_t>& plane, int w, int h, int r) {
    std::vector<uint32_t> tmp(plane.size()), sum(size_t(w) * C);
    for (int i = 0; i < 3; ++i) {
        pass_h<C>(plane.data(), tmp.data(), w, h, r);
        pass_v<C>(tmp.data(), plane.data(), sum.data(), w, h, r);
    }
}

}  // namespace

namespace {
// Only the part that the blur can reach: the visible pixels grown by the blur's reach.
PixelRect reach(cairo_surface_t* s, int radius) {
    PixelRect b = alpha_bounds(s);
    if (b.empty()) return b;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int g = 3 * radius + 1;
    int x0 = std::max(0, b.x - g), y0 = std::max(0, b.y - g);
    int x1 = std::min(w, b.x + b.w + g), y1 = std::min(h, b.y + b.h + g);
    return {x0, y0, x1 - x0, y1 - y0};
}
// The region's bytes, four to a pixel, box-blurred channel by channel.
std::vector<uint32_t> blurred_bytes(const unsigned char* px, int w, int h, int stride, int radius) {
    std::vector<uint32_t> plane(size_t(w) * size_t(h) * 4);
    uint32_t* p = plane.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * size_t(stride);
        for (int i = 0; i < w * 4; ++i) *p++ = row[i];
    }
    blur_plane<4>(plane, w, h, radius);
    return plane;
}
}  // namespace

void blur_argb(cairo_surface_t* s, int radius) {
    if (radius <= 0) return;
    PixelRect r = reach(s, radius);
    if (r.empty()) return;
    const int w = r.w, h = r.h;
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s) + size_t(r.y) * size_t(stride) + size_t(r.x) * 4;
    std::vector<uint32_t> plane = blurred_bytes(px, w, h, stride, radius);
    uint32_t* p = plane.data();
    // Byte i of a pixel sits at the same place in memory on both sides, so channels map back
    // one to one; alpha is the highest byte of the native word.
    const int ai = (reinterpret_cast<const uint8_t*>(&kAlphaProbe)[3] == 0xff) ? 3 : 0;
    p = plane.data();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = px + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x, p += 4) {
            const uint32_t a = std::min<uint32_t>(p[ai], 255u);
            for (int c = 0; c < 4; ++c) {
                // Rounding may leave a colour a step above alpha; premultiplied data must not.
                uint32_t v = c == ai ? a : std::min<uint32_t>(p[c], a);
                row[x * 4 + c] = uint8_t(v);
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

cairo_surface_t* blurred_alpha(cairo_surface_t* s, int radius) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_A8, cairo_image_surface_get_width(s),
                                                      cairo_image_surface_get_height(s));
    PixelRect r = reach(s, std::max(radius, 0));
    if (r.empty()) return out;
    const int w = r.w, h = r.h;
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* px = cairo_image_surface_get_data(s) + size_t(r.y) * size_t(stride) + size_t(r.x) * 4;
    std::vector<uint32_t> plane(size_t(w) * size_t(h));
    uint32_t* p = plane.data();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) *p++ = row[x] >> 24;
    }
    if (radius > 0) blur_plane<1>(plane, w, h, radius);
    cairo_surface_flush(out);
    unsigned char* o =
        cairo_image_surface_get_data(out) + size_t(r.y) * size_t(cairo_image_surface_get_stride(out)) + size_t(r.x);
    const int ostride = cairo_image_surface_get_stride(out);
    p = plane.data();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = o + size_t(y) * size_t(ostride);
        for (int x = 0; x < w; ++x) row[x] = uint8_t(std::min<uint32_t>(*p++, 255u));
    }
    cairo_surface_mark_dirty(out);
    return out;
}

void sharpen(cairo_surface_t* s, int radius, double amount) {
    PixelRect r = reach(s, radius);
    if (r.empty() || radius <= 0) return;
    const int w = r.w, h = r.h;
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* px = cairo_image_surface_get_data(s) + size_t(r.y) * size_t(stride) + size_t(r.x) * 4;
    std::vector<uint32_t> plane = blurred_bytes(px, w, h, stride, radius);
    uint32_t* p = plane.data();
    const int ai = (reinterpret_cast<const uint8_t*>(&kAlphaProbe)[3] == 0xff) ? 3 : 0;
    const int k = int(std::lround(amount * 256));
    p = plane.data();
    for (int y = 0; y < h; ++y) {
        uint8_t* row = px + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x, p += 4) {
            uint8_t* q = row + x * 4;
            // Alpha stays as it was, so edges do not grow halos; colours sharpen within it.
            const int a = q[ai];
            for (int c = 0; c < 4; ++c) {
                if (c == ai) continue;
                int v = q[c] + ((q[c] - int(p[c])) * k) / 256;
                q[c] = uint8_t(std::clamp(v, 0, a));
            }
        }
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace baker
