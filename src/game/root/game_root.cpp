#include "game/root/game_root.h"

#include <cmath>

#include "engine/runtime.h"
#include "game/art/font_check.h"
#include "game/art/shell_art.h"
#include "game/rewards/slot_wheel.h"
#include "game/root/game_table.h"
#include "game/scenes/bottom_gui.h"
#include "game/scenes/flashlight_hint_clip.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/too_fast_block.h"
#include "game/ui/guide_character.h"
#include "game/ui/intro_clip.h"
#include "game/ui/intro_popup.h"
#include "game/ui/label_button.h"
#include "game/ui/loader_bar.h"
#include "game/ui/mood_popup.h"
#include "game/ui/notification_strip.h"
#include "game/ui/popup_name_entry.h"
#include "game/ui/share_popup.h"

namespace game {

namespace {
constexpr const char* SCENE_LABELS[6] = {"level1", "level2", "level3", "level4", "level5", "level6"};
constexpr size_t MAX_ERROR_LINES = 5;
constexpr float ERRORS_W = 800;
constexpr float ERRORS_H = 126;  // from below the bar to the bottom edge
constexpr const char* LOADER_BACKDROP = "bg_loader";
constexpr const char* LOADER_LOGO = "loader_logo";

// The logo rides gently up and down for as long as it is on a stage.
void bob(const std::shared_ptr<engine::Node>& node, float amplitude, double period_ms) {
    std::weak_ptr<engine::Node> weak = node;
    const float base = node->y;
    auto& clock = engine::rt().clock;
    const double t0 = clock.now_ms();
    auto id = std::make_shared<engine::CallId>(0);
    *id = clock.every_frame([weak, base, amplitude, period_ms, t0, id] {
        auto n = weak.lock();
        if (!n) {
            engine::rt().clock.cancel(*id);
            return;
        }
        double phase = (engine::rt().clock.now_ms() - t0) / period_ms * 2 * 3.14159265358979;
        n->y = base + amplitude * float(std::sin(phase));
    });
}

std::shared_ptr<engine::Node> backdrop(const char* picture) { return art::picture(picture, picture); }
}  // namespace

void game_root::goto_screen(const std::string& label) {
    // A screen of the root's own waits for what its frame does; a game opened by name, for its pages.
    const int frame = frame_of(label);
    when_ready(frame ? groups_to_enter(frame) : groups_of_screen(label),
               guarded([label](game_root& r) { r.goto_and_play(label); }));
}

// The guide's own layer is under the shell's popups; a game that covers the stage has it
// drawn above itself for as long as it stands there.
void game_root::pojavise() {
    if (!character) return;
    if (auto* home = popup_name.get();
        home && character->parent() == this && child_index(character.get()) > child_index(home))
        add_child_at(character, child_index(home));
    character->pojavise();
}

void game_root::pojavise_over(engine::Node& game) {
    if (!character) return;
    if (game.parent() == this && child_index(character.get()) < child_index(&game))
        add_child_at(character, child_index(&game));  // the game moves down one as the guide leaves its place
    character->pojavise();
}

void game_root::trgnise() {
    if (character) character->trgnise();
}

engine::Node* game_root::root_node(const std::string& path) { return find(path); }

game_root::game_root(SettingOverrides overrides) : engine::Clip(MORE_GAMES), overrides_(std::move(overrides)) {
    name = "";  // the driver's paths start below the root
    add_label(INTRO, "intro");
    add_label(SPLASH, "splash");
    add_label(LEVEL_SELECT, "level select");
    for (int i = 0; i < 6; ++i) add_label(LEVEL1 + i, SCENE_LABELS[i]);
    add_label(LEVELS_END, "levels end");
    add_label(MORE_GAMES, "more games");
    stop();
    // The loader's own nodes now; the other screens' over the loader's frames (build_step), so
    // that the loader is on screen at once. The steps keep the order they were always made in.
    build_children();
    build_screens();
    build_steps_ = {[this] { build_map(); },     [this] { build_play(0); }, [this] { build_play(1); },
                    [this] { build_play(2); },   [this] { build_play(3); }, [this] { build_rewards(0); },
                    [this] { build_rewards(1); }};
    for (const game_entry& entry : game_table())
        if (entry.make) build_steps_.push_back([this, &entry] { build_game(entry); });
    build_steps_.push_back([this] { build_end(); });
    // Handlers the nodes above subscribed come first on the bus, as they always have.
    build_steps_.push_back([this] { subscribe_table_handlers(); });

    // The map's and the HUD's visibility on every screen, before each screen's own entry.
    for (int f = LOADER; f <= MORE_GAMES; ++f)
        add_frame_script(f, [this, f] {
            if (page_world) show_map_on(f);
            show_play_on(f);
        });
    add_frame_script(LOADER, [this] { enter_loader(); });
    add_frame_script(INTRO, [this] { enter_intro(); });
    add_frame_script(SPLASH, [this] { enter_splash(); });
    add_frame_script(LEVEL_SELECT, [this] { enter_level_select(); });
    for (int f = LEVEL1; f <= LEVEL6; ++f) add_frame_script(f, [this, f] { enter_scene(f); });
    add_frame_script(LEVELS_END, [this] { enter_levels_end(); });
    add_frame_script(MORE_GAMES, [this] { enter_more_games(); });
}

game_root::~game_root() {
    if (key_listener_ && engine::Runtime::exists() && &engine::rt().stage == key_stage_)
        engine::rt().stage.off_key(key_listener_);
}

std::shared_ptr<game_root> game_root::self() { return std::static_pointer_cast<game_root>(shared_from_this()); }

std::function<void()> game_root::guarded(std::function<void(game_root&)> fn) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    return [weak, fn = std::move(fn)] {
        if (auto s = weak.lock()) fn(static_cast<game_root&>(*s));
    };
}

