/*
 * Codes a picture's alpha as base-128 counts with runs or literal bytes, and answers pointer tests
 * from that coding. One walker parses it for full decodes, single texel looks and bit planes
 * alike, so they share the same bounds checks. An AlphaMask gets its coding through coding(),
 * which may read it from a file and hold it; plane() turns it into one bit a texel and then lets a
 * file-backed coding go. Picture maps a local point to a texel and asks its mask. The const
 * methods change mutable members without a lock, so calls on one mask must not overlap.
 */
#include "engine/picture.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace engine {

namespace {

// Walks a coding, calling run(start, length, value) for each run and literal(start, bytes, length)
// for each stretch of bytes as they are, until one returns false. False when the coding is bad
// (or was stopped); `made` is how many bytes it gave.
template <class Run, class Literal>
bool walk(const std::string& bytes, size_t at, size_t size, size_t count, size_t& made, Run run, Literal literal) {
    made = 0;
    // Compared by subtraction, since at + size could wrap around and pass the test.
    if (at > bytes.size() || size > bytes.size() - at) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
    const uint8_t* end = p + size;
    while (p < end) {
        size_t n = 0;
        for (int shift = 0;; shift += 7) {
            // Each byte gives seven bits, lowest first: 0x85 0x01 gives 5 + (1 << 7) = 133. A
            // count cut off by the end or longer than nine bytes is bad, so the shift never
            // exceeds 56.
            if (p == end || shift > 56) return false;
            uint8_t b = *p++;
            n |= size_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // The low bit picks the kind and the rest is the length less one, so no stretch is empty:
        // 133 is odd and means a run of 66 + 1 = 67 bytes.
        const size_t length = (n >> 1) + 1;
        // made never passes count, so the subtraction cannot wrap, and the callbacks may use
        // positions up to made + length without a check of their own.
        if (length > count - made) return false;
        if (n & 1) {
            if (p == end) return false;
            if (!run(made, length, *p)) return false;
            ++p;
        } else {
            if (size_t(end - p) < length) return false;
            if (!literal(made, p, length)) return false;
            p += length;
        }
        made += length;
    }
    return made == count;
}

// Sets the top bit on each byte but the last, as walk expects: 133 becomes 0x85 0x01.
void put_count(std::string& out, size_t n) {
    while (n >= 0x80) {
        out += char(uint8_t(n & 0x7F) | 0x80);
        n >>= 7;
    }
    out += char(uint8_t(n));
}

}  // namespace

// On a false return `out` may hold the bytes decoded before the fault, so the caller has to
// discard them, as AlphaMask::bytes does.
bool decode_alpha(const std::string& bytes, size_t at, size_t size, size_t count, std::vector<uint8_t>* out) {
    if (out) {
        out->clear();
        out->reserve(count);
    }
    size_t made = 0;
    return walk(
        bytes, at, size, count, made,
        [out](size_t, size_t length, uint8_t value) {
            if (out) out->insert(out->end(), length, value);
            return true;
        },
        [out](size_t, const uint8_t* p, size_t length) {
            if (out) out->insert(out->end(), p, p + length);
            return true;
        });
}

std::string encode_alpha(const uint8_t* alpha, size_t count) {
    // Runs shorter than this cost more as runs than inside a literal (as the baker codes them).
    constexpr size_t min_run = 3;
    std::string out;
    // Bytes from literal_from up to i are not written yet; they wait to go out together as one
    // literal.
    size_t literal_from = 0, i = 0;
    auto flush_literal = [&](size_t end) {
        // A stored length starts at 1, so an empty stretch has no coding, and the subtraction
        // below would wrap.
        if (end == literal_from) return;
        put_count(out, (end - literal_from - 1) << 1);
        out.append(reinterpret_cast<const char*>(alpha + literal_from), end - literal_from);
    };
    while (i < count) {
        size_t j = i + 1;
        while (j < count && alpha[j] == alpha[i]) ++j;
        // A shorter run stays in the waiting literal. For 7 7 9 9 9 9 the four 9s first flush
        // count 2 with bytes 7 7, then add count 7 with byte 9.
        if (j - i >= min_run) {
            flush_literal(i);
            put_count(out, ((j - i - 1) << 1) | 1);
            out += char(alpha[i]);
            literal_from = j;
        }
        i = j;
    }
    flush_literal(count);
    return out;
}

std::shared_ptr<AlphaMask> AlphaMask::of_bytes(int width, int height, const std::vector<uint8_t>& alpha) {
    auto m = std::make_shared<AlphaMask>();
    m->width = width;
    m->height = height;
    // The smaller size keeps the encoder inside the vector. If alpha is too short, the coding
    // falls short of width * height, and full walks refuse it: bytes() gives zeros and above()
    // false.
    const size_t count = std::min(alpha.size(), size_t(std::max(0, width)) * size_t(std::max(0, height)));
    auto coded = std::make_shared<std::string>(encode_alpha(alpha.data(), count));
    m->coded_size = coded->size();
    m->coded = std::move(coded);
    return m;
}

// The pointer belongs to `coded` and dies when plane() resets it, so it must not be kept.
const std::string* AlphaMask::coding() const {
    if (!coded && coded_file) {
        auto bytes = std::make_shared<std::string>(coded_size, '\0');
        std::ifstream in(*coded_file, std::ios::binary);
        in.seekg(std::streamoff(file_at));
        // A file gone since it was checked reads as a bad coding: clear.
        if (in && in.read(bytes->data(), std::streamsize(coded_size))) {
            // Set only after a complete read; a failed one leaves `coded` null, and the next
            // question tries the file again.
            coded = std::move(bytes);
            coded_at = 0;
        }
    }
    return coded.get();
}

uint8_t AlphaMask::at(int px, int py) const {
    if (px < 0 || py < 0 || px >= width || py >= height || !coding()) return 0;
    const size_t want = size_t(py) * size_t(width) + size_t(px);
    // The result of walk is ignored below, because stopping at the wanted texel also makes it
    // false.
    uint8_t found = 0;
    size_t made = 0;
    // Stops at the stretch that holds the texel; a bad coding reads as clear.
    walk(
        *coded, coded_at, coded_size, size_t(width) * size_t(height), made,
        [&](size_t start, size_t length, uint8_t value) {
            if (want >= start + length) return true;
            found = value;
            return false;
        },
        [&](size_t start, const uint8_t* p, size_t length) {
            if (want >= start + length) return true;
            found = p[want - start];
            return false;
        });
    return found;
}

std::vector<uint8_t> AlphaMask::bytes() const {
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> out;
    if (!coding() || !decode_alpha(*coded, coded_at, coded_size, count, &out)) out.assign(count, 0);
    return out;
}

// Makes a threshold's plane once, even an all-clear one for a bad coding, and finds it in planes_
// afterwards. The reference holds only until another plane is added, as the vector may then move
// its elements.
const AlphaMask::Plane& AlphaMask::plane(uint8_t threshold) const {
    for (const Plane& p : planes_)
        if (p.threshold == threshold) return p;
    const size_t count = size_t(width) * size_t(height);
    // Rounds up to whole words: 65 texels take (65 + 63) / 64 = 2.
    Plane p{threshold, std::vector<uint64_t>((count + 63) / 64, 0)};
    auto set = [&p](size_t from, size_t to) {
        for (size_t i = from; i < to;) {
            const size_t word = i / 64, bit = i % 64;
            const size_t n = std::min<size_t>(64 - bit, to - i);
            // Shifting by 64 is undefined, so a whole word has its own case. A run over texels 60
            // to 69 sets bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
            const uint64_t ones = n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1) << bit;
            p.bits[word] |= ones;
            i += n;
        }
    };
    size_t made = 0;
    const bool ok = coding() && walk(
                                    *coded, coded_at, coded_size, count, made,
                                    [&](size_t start, size_t length, uint8_t value) {
                                        if (value > threshold) set(start, start + length);
                                        return true;
                                    },
                                    [&](size_t start, const uint8_t* q, size_t length) {
                                        for (size_t i = 0; i < length; ++i)
                                            if (q[i] > threshold)
                                                p.bits[(start + i) / 64] |= uint64_t(1) << ((start + i) % 64);
                                        return true;
                                    });
    // Checked when its page loaded; a bad coding takes no pointer at all.
    if (!ok) std::fill(p.bits.begin(), p.bits.end(), 0);
    if (coded_file) coded.reset();  // the planes answer from now on; the file has it again
    planes_.push_back(std::move(p));
    return planes_.back();
}

