/*
 * Runs the jigsaw bonus game. Starting play subscribes to the end event and builds two layers over
 * the board, one of guides and one of draggable pieces, with a node in each for every cell. The
 * nodes are created at once but painted in batches, the first immediately and the others from a
 * frame callback, and both layers stay hidden until the queue is empty. The END_BONUS1 event then
 * finishes the game. Leaving cancels the painting and drops the layers.
 */
#include "game/bonus/game_match3.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/owned.h"
#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/events/global_dispatcher.h"
#include "game/shell/root_state.h"

namespace game {

namespace {
world_bonus_frame::words jigsaw_words() {
    world_bonus_frame::words w;
    w.intro_heading = "Village Jigsaw";
    w.intro_body =
        "A picture of the lake village is about to fall apart! Drag each of the 20 pieces back "
        "to its place on the board. Put them all together to win a key.";
    w.end_heading = "Well done!";
    w.end_body = "The village is whole again. You have earned a key, and World 2 is now open for you.";
    w.walkthrough = "Drag the pieces onto the board. Close to its place, a piece snaps in.";
    return w;
}
}  // namespace

game_match3::game_match3() : world_bonus_frame(1, "world1_bonus", walkthrough_rule::timed, jigsaw_words()) {
    add_child(art::picture("jigsaw_backdrop", "bg"));
    // Shifted up and left by BOARD_PAD, so the point that far inside the board's corner meets the
    // origin of the piece layers.
    auto board = art::picture("jigsaw_board", "board", iks - BOARD_PAD, ipsilon - BOARD_PAD);
    board->ignore_pointer();
    add_child(board);
    keep_popups_on_top();
}

void game_match3::start_play() { startGame(); }

void game_match3::on_leave() {
    // The callback has to go before the layers do. With an empty queue paint_some goes straight on
    // to showGuidCon->visible, and that pointer is null after the reset below.
    if (painting_) engine::rt().clock.cancel(painting_);
    painting_ = 0;
    to_paint_.clear();
    for (auto* layer : {&showGuidCon, &regularCon})
        if (*layer) {
            remove_child(layer->get());
            layer->reset();
        }
}

void game_match3::startGame() {
    // A second run would subscribe puzzle_end again and add another pair of layers.
    if (built_) return;
    built_ = true;
    GlobalDispatcher::getInstance().subscribe(
        ScreenEvent::END_BONUS1, std::static_pointer_cast<game_match3>(shared_from_this()), &game_match3::puzzle_end);
    imageLoad();
}

void game_match3::imageLoad() {
    keep_popups_on_top();
    nowbitmap = engine::rt().assets.picture("puzzle_image");
    pieceWidth = std::round(imageWidth / float(horizontalPieces));
    pieceHeight = std::round(imageHeight / float(verticalPieces));
    // The pieces are painted from the image's pixels, held only until the last is painted.
    auto pixels = std::make_shared<const engine::Image>(engine::rt().assets.pixels("puzzle_image"));
    // Image pixels per unit of the picture's width: 1600 pixels over a width of 800 give 2. A
    // missing or zero-width picture gives 1, which also avoids a division by zero.
    const float pixels_scale = nowbitmap && nowbitmap->width() > 0 ? float(pixels->width) / nowbitmap->width() : 1;

    showGuidCon = engine::make<engine::Node>();
    showGuidCon->name = "showGuidCon";
    showGuidCon->ignore_pointer();
    regularCon = engine::make<engine::Node>();
    regularCon->name = "regularCon";
    for (auto* layer : {showGuidCon.get(), regularCon.get()}) {
        layer->visible = false;  // until every piece is painted: the picture shows whole
        layer->x = iks;
        layer->y = ipsilon;
        add_child(layer->shared_from_this());
    }

    auto& random = engine::rt().random;
    for (int i = 0; i < horizontalPieces; ++i)
        for (int j = 0; j < verticalPieces; ++j) {
            tab_record& t = piecesArray[size_t(i)][size_t(j)];
            t.right = random.next() < 0.5 ? 0 : 1;
            t.down = random.next() < 0.5 ? 0 : 1;
            // Facing edges are complements: if the piece above drew down = 1, this one gets up =
            // 0. The loops must run upwards in i and j, because the neighbours above and to the
            // left have to be filled in first. The top row and left column have no such neighbour
            // and hold no value.
            t.up = j > 0 ? std::optional<int>(1 - piecesArray[size_t(i)][size_t(j - 1)].down) : std::nullopt;
            t.left = i > 0 ? std::optional<int>(1 - piecesArray[size_t(i - 1)][size_t(j)].right) : std::nullopt;

            piece_record r;
            r.image = nowbitmap;
            r.pixels = pixels;
            r.pixels_scale = pixels_scale;
            r.i = i;
            r.j = j;
            r.tileObj = t;
            r.horizontalPieces = horizontalPieces;
            r.verticalPieces = verticalPieces;
            // Leaves one unit between cells: with a width of 100, column 2 starts at 202.
            r.x = float(i) * pieceWidth + float(i);
            r.y = float(j) * pieceHeight + float(j);
            r.width = pieceWidth;
            r.height = pieceHeight;

            r.draggable = false;
            // Guide and piece are set up from the same record, so they agree in place and tabs and
            // differ in the draggable flag.
            auto guide = engine::make<Piece>();
            guide->init(r, false);
            showGuidCon->add_child(guide);
            to_paint_.push_back(guide);

            r.draggable = true;
            auto p = engine::make<Piece>();
            regularCon->add_child(p);
            p->init(r, false);
            to_paint_.push_back(p);
            // The layers and pieces were added after the popups, which must stay in front.
            keep_popups_on_top();
        }
    log_line("imageLoad: " + std::to_string(horizontalPieces * verticalPieces) + " pieces");
    // The scatter's timers run from now; the painting, a few cells a frame, is done long before.
    paint_some();
    // Registered only if the first batch left work over; otherwise painting_ stays 0, meaning
    // there is nothing to cancel.
    if (!to_paint_.empty()) painting_ = owned().every_frame([this] { paint_some(); });
}

void game_match3::paint_some() {
    // Entries are queued in pairs, so an even count finishes whole cells. For 20 cells the queue
    // holds 40 entries, and at 2 cells a call it would empty in ten calls.
    const size_t n = std::min(to_paint_.size(), size_t(2 * CELLS_PER_FRAME));  // a guide and a piece each
    for (size_t k = 0; k < n; ++k) to_paint_[k]->paint();
    to_paint_.erase(to_paint_.begin(), to_paint_.begin() + std::ptrdiff_t(n));
    if (!to_paint_.empty()) return;
    // Reached once the queue is empty. Both layers are switched on in the same call, so no
    // half-painted puzzle is seen.
    showGuidCon->visible = showGuid;
    regularCon->visible = true;
    if (painting_) engine::rt().clock.cancel(painting_);
    painting_ = 0;
    log_line("imageLoad: painted");
}

Piece* game_match3::piece(int i, int j) const {
    // The layer exists only between imageLoad and on_leave, so callers must expect null outside
    // that time.
    if (!regularCon) return nullptr;
    return regularCon->child_as<Piece>("piece_" + std::to_string(i) + "_" + std::to_string(j));
}

void game_match3::puzzle_end(const ScreenEvent&) {
    log_line("puzzle_end");
    finish_game();
}

}  // namespace game
