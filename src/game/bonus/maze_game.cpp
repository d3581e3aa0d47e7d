/*
 * Runs a puzzle of nine square tiles that turn a quarter at each accepted click. Such a click
 * updates two numbers: the logical angle, which the win test reads, and an aim that feeds the
 * tween. When a tween completes, turn_ended settles the drawn rotation and has check_map look at
 * the whole board. Delayed calls hold weak pointers, so one that fires after the game is gone does
 * nothing.
 */
#include "game/bonus/maze_game.h"

#include <cmath>
#include <string>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

namespace {

world_bonus_frame::words maze_words() {
    world_bonus_frame::words w;
    w.intro_heading = "The Captain's Map";
    w.intro_body =
        "The captain's sea map was cut into nine tiles and turned every which way. Click a tile to give it a "
        "quarter turn. When the road runs whole from the ship to the treasure, the third key is yours!";
    w.end_heading = "The Map Is Whole!";
    w.end_body =
        "The road leads from the ship straight to the treasure, and in the chest lies the key of World 3. "
        "It is yours now. Continue to take it back to the map.";
    w.walkthrough = "Click a tile to turn it. Join the road from the ship to the treasure!";
    return w;
}

}  // namespace

// fields_ points at this object's own members, so numbered access and the named fields share
// storage; a copied game would still point into the old one.
maze_game::maze_game()
    : world_bonus_frame(3, "world3_bonus", walkthrough_rule::until_first_move, maze_words()),
      fields_{{{&piece_1_angle, &piece_1_angle_need, &piece_1_need, &piece_1_is_ok},
               {&piece_2_angle, &piece_2_angle_need, &piece_2_need, &piece_2_is_ok},
               {&piece_3_angle, &piece_3_angle_need, &piece_3_need, &piece_3_is_ok},
               {&piece_4_angle, &piece_4_angle_need, &piece_4_need, &piece_4_is_ok},
               {&piece_5_angle, &piece_5_angle_need, &piece_5_need, &piece_5_is_ok},
               {&piece_6_angle, &piece_6_angle_need, &piece_6_need, &piece_6_is_ok},
               {&piece_7_angle, &piece_7_angle_need, &piece_7_need, &piece_7_is_ok},
               {&piece_8_angle, &piece_8_angle_need, &piece_8_need, &piece_8_is_ok},
               {&piece_9_angle, &piece_9_angle_need, &piece_9_need, &piece_9_is_ok}}} {
    name = "_bonus3";
    // It covers the map and the HUD while it is open, and nothing under it takes the pointer.
    add_child(art::picture("maze_backdrop", "backdrop"));
    auto board = art::picture("maze_board", "board", MAP_X, MAP_Y);
    board->ignore_pointer();
    add_child(board);
    for (int n = 1; n <= PIECES; ++n) {
        // Column and row count from 0 and the middle tile sits on the map's centre: piece 6 gives
        // col 2, row 1, so x = 437 + 130 = 567 and y = 338.
        const int col = (n - 1) % 3, row = (n - 1) / 3;
        auto p = art::picture("maze_piece_" + std::to_string(n), "mc_map_piece_" + std::to_string(n),
                              MAP_X + (float(col) - 1) * TILE, MAP_Y + (float(row) - 1) * TILE);
        pieces[size_t(n - 1)] = p;
        add_child(p);
    }
    mc_found_animation = make_found_effect();
    mc_found_animation->name = "mc_found_animation";
    mc_found_animation->x = effect_clip::PARKED_X;
    mc_found_animation->y = MAP_Y;
    add_child(mc_found_animation);
}

void maze_game::set_live(int n, bool live) {
    live_[size_t(n - 1)] = live;
    pieces[size_t(n - 1)]->button_mode = live;
}

void maze_game::start_play() {
    auto self = std::static_pointer_cast<maze_game>(shared_from_this());
    for (int n = 1; n <= PIECES; ++n) {
        engine::Bitmap& p = *pieces[size_t(n - 1)];
        // Earlier click listeners go first, so that a repeated start could not give two quarter
        // turns for one click.
        p.off_all(engine::PointerType::Click);
        engine::listen(p, engine::PointerType::Click, self, &maze_game::rotate_piece);
        set_live(n, true);
    }
}

void maze_game::rotate_piece(engine::PointerEvent& e) {
    int n = 0;
    for (int i = 1; i <= PIECES; ++i)
        if (pieces[size_t(i - 1)].get() == e.current_target) n = i;
    if (n == 0 || !playing() || !takes_clicks(n)) return;
    hide_walkthrough();

    // The logical angle moves at once, ahead of the drawing: a tile that needs 270 has it on the
    // third click. Multiples of 90 are exact in a double, so == can compare them.
    double& a = angle(n);
    a += 90;
    if (a >= 360) a = 0;
    engine::Bitmap* piece = pieces[size_t(n - 1)].get();
    if (need(n) && a == angle_need(n)) {
        mc_found_animation->x = piece->x;
        mc_found_animation->y = piece->y;
        std::weak_ptr<effect_clip> weak = mc_found_animation;
        engine::rt().clock.delay(FOUND_DELAY_MS, [weak] {
            if (auto fx = weak.lock()) fx->start();
        });
        // Locks the tile at the click, before its two-second turn ends, so further clicks cannot
        // carry it past its angle.
        set_live(n, false);
    }

    // The turning piece sweeps over its neighbours, so it is drawn above them.
    to_top(piece);
    to_top(mc_found_animation.get());
    keep_popups_on_top();

    // A click during a turn re-aims it from where the piece is, a quarter further on.
    double& aim = aim_[size_t(n - 1)];
    // The aim does not wrap here: a click at 270 aims for 360, while aiming for 0 would turn the
    // tile backwards through three quarters.
    aim += 90;
    engine::TweenPlan turn;
    turn.seconds = TURN_SECONDS;
    turn.targets = {engine::to_rotation(aim)};
    std::weak_ptr<engine::Node> weak = weak_from_this();
    turn.on_complete = [weak, n] {
        if (auto me = weak.lock()) static_cast<maze_game&>(*me).turn_ended(n);
    };
    engine::rt().tweens.tween(piece, std::move(turn));
}

void maze_game::turn_ended(int n) {
    // At rest the rotation is back within a single turn.
    double& aim = aim_[size_t(n - 1)];
    // The aim and the drawn rotation are reduced together: 360 becomes 0 in both, so the next turn
    // runs from 0 to 90 instead of swinging back from 360.
    aim = std::fmod(aim, 360.0);
    pieces[size_t(n - 1)]->rotation = float(aim);
    check_map();
}

void maze_game::check_map() {
    bool all = true;
    for (int n = 1; n <= PIECES; ++n) {
        if (!need(n) || angle(n) == angle_need(n)) is_ok(n) = true;
        all = all && is_ok(n);
    }
    if (!all || is_completed) return;
    // Set before the delay, so a turn that ends during the wait cannot schedule finish_game twice.
    is_completed = true;
    for (int n = 1; n <= PIECES; ++n) set_live(n, false);
    log_line("map completed");
    std::weak_ptr<engine::Node> weak = weak_from_this();
    engine::rt().clock.delay(END_DELAY_MS, [weak] {
        if (auto me = weak.lock()) static_cast<maze_game&>(*me).finish_game();
    });
}

}  // namespace game
