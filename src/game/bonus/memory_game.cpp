/*
 * Plays a pairs game on sixteen cards dealt at random into a grid. first_tile and second_tile
 * carry the state of a turn: both empty, one card up, or two up and waiting for the pause to end.
 * The delayed call then turns both back or takes them off the board, and either way clears the
 * pointers, which lets the next turn begin. The eighth pair taken ends the game.
 */
#include "game/bonus/memory_game.h"

#include <string>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_state.h"

namespace game {

namespace {
// The offset of 2 plus half of four 100-unit cells: 2 + 200 = 202.
constexpr float FRAME_CENTRE = 202;  // the board frame, centred on the cards as drawn

const world_bonus_frame::words WORDS{
    "Memory Game",
    "Sixteen cards hide eight pairs of pictures. Turn two cards at a time: a matching pair leaves "
    "the table, any other pair turns back. Find all eight pairs to win a key!",
    "Well remembered!",
    "You found all eight pairs and won a key. The way to World 3 is open!",
    "Click a card to turn it over, then find its twin.",
};
}  // namespace

// With no runtime the pictures are left out, but the clip still stops on the back and can be used.
colors::colors() : engine::Clip(BACK) {
    stop();
    if (engine::Runtime::exists()) {
        auto& assets = engine::rt().assets;
        for (int f = 1; f <= FACES; ++f) set_frame_picture(f, assets.picture("memory_face_" + std::to_string(f)));
        set_frame_picture(BACK, assets.picture("memory_back"));
    }
    goto_and_stop(BACK);
    button_mode = true;
}

memory_game::memory_game() : world_bonus_frame(2, "world2_bonus", walkthrough_rule::until_first_move, WORDS) {
    name = "_bonus2";
    add_child(art::picture("bg_bonus_memory", "bg"));

    memory_panel = engine::make<engine::Node>();
    memory_panel->name = "memory_panel";
    memory_panel->x = BOARD_X;
    memory_panel->y = BOARD_Y;
    auto frame = art::picture("memory_board", "board", FRAME_CENTRE, FRAME_CENTRE);
    frame->ignore_pointer();
    memory_panel->add_child(frame);
    mc_found_animation = make_found_effect();
    mc_found_animation->name = "mc_found_animation";
    // One chime for the pair: the second sparkle plays silent.
    mc_found_animation_2 = make_plain_effect("fx_found");
    mc_found_animation_2->name = "mc_found_animation_2";
    mc_found_animation_2->ignore_pointer();
    memory_panel->add_child(mc_found_animation);
    memory_panel->add_child(mc_found_animation_2);
    add_child(memory_panel);
    keep_popups_on_top();
}

// The deal needs weak_from_this, which is still empty in the constructor.
void memory_game::on_init() { deal(); }

void memory_game::deal() {
    auto& random = engine::rt().random;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    int n = 0;
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r) {
            if (colordeck.empty()) return;  // one deal a run
            // Drawing without replacement: sixteen values for sixteen cells, so both cards of a
            // pair reach the board. The check above also keeps the upper bound from becoming -1.
            const auto at = size_t(random.range(0, int64_t(colordeck.size()) - 1));
            auto tile = engine::make<colors>();
            tile->name = "tile" + std::to_string(++n);
            tile->col = colordeck[at];
            colordeck.erase(colordeck.begin() + std::ptrdiff_t(at));
            tile->goto_and_stop(colors::BACK);
            // Cells fill column by column: tile7 is c = 1, r = 2, at x = 102 and y = 202.
            tile->x = float(c) * piece_width + offset;
            tile->y = float(r) * piece_width + offset;
            // A strong pointer here would let the tile's own handler keep the tile alive after it
            // leaves the board.
            std::weak_ptr<engine::Node> weak_tile = tile;
            tile->on(engine::PointerType::Click, [weak, weak_tile](engine::PointerEvent&) {
                auto game = std::static_pointer_cast<memory_game>(weak.lock());
                auto t = std::static_pointer_cast<colors>(weak_tile.lock());
                if (game && t) game->tile_clicked(*t);
            });
            memory_panel->add_child(tile);
        }
}

void memory_game::tile_clicked(colors& tile) {
    hide_walkthrough();
    auto me = std::static_pointer_cast<colors>(tile.shared_from_this());
    if (!first_tile) {
        first_tile = me;
        tile.goto_and_stop(tile.col);
        return;
    }
    // While two cards are up, further clicks turn nothing until the pause ends, and a second click
    // on the first card does not pair it with itself.
    if (second_tile || first_tile == me) return;
    second_tile = me;
    tile.goto_and_stop(tile.col);
    const bool match = first_tile->col == second_tile->col;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    pause_timer = engine::rt().clock.delay(PAUSE_MS, [weak, match] {
        auto game = std::static_pointer_cast<memory_game>(weak.lock());
        if (!game) return;
        game->pause_timer = 0;
        if (match)
            game->remove_tiles();
        else
            game->reset_tiles();
    });
}

void memory_game::reset_tiles() {
    if (first_tile) first_tile->goto_and_stop(colors::BACK);
    if (second_tile) second_tile->goto_and_stop(colors::BACK);
    first_tile.reset();
    second_tile.reset();
}

// The effects share the cards' parent, so card coordinates serve directly: for tile7 the effect
// goes to 152, 252, the middle of its cell.
void memory_game::play_found(effect_clip& fx, const colors& tile) {
    memory_panel->to_top(&fx);
    fx.x = tile.x + piece_width / 2;
    fx.y = tile.y + piece_width / 2;
    fx.start();
}

void memory_game::remove_tiles() {
    if (!first_tile || !second_tile) return;
    // The cards leave the panel first, but first_tile and second_tile still hold them, so their
    // positions can be read until the resets.
    memory_panel->remove_child(first_tile.get());
    memory_panel->remove_child(second_tile.get());
    play_found(*mc_found_animation, *first_tile);
    play_found(*mc_found_animation_2, *second_tile);
    first_tile.reset();
    second_tile.reset();
    ++memory_counter;
    log_line("memory_game: " + std::to_string(memory_counter) + "/8");
    if (memory_counter == PAIRS) finish_game();
}

}  // namespace game
