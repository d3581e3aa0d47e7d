/*
 * Drives the game from the new game button through rounds, rewards and bonus boards by sending
 * clicks and drags and reading nodes back. The functions share no state but the player and the
 * game behind it, so each needs the screen it plays to be open already: take_reward follows
 * play_round, and a bonus function needs its own board. The waits are part of the steps, since the
 * next click expects its button to be up. Boards that can vary are read as they are played; the
 * maze is played from a fixed table.
 */
#pragma once
// The steps of a run as a player plays them through the driver's commands, for any player that
// offers them: cmd, wait, node, shown, clickable, click (with a wait after), point, and must (what
// to do when a step does not hold). The testing starts play them inside the binary; the
// end-to-end tests play them through a pipe.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/shell/rounds_table.h"

namespace automation::steps {

template <class P>
void start_new_game(P& p) {
    // The order is fixed and nothing here is tested first; with the waits after the clicks the
    // start takes 10700 ms.
    p.wait(3000);
    p.click("btn_new_game", 2500);
    p.click("popup_name.btn_skip", 1200);
    p.click("popup_intro.btn_continue", 1200);
    p.click("popup_mood.btn_ok", 2800);
}

// A round's opening popups and hint notes passed, as a player reads them.
template <class P>
void pass_round_popups(P& p, const std::string& scene) {
    p.wait(1200);
    // Each button is looked up only when its turn comes, so a popup that opens as the one before
    // it closes is still found, and an absent one is passed over.
    for (const char* b : {"popup1.btn_continue", "popup2.btn_continue"})
        if (p.clickable(scene + "." + b)) p.click(scene + "." + b, 1200);
    for (const char* b : {"popup_hint_normal.btn_ok", "popup_hint_flashlight.btn_ok", "popup_hint_selected.btn_ok",
                          "popup_buy_hint.btn_ok"})
        if (p.clickable(b)) p.click(b, 1200);
}

// Every item clicked where it shows, slower than the too-fast block, until the score opens.
template <class P>
void play_round(P& p, int round) {
    // Rounds count from 1 and rows from 0; the index is not checked, so `round` must be a row that
    // exists.
    const auto& row = game::ROUNDS[size_t(round - 1)];
    const std::string scene = row.level;
    pass_round_popups(p, scene);
    const std::string layer = scene + "." + row.module;
    // The layer is listed anew on each pass, which picks up items that had no click point earlier.
    for (int pass = 0; pass < 6 && !p.shown("_level_score"); ++pass) {
        const nlohmann::json listing = p.cmd("children " + layer);
        // A failed command answers without "children"; the check after the loop then decides
        // whether the round really ended.
        if (!listing.contains("children")) break;
        for (const auto& child : listing["children"]) {
            const std::string name = child.get<std::string>();
            if (name.rfind("item_", 0) != 0) continue;
            // Asked just before the click, as earlier clicks may have changed the layer. A node
            // that is gone has no "shown", so the default of false skips it before "px" is read.
            nlohmann::json n = p.node(layer + "." + name);
            if (!n.value("shown", false) || n["px"].is_null()) continue;
            p.cmd("click " + P::point(n));
            p.wait(700);
        }
        p.wait(1500);
    }
    p.must(p.shown("_level_score"), "round " + std::to_string(round) + " never ended");
    p.wait(5500);
}

// The cups at the opening stake with the ball's cup picked, or one spin of the wheel.
template <class P>
void take_reward(P& p, int round) {
    p.click("_level_score.btn_continue", 2200);
    // Any value other than "true" leads to the wheel.
    if (std::string(game::ROUNDS[size_t(round - 1)].show_surprise) == "true") {
        p.click("_surprise.mc_question.btn_play", 1000);
        p.wait(7000);
        p.click("_surprise.cup2", 2600);
        p.click("_surprise.btn_continue", 2500);
        return;
    }
    p.wait(1000);
    p.click("_wheel.popup.btn_continue", 1200);
    p.click("_wheel.spin_btn", 8500);
    p.wait(1000);
    p.click("_wheel.popup2.btn_continue", 2600);
}

// Both answers must be of existing nodes, as others carry no x or y. The comparison allows for the
// rounding of reported coordinates.
inline bool same_place(const nlohmann::json& a, const nlohmann::json& b) {
    return std::fabs(a["x"].get<double>() - b["x"].get<double>()) < 0.01 &&
           std::fabs(a["y"].get<double>() - b["y"].get<double>()) < 0.01;
}

template <class P>
void play_jigsaw(P& p) {
    p.click("_bonus1_match3.popup.btn_continue", 3800);
    std::set<std::string> placed;
    for (int pass = 0; pass < 3 && placed.size() < 20; ++pass)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) {
                const std::string name = "piece_" + std::to_string(i) + "_" + std::to_string(j);
                if (placed.count(name)) continue;
                const std::string piece = "_bonus1_match3.regularCon." + name;
                const nlohmann::json home = p.node("_bonus1_match3.showGuidCon." + name);
                const nlohmann::json n = p.node(piece);
                p.must(home.value("exists", false), "no guide for " + name);
                if (n["px"].is_null()) continue;
                const double px = n["px"].get<double>(), py = n["py"].get<double>();
                // The piece is held at its click point, not its origin, so the target keeps that
                // offset: held at 130 with origin 100 and home 300, it goes to 330 and the origin
                // lands on 300.
                const double to_x = px + home["x"].get<double>() - n["x"].get<double>();
                const double to_y = py + home["y"].get<double>() - n["y"].get<double>();
                p.cmd("drag " + std::to_string(px) + " " + std::to_string(py) + " " + std::to_string(to_x) + " " +
                      std::to_string(to_y) + " 120");
                // Only a piece read back at its guide counts as placed; the others are dragged
                // again on the next pass.
                if (same_place(p.node(piece), home)) placed.insert(name);
            }
    p.must(placed.size() == 20, "jigsaw pieces left loose");
    p.wait(1500);
    p.click("_bonus1_match3.popup2.btn_continue", 3000);
}

