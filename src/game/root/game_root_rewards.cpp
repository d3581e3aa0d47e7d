// The root's part in the rewards between rounds: the cups game and the slot wheel, made once
// for the run and opened by their events (game_root_openers.cpp).
#include "engine/runtime.h"
#include "game/rewards/slot_wheel.h"
#include "game/rewards/surprise_cups.h"
#include "game/root/game_root.h"
#include "game/scenes/too_fast_block.h"

namespace game {

// Part 0 the cups, part 1 the wheel: a step of the build each.
void game_root::build_rewards(int part) {
    // Over the scenes, the HUD and the level score popup; below the too-fast block, the
    // notifications, the shell's controls and the fader.
    std::shared_ptr<engine::Node> n;
    if (part == 0)
        n = engine::make<surprise_cups>();
    else
        n = engine::make<slot_wheel>();
    engine::Node* above = block_animation ? static_cast<engine::Node*>(block_animation.get()) : fadder.get();
    add_child_at(n, above ? child_index(above) : children().size());
}

}  // namespace game
