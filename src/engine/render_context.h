#pragma once
// What a node sees while it draws: the renderer and the accumulated transform and colour.
#include "engine/geom.h"
#include "engine/picture.h"
#include "engine/platform_api.h"

namespace engine {

class Assets;

class RenderContext {
public:
    RenderContext(Renderer& r, Assets* assets) : renderer(r), assets(assets) {}
    Renderer& renderer;
    Assets* assets;
    Affine transform;      // local to stage of the node being drawn
    ColorTransform color;  // accumulated, alpha included
    BlendMode blend = BlendMode::Normal;
    // Draws that land wholly outside this stage rectangle, that have no area or that are wholly
    // transparent are skipped: popups wait parked off stage or at scale 0, and hit areas are
    // often drawn transparent. An empty view draws everything.
    Rect view{};

    // Draws a picture with its registration point at the local origin.
    void draw_picture(const Picture& pic) const;
    // Draws a picture stretched into a local rectangle.
    void draw_picture(const Picture& pic, Rect local_dest) const;
    // Draws the part of a picture inside a local rectangle, where it lies when drawn whole.
    void draw_picture_part(const Picture& pic, Rect local_part) const;
    // No colour offsets: multiplying per vertex is the whole colour transform.
    bool color_is_plain() const { return color.ro == 0 && color.go == 0 && color.bo == 0 && color.ao == 0; }
    // Draws a picture with the whole colour transform: colour offsets (tints) cannot be done per
    // vertex, so those draw a copy with the offsets baked in (made once by the assets).
    void draw_picture_colored(const PictureRef& pic, Vec2 offset = {}) const;
    // Draws local-space triangles; colours are multiplied by the context's colour (a solid fill,
    // texture 0, also takes the colour offsets).
    void draw_triangles(TextureId tex, const Vertex* v, int n, const int* idx, int ni) const;
    // Fills local rectangles with one colour (offsets included): rectangle fills while the
    // transform keeps them upright, triangles when it turns or skews them.
    void fill_rects(const Rect* rects, int n, Color c) const;

private:
    void draw_quad(const Picture& pic, Rect d, float u0, float v0, float u1, float v1) const;
};

}  // namespace engine