std::string game_root::screen() const {
    std::string label = current_label();
    return label.empty() ? "loader" : label;
}

// Nodes that live across screens, bottom to top: the guide, the popups, the notification
// strip, the shell's controls and, above everything, the fader.
void game_root::build_children() {
    character = engine::make<guide_character>();
    add_child(character);

    popup_name = engine::make<popup_name_entry>();
    popup_name->x = POPUP_X;
    popup_name->y = POPUP_Y;
    popup_name->alpha = 0;
    popup_name->scale_x = popup_name->scale_y = 0;
    add_child(popup_name);

    popup_intro = engine::make<intro_popup>();
    popup_intro->x = POPUP_X;
    popup_intro->y = POPUP_Y;
    popup_intro->scale_x = popup_intro->scale_y = 0;
    add_child(popup_intro);

    popup_mood = engine::make<mood_popup>();
    popup_mood->x = -500;
    popup_mood->y = 81.9f;
    popup_mood->alpha = 0;
    add_child(popup_mood);

    block_animation = engine::make<too_fast_block>();
    add_child(block_animation);

    popup_show_notifications = engine::make<notification_strip>();
    add_child(popup_show_notifications);

    _popup_fb_share = engine::make<share_popup>();
    add_child(_popup_fb_share);

    // The controls sit together in the bottom-right corner, below every popup's buttons.
    constexpr float ROW_Y = art::STAGE_H - 28;
    btn_link1 = icon_button("btn_link1", "btn_link_logo", 616, ROW_Y);
    btn_twitter = icon_button("btn_twitter", "btn_twitter", 702, ROW_Y);
    btn_facebook = icon_button("btn_facebook", "btn_facebook", 750, ROW_Y);
    btn_mute_unmute = engine::make<engine::Clip>(2);
    btn_mute_unmute->name = "btn_mute_unmute";
    btn_mute_unmute->x = 798;
    btn_mute_unmute->y = ROW_Y;
    btn_mute_unmute->set_frame_picture(1, engine::rt().assets.picture("icon_mute_on"));
    btn_mute_unmute->set_frame_picture(2, engine::rt().assets.picture("icon_mute_off"));
    btn_mute_unmute->goto_and_stop(1);
    btn_fullscreen = icon_button("btn_fullscreen", "icon_fullscreen", 846, ROW_Y);
    btn_fullscreen->button_mode = false;  // inactive until the map's first unlocking pass
    for (engine::Node* n : std::initializer_list<engine::Node*>{btn_link1.get(), btn_twitter.get(), btn_facebook.get(),
                                                                btn_mute_unmute.get(), btn_fullscreen.get()}) {
        n->visible = false;  // shown from the title screen on
        add_child(n->shared_from_this());
    }

    fadder = art::stage_rect("fadder", engine::Color::rgb(0x000000));
    fadder->x = FADER_PARKED_X;
    fadder->alpha = 0;
    fadder->ignore_pointer();
    add_child(fadder);
}

