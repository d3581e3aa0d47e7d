#include "game/root/game_table.h"

#include "game/bonus/memory_game.h"
#include "game/events/screen_event.h"

namespace game {

const std::vector<game_entry>& game_table() {
    static const std::vector<game_entry> table = {
        {"_bonus1_match3", ScreenEvent::SHOW_BONUS1, {}, false},
        {"_bonus2", ScreenEvent::SHOW_BONUS2, [] { return engine::make<memory_game>(); }, false},
        {"_bonus3", ScreenEvent::SHOW_BONUS3, {}, true},
        {"_bonus4", ScreenEvent::SHOW_BONUS4, {}, false},
    };
    return table;
}

}  // namespace game
