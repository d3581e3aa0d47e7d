// The night mode: the normal rules, played in the dark by the light of the flashlight.
#include "game/scenes/flashlight_layer.h"
#include "game/scenes/hidden_object_scene.h"

namespace game {

// Built afresh on each call, so it takes whatever `night` points to at that moment. The other
// entries are addresses inside this scene: a find written through them lands in the night_ fields
// and leaves those of the other modes alone.
hidden_object_scene::refill_mode hidden_object_scene::night_mode() {
    return {"night",
            night.get(),
            &night_items_found,
            &night_items_shown,
            &night_items,
            &night_items_counter,
            &hidden_object_scene::night_item_clicked,
            &hidden_object_scene::night_remove_item,
            &hidden_object_scene::night_show_next_item,
            &hidden_object_scene::night_set_inventory};
}

// Each wrapper gives a shared refill_ step a signature that the table's member pointers can hold,
// and builds the table again for that one call.
void hidden_object_scene::night_init() { refill_init(night_mode()); }
void hidden_object_scene::night_item_clicked(engine::PointerEvent& e) { refill_item_clicked(night_mode(), e); }
void hidden_object_scene::night_show_next_item(float x, float y) { refill_show_next_item(night_mode(), x, y); }
void hidden_object_scene::night_set_inventory(unsigned k) { refill_set_inventory(night_mode(), k); }
void hidden_object_scene::night_remove_item(engine::Node& item) { refill_remove_item(night_mode(), item); }
void hidden_object_scene::night_hint(const ScreenEvent& e) {
    normal_hint_of("night", night_items_found, night.get(), e);
}

}  // namespace game
