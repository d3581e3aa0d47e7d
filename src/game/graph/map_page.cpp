/*
 * Builds the map's pages and moves them on and off the stage. The constructor picks the overview
 * or a world's layout from the world number, and both give their buttons names made from numbers.
 * level(), world_button() and bonus() find the buttons again by those same names, so the building
 * and the lookup must change together. place() and slide() are static and take a plain node, so a
 * caller needs no map_page type to move a page.
 */
#include "game/graph/map_page.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/graph/bonus_select.h"
#include "game/graph/level_select.h"
#include "game/graph/world_select.h"

namespace game {

namespace {
struct spot {
    float x, y;
};
// Level stops along the world's trail, then the bonus stop at its end (the trail art is drawn
// through the same points).
constexpr spot LEVEL_STOPS[4] = {{150, 430}, {320, 300}, {520, 380}, {690, 250}};
constexpr spot BONUS_STOP = {560, 140};
constexpr spot ISLANDS[3] = {{200, 300}, {440, 210}, {680, 320}};
constexpr spot FINAL_GATE = {440, 450};

std::shared_ptr<effect_clip> unlock_burst() {
    effect_config c;
    c.sequence = "fx_unlock";
    c.ignores_pointer = true;  // it plays over a button that must stay clickable
    c.frames_per_picture = 3;
    auto fx = engine::make<effect_clip>(c);
    fx->name = "world_animation";
    // The burst waits at its parked position until it is played on a button.
    fx->x = effect_clip::PARKED_X;
    return fx;
}
}  // namespace

map_page::map_page(int w) : world(w) {
    // world_select finds pages on the root by these names, so they must stay in step with the
    // strings there.
    name = w == 0 ? "page_world" : "page" + std::to_string(w);
    x = PARKED_RIGHT;
    if (w == 0)
        build_overview();
    else
        build_world();
    // Added after the buttons so that it draws on top of them.
    world_animation = unlock_burst();
    add_child(world_animation);
}

void map_page::build_overview() {
    for (int i = 0; i < 3; ++i) {
        auto b = engine::make<world_select>("btn_world" + std::to_string(i + 1));
        b->x = ISLANDS[i].x;
        b->y = ISLANDS[i].y;
        add_child(b);
    }
    auto gate = engine::make<bonus_select>("btn_bonus_end", "final_gate");
    gate->x = FINAL_GATE.x;
    gate->y = FINAL_GATE.y;
    add_child(gate);
}

void map_page::build_world() {
    // The trail is added before the stops so that it lies beneath them, and it ignores the pointer
    // so that it takes no clicks.
    auto trail = art::picture("map_path_world" + std::to_string(world), "path");
    trail->ignore_pointer();
    add_child(trail);
    auto bonus_stop =
        engine::make<bonus_select>("btn_bonus_world" + std::to_string(world), "bonus_stop_" + std::to_string(world));
    bonus_stop->x = BONUS_STOP.x;
    bonus_stop->y = BONUS_STOP.y;
    add_child(bonus_stop);
    for (int i = 0; i < 4; ++i) {
        // Level numbers run on across the worlds, four to each: world 2 with i 0 gives 5, and
        // world 3 with i 3 gives 12.
        const int round = (world - 1) * 4 + i + 1;
        auto b = engine::make<level_select>("btn_level" + std::to_string(round));
        b->x = LEVEL_STOPS[i].x;
        b->y = LEVEL_STOPS[i].y;
        add_child(b);
    }
}

level_select* map_page::level(unsigned round) const {
    return child_as<level_select>("btn_level" + std::to_string(round));
}

world_select* map_page::world_button(unsigned n) const {
    return child_as<world_select>("btn_world" + std::to_string(n));
}

bonus_select* map_page::bonus() const {
    return child_as<bonus_select>(world == 0 ? "btn_bonus_end" : "btn_bonus_world" + std::to_string(world));
}

void map_page::place(engine::Node& page, float to_x) {
    // A slide still running would go on moving x after the page has been put in place, so it is
    // dropped first.
    engine::rt().tweens.kill_of(&page);
    page.x = to_x;
    page.y = 0;
}

void map_page::slide(engine::Node& page, float to_x) {
    engine::TweenPlan s;
    s.seconds = SLIDE_SECONDS;
    s.targets = {engine::to_x(to_x)};
    engine::rt().tweens.tween(&page, std::move(s));
}

}  // namespace game
