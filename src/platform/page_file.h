#pragma once
// A baked atlas page: "VPG1", width and height (u32, little end first), then the page's straight
// RGBA bytes, row by row, as one LZ4 block. Raw pixels decode about ten times faster than PNG.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {

inline constexpr size_t PAGE_HEADER = 12;
inline constexpr int PAGE_MAX_SIDE = 16384;

inline bool is_page_path(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".lz4") == 0;
}

// The size in a page's header; false unless the header is whole and the size plausible.
inline bool page_size(const char* bytes, size_t size, int& width, int& height) {
    if (size < PAGE_HEADER || std::memcmp(bytes, "VPG1", 4) != 0) return false;
    auto u32 = [bytes](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes[at + size_t(i)]);
        return v;
    };
    const uint32_t w = u32(4), h = u32(8);
    if (w == 0 || h == 0 || w > uint32_t(PAGE_MAX_SIDE) || h > uint32_t(PAGE_MAX_SIDE)) return false;
    width = int(w);
    height = int(h);
    return true;
}

}  // namespace platform