bool AlphaMask::above(int px, int py, uint8_t threshold) const {
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const size_t i = size_t(py) * size_t(width) + size_t(px);
    return (plane(threshold).bits[i / 64] >> (i % 64)) & 1;
}

size_t AlphaMask::plane_bytes() const {
    size_t n = 0;
    for (const Plane& p : planes_) n += p.bits.size() * sizeof(uint64_t);
    return n;
}

uint8_t Picture::alpha_at(Vec2 local) const {
    Rect r = local_rect();
    if (!r.contains(local)) return 0;
    if (!mask) return 255;  // no mask known: the region counts as opaque
    // From stage units to texels: with origin_x 10 and scale 2, local x -9.25 gives 1.5, so texel
    // 1.
    int px_ = int(std::floor((local.x + origin_x) * scale));
    int py_ = int(std::floor((local.y + origin_y) * scale));
    return mask->at(px_, py_);
}

// Without a mask, or for an opaque picture, each texel counts as 255, so a point inside passes
// thresholds up to 254 and fails 255, just as a plane would answer.
bool Picture::hit(Vec2 local, uint8_t threshold) const {
    Rect r = local_rect();
    if (!r.contains(local)) return false;
    // Solid to its edges (backdrops, most of all): the bounds answer, and no plane is made.
    if (!mask || opaque) return threshold < 255;
    int px_ = int(std::floor((local.x + origin_x) * scale));
    int py_ = int(std::floor((local.y + origin_y) * scale));
    return mask->above(px_, py_, threshold);
}

}  // namespace engine
