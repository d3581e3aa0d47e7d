#pragma once
// Owned cairo image surfaces and the Canvas that painters draw on in stage units.
#include <cairo.h>

#include <memory>

#include "color.h"

namespace baker {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

Surface make_surface(int w, int h, cairo_format_t fmt = CAIRO_FORMAT_ARGB32);

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Bounds of the pixels whose alpha is above `threshold` (empty when none).
PixelRect alpha_bounds(cairo_surface_t* s, int threshold = 0);

// Point: the painter places the registration point anywhere; the crop keeps it inside.
enum class Origin { Centre, TopLeft, TopCentre, Point };

// A drawn picture before cropping: pixels plus the registration point in pixels.
struct Art {
    Surface surf;
    double ox = 0, oy = 0;
    Origin origin = Origin::Centre;
    double scale = 2;  // pixels per unit; below 1 for big soft pictures
    bool trim = true;  // false keeps the whole drawn surface (a cursor must stay its full size)
};

// A drawing surface for a body of w x h stage units with a transparent margin around it
// for shadows and glows. The context draws in stage units with the body's top-left at 0,0.
class Canvas {
public:
    Canvas(double w, double h, double margin, int scale = 2);

    cairo_t* cr() const { return cr_.get(); }
    cairo_surface_t* surface() const { return surf_.get(); }
    double w() const { return w_; }
    double h() const { return h_; }
    int scale() const { return scale_; }

    // An empty canvas of the same geometry, for building a layer.
    Canvas layer() const { return Canvas(w_, h_, margin_, scale_); }

    // Paints another canvas of the same geometry on this one.
    void paint(const Canvas& other, double alpha = 1) const;
    // Paints the blurred alpha of `other`, moved by dx,dy units, in colour c (shadows, glows).
    void shadow(const Canvas& other, double dx, double dy, double blur, const Rgba& c) const;
    // Blurs this canvas's own pixels (all channels) by `blur` units.
    void blur(double blur) const;

    // Hands the pixels over with the registration point placed per `origin` on the body.
    Art finish(Origin origin);

private:
    double w_, h_, margin_;
    int scale_;
    Surface surf_;
    Context cr_;
};

}  // namespace baker
