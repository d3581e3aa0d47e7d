// The split-items mode: pieces k and k + 5 are the halves of one item. A found piece's entry is
// dimmed; both entries of a pair go once both halves are found.
#include <string>

#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/scene_module.h"
#include "game/shell/root_state.h"

namespace game {

namespace {
constexpr unsigned PAIRS = 5;
constexpr double DIMMED = 0.4;
}  // namespace

void hidden_object_scene::splititems_init() {
    activate_items(splititems.get(), 0, ITEMS - 1, &hidden_object_scene::splititems_item_clicked);
    send_start_timer();
}

void hidden_object_scene::splititems_item_clicked(engine::PointerEvent& e) {
    unsigned k = 0;
    if (!take_click(e, splititems_items_found, k)) return;
    engine::Node& item = *e.current_target;
    fade_out_item(item, &hidden_object_scene::splititems_remove_item);
    splititems_items_found[k] = true;
    splititems_set_inventory(k);
    play_found(splititems.get(), item);
}

// A new fade replaces the dimming on the entry that completes a pair, so both go together.
void hidden_object_scene::splititems_set_inventory(unsigned piece) {
    log_line("splititems_set_inventory -> " + std::to_string(piece));
    fade_entry(splititems->inv(piece), DIMMED, 3);
    for (unsigned p = 0; p < PAIRS; ++p) {
        if (!splititems_items_found[p] || !splititems_items_found[p + PAIRS]) continue;
        fade_entry(splititems->inv(p), 0, 3);
        fade_entry(splititems->inv(p + PAIRS), 0, 3);
    }
}

void hidden_object_scene::splititems_remove_item(engine::Node& item) {
    remove_found_item(splititems.get(), item, splititems_items_counter, splititems_items, "splititems");
}

void hidden_object_scene::splititems_hint(const ScreenEvent& e) {
    normal_hint_of("splititems", splititems_items_found, splititems.get(), e);
}

}  // namespace game
