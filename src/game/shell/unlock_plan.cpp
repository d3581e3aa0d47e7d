#include "game/shell/unlock_plan.h"

#include <iterator>

namespace game {

namespace {

constexpr unsigned ROUNDS_PER_WORLD = 4;
constexpr unsigned FINAL_BONUS = 4;

// What opens a world and what its bonus needs. Worlds are visited in order: a world's opening
// is told before its bonus, and a later world's lines come after an earlier one's.
struct world_rules {
    unsigned first_round;
    // Rounds that open with the world; the others open once these are won, and the world's
    // bonus needs the others (in World 1, round 1 opens the rest and is implied by them).
    unsigned gate_rounds;
    // The bonus whose win opens the world, which is also the entry of _worlds_completed_notif
    // for its notice; 0 for the world that is open from the start.
    unsigned opened_by_bonus;
    const char* opened_notice;
    const char* opened_share;
    const char* bonus_notice;
};

constexpr world_rules WORLDS[3] = {
    {1, 1, 0, "", "", "Wohoo! You have unlocked a bonus game for World 1."},
    {5, 0, 1, "Wohoo! You have unlocked World 2.", "Wohoo! I have unlocked World 2.",
     "Wohoo! You have unlocked a bonus game for World 2."},
    {9, 0, 2, "Wohoo! You have unlocked World 3.", "Wohoo! I have unlocked World 3.",
     "Wohoo! You have unlocked a bonus game for World 3."},
};

// show_page's name for each value of last_opened_world.
constexpr const char* PAGES[5] = {"all_worlds_from_right", "open_btn_world1", "open_btn_world2", "open_btn_world3",
                                  "show_final_score"};

bool rounds_won(const root_state& s, unsigned first, unsigned last) {
    for (unsigned r = first; r <= last; ++r)
        if (!s._levels_completed[r]) return false;
    return true;
}

button_status status_of(bool completed, bool open) {
    return completed ? button_status::completed : open ? button_status::unlocked : button_status::locked;
}

}  // namespace

const char* status_name(button_status s) {
    switch (s) {
        case button_status::locked:
            return "locked";
        case button_status::unlocked:
            return "unlocked";
        case button_status::completed:
            return "completed";
    }
    return "";
}

unlock_plan plan_unlocks(const root_state& s) {
    unlock_plan plan;
    plan._bonuses_completed_notif = s._bonuses_completed_notif;
    plan._worlds_completed_notif = s._worlds_completed_notif;
    plan.last_opened_world = s.last_opened_world;

    // A won bonus record also opens the next world's button and the bonus before it, even
    // when the rounds behind them were never recorded.
    const unsigned unlocked_worlds = s.check_last_unlocked_world();

    for (unsigned w = 1; w <= 3; ++w) {
        const world_rules& rules = WORLDS[w - 1];
        const unsigned last_round = rules.first_round + ROUNDS_PER_WORLD - 1;
        const unsigned bonus_from = rules.first_round + rules.gate_rounds;
        const bool world_open = rules.opened_by_bonus == 0 || s._bonuses_completed[rules.opened_by_bonus];
        const bool gate_won = rounds_won(s, rules.first_round, bonus_from - 1);
        const bool bonus_rounds_won = rounds_won(s, bonus_from, last_round);

        // Completed rounds show as such even where the world is not open yet.
        for (unsigned r = rules.first_round; r <= last_round; ++r)
            plan.levels[r - 1] = status_of(s._levels_completed[r], world_open && (r < bonus_from || gate_won));
        plan.worlds[w - 1] = status_of(false, world_open || unlocked_worlds >= w);
        plan.bonuses[w - 1] = status_of(s._bonuses_completed[w], bonus_rounds_won || unlocked_worlds > w);

        if (rules.opened_by_bonus != 0 && world_open) {
            // The first time, the overview shows the new world's button; afterwards the map
            // returns to the newest world's page.
            bool& told = plan._worlds_completed_notif[rules.opened_by_bonus];
            if (!told) {
                plan.announcements.push_back({rules.opened_notice, rules.opened_share, {0, {map_spot::world, w}}});
                told = true;
                plan.last_opened_world = 0;
            } else {
                plan.last_opened_world = w;
            }
        }
        bool& bonus_told = plan._bonuses_completed_notif[w];
        if (bonus_rounds_won && !bonus_told) {
            plan.announcements.push_back({rules.bonus_notice, "", {w, {map_spot::bonus, w}}});
            bonus_told = true;
            plan.last_opened_world = w;
        }
    }

    const bool three_bonuses = s._bonuses_completed[1] && s._bonuses_completed[2] && s._bonuses_completed[3];
    plan.bonuses[FINAL_BONUS - 1] = status_of(s._bonuses_completed[FINAL_BONUS], three_bonuses);
    if (three_bonuses) {
        plan.last_opened_world = 0;
        plan.final_bonus_popup = plan._bonuses_completed_notif[1] && plan._bonuses_completed_notif[2];
    }
    if (s._bonuses_completed[FINAL_BONUS]) plan.last_opened_world = 4;

    if (plan.last_opened_world < std::size(PAGES)) plan.page = PAGES[plan.last_opened_world];
    return plan;
}

}  // namespace game
