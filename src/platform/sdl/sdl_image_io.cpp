// Implements picture loading and saving for the SDL backend: baked pages are raw RGBA in one LZ4
// block, decoded straight into the image or into the texture's own memory; SDL_image reads PNG
// (and the other formats it was built with) and writes PNG; SDL converts every surface layout to
// straight RGBA.
#include "platform/sdl/sdl_image_io.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include <SDL_image.h>
#include <lz4.h>

#include "platform/page_file.h"

namespace platform::sdl {

bool surface_to_image(SDL_Surface* surface, engine::Image& out) {
    out = engine::Image();
    if (!surface) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    engine::Image img(rgba->w, rgba->h);
    bool ok = SDL_LockSurface(rgba) == 0;
    if (ok) {
        const size_t row = size_t(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                        row);
        SDL_UnlockSurface(rgba);
        out = std::move(img);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

SDL_Surface* image_surface(const engine::Image& image) {
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return nullptr;
    // SDL only reads through this pointer when the surface is a blit or save source.
    void* pixels = const_cast<uint8_t*>(image.rgba.data());
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32, image.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

namespace {

// Reads a page's file and decodes its pixels where `target` says, once the header's size is known:
// `target(width, height)` gives the bytes to fill, or nullptr to refuse.
template <typename Target>
bool decode_page(const std::string& path, Target target, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    // Read at its size in one go, into bytes left unset: the file fills them.
    size_t size = 0;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long end = std::ftell(f.get());
        if (end > 0) size = size_t(end);
        std::rewind(f.get());
    }
    std::unique_ptr<char[]> file(new char[size + 1]);
    if (size > 0 && std::fread(file.get(), 1, size, f.get()) != size) size = 0;
    const char* bytes = file.get();
    int w = 0, h = 0;
    if (!page_size(bytes, size, w, h)) {
        error = "not a page: " + path;
        return false;
    }
    const size_t raw = size_t(w) * size_t(h) * 4;
    const size_t most = size_t(std::numeric_limits<int>::max());  // what LZ4 counts in
    if (raw > most || size - PAGE_HEADER > most) {
        error = "page too large: " + path;
        return false;
    }
    uint8_t* pixels = target(w, h);
    if (!pixels) {
        error = "the page " + path + " is not of the size its header gave";
        return false;
    }
    const int n =
        LZ4_decompress_safe(bytes + PAGE_HEADER, reinterpret_cast<char*>(pixels), int(size - PAGE_HEADER), int(raw));
    if (n != int(raw)) {
        error = "damaged page: " + path;
        return false;
    }
    return true;
}

}  // namespace

bool load_page(const std::string& path, engine::Image& out, std::string& error) {
    // `out` may bring a buffer of an earlier page: decoding into it spares the page faults of a
    // fresh one. It is emptied on failure.
    const bool ok = decode_page(
        path,
        [&out](int w, int h) {
            out.width = w;
            out.height = h;
            out.rgba.resize(size_t(w) * size_t(h) * 4);  // no work when the buffer is of the same size
            return out.rgba.data();
        },
        error);
    if (!ok) out = engine::Image();
    return ok;
}

bool load_page_into(const std::string& path, uint8_t* pixels, int width, int height, std::string& error) {
    return decode_page(
        path, [&](int w, int h) { return w == width && h == height ? pixels : nullptr; }, error);
}

bool load_png(const std::string& path, engine::Image& out, std::string& error) {
    if (is_page_path(path)) return load_page(path, out, error);
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        error = "cannot load " + path + ": " + IMG_GetError();
        out = engine::Image();
        return false;
    }
    bool ok = surface_to_image(s, out);
    SDL_FreeSurface(s);
    if (!ok) error = "cannot convert " + path + ": " + SDL_GetError();
    return ok;
}

bool save_png(const std::string& path, const engine::Image& image, std::string& error) {
    SDL_Surface* s = image_surface(image);
    if (!s) {
        error = image.empty() ? "the picture is empty" : std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform::sdl
