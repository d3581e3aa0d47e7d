#pragma once
// The games the root opens from the map: one entry each, with the root's child it becomes, the
// event that opens it and the factory that makes it. A new game is added here and nowhere else.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace game {

struct game_entry {
    std::string name;                                     // the root's child ("_bonus2")
    std::string event;                                    // what opens it (SHOW_BONUS2)
    std::function<std::shared_ptr<engine::Node>()> make;  // empty while the game is not built
    bool hides_logo = false;                              // the studio's logo link leaves while it is open
    std::vector<std::string> pages;                       // page groups it shows, in before it opens
    std::vector<std::string> next_pages;                  // asked for once it is shown: what follows it
};

const std::vector<game_entry>& game_table();

}  // namespace game
