#pragma once
// Moving pictures between engine::Image (straight RGBA bytes) and SDL surfaces, PNG files included.
#include <string>

#include <SDL.h>

#include "engine/image.h"

namespace platform::sdl {

// Copies any surface into straight RGBA; false (and an empty image) when SDL cannot convert it.
bool surface_to_image(SDL_Surface* surface, engine::Image& out);

// A surface that borrows the image's bytes (R, G, B, A in memory order); free it before the image.
SDL_Surface* image_surface(const engine::Image& image);

// A baked page (see platform/page_file.h), decoded into the image's own buffer.
bool load_page(const std::string& path, engine::Image& out, std::string& error);
// A baked page decoded into `pixels`, which hold `width` x `height` RGBA: the size its header must give.
bool load_page_into(const std::string& path, uint8_t* pixels, int width, int height, std::string& error);
// Pages by their name, anything else through SDL_image.
bool load_png(const std::string& path, engine::Image& out, std::string& error);
bool save_png(const std::string& path, const engine::Image& image, std::string& error);

}  // namespace platform::sdl
