#pragma once
// The shape the map's three button kinds share: a face picture, a lock picture `locker`, a
// completed mark `completed`, and a status ("", then "locked", "unlocked" or "completed") that
// decides what a click does. The unlocking pass sets the status on every visit.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class root_services;

// The message a click on a locked button shows, by the button's instance name; "" for none.
std::string locked_message(const std::string& button_name);

class map_button : public engine::Node {
public:
    // `face_picture` may be missing from the assets: the button then draws only its badges.
    // The face is the first child; each kind adds `locker` and `completed` where they belong.
    map_button(const std::string& instance_name, const std::string& face_picture);

    std::shared_ptr<engine::Bitmap> face;
    std::shared_ptr<engine::Bitmap> locker;
    std::shared_ptr<engine::Bitmap> completed;

    // The class's own status field (`level_status`, `world_status` or `bonus_status`).
    virtual std::string& status() = 0;
    const std::string& status() const { return const_cast<map_button*>(this)->status(); }

    void _lock();
    void _unlock();
    void _completed();

    // The root this button's page belongs to, or nullptr off the tree.
    root_services* root() const;

    // Click handlers for each status.
    void on_locked_click(engine::PointerEvent& e);
    void on_unlocked_click(engine::PointerEvent& e);
    void on_completed_click(engine::PointerEvent& e);

protected:
    // What an unlocked button opens.
    virtual void open() = 0;
    // Kind-specific looks and controls for the status just set.
    virtual void status_changed() {}
    // The face as drawn while locked: dimmer and paler, made once per picture.
    void show_locked_face(bool locked);

private:
    engine::PictureRef face_normal_;
    void set_status(const char* s, void (map_button::*click)(engine::PointerEvent&), bool opens);
};

}  // namespace game