// What each screen shows; made afresh on entering its frame and dropped on leaving it.
void game_root::build_screens() {
    add_frame_child(LOADER, LOADER, 1, [] { return backdrop(LOADER_BACKDROP); });
    add_frame_child(LOADER, LOADER, 2, [] {
        auto logo = icon_button("btn_logo_loader", LOADER_LOGO, art::STAGE_W / 2, 236);
        return logo;
    });
    add_frame_child(LOADER, LOADER, 3, [] {
        auto bar = engine::make<loader_bar>();
        bar->x = (art::STAGE_W - loader_bar::WIDTH) / 2;
        bar->y = 338;
        return bar;
    });
    add_frame_child(LOADER, LOADER, 4, [] {
        auto t = engine::make<engine::TextField>(
            "", art::text_format(art::UI_FONT, 13, engine::Color::rgb(0xff5a4a), engine::TextAlign::Left, true),
            ERRORS_W, true);
        t->name = "loader_errors";
        t->x = (art::STAGE_W - ERRORS_W) / 2;
        t->y = art::STAGE_H - ERRORS_H - 8;
        return t;
    });

    add_frame_child(INTRO, INTRO, 1, [] { return engine::make<intro_clip>(); });

    add_frame_child(SPLASH, SPLASH, 1, [] { return backdrop("bg_title"); });
    add_frame_child(SPLASH, SPLASH, 2, [] {
        auto hero = art::picture("title_hero", "title_hero", 300, 350);
        hero->scale_x = hero->scale_y = 0.85f;
        return hero;
    });
    add_frame_child(SPLASH, SPLASH, 3, [] {
        auto logo = art::picture("title_logo", "title_logo", art::STAGE_W / 2, 96);
        bob(logo, 6, 3200);
        return logo;
    });
    add_frame_child(SPLASH, SPLASH, 4, [] {
        auto b = engine::make<label_button>("btn_new_game", "button_large_green", "New game", 26);
        b->x = 652;
        b->y = 318;
        return b;
    });
    add_frame_child(SPLASH, SPLASH, 5, [] {
        auto b = engine::make<label_button>("btn_more_games", "button_large_orange", "More games", 26);
        b->x = 652;
        b->y = 402;
        return b;
    });

    // The map's pages and its Back button live across screens (build_map).
    add_frame_child(LEVEL_SELECT, LEVEL_SELECT, 1, [] { return backdrop("bg_level_select"); });

    // Round 7 and round 12 are played at night on the scenes of rounds 1 and 9.
    add_frame_child(LEVEL1, LEVEL1, 1, [] { return art::stage_rect("bg_7", engine::Color::rgb(0x0d1430, 200)); });
    add_frame_child(LEVEL6, LEVEL6, 1, [] { return art::stage_rect("bg_12", engine::Color::rgb(0x0d1430, 200)); });
    // Each entry of a scene's screen makes the scene afresh, so every round starts clean.
    for (int i = 0; i < 6; ++i)
        add_frame_child(LEVEL1 + i, LEVEL1 + i, 2, [i] { return hidden_object_scene::create(SCENE_LABELS[i]); });
    // The end screens' nodes: build_end (game_root_end.cpp).
}

bool game_root::derives_from(const std::string& name) {
    // The jigsaw's pieces are painted from its picture's pixels, kept while its page is in.
    static const char* const WHOLE[] = {CURSOR_PICTURE, "level_stop", "final_gate", "puzzle_image"};
    for (const char* w : WHOLE)
        if (name == w) return true;
    // The map's world and bonus stops, and the scenes' inventory entries that silhouette rounds tint.
    return name.rfind("bonus_stop_", 0) == 0 || name.rfind("world_island_", 0) == 0 ||
           name.find("_inv_") != std::string::npos;
}

