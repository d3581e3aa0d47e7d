// Implements picture loading and saving for the SDL backend: baked pages are raw RGBA in one LZ4
// block, decoded straight into the image; SDL_image reads PNG (and the other formats it was built
// with) and writes PNG; SDL converts every surface layout to straight RGBA.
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

bool load_page(const std::string& path, engine::Image& out, std::string& error) {
    // `out` may bring a buffer of an earlier page: decoding into it spares the page faults of a
    // fresh one. It is emptied on failure.
    auto fail = [&](std::string e) {
        out = engine::Image();
        error = std::move(e);
        return false;
    };
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return fail("cannot open " + path);
    // Read at its size in one go, into bytes left unset: the file fills them.
    size_t size = 0;
    if (std::fseek(f.get(), 0, SEEK_END) == 0) {
        const long end = std::ftell(f.get());
        if (end > 0) size = size_t(end);
        std::rewind(f.get());
    }
    std::unique_ptr<char[]> bytes(new char[size + 1]);
    if (size > 0 && std::fread(bytes.get(), 1, size, f.get()) != size) size = 0;
    int w = 0, h = 0;
    if (!page_size(bytes.get(), size, w, h)) return fail("not a page: " + path);
    const size_t raw = size_t(w) * size_t(h) * 4;
    const size_t most = size_t(std::numeric_limits<int>::max());  // what LZ4 counts in
    if (raw > most || size - PAGE_HEADER > most) return fail("page too large: " + path);
    out.width = w;
    out.height = h;
    out.rgba.resize(raw);  // no work when the buffer is of the same size
    const int n = LZ4_decompress_safe(bytes.get() + PAGE_HEADER, reinterpret_cast<char*>(out.rgba.data()),
                                      int(size - PAGE_HEADER), int(raw));
    if (n != int(raw)) return fail("damaged page: " + path);
    return true;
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
