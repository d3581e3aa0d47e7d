// The specific-item hint: a click on an inventory entry shows where its item is, for one hint
// from the stock. It answers from the setting of the module on, popup or not.
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/scene_module.h"
#include "game/shell/root_services.h"

namespace game {

void hidden_object_scene::hint_specific_item(engine::PointerEvent& e) {
    auto* root = owner_root();
    if (!root || !e.current_target) return;
    if (!(root->hints[2] > 0)) {
        log_line("no specific item hints remaining");
        return;
    }
    const unsigned k = index_of(*e.current_target);
    if (k >= ITEMS) return;
    unsigned target = k;
    if (current_module == "sameitems") {
        target = sameitems_items_found[k] ? k + 5 : k;
    } else if (current_module == "splititems") {
        if (splititems_items_found[k]) {
            log_line("no specified hint fired, item found previously");
            return;
        }
    }
    play_marker(module_clip(current_module), target);
    root->hints[2] -= 1;
    root->hints_used_per_level += 1;
    _dispatcher.send(ScreenEvent(
        ScreenEvent::UPDATE_HINTS,
        {{"normal_hints", root->hints[0]}, {"flashlight_hints", root->hints[1]}, {"specific_hints", root->hints[2]}}));
}

}  // namespace game
