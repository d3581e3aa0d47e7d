// The silhouette mode: the normal rules, with the inventory drawn as flat shapes of one colour.
#include <cstdio>

#include "engine/runtime.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/scene_module.h"
#include "game/shell/root_services.h"

namespace game {

hidden_object_scene::refill_mode hidden_object_scene::silhouette_mode() {
    return {"silhouette",
            silhouette.get(),
            &silhouette_items_found,
            &silhouette_items_shown,
            &silhouette_items,
            &silhouette_items_counter,
            &hidden_object_scene::silhouette_item_clicked,
            &hidden_object_scene::silhouette_remove_item,
            &hidden_object_scene::silhouette_show_next_item,
            &hidden_object_scene::silhouette_set_inventory};
}

// Every entry at once, the reserve too, so that an entry fades in already as a silhouette. The
// tinted copies are made once and keep each picture's alpha.
void hidden_object_scene::silhouette_mode_add_silhouettes() {
    auto* root = owner_root();
    const unsigned colour = root ? root->silhouette_mode_color : 0;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", colour & 0xffffffu);
    const auto tint = engine::ColorTransform::tint(engine::Color::rgb(colour));
    for (unsigned j = 0; j < silhouette_items; ++j) {
        engine::Bitmap* entry = silhouette->inv(j);
        if (!entry || !entry->picture) continue;
        const std::string key = "silhouette_" + std::string(hex) + "_" + entry->picture->name;
        if (auto tinted = engine::rt().assets.transformed(entry->picture, tint, key)) entry->picture = tinted;
    }
}

void hidden_object_scene::silhouette_init() { refill_init(silhouette_mode()); }
void hidden_object_scene::silhouette_item_clicked(engine::PointerEvent& e) {
    refill_item_clicked(silhouette_mode(), e);
}
void hidden_object_scene::silhouette_show_next_item(float x, float y) {
    refill_show_next_item(silhouette_mode(), x, y);
}
void hidden_object_scene::silhouette_set_inventory(unsigned k) { refill_set_inventory(silhouette_mode(), k); }
void hidden_object_scene::silhouette_remove_item(engine::Node& item) { refill_remove_item(silhouette_mode(), item); }
void hidden_object_scene::silhouette_hint(const ScreenEvent& e) {
    normal_hint_of("silhouette", silhouette_items_found, silhouette.get(), e);
}

}  // namespace game
