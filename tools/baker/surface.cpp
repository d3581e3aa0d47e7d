/*
 * Creates cairo image surfaces and lets painters draw on them in stage units, while layers and
 * shadows are combined in device pixels. A Canvas is drawn on through cr(), merged with layers of
 * the same geometry and ended by finish(), which gives its pixels away, so no drawing may follow.
 */
#include "surface.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "blur.h"

namespace baker {

Surface make_surface(int w, int h, cairo_format_t fmt) {
    Surface s(cairo_image_surface_create(fmt, w, h));
    // cairo reports a failed creation through an error surface, not a null pointer, so the status
    // has to be tested.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " surface");
    return s;
}

// Expects 32-bit pixels with alpha in the top byte. x1 stays -1 when no pixel passes, which
// selects the empty result.
PixelRect alpha_bounds(cairo_surface_t* s, int threshold) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            if (int(row[x] >> 24) > threshold) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                y1 = y;
            }
        }
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Canvas::Canvas(double w, double h, double margin, int scale)
    : w_(w),
      h_(h),
      margin_(margin),
      scale_(scale),
      surf_(make_surface(int(std::ceil((w + 2 * margin) * scale)), int(std::ceil((h + 2 * margin) * scale)))),
      cr_(cairo_create(surf_.get())) {
    // Scaling first makes the margin count in stage units: w = 100, margin = 10 and scale = 2 give
    // 240 pixels across, with the body starting at pixel 20.
    cairo_scale(cr_.get(), scale, scale);
    cairo_translate(cr_.get(), margin, margin);
}

void Canvas::paint(const Canvas& other, double alpha) const {
    cairo_t* c = cr_.get();
    cairo_save(c);
    cairo_identity_matrix(c);
    cairo_set_source_surface(c, other.surface(), 0, 0);
    cairo_paint_with_alpha(c, alpha);
    cairo_restore(c);
}

void Canvas::shadow(const Canvas& other, double dx, double dy, double blur, const Rgba& col) const {
    Surface mask(blurred_alpha(other.surface(), box_radius_for(blur * scale_)));
    cairo_t* c = cr_.get();
    cairo_save(c);
    cairo_identity_matrix(c);
    cairo_set_source_rgba(c, col.r, col.g, col.b, col.a);
    // The identity matrix works in pixels, so the offsets are scaled by hand.
    cairo_mask_surface(c, mask.get(), dx * scale_, dy * scale_);
    cairo_restore(c);
}

void Canvas::blur(double blur) const {
    const int r = box_radius_for(blur * scale_);
    cairo_surface_t* s = surf_.get();
    if (r < 4) {
        blur_argb(s, r);
        return;
    }
    // A wide blur loses nothing at half size: shrink, blur, and stretch back, for a quarter of the work.
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // Rounding up keeps the last column of an odd width: 101 becomes 51.
    Surface half = make_surface((w + 1) / 2, (h + 1) / 2);
    cairo_t* c = cairo_create(half.get());
    cairo_scale(c, 0.5, 0.5);
    cairo_set_source_surface(c, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
    cairo_paint(c);
    cairo_destroy(c);
    blur_argb(half.get(), r / 2);
    c = cairo_create(s);
    // SOURCE replaces the sharp pixels; the default operator would lay the blur over them.
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_scale(c, 2, 2);
    cairo_set_source_surface(c, half.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
    cairo_paint(c);
    cairo_destroy(c);
}

Art Canvas::finish(Origin origin) {
    Art a;
    // The context goes first, so nothing can draw through this canvas on pixels it has handed
    // over.
    cr_.reset();
    a.origin = origin;
    a.scale = scale_;
    double ox = margin_, oy = margin_;
    if (origin == Origin::Centre) {
        ox += w_ / 2;
        oy += h_ / 2;
    } else if (origin == Origin::TopCentre) {
        ox += w_ / 2;
    }
    a.ox = ox * scale_;
    a.oy = oy * scale_;
    a.surf = std::move(surf_);
    return a;
}

}  // namespace baker
