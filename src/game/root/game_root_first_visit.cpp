// The root's part of the map screen: the first visit's name, intro and mood popups, then the
// unlocking pass.
#include <cmath>

#include "engine/runtime.h"
#include "game/root/game_root.h"
#include "game/ui/guide_character.h"
#include "game/ui/intro_popup.h"
#include "game/ui/mood_popup.h"
#include "game/ui/popup_name_entry.h"

namespace game {

namespace {
// Shorthand for a tween without delay. done becomes the completion callback; one that touches the
// root should be wrapped in guarded, as on_okay_dsa does.
void tween(engine::Node& n, double seconds, std::vector<engine::TweenTarget> targets,
           engine::Ease curve = engine::Ease::ExpoOut, std::function<void()> done = {}) {
    engine::TweenPlan s;
    s.seconds = seconds;
    s.curve = curve;
    s.targets = std::move(targets);
    s.on_complete = std::move(done);
    engine::rt().tweens.tween(&n, std::move(s));
}

std::vector<engine::TweenTarget> scale(double v) { return {engine::to_scale_x(v), engine::to_scale_y(v)}; }
}  // namespace

// Entry to the map screen. The first visit goes through the name, intro and mood popups, each
// opened by the handler of the one before; later visits skip them. Both ways end in
// check_unlocked, which sets the buttons.
void game_root::check_levels() {
    popup_name->alpha = 0;
    popup_name->scale_x = popup_name->scale_y = 0;
    popup_name->your_name_error->alpha = 0;
    if (auto* back = child("btn_back")) back->visible = false;
    // Back on the map: the title's, a scene's, the rewards' or a bonus game's pages go; the next round's come.
    keep_only({"map", next_scene()});
    engine::rt().clock.delay(10, guarded([](game_root& r) {
                                 std::string table;
                                 for (auto& rec : r._rounds_levels)
                                     table += (table.empty() ? "" : " ") + rec.level + ":" + rec.statuss;
                                 log_line("check_levels: " + table);
                                 if (!r.user_name_entered)
                                     r.open_name_popup();
                                 else
                                     r.check_unlocked();
                             }));
}

void game_root::open_name_popup() {
    // Set on opening and not on OK, so the name is asked for only once. name_popup_open_ is the
    // other flag: the key, press, OK and skip handlers do nothing without it.
    user_name_entered = true;
    name_popup_open_ = true;
    tween(*popup_name, 0.5, {engine::to_alpha(1), engine::to_scale_x(1), engine::to_scale_y(1)});
    on_click(*popup_name->btn_okay, &game_root::on_okay_dsa);
    on_click(*popup_name->btn_skip, &game_root::on_skip);
    add_roll_over(*popup_name->btn_okay);
    add_roll_over(*popup_name->btn_skip);
    popup_name->your_name->focus();
    // Clears earlier press listeners first, so that opening cannot stack a second one.
    popup_name->off_all(engine::PointerType::Down);
    engine::listen(*popup_name, engine::PointerType::Down, self(), &game_root::on_name_popup_down);
    _dispatcher.send(ScreenEvent(ScreenEvent::TOO_FAST_SCREEN_TIMER));
}

// The popup has one field: a press anywhere on it, its buttons included, leaves the typing there.
void game_root::on_name_popup_down(engine::PointerEvent&) {
    if (name_popup_open_) popup_name->your_name->focus();
}

void game_root::on_key(const std::string& key_name) {
    // Return in the name field is the same as OK.
    if (!name_popup_open_ || (key_name != "Return" && key_name != "KP_Enter" && key_name != "Keypad Enter")) return;
    // A blank event will do, since on_okay_dsa never reads it.
    engine::PointerEvent e;
    on_okay_dsa(e);
}

void game_root::on_okay_dsa(engine::PointerEvent&) {
    if (!name_popup_open_) return;
    // A name of blanks alone is no name.
    const std::string typed = trimmed_name(popup_name->your_name->text());
    // The popup stays open and its flag stays set, so the player can try again at once.
    if (typed.empty()) {
        auto& err = *popup_name->your_name_error;
        // A fade-out still waiting for its start would cut the new warning short.
        if (error_fade_) engine::rt().tweens.kill(error_fade_);
        // Zero means that no fade-out is known; the completion step below stores the new id. A
        // warning takes 2.5 seconds in all: 1 to appear, 0.5 to stay and 1 to go.
        error_fade_ = 0;
        tween(err, 1, {engine::to_alpha(1)}, engine::Ease::ExpoOut, guarded([](game_root& r) {
                  engine::TweenPlan out;
                  out.seconds = 1;
                  out.delay = 0.5;
                  out.targets = {engine::to_alpha(0)};
                  r.error_fade_ = engine::rt().tweens.tween(r.popup_name->your_name_error, std::move(out));
              }));
        return;
    }
    user_name = typed;
    play_sound("_sound_button");
    show_intro_popup();
}

void game_root::on_skip(engine::PointerEvent&) {
    if (!name_popup_open_) return;
    // A random number of 0.5 gives "Player 2393". Nothing checks whether the name has been used
    // before.
    user_name = "Player " + std::to_string(std::lround(engine::rt().random.next() * 4786));
    show_intro_popup();
}

// Needs user_name set already, as the greeting uses it. The flag is cleared first because the
// popup takes a second to shrink, and presses or Return in that time must not start this again.
void game_root::show_intro_popup() {
    name_popup_open_ = false;
    popup_name->your_name->blur();
    log_line("user_name: " + user_name);
    tween(*popup_name, 1, {engine::to_alpha(0), engine::to_scale_x(0), engine::to_scale_y(0)});
    // Only the exact text "yes" brings the character in and moves the popup aside to make room.
    const bool beside = has_character == "yes";
    if (beside) character->pojavise();
    popup_intro->scale_x = popup_intro->scale_y = 0;
    popup_intro->x = beside ? POPUP_X_BESIDE_CHARACTER : POPUP_X;
    popup_intro->y = POPUP_Y;
    popup_intro->set_message("Hello " + user_name + ", " + intro_text);
    tween(*popup_intro, 1, scale(1), engine::Ease::ElasticOut);
    play_sound("_sound_popup_text");
    intro_popup_open_ = true;
    on_click(*popup_intro->btn_continue, &game_root::after_popup_intro);
    add_roll_over(*popup_intro->btn_continue);
}

void game_root::after_popup_intro(engine::PointerEvent&) {
    if (!intro_popup_open_) return;
    // Makes a second press during the one-second shrink do nothing.
    intro_popup_open_ = false;
    play_sound("_sound_button");
    tween(*popup_intro, 1, scale(0));
    // This popup only fades, unlike the others, so it is put in place while still transparent.
    popup_mood->alpha = 0;
    popup_mood->x = 40;
    popup_mood->y = 81.9f;
    tween(*popup_mood, 1, {engine::to_alpha(1)});
    mood_popup_open_ = true;
    on_click(*popup_mood->btn_ok, &game_root::after_popup_mood);
    add_roll_over(*popup_mood->btn_ok);
}

void game_root::after_popup_mood(engine::PointerEvent&) {
    if (!mood_popup_open_) return;
    mood_popup_open_ = false;
    tween(*popup_mood, 1, {engine::to_alpha(0)});
    auto& clock = engine::rt().clock;
    clock.delay(1000, guarded([](game_root& r) {
                    // Fading alone would leave the popup lying over the map, so it is moved aside
                    // when the fade ends. The unlocking pass follows half a second later.
                    r.popup_mood->x = -500;
                    r.character->trgnise();
                }));
    clock.delay(1500, guarded([](game_root& r) { r.check_unlocked(); }));
}

// Called from check_unlocked, so it runs on each pass and not only on the first visit.
void game_root::activate_fullscreen_button() {
    btn_fullscreen->alpha = 1;
    on_click(*btn_fullscreen, &game_root::on_fullscreen_switch);
    add_roll_over(*btn_fullscreen);
}

}  // namespace game
