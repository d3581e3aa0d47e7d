#pragma once
// The map's unlocking pass as plain data: from the progress in the state, what every map button
// shows, what has just opened and is told once, and which page the map opens on. The root applies
// the plan to its buttons, the bus and its pages (game_root_map.cpp); working it out changes
// nothing in the state.
#include <array>
#include <string>
#include <vector>

#include "game/shell/root_state.h"

namespace game {

enum class button_status { locked, unlocked, completed };

// "locked", "unlocked" or "completed": the buttons' own status words.
const char* status_name(button_status s);

// One button of the map: a level (round 1 to 12), a world (1 to 3) or a bonus (world 1 to 3;
// 4 is the final bonus).
struct map_spot {
    enum kind_t { level, world, bonus } kind = level;
    unsigned number = 0;
    bool operator==(const map_spot&) const = default;
};

// The unlock burst: the `world_animation` of `page` (0 the overview, 1 to 3 a world's page)
// played over `button`.
struct unlock_burst {
    unsigned page = 0;
    map_spot button;
    bool operator==(const unlock_burst&) const = default;
};

// Something that has just opened, told once: a notice, the share offer that may follow it, and
// the burst on the button that opened.
struct announcement {
    std::string notice;  // SHOW_NOTIFICATION
    std::string share;   // FACEBOOK_SHARE with showit true; "" for none
    unlock_burst burst;
    bool operator==(const announcement&) const = default;
};

struct unlock_plan {
    std::array<button_status, 12> levels{};  // round r at r - 1
    std::array<button_status, 3> worlds{};   // world w at w - 1
    std::array<button_status, 4> bonuses{};  // world w's bonus at w - 1, then the final bonus

    // In the order they are sent; each notice goes before its share offer.
    std::vector<announcement> announcements;
    // Once all three world bonuses are won it opens on every pass, after both earlier bonus
    // notices have been given.
    bool final_bonus_popup = false;

    // The one-time flags as they stand after the pass: the root keeps these, so the next pass
    // announces nothing again.
    std::array<bool, 5> _bonuses_completed_notif{};
    std::array<bool, 5> _worlds_completed_notif{};

    unsigned last_opened_world = 0;
    // The show_page name for last_opened_world; "" when that names no page.
    std::string page;

    button_status level(unsigned round) const { return levels.at(round - 1); }
    button_status world(unsigned w) const { return worlds.at(w - 1); }
    button_status bonus(unsigned w) const { return bonuses.at(w - 1); }  // 4: the final bonus
};

// Reads only the progress: _levels_completed, _bonuses_completed, the bonus records (through
// check_last_unlocked_world), the two notice flags and last_opened_world.
unlock_plan plan_unlocks(const root_state& s);

}  // namespace game
