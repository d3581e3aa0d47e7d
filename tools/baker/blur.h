#pragma once
// Our blur: a box blur run three times, which is close to a gaussian and cheap at any radius.
#include <cairo.h>

namespace baker {

// Radius of one box pass in pixels for a blur of about `sigma` pixels.
int box_radius_for(double sigma);

// Blurs all four channels of an ARGB32 surface in place.
void blur_argb(cairo_surface_t* s, int radius);

// Returns a new A8 surface holding the blurred alpha of an ARGB32 surface (caller owns it).
cairo_surface_t* blurred_alpha(cairo_surface_t* s, int radius);

// Unsharp mask: pushes each pixel away from its blurred self by `amount` (0.3 is gentle).
// Used after enlarging a picture, which softens it.
void sharpen(cairo_surface_t* s, int radius, double amount);

}  // namespace baker
