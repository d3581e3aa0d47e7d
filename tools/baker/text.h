#pragma once
// Baked text through cairo's toy font API (fontconfig picks the installed files).
#include <cairo.h>

#include <string>

namespace baker {

constexpr const char* kTitleFont = "Lobster Two";
constexpr const char* kUiFont = "Quicksand";

// Throws unless fontconfig gives the real bold faces of both families (not a fallback).
void check_fonts();

// Adds the outline of `s` to the path with its baseline at y; `align` 0 = left edge at x,
// 0.5 = centred on x. `tracking` is extra space between letters in units.
void text_path(cairo_t* cr, const char* family, double size, const std::string& s, double x, double y,
               double align = 0.5, double tracking = 0);
// Ink extents of a string: width, and the top and bottom offsets from the baseline.
struct TextBox {
    double width, top, bottom;
};
TextBox text_box(cairo_t* cr, const char* family, double size, const std::string& s, double tracking = 0);

}  // namespace baker
