#include "game/graph/bonus_select.h"

#include "engine/runtime.h"
#include "game/shell/root_services.h"

namespace game {

bonus_select::bonus_select(const std::string& instance_name, const std::string& face_picture)
    : map_button(instance_name, face_picture) {
    locker->y = 6;
    add_child(locker);
    completed->x = 40;
    completed->y = -40;
    add_child(completed);
}

void bonus_select::status_changed() { show_locked_face(bonus_status == "locked"); }

void bonus_select::select_bonus() {
    auto* r = root();
    if (!r) return;
    // Its game's pages stream in while the map fades, not all at once on the black.
    const unsigned w = r->get_item_index(name);
    r->prepare_screen(w >= 1 && w <= 3 ? "SHOW_BONUS" + std::to_string(w) : std::string(ScreenEvent::SHOW_BONUS4));
    std::weak_ptr<engine::Node> weak = weak_from_this();
    r->fade_to_black([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto* r = static_cast<bonus_select&>(*self).root();
        if (!r) return;
        const unsigned world = r->get_item_index(self->name);
        if (world >= 1 && world <= 3) {
            r->_dispatcher.send(ScreenEvent("SHOW_BONUS" + std::to_string(world)));
            return;
        }
        // The final bonus spends the three keys before it opens.
        r->keys = 0;
        r->_dispatcher.send(ScreenEvent(ScreenEvent::UPDATE_KEYS, {{"keys", 0}}));
        r->_dispatcher.send(ScreenEvent(ScreenEvent::SHOW_BONUS4));
    });
    r->play_sound("_sound_level_unlocked");
}

}  // namespace game
