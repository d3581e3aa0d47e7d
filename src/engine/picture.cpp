#include "engine/picture.h"

namespace engine {

bool decode_alpha(const std::string& bytes, size_t at, size_t size, size_t count, std::vector<uint8_t>* out) {
    if (out) {
        out->clear();
        out->reserve(count);
    }
    size_t made = 0;
    if (at > bytes.size() || size > bytes.size() - at) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const uint8_t* end = p + size;
    while (p < end) {
        size_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (p == end || shift > 56) return false;
            uint8_t b = *p++;
            n |= size_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        const size_t length = (n >> 1) + 1;
        if (length > count - made) return false;
        if (n & 1) {
            if (p == end) return false;
            if (out) out->insert(out->end(), length, *p);
            ++p;
        } else {
            if (size_t(end - p) < length) return false;
            if (out) out->insert(out->end(), p, p + length);
            p += length;
        }
        made += length;
    }
    return made == count;
}

void AlphaMask::expand() const {
    // Checked when its page loaded, so it decodes whole.
    if (!decode_alpha(*coded, coded_at, coded_size, size_t(width) * size_t(height), &alpha))
        alpha.assign(size_t(width) * size_t(height), 0);
    coded.reset();
}

uint8_t Picture::alpha_at(Vec2 local) const {
    Rect r = local_rect();
    if (!r.contains(local)) return 0;
    if (!mask) return 255;  // no mask known: the region counts as opaque
    int px_ = int(std::floor((local.x + origin_x) * scale));
    int py_ = int(std::floor((local.y + origin_y) * scale));
    return mask->at(px_, py_);
}

}  // namespace engine