void game_root::start() {
    auto& rt = engine::rt();
    rt.assets.keep_pixels(&game_root::derives_from);
    // Painted on workers for the screens made a few frames from now, behind the loader.
    flashlight_hint_clip::prepare_art();
    bottom_gui::prepare_art();
    slot_wheel::prepare_art();
    // The loader's own pictures lie on pages of their own among the rest; they are loaded now,
    // so that its very first frame shows the whole loader.
    rt.assets.load_pages_of({LOADER_BACKDROP, LOADER_LOGO, loader_bar::BACK_PICTURE, loader_bar::FILL_PICTURE});
    key_stage_ = &rt.stage;
    key_listener_ = rt.stage.on_key([weak = std::weak_ptr<engine::Node>(weak_from_this())](const std::string& k) {
        if (auto s = weak.lock()) static_cast<game_root&>(*s).on_key(k);
    });
    goto_and_stop(LOADER);
    // The loader's first frame shows before any of the build; then a step every other frame,
    // so that a window's loop catches up in between and the loader's time is not stretched.
    auto id = std::make_shared<engine::CallId>(0);
    auto frames = std::make_shared<unsigned>(0);
    *id = rt.clock.every_frame(guarded([id, frames](game_root& r) {
        if (++*frames % 2 == 1) return;
        r.last_build_ms_ = engine::rt().clock.now_ms();
        if (r.build_step()) engine::rt().clock.cancel(*id);
    }));
}

bool game_root::build_step() {
    if (next_build_step_ < build_steps_.size()) build_steps_[next_build_step_++]();
    return built();
}

void game_root::finish_building() {
    while (!build_step()) {}
}

// ------------------------------------------------------------------ fader

void game_root::fade_to_black(std::function<void()> then) {
    fadder->alpha = 0;
    fadder->x = 0;
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(1)};
    s.on_complete = std::move(then);
    engine::rt().tweens.tween(fadder, std::move(s));
}

void game_root::fade_from_black(double seconds) {
    engine::TweenPlan s;
    s.seconds = seconds;
    s.targets = {engine::to_alpha(0)};
    s.on_complete = guarded([](game_root& r) { r.hide_fadder(); });
    engine::rt().tweens.tween(fadder, std::move(s));
}

void game_root::hide_fadder() { fadder->x = FADER_PARKED_X; }

// ------------------------------------------------------------------ screens

void game_root::enter_loader() {
    set_settings();
    set_initial_state();
    apply_settings(*this, overrides_);
    fadder->ignore_pointer();
    if (auto* logo = child("btn_logo_loader")) on_click(*logo, &game_root::on_link_2);
    stop();
    // A display runtime's reduced right-click menu has no counterpart on our platforms.
    // The root's table handlers are subscribed by the build's last step (build_step).

    auto& clock = engine::rt().clock;
    loader_started_ms_ = clock.now_ms();
    loading_step();
    auto id = std::make_shared<engine::CallId>(0);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    *id = clock.every_frame([weak, id] {
        auto s = weak.lock();
        if (!s || static_cast<game_root&>(*s).loading_step()) engine::rt().clock.cancel(*id);
    });
}