template <class P>
void play_memory(P& p) {
    p.click("_bonus2.popup.btn_continue", 1200);
    const auto tile = [](int t) { return "_bonus2.memory_panel.tile" + std::to_string(t); };
    // Frames seen on tiles still on the board. Entries outlive a mismatch, which is how a later
    // turn knows where a twin lies.
    std::map<int, int> face;
    std::set<int> gone;
    const auto turn = [&](int t) {
        p.click(tile(t));
        const nlohmann::json n = p.node(tile(t));
        p.must(n["class"] == "colors", "memory tile " + std::to_string(t) + " is not a tile");
        // Frame 9, or no frame number, is taken as a tile that did not turn.
        const int f = n["frame"].is_number() ? n["frame"].get<int>() : 9;
        p.must(f != 9, "memory tile " + std::to_string(t) + " did not turn");
        face[t] = f;
        return f;
    };
    const auto settle = [&](int a, int b) {
        p.wait(1200);
        if (face[a] != face[b]) return;
        const bool a_gone = !p.node(tile(a)).value("exists", true), b_gone = !p.node(tile(b)).value("exists", true);
        p.must(a_gone && b_gone, "a matched memory tile stayed");
        gone.insert(a), gone.insert(b);
        face.erase(a), face.erase(b);
    };
    // A turn either clears a known pair, at most 8 times, or shows a new tile, at most 16 times,
    // so 40 leaves room above 24.
    for (int turns = 0; gone.size() < 16 && turns < 40; ++turns) {
        int a = 0, b = 0;
        // Tiles count from 1, so 0 means none chosen. t < u keeps a tile from pairing with itself,
        // and !a keeps the first pair found.
        for (auto& [t, f] : face)
            for (auto& [u, g] : face)
                if (t < u && f == g && !a) a = t, b = u;
        if (a) {
            turn(a), turn(b);
            settle(a, b);
            continue;
        }
        for (int t = 1; t <= 16 && !a; ++t)
            if (!gone.count(t) && !face.count(t)) a = t;
        p.must(a != 0, "no memory tile left to turn");
        const int fa = turn(a);
        // The first tile is in `face` by now, hence u != a. If tile 1 showed frame 3 earlier and
        // this one shows 3, b becomes 1 and the pair is settled at once.
        for (auto& [u, g] : face)
            if (u != a && g == fa) b = u;
        for (int t = 1; t <= 16 && !b; ++t)
            if (t != a && !gone.count(t) && !face.count(t)) b = t;
        p.must(b != 0, "memory tile without a twin");
        turn(b);
        settle(a, b);
    }
    p.must(gone.size() == 16, "memory pairs left on the board");
    p.wait(1200);
    p.click("_bonus2.popup2.btn_continue", 3000);
}

template <class P>
void play_maze(P& p) {
    p.click("_bonus3.popup.btn_continue", 1200);
    // Clicks for pieces 1 to 9: piece 7 gets none and piece 8 gets three. The counts hold only
    // from the board's starting position, and no piece is read back.
    const int turns[9] = {1, 2, 2, 2, 1, 2, 0, 3, 1};
    for (int n = 1; n <= 9; ++n)
        for (int k = 0; k < turns[n - 1]; ++k) p.click("_bonus3.mc_map_piece_" + std::to_string(n), 300);
    p.wait(2000 + 1500 + 1200);
    p.click("_bonus3.popup2.btn_continue", 3000);
}

}  // namespace automation::steps
