#include "engine/display.h"
#include "engine/render_context.h"

namespace engine {

Rect Bitmap::content_bounds() const { return picture ? picture->local_rect() : Rect{}; }

bool Bitmap::hit_content(Vec2 local) const {
    if (!picture) return false;
    if (picture->hit(local, hit_alpha)) return true;
    if (hit_pad <= 0) return false;
    Rect r = picture->local_rect();
    if (local.x < r.x - hit_pad || local.y < r.y - hit_pad || local.x >= r.right() + hit_pad ||
        local.y >= r.bottom() + hit_pad)
        return false;
    // Look for an opaque pixel within hit_pad; the step keeps a large pad cheap.
    float pad_px = hit_pad * picture->scale;
    float step = std::max(1.0f, pad_px / 16.0f) / picture->scale;
    for (float dy = -hit_pad; dy <= hit_pad; dy += step)
        for (float dx = -hit_pad; dx <= hit_pad; dx += step)
            if (dx * dx + dy * dy <= hit_pad * hit_pad && picture->hit({local.x + dx, local.y + dy}, hit_alpha))
                return true;
    return false;
}

void Bitmap::draw_content(RenderContext& ctx) const {
    // Tints draw a baked copy whole; parts are for plain colour.
    if (shown_parts.empty() || !picture || !ctx.color_is_plain()) {
        ctx.draw_picture_colored(picture);
        return;
    }
    for (const Rect& part : shown_parts) ctx.draw_picture_part(*picture, part);
}

}  // namespace engine
