#include "scene_paint.h"
namespace baker {
void paint_workshop(const SceneBrush& b) { cairo_set_source_rgb(b.cv.cr(), 0.5, 0.5, 0.5); cairo_paint(b.cv.cr()); b.decor("far"); b.decor("mid"); b.decor("near"); }
}
