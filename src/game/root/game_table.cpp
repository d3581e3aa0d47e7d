/*
 * Holds the one list of games that open from the map, built on the first call and handed out by
 * the same reference afterwards.
 */
#include "game/root/game_table.h"

#include "game/bonus/game_match3.h"
#include "game/bonus/maze_game.h"
#include "game/bonus/memory_game.h"
#include "game/chain/chain_bonus.h"
#include "game/events/screen_event.h"

namespace game {

const std::vector<game_entry>& game_table() {
    // The lambdas run only when an entry's make is called, so building the table creates no game.
    static const std::vector<game_entry> table = {
        {"_bonus1_match3", ScreenEvent::SHOW_BONUS1, [] { return engine::make<game_match3>(); }, false, {"jigsaw"}, {}},
        {"_bonus2", ScreenEvent::SHOW_BONUS2, [] { return engine::make<memory_game>(); }, false, {"memory"}, {}},
        {"_bonus3", ScreenEvent::SHOW_BONUS3, [] { return engine::make<maze_game>(); }, true, {"maze"}, {}},
        {"_bonus4",
         ScreenEvent::SHOW_BONUS4,
         [] { return engine::make<chain::chain_bonus>(); },
         false,
         {"chain"},
         {"end"}},
    };
    return table;
}

}  // namespace game