bool game_root::loading_step() {
    auto& rt = engine::rt();
    bool loaded = rt.assets.load_step(rt.sounds);
    if (auto* bar = dynamic_cast<loader_bar*>(child("loader_bar"))) bar->set_progress(rt.assets.progress());
    if (loaded && !scenes_checked_) {
        scenes_checked_ = true;
        scene_errors_ = check_scenes(rt.assets);
        for (auto& e : art::check_fonts(rt.assets)) scene_errors_.push_back(e);
        // The rest decodes on workers behind the loader; its textures wait for the loader's fade.
        if (rt.assets.errors().empty() && scene_errors_.empty()) start_streaming();
    }
    std::vector<std::string> errors = rt.assets.errors();
    errors.insert(errors.end(), scene_errors_.begin(), scene_errors_.end());
    if (errors.size() != errors_shown_) {
        for (size_t i = errors_shown_; i < errors.size(); ++i) log_line("loader: " + errors[i]);
        errors_shown_ = errors.size();
        std::string text;
        for (size_t i = 0; i < errors.size() && i < MAX_ERROR_LINES; ++i) text += (i ? "\n" : "") + errors[i];
        if (errors.size() > MAX_ERROR_LINES)
            text += "\n... and " + std::to_string(errors.size() - MAX_ERROR_LINES) + " more";
        if (auto* t = dynamic_cast<engine::TextField*>(child("loader_errors"))) {
            t->set_text(text);
            art::fit_text(*t, ERRORS_W, ERRORS_H, 9);
        }
    }
    if (!loaded || rt.clock.now_ms() - loader_started_ms_ < MIN_LOADER_MS) return false;
    if (!errors.empty()) {
        // Going on would show rounds with pictures missing: the loader keeps the message up.
        load_failed_ = true;
        log_line("loader: stopped, the assets are damaged");
        return true;
    }
    log_line("loader: loaded");
    if (has_intro == "yes") prepare_screen("intro");
    fade_to_black(guarded([](game_root& r) {
        r.finish_building();  // done long before on any machine that keeps its frames
        r.textures_from_fade_ = true;
        r.go_to_frame(r.has_intro == "yes" ? INTRO : SPLASH);
    }));
    return true;
}

void game_root::enter_intro() {
    stop();
    fade_from_black(1);
    if (auto* intro = child_as<intro_clip>("introto")) intro->goto_and_play(2);
}

void game_root::enter_splash() {
    keep_only({"title", "map"});  // the loader's and the intro's pages go
    set_up_cursor();
    start_music();
    set_up_shell_controls();
    set_title_state(engine::rt().clock);
    apply_settings(*this, overrides_);  // the title's own settings may be overridden too
    engine::rt().clock.delay(500, guarded([](game_root& r) { r._popup_fb_share->init(); }));
    subscribe_timer_handlers();
    stop();
    fade_from_black(2);
    if (auto* b = child("btn_new_game")) {
        on_click(*b, &game_root::on_new_game);
        add_roll_over(*b);
    }
    if (auto* b = child("btn_more_games")) {
        on_click(*b, &game_root::on_more_games);
        add_roll_over(*b);
    }
    create_sound_table();
}

void game_root::on_new_game(engine::PointerEvent&) {
    play_sound("_sound_button");
    fade_to_black(guarded([](game_root& r) { r.go_to_frame(LEVEL_SELECT); }));
}

void game_root::enter_level_select() {
    _dispatcher.subscribe(ScreenEvent::SHOW_NOTIFICATION, this, &game_root::show_notifications);
    subscribe_games();
    stop();
    check_levels();
    fade_from_black(1);
    if (auto* b = child("btn_back")) {
        on_click(*b, &game_root::on_btn_back);
        add_roll_over(*b);
    }
}

void game_root::enter_scene(int frame) {
    if (frame == LEVEL1) {
        _dispatcher.subscribe(ScreenEvent::TOO_FAST_SCREEN, this, &game_root::too_fast);
        _dispatcher.subscribe(ScreenEvent::SHOW_SURPRISE, this, &game_root::show_surprise);
        _dispatcher.subscribe(ScreenEvent::SHOW_LEVEL_SCORE, this, &game_root::show_level_score);
        _dispatcher.subscribe(ScreenEvent::SHOW_SLOT, this, &game_root::show_slot);
    }
    // This scene, the reward game that follows its round and the map it returns to; any other
    // scene's pages go.
    keep_only({SCENE_LABELS[frame - LEVEL1], reward_pages(), "map"});
    stop();
    fade_from_black(1);
    if (auto* bg = child("bg_7"); bg && frame == LEVEL1) bg->alpha = level_to_play == 1 ? 0.f : 1.f;
    if (auto* bg = child("bg_12"); bg && frame == LEVEL6) bg->alpha = level_to_play == 9 ? 0.f : 1.f;
    const std::string label = SCENE_LABELS[frame - LEVEL1];
    engine::rt().clock.delay(
        10, guarded([label](game_root& r) {
            std::string module = r.get_module_per_round(r.level_to_play, label);
            log_line(label + ": round " + std::to_string(r.level_to_play) + " plays \"" + module + "\"");
            if (auto* scene = r.child_as<hidden_object_scene>(label)) scene->set_module(module);
        }));
}

}  // namespace game
