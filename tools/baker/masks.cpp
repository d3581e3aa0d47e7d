/*
 * Copies the alpha of one region into a flat buffer, then makes a single greedy pass over it: long
 * runs become repeat tokens, and whatever lies between them is gathered into literal tokens.
 */
#include "masks.h"

#include <cstdint>
#include <vector>

namespace baker {

namespace {

// The low seven bits go first, and the top bit marks that more bytes follow: 300 becomes 0xAC
// 0x02.
void put_count(std::string& out, size_t n) {
    while (n >= 0x80) {
        out += char(uint8_t(n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += char(uint8_t(n));
}

// Runs shorter than this cost more as runs than inside a literal.
constexpr size_t kMinRun = 3;

}  // namespace

std::string encode_alpha(cairo_surface_t* s, const PixelRect& region) {
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    std::vector<uint8_t> alpha;
    alpha.reserve(size_t(region.w) * size_t(region.h));
    for (int y = region.y; y < region.y + region.h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
        // Rows are joined with no stride gap, so a run may carry on from one row into the next.
        for (int x = region.x; x < region.x + region.w; ++x) alpha.push_back(uint8_t(row[x] >> 24));
    }
    std::string out;
    size_t literal_from = 0, i = 0;
    auto flush_literal = [&](size_t end) {
        if (end == literal_from) return;
        // Lengths are stored less one, so an empty literal has to return above or the subtraction
        // would wrap. The bytes 5 5 5 5 9 7 come out as 07 05 02 09 07.
        put_count(out, (end - literal_from - 1) << 1);
        out.append(reinterpret_cast<const char*>(alpha.data() + literal_from), end - literal_from);
    };
    while (i < alpha.size()) {
        size_t j = i + 1;
        while (j < alpha.size() && alpha[j] == alpha[i]) ++j;
        if (j - i >= kMinRun) {
            flush_literal(i);
            put_count(out, ((j - i - 1) << 1) | 1);
            out += char(alpha[i]);
            literal_from = j;
        }
        // After a short run literal_from stays put, so its bytes join the pending literal.
        i = j;
    }
    flush_literal(alpha.size());
    return out;
}

}  // namespace baker
