// The normal mode, and the rules it shares with night and silhouette: five items answer at a
// time, and every find brings the next reserve item into the place of the one found.
#include "engine/runtime.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/scene_module.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
// Items 0 to 4 open the round and 5 to 9 wait. With ten items that makes five reserves, so once
// all five are out a find brings nothing new.
constexpr unsigned FIRST_RESERVE = 5;
}  // namespace

hidden_object_scene::refill_mode hidden_object_scene::normal_mode() {
    return {"normal",
            normal.get(),
            &normal_items_found,
            &normal_items_shown,
            &normal_items,
            &normal_items_counter,
            &hidden_object_scene::normal_item_clicked,
            &hidden_object_scene::normal_remove_item,
            &hidden_object_scene::normal_show_next_item,
            &hidden_object_scene::normal_set_inventory};
}

void hidden_object_scene::refill_init(const refill_mode& m) {
    // The last index is included: 5 - 1 = 4, so items 0 to 4 get the mode's click method.
    activate_items(m.clip, 0, FIRST_RESERVE - 1, m.clicked);
    send_start_timer();
}

// One accepted click starts the item's fade, marks it found, brings a reserve into its place and
// fades its entry. A click that take_click refuses changes none of this.
void hidden_object_scene::refill_item_clicked(const refill_mode& m, engine::PointerEvent& e) {
    unsigned k = 0;
    if (!take_click(e, *m.found, k)) return;
    engine::Node& item = *e.current_target;
    // `m` is a temporary of the calling wrapper and ends with it, so only the member pointer is
    // handed on; the method it names builds its own table when called.
    fade_out_item(item, m.remove);
    (*m.found)[k] = true;
    engine::Bitmap* entry = m.clip ? m.clip->inv(k) : nullptr;
    (this->*m.show_next)(entry ? entry->x : 0, entry ? entry->y : 0);
    (this->*m.set_inventory)(k);
    play_found(m.clip, item);
}

// Takes the lowest reserve neither found nor shown: if 5 is already shown and 6 is not, item 6
// comes next. The shown flag keeps a later find from picking it again.
void hidden_object_scene::refill_show_next_item(const refill_mode& m, float x, float y) {
    for (unsigned i = FIRST_RESERVE; i < ITEMS; ++i) {
        if ((*m.found)[i] || (*m.shown)[i]) continue;
        (*m.shown)[i] = true;
        attach_item(m.clip, i, m.clicked);
        // The item answers clicks even without an inventory picture; only the placing and the
        // fade-in need one.
        if (engine::Bitmap* entry = m.clip ? m.clip->inv(i) : nullptr) {
            entry->alpha = 0;
            entry->x = x;
            entry->y = y;
            fade_entry(entry, 1, 1);
        }
        // One find brings one reserve; without this return all those left would land on the same
        // spot.
        return;
    }
}

void hidden_object_scene::refill_set_inventory(const refill_mode& m, unsigned k) {
    // The old entry takes 3 seconds to fade while its successor appears in 1, so the two overlap
    // in one place for a while.
    fade_entry(m.clip ? m.clip->inv(k) : nullptr, 0, 3);
}

void hidden_object_scene::refill_remove_item(const refill_mode& m, engine::Node& item) {
    remove_found_item(m.clip, item, *m.counter, *m.items, m.name);
}

// The level1 scene teaches the hints first; after_walkthrough then starts the round.
void hidden_object_scene::normal_init() {
    // With a walkthrough, no item is activated and no timer is started by this call.
    if (has_walkthrough) {
        if (auto* root = owner_root()) root->show_walkthrough("normal hint");
        return;
    }
    refill_init(normal_mode());
}
void hidden_object_scene::normal_item_clicked(engine::PointerEvent& e) { refill_item_clicked(normal_mode(), e); }
void hidden_object_scene::normal_show_next_item(float x, float y) { refill_show_next_item(normal_mode(), x, y); }
void hidden_object_scene::normal_set_inventory(unsigned k) { refill_set_inventory(normal_mode(), k); }
void hidden_object_scene::normal_remove_item(engine::Node& item) { refill_remove_item(normal_mode(), item); }
void hidden_object_scene::normal_hint(const ScreenEvent& e) {
    normal_hint_of("normal", normal_items_found, normal.get(), e);
}

}  // namespace game
