// The same-items mode: all ten items answer from the start; items k and k + 5 are two of a kind
// and share inventory entry k, whose counter tells how many are still to find.
#include <string>

#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/scene_module.h"

namespace game {

namespace {
constexpr unsigned PAIRS = 5;
unsigned pair_of(unsigned k) { return k < PAIRS ? k : k - PAIRS; }
}  // namespace

unsigned& hidden_object_scene::sameitems_counter(unsigned pair) {
    switch (pair) {
        case 0:
            return sameitems_items_counter_inv_0;
        case 1:
            return sameitems_items_counter_inv_1;
        case 2:
            return sameitems_items_counter_inv_2;
        case 3:
            return sameitems_items_counter_inv_3;
        default:
            return sameitems_items_counter_inv_4;
    }
}

void hidden_object_scene::sameitems_init() {
    activate_items(sameitems.get(), 0, ITEMS - 1, &hidden_object_scene::sameitems_item_clicked);
    send_start_timer();
    for (unsigned p = 0; p < PAIRS; ++p)
        if (auto& counter = sameitems->counters[p]) counter->set_text(std::to_string(sameitems_counter(p)));
}

void hidden_object_scene::sameitems_item_clicked(engine::PointerEvent& e) {
    unsigned k = 0;
    if (!take_click(e, sameitems_items_found, k)) return;
    engine::Node& item = *e.current_target;
    fade_out_item(item, &hidden_object_scene::sameitems_remove_item);
    sameitems_items_found[k] = true;
    const unsigned p = pair_of(k);
    unsigned& left = sameitems_counter(p);
    if (left > 0) left -= 1;
    if (auto& counter = sameitems->counters[p]) counter->set_text(std::to_string(left));
    if (left == 0) sameitems_set_inventory(p);
    play_found(sameitems.get(), item);
}

// The entry goes with its counter and badge, which are part of how it looks.
void hidden_object_scene::sameitems_set_inventory(unsigned pair) {
    if (pair >= PAIRS) return;
    fade_entry(sameitems->inv(pair), 0, 3);
    fade_entry(sameitems->counters[pair].get(), 0, 3);
    fade_entry(sameitems->counter_badges[pair].get(), 0, 3);
}

void hidden_object_scene::sameitems_remove_item(engine::Node& item) {
    remove_found_item(sameitems.get(), item, sameitems_items_counter, sameitems_items, "sameitems");
}

void hidden_object_scene::sameitems_hint(const ScreenEvent& e) {
    normal_hint_of("sameitems", sameitems_items_found, sameitems.get(), e);
}

}  // namespace game
