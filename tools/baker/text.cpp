/*
 * Measures and traces bold text with cairo and verifies that the wanted fonts are installed.
 * text_path asks text_box for the width, shifts the start by the alignment and adds glyph outlines
 * to the current path for the caller to paint. One mutex covers the font work in all three public
 * functions.
 */
#include "text.h"

#include <cairo-ft.h>

#include <mutex>
#include <stdexcept>

namespace baker {

namespace {
// Painters run on several threads; the font caches are shared, so text work takes turns.
std::mutex g_text_mutex;

// Callers hold g_text_mutex. Hinting is off for shapes and metrics, so advances are not rounded to
// whole pixels. The font stays set on cr afterwards.
void select(cairo_t* cr, const char* family, double size) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}
}  // namespace

// fontconfig substitutes another font for a missing one instead of failing, so the loaded face's
// own name and style bits are compared. The first problem is kept and thrown once the cairo
// objects are freed.
void check_fonts() {
    std::lock_guard<std::mutex> lock(g_text_mutex);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
    cairo_t* cr = cairo_create(s);
    std::string problem;
    for (const char* family : {kTitleFont, kUiFont}) {
        select(cr, family, 20);
        cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
        std::string got;
        if (cairo_scaled_font_get_type(sf) == CAIRO_FONT_TYPE_FT) {
            FT_Face face = cairo_ft_scaled_font_lock_face(sf);
            if (face) {
                got = std::string(face->family_name ? face->family_name : "") + " " +
                      (face->style_name ? face->style_name : "");
                bool ok = face->family_name && std::string(face->family_name) == family &&
                          (face->style_flags & FT_STYLE_FLAG_BOLD) && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
                if (!ok && problem.empty())
                    problem = std::string("font \"") + family + "\" Bold not found (fontconfig gave \"" + got +
                              "\"); install fonts-lobstertwo and fonts-quicksand";
            }
            cairo_ft_scaled_font_unlock_face(sf);
        } else if (problem.empty()) {
            problem = std::string("font \"") + family + "\": cairo has no FreeType font for it";
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    if (!problem.empty()) throw std::runtime_error(problem);
}

void text_path(cairo_t* cr, const char* family, double size, const std::string& s, double x, double y, double align,
               double tracking) {
    // Has to run before the lock: text_box takes the same mutex, which is not recursive.
    TextBox box = text_box(cr, family, size, s, tracking);
    std::lock_guard<std::mutex> lock(g_text_mutex);
    select(cr, family, size);
    // align 0, 0.5 and 1 put the left end, middle and right end at x: a width of 80 at x = 100
    // with 0.5 starts at 60.
    double pen = x - box.width * align;
    if (tracking == 0) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        cairo_move_to(cr, pen - e.x_bearing, y);
        cairo_text_path(cr, s.c_str());
        return;
    }
    bool first = true;
    // Tracked text is set byte by byte, so it must be ASCII.
    for (char ch : s) {
        char one[2] = {ch, 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        if (first) pen -= e.x_bearing;
        first = false;
        cairo_move_to(cr, pen, y);
        cairo_text_path(cr, one);
        pen += e.x_advance + tracking;
    }
}

TextBox text_box(cairo_t* cr, const char* family, double size, const std::string& s, double tracking) {
    std::lock_guard<std::mutex> lock(g_text_mutex);
    cairo_save(cr);
    select(cr, family, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    // Tracking counts between letters: four letters at 2 add 6.
    double n = double(s.size());
    return {e.width + (n > 1 ? (n - 1) * tracking : 0), e.y_bearing, e.y_bearing + e.height};
}

}  // namespace baker
