#pragma once
// Pictures of the hint bar, painted at run time in the style of the baked HUD: warm wood with a
// gold trim, gold-rimmed teal medallions for the hint buttons, green pills for buying. The
// walkthrough's speech bubbles are baked. Each is a recipe: paint::picture makes it, and
// paint::ahead paints it on a worker before it is wanted.
#include "game/art/canvas.h"

namespace game::hint_art {

enum class icon { magnifier, torch, target };

// The wooden dock under the hint controls, `w` x `h` units, registration top-left. Its top-right
// corner is rounded; the left and bottom edges run off the stage.
paint::recipe dock(float w, float h);
// A strip of the same wood for the inventory beside the dock, registration top-left. Its pixels
// are kept: every scene shows the same one.
paint::recipe tray(float w, float h);
// A dark round seat cut into the wood, diameter `d`, registration centre.
paint::recipe seat(float d);
// A hint button's face, diameter `d`, registration centre.
paint::recipe hint_face(icon which, float d);
// The stock badge, diameter `d`, registration centre.
paint::recipe badge(float d);
// A buy button: a green pill with a gold coin and a plus at its left end, registration centre.
paint::recipe buy_pill(float w, float h);
// A soft gold glow around a w x h control with rounded ends, registration centre.
paint::recipe glow_ring(float w, float h);

}  // namespace game::hint_art
