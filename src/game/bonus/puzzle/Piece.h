#pragma once
// One jigsaw piece cut from the puzzle picture: its outline of knobs and blanks, filled with the
// picture, a black hairline and a soft shadow, all painted once into pictures of its own. A draggable piece scatters a little after it is
// made and then follows the pointer; dropped near its home it snaps in for good. A guide piece
// is a pale, inert outline of a cell.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/geom.h"
#include "engine/image.h"
#include "engine/picture.h"

namespace game {

// The shape of a cell's edges: 1 a knob (bulging out), 0 a blank (dented in). Row 0 has no `up`
// and column 0 no `left`.
struct tab_record {
    int right = 0, down = 0;
    std::optional<int> up, left;
};

// What a piece is made from.
struct piece_record {
    engine::PictureRef image;
    // The image's pixels while the pieces are painted, at `pixels_scale` pixels per unit.
    std::shared_ptr<const engine::Image> pixels;
    float pixels_scale = 1;
    int i = 0, j = 0;  // column and row
    tab_record tileObj;
    int horizontalPieces = 5, verticalPieces = 4;
    float x = 0, y = 0;              // home in the layer
    float width = 104, height = 85;  // the cell
    bool draggable = true;
};

// A painting as pixels, before it becomes a picture, with its registration point.
struct piece_painting {
    engine::Image image;
    float ox = 0, oy = 0;
};

class Piece : public engine::Node {
public:
    static constexpr double FLIGHT_SECONDS = 0.5;
    static constexpr double SCATTER_DELAY_MS = 2000;  // plus up to one more second

    piece_record obj;
    float gap = 20;  // a drop within half of it, on both axes, snaps home

    // The outline relative to the cell's top-left corner, traced clockwise (quadratic curves for
    // the tabs; `segments` points per curve).
    static std::vector<engine::Vec2> outline(const tab_record& tabs, int i, int j, int columns, int rows, float w,
                                             float h, int segments = 12);

    // The shadow and light of a cell, painted near the outline alone, or over every pixel when
    // `plain`: the same pixels either way.
    static std::pair<piece_painting, piece_painting> shadow_and_light(const tab_record& tabs, int i, int j, int columns,
                                                                      int rows, float w, float h, bool plain = false);

    // A cell's own picture at `scale` pixels per unit: `image` (at `image_scale`, the cell's
    // corner at its own place in it) inside the outline, the light along the cut and the
    // hairline painted in, the edge anti-aliased. With no image, the pale fill of a guide.
    static piece_painting picture_of(const tab_record& tabs, int i, int j, int columns, int rows, float w, float h,
                                     const engine::Image* image, float image_scale, float scale);

    ~Piece() override;  // gives its painted shadow and light back to the assets
    // Takes its record; a draggable piece starts its scatter. With `paint_now` false its
    // pictures wait for paint(), and the piece stays hidden until then.
    void init(const piece_record& record, bool paint_now = true);
    void paint();
    bool painted() const { return painted_; }
    void addMouseEvent();
    void mouseDown(engine::PointerEvent& e);
    void mouseUp(engine::PointerEvent& e);

    bool movable() const { return movable_; }
    bool placed() const { return placed_; }
    bool dragging() const { return up_listener_ != 0; }

    // The layer area a dropped piece is held in, so that enough of it stays in sight to grab.
    engine::Rect drop_limits() const;

    const char* class_name() const override { return "Piece"; }

private:
    bool movable_ = false, placed_ = false, painted_ = false;
    uint64_t down_listener_ = 0, up_listener_ = 0;
    std::vector<engine::PictureRef> pictures_;
    void scatter();
};

}  // namespace game
