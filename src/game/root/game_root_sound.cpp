// The root's sound, its shell controls, the custom pointer and the roll-over effect.
#include "engine/runtime.h"
#include "game/root/game_root.h"
#include "game/shell/deployment.h"

namespace game {

namespace {
// Plays the root's sounds and music, wires its shell buttons and sets the custom pointer. Sounds
// are asked for by field name: a table leads from that name to a string member, which holds the
// library name to play, so create_sound_table has to fill the members before play_sound can be
// heard. music_on gates the effects as well as the music, and start_music and the mute button
// share channel and volumeAdjust. Buttons get their listeners through on_click and add_roll_over,
// which clear earlier ones first.
struct table_entry {
    const char* field;
    // A member pointer, so the constant table can be applied to whichever root is at hand.
    std::string game_root::*member;
    const char* library;
};

// Spelled out in full because the two names do not always match: "_sound_star_appears_2" goes with
// "sound_star_appears2".
const table_entry SOUND_TABLE[] = {
    {"_sound_button", &game_root::_sound_button, "sound_button"},
    {"_sound_popup_text", &game_root::_sound_popup_text, "sound_popup_text"},
    {"_sound_popup_surprise", &game_root::_sound_popup_surprise, "sound_popup_surprise"},
    {"_sound_popup_score", &game_root::_sound_popup_score, "sound_popup_score"},
    {"_sound_level_locked", &game_root::_sound_level_locked, "sound_level_locked"},
    {"_sound_level_unlocked", &game_root::_sound_level_unlocked, "sound_level_unlocked"},
    {"_sound_star_appears", &game_root::_sound_star_appears, "sound_star_appears"},
    {"_sound_star_appears_2", &game_root::_sound_star_appears_2, "sound_star_appears2"},
    {"_sound_star_appears_3", &game_root::_sound_star_appears_3, "sound_star_appears3"},
    {"_sound_star_appears_4", &game_root::_sound_star_appears_4, "sound_star_appears4"},
    {"_sound_star_appears_5", &game_root::_sound_star_appears_5, "sound_star_appears5"},
    {"_sound_money_earned", &game_root::_sound_money_earned, "sound_money_earned"},
    {"_sound_item_found", &game_root::_sound_item_found, "sound_item_found"},
    {"_sound_hint", &game_root::_sound_hint, "sound_hint"},
    {"_sound_hint_flashlight", &game_root::_sound_hint_flashlight, "sound_hint_flashlight"},
    {"_sound_wheel", &game_root::_sound_wheel, "sound_wheel"},
};

constexpr int MUSIC_REPEATS = 9999;
constexpr double MUSIC_START_MS = 1;

// Fits a picture into a size x size image (nearest pixel), keeping its top-left corner.
engine::Image into_square(const engine::Image& src, int size) {
    engine::Image out(size, size);
    if (src.empty()) return out;
    // Source pixels per output pixel, set by the longer side. A 64 x 32 picture at size 32 gives k
    // = 2 and covers 32 x 16 of the square.
    float k = std::max(float(src.width) / float(size), float(src.height) / float(size));
    // Never below 1, so a small picture keeps its size instead of being enlarged.
    k = std::max(k, 1.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sx = int(float(x) * k), sy = int(float(y) * k);
            // Output pixels that fall outside the source are skipped and stay as the new image had
            // them.
            if (sx < src.width && sy < src.height) std::copy_n(src.pixel(sx, sy), 4, out.pixel(x, y));
        }
    return out;
}
}  // namespace

// ------------------------------------------------------------------ sound

void game_root::create_sound_table() {
    for (auto& e : SOUND_TABLE) this->*e.member = e.library;
}

// Returns the live member rather than a copy. Null means an unknown name, which play_sound can
// thus tell from a known sound whose library name is empty.
std::string* game_root::sound_field(const std::string& sound_name) {
    for (auto& e : SOUND_TABLE)
        if (sound_name == e.field) return &(this->*e.member);
    return nullptr;
}

std::string game_root::sound_library(const std::string& sound_name) const {
    for (auto& e : SOUND_TABLE)
        if (sound_name == e.field) return this->*e.member;
    return "";
}

void game_root::play_sound(const std::string& sound_name) {
    // Comes before the lookup, so an unknown name is logged only while the sound is on.
    if (!music_on) return;
    std::string* library = sound_field(sound_name);
    if (!library) {
        log_line("play_sound: no sound " + sound_name);
        return;
    }
    // An empty library name silences that one sound without a log line.
    if (!library->empty()) engine::rt().sounds.play(*library);
}

void game_root::start_music() {
    music_on = true;
    char* end = nullptr;
    double v = std::strtod(music_volume.c_str(), &end);
    // The whole text has to be a number: "0.4" gives 0.4, while "0.4x" stops at the x and falls
    // back to 0.25. Empty text also ends at '\0', hence the separate test.
    volumeAdjust = (end && *end == '\0' && !music_volume.empty()) ? v : 0.25;
    if (!engine::rt().sounds.has(music) && !engine::rt().assets.sounds_loaded()) {
        // The sounds stream in behind the title: the music starts as soon as it is there.
        auto id = std::make_shared<engine::CallId>(0);
        *id = engine::rt().clock.every_frame(guarded([id](game_root& r) {
            auto& rt = engine::rt();
            if (!rt.sounds.has(r.music) && !rt.assets.sounds_loaded()) return;
            // Cancelled before playing, or the music would be started again on each frame.
            rt.clock.cancel(*id);
            // music_on is read again here, as the player may have muted while the sounds were
            // loading.
            if (r.music_on) r.channel = rt.sounds.play(r.music, MUSIC_REPEATS, MUSIC_START_MS, float(r.volumeAdjust));
        }));
        return;
    }
    channel = engine::rt().sounds.play(music, MUSIC_REPEATS, MUSIC_START_MS, float(volumeAdjust));
}

void game_root::mute_unmute_loop(engine::PointerEvent&) {
    auto& sounds = engine::rt().sounds;
    if (music_on) {
        sounds.stop(channel);
        btn_mute_unmute->goto_and_stop(2);
        music_on = false;
        log_line("sound: muted");
    } else {
        // From the beginning, not where it stopped.
        channel = sounds.play(music, MUSIC_REPEATS, MUSIC_START_MS, float(volumeAdjust));
        sounds.set_volume(channel, float(volumeAdjust));
        btn_mute_unmute->goto_and_stop(1);
        music_on = true;
        log_line("sound: on");
    }
}

// ------------------------------------------------------------------ controls

void game_root::set_up_shell_controls() {
    // The casts give the list a single element type, as the buttons are held by pointers of
    // different classes.
    for (engine::Node* n :
         {static_cast<engine::Node*>(btn_link1.get()), static_cast<engine::Node*>(btn_facebook.get()),
          static_cast<engine::Node*>(btn_twitter.get()), static_cast<engine::Node*>(btn_mute_unmute.get()),
          static_cast<engine::Node*>(btn_fullscreen.get())}) {
        n->visible = true;
        if (n != btn_fullscreen.get()) add_roll_over(*n);
    }
    btn_fullscreen->alpha = 0.5f;
    on_click(*btn_mute_unmute, &game_root::mute_unmute_loop);
    on_click(*btn_link1, &game_root::on_link);
    on_click(*btn_twitter, &game_root::on_twitter);
    on_click(*btn_facebook, &game_root::on_facebook);
}

void game_root::on_fullscreen_switch(engine::PointerEvent&) {
    auto& rt = engine::rt();
    // Reads the current state from the runtime at each click, so no flag of the root's own can
    // fall out of step with it.
    rt.set_fullscreen(!rt.fullscreen());
}

void game_root::on_link(engine::PointerEvent&) { engine::rt().open_url(deployment::site); }
void game_root::on_twitter(engine::PointerEvent&) { engine::rt().open_url(deployment::twitter_page); }
void game_root::on_facebook(engine::PointerEvent&) { engine::rt().open_url(deployment::facebook_page); }
void game_root::on_link_2(engine::PointerEvent&) { engine::rt().open_url(deployment::site); }

void game_root::on_more_games(engine::PointerEvent&) {
    play_sound("_sound_button");
    engine::rt().open_url(deployment::more_games);
}

// ------------------------------------------------------------------ pointer

void game_root::set_up_cursor() {
    // Only the exact text "yes" turns the custom pointer on.
    if (custom_cursor != "yes") {
        log_line("cursor: the system pointer (custom_cursor is \"" + custom_cursor + "\")");
        return;
    }
    // Kept from its page as it loaded (start), so no page is read again here.
    engine::Image pixels = engine::rt().assets.pixels(CURSOR_PICTURE);
    if (pixels.empty()) {
        log_line("cursor: no picture for the custom pointer; the system pointer stays");
        return;
    }
    // The picture's top-left corner stays at 0, 0, the point handed to set_custom_cursor below.
    cursorNormalBitmapData = into_square(pixels, 32);
    if (!engine::rt().set_custom_cursor(cursorNormalBitmapData, 0, 0))
        log_line("cursor: the platform has no pointer images; the system pointer stays");
}

void game_root::on_link_roll_over(engine::PointerEvent& e) {
    if (e.current_target) engine::rt().tweens.scale_to(e.current_target, 1.04, 1, engine::Ease::ElasticOut);
}

void game_root::on_link_roll_out(engine::PointerEvent& e) {
    // Goes back to scale 1, not to the scale before the roll-over, so a button given this effect
    // should rest at 1.
    if (e.current_target) engine::rt().tweens.scale_to(e.current_target, 1, 1, engine::Ease::ElasticOut);
}

void game_root::add_roll_over(engine::Node& button) {
    // Clears first because a button can come here repeatedly, as a walkthrough OK does each time
    // its step is shown. Over and Out listeners from elsewhere go too.
    button.off_all(engine::PointerType::Over);
    button.off_all(engine::PointerType::Out);
    engine::listen(button, engine::PointerType::Over, self(), &game_root::on_link_roll_over);
    engine::listen(button, engine::PointerType::Out, self(), &game_root::on_link_roll_out);
}

void game_root::on_click(engine::Node& button, void (game_root::*method)(engine::PointerEvent&)) {
    // Removes every click listener on the button, so the last call wins; further ones have to be
    // added after it.
    button.off_all(engine::PointerType::Click);
    engine::listen(button, engine::PointerType::Click, self(), method);
    button.button_mode = true;
}

}  // namespace game
