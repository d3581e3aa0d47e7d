/*
 * Gives a map button its status and the click behaviour that goes with it. _lock, _unlock and
 * _completed set the two badges, then hand a status word, a click handler and a flag to
 * set_status. That swaps the click listener, puts the scale back to 1, adds or removes the
 * roll-over and last calls the kind's status_changed. A locked click looks up its message by the
 * button's name and sends it as a notification, while an unlocked click goes to open().
 */
#include "game/graph/map_button.h"

#include "engine/color_matrix.h"
#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
struct message_row {
    const char* button;
    const char* message;
};

const message_row LOCKED_MESSAGES[] = {
    {"btn_level2", "You must first complete Level 1."},
    {"btn_level3", "You must first complete Level 1."},
    {"btn_level4", "You must first complete Level 1."},
    {"btn_world2", "You must first complete World 1."},
    {"btn_world3", "You must first complete World 2."},
    {"btn_bonus_world1", "You must first complete Level 2, Level 3 and Level 4."},
    {"btn_bonus_world2", "You must first complete all levels from World 2."},
    {"btn_bonus_world3", "You must first complete all levels from World 3."},
    {"btn_bonus_end", "You need 3 keys to unlock this bonus. First, complete all 3 world's bonuses."},
};

// Badges belong to the button: a hit on them is a hit on the button.
void part_of_button(engine::Node& n) { n.mouse_enabled = false; }
}  // namespace

std::string locked_message(const std::string& button_name) {
    // The whole name must match. One without a row, such as btn_level5, gets the empty string, and
    // on_locked_click then plays its sound but sends no notification.
    for (auto& row : LOCKED_MESSAGES)
        if (button_name == row.button) return row.message;
    return "";
}

map_button::map_button(const std::string& instance_name, const std::string& face_picture) {
    name = instance_name;
    face = art::picture(face_picture, "face");
    // Kept so that show_locked_face can put the normal picture back after the face has been
    // swapped for the filtered one.
    face_normal_ = face->picture;
    part_of_button(*face);
    add_child(face);
    locker = art::picture("lock_badge", "locker");
    locker->visible = false;
    part_of_button(*locker);
    completed = art::picture("mark_completed", "completed");
    completed->visible = false;
    part_of_button(*completed);
}

root_services* map_button::root() const {
    // The root is the page's parent.
    return parent() ? find_root(parent()->parent()) : nullptr;
}

void map_button::show_locked_face(bool locked) {
    if (!face_normal_ || !engine::Runtime::exists()) return;
    if (!locked) {
        face->picture = face_normal_;
        return;
    }
    const auto m = engine::color_matrix_adjust(0, 0.4f, -0.06f, 0.92f);
    // The filter starts from the normal picture, not the one on show, so locking a button twice
    // does not dim it twice.
    face->picture = engine::rt().assets.filtered(face_normal_, m.data(), face_normal_->name + "#locked");
}

void map_button::set_status(const char* s, void (map_button::*click)(engine::PointerEvent&), bool opens) {
    status() = s;
    // Whatever the roll-over was doing, the button stands at its own size.
    if (engine::Runtime::exists()) engine::rt().tweens.kill_of(this);
    scale_x = scale_y = 1;
    // The status is set again and again, so the earlier handler must go first; otherwise one click
    // would run the handlers of both the old and the new status.
    off_all(engine::PointerType::Click);
    engine::listen(*this, engine::PointerType::Click, std::static_pointer_cast<map_button>(shared_from_this()), click);
    // The flag governs button mode and roll-over only. The click listener stays in every status,
    // which lets a locked button still explain itself.
    button_mode = opens;
    if (auto* r = root()) {
        if (opens)
            r->add_roll_over(*this);
        else
            r->remove_roll_over(*this);
    }
    // Comes last, so that an override reading its own status field, as world_select does, finds
    // the new value.
    status_changed();
}

void map_button::_lock() {
    locker->visible = true;
    completed->visible = false;
    set_status("locked", &map_button::on_locked_click, false);
}

void map_button::_unlock() {
    locker->visible = false;
    completed->visible = false;
    set_status("unlocked", &map_button::on_unlocked_click, true);
}

void map_button::_completed() {
    locker->visible = false;
    completed->visible = true;
    set_status("completed", &map_button::on_completed_click, false);
}

void map_button::on_locked_click(engine::PointerEvent&) {
    auto* r = root();
    if (!r) return;
    r->play_sound("_sound_level_locked");
    std::string mess = locked_message(name);
    if (!mess.empty()) r->_dispatcher.send(ScreenEvent(ScreenEvent::SHOW_NOTIFICATION, {{"mess", mess}}));
}

void map_button::on_unlocked_click(engine::PointerEvent&) { open(); }

void map_button::on_completed_click(engine::PointerEvent&) {
    if (auto* r = root()) r->play_sound("_sound_level_locked");
}

}  // namespace game
