#pragma once
// Objects of the scenes as drawn: the same drawing for decor baked into a backdrop and for the
// items the game lays on top, so both sit in the same light with the same contact shadow.
#include "scene_library.h"
#include "surface.h"

namespace baker {

// Draws the Fluent picture of `p` (cut and mirrored as it says) with the centre of its unturned
// visible part at 0,0 of the current user space.
void draw_placed(cairo_t* cr, const Placed& p);

struct ObjectLook {
    const SceneLight* light = nullptr;  // null: no scene light and no shadow (inventory)
    Rgba haze{0, 0, 0, 0};              // a wash for objects far back
};

// The object on its own canvas: its body is the visible box, the margin holds the shadows.
Canvas render_object(const Placed& p, const ObjectLook& look, int scale = 2);

// Paints an object onto a canvas with the centre of its visible box at cx, cy.
void paint_object(const Canvas& dst, const Placed& p, const ObjectLook& look, double cx, double cy);

// The inventory picture: the object (or piece) upright, fitted into `size` units, crisp. With
// `inner_lines` its alpha is thinned along the lines between its parts, for a one-colour copy.
Art inventory_picture(const Placed& p, double size, bool inner_lines = false);

// The torch's soft round hole in the dark of a night round: clear inside `hole - edge / 2`, dark
// from `hole + edge / 2` out to the square's edge, `rim` units further. `dark` is one layer's
// darkness, laid twice. The game fills the rest of the picture around it in the same dark.
Art flashlight_dark(double hole, double edge, double rim, const Rgba& dark);

}  // namespace baker
