/*
 * Builds a level stop from its instance name, shows its stars and status, and opens its round. The
 * name supplies both the number on the medallion and, through the root, the round to play. A
 * change of status decides whether the restart control can be seen and clicked. A click on it
 * takes the same path as opening the stop: the round is stored on the root, the screen fades, and
 * the scene is entered once it is black.
 */
#include "game/graph/level_select.h"

#include <cmath>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
// Rounds 1 to 12 by scene: six scenes, two rounds each.
constexpr const char* SCENE_OF_ROUND[12] = {"level1", "level2", "level3", "level4", "level5", "level2",
                                            "level1", "level3", "level6", "level4", "level5", "level6"};
constexpr float PAGE_PARKED_LEFT = -874;

// Place on the arc under the medallion for star i (0 to 4), tilted to follow it.
void on_arc(engine::Node& n, int i) {
    // Star 2 is the middle one, straight below at (0, 60). Star 0 has deg = -40, which gives x of
    // about -38.6, y of about 46 and a rotation of 40.
    const float deg = float(i - 2) * level_select::STAR_ARC_STEP_DEG;
    const float a = deg * 3.14159265f / 180.f;
    n.x = level_select::STAR_ARC_RADIUS * std::sin(a);
    n.y = level_select::STAR_ARC_RADIUS * std::cos(a);
    n.rotation = -deg;
}
}  // namespace

// Rounds count from 1, so round 6 reads index 5 and gives "level2".
std::string level_scene_label(unsigned round) { return round >= 1 && round <= 12 ? SCENE_OF_ROUND[round - 1] : ""; }

level_select::level_select(const std::string& instance_name) : map_button(instance_name, "level_stop") {
    // Dark on the medallion's pale face.
    number = engine::make<engine::TextField>(
        "", art::text_format(art::TITLE_FONT, 40, engine::Color::rgb(0x6a3a16), engine::TextAlign::Center), 80);
    number->name = "number";
    number->mouse_enabled = false;
    // The number at the end of the name, as the root reads it.
    size_t start = instance_name.find_last_not_of("0123456789");
    // Takes what follows the last character that is not a digit: "a12" shows "12". A name made
    // only of digits is shown whole, and one ending in a letter shows nothing.
    number->set_text(start == std::string::npos ? instance_name : instance_name.substr(start + 1));
    art::centre_text(*number, 0, -3);
    add_child(number);

    stars_back = engine::make<engine::Node>();
    stars_back->name = "stars_back";
    stars_back->mouse_enabled = false;
    for (int i = 0; i < 5; ++i) {
        auto s = art::picture("star_off", "star_off" + std::to_string(i + 1));
        s->mouse_enabled = false;
        on_arc(*s, i);
        stars_back->add_child(s);
    }
    add_child(stars_back);
    // Pointers to the members themselves, so the loop below fills st1 to st5.
    std::shared_ptr<engine::Bitmap>* stars[5] = {&st1, &st2, &st3, &st4, &st5};
    for (int i = 0; i < 5; ++i) {
        *stars[i] = art::picture("star_on", "st" + std::to_string(i + 1));
        auto& s = **stars[i];
        // Lit stars start transparent at the same places as the dim ones, so set_stars only has to
        // change their alpha.
        s.alpha = 0;
        s.mouse_enabled = false;
        on_arc(s, i);
        add_child(*stars[i]);
    }

    btn_restart = art::picture("restart_icon", "btn_restart", -36, -31);
    btn_restart->alpha = 0.3f;
    // Until the round is completed there is nothing to replay: out of sight, and a hit here is a
    // hit on the stop.
    btn_restart->visible = false;
    btn_restart->mouse_enabled = false;
    add_child(btn_restart);

    locker->x = 31;
    locker->y = -28;
    add_child(locker);
    completed->x = 32;
    completed->y = -30;
    add_child(completed);
}

engine::Bitmap* level_select::star(int n) const {
    const std::shared_ptr<engine::Bitmap>* stars[5] = {&st1, &st2, &st3, &st4, &st5};
    return n >= 1 && n <= 5 ? stars[n - 1]->get() : nullptr;
}

void level_select::set_stars(double stars) {
    if (stars == 0) {
        for (int i = 1; i <= 5; ++i) star(i)->alpha = 0;
        return;
    }
    // Fractions, NaN and values outside 1 to 5 change nothing. Since stars are only ever lit here,
    // going from 5 to 3 needs a call with 0 in between.
    if (stars != std::floor(stars) || stars < 1 || stars > 5) return;
    for (int i = 1; i <= int(stars); ++i) star(i)->alpha = 1;
}

void level_select::status_changed() {
    const bool done = level_status == "completed";
    show_locked_face(level_status == "locked");
    number->color = level_status == "locked" ? engine::ColorTransform{0.82f, 0.82f, 0.82f, 1, 0, 0, 0, 0}
                                             : engine::ColorTransform{};
    // Cleared on each update, so a stop that is reported completed twice does not end up with two
    // click listeners.
    btn_restart->off_all(engine::PointerType::Click);
    btn_restart->alpha = done ? 1.f : 0.3f;
    btn_restart->visible = done;
    btn_restart->mouse_enabled = done;
    btn_restart->button_mode = done;
    auto* r = root();
    if (done) {
        // shared_from_this needs a shared_ptr to own the stop already, so the completed status
        // must not be applied from the constructor.
        engine::listen(*btn_restart, engine::PointerType::Click,
                       std::static_pointer_cast<level_select>(shared_from_this()), &level_select::on_restart_click);
        if (r) r->add_roll_over(*btn_restart);
    } else if (r) {
        r->remove_roll_over(*btn_restart);
    }
}

// The click goes on up to the stop itself, which plays its completed sound as well.
void level_select::on_restart_click(engine::PointerEvent&) { open_level(); }

void level_select::open_level() {
    auto* r = root();
    if (!r) return;
    // Stored before the fade because the callback reads it back from the root.
    r->level_to_play = r->get_item_index(name);
    log_line("open_level: level_to_play " + std::to_string(r->level_to_play));
    // Held weakly, so the waiting fade does not keep the stop alive; if the stop is gone by then,
    // the callback does nothing.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    r->prepare_screen(level_scene_label(r->level_to_play));
    r->fade_to_black([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto* r = static_cast<level_select&>(*self).root();
        if (!r) return;
        // The bus delivers at once, so listeners have handled the new round before the scene is
        // entered.
        r->_dispatcher.send(ScreenEvent(ScreenEvent::RESET_LEVEL_GOODS, {{"_round", r->level_to_play}}));
        const std::string label = level_scene_label(r->level_to_play);
        if (!label.empty()) r->goto_screen(label);
        if (auto* page = self->parent()) page->x = PAGE_PARKED_LEFT;
    });
    r->play_sound("_sound_level_unlocked");
}

}  // namespace game
