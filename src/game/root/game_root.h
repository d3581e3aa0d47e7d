#pragma once
// The root of the game: a clip of twelve frames, one per screen, that owns the shared state
// (root_state), the screens' nodes, the popups of the first map visit, the fader, the sound and
// the controls that stay on screen across screens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color_matrix.h"
#include "engine/display.h"
#include "engine/image.h"
#include "game/shell/root_services.h"
#include "game/shell/setting_overrides.h"
#include "game/shell/unlock_plan.h"

namespace game {

class guide_character;
class popup_name_entry;
class intro_popup;
class mood_popup;
class notification_strip;
class too_fast_block;
class map_page;
class final_bonus_popup;
class level_select;
class world_select;
class bonus_select;
class map_button;

// The map background's colour adjustment: hue in degrees; the others 0 for unchanged.
struct color_adjust {
    float hue = 0, saturation = 0, brightness = 0, contrast = 0;
    engine::ColorMatrix matrix() const;
};

class game_root : public engine::Clip, public root_services {
public:
    enum screen_frame : int {
        LOADER = 1,
        INTRO,
        SPLASH,
        LEVEL_SELECT,
        LEVEL1,
        LEVEL6 = LEVEL1 + 5,
        LEVELS_END,
        MORE_GAMES
    };
    static constexpr const char* CURSOR_PICTURE = "custom_cursor_normal";
    // The baked pictures the game makes copies of (locked faces, silhouettes) or
    // hands to the platform: their pixels are kept as their pages load.
    static bool derives_from(const std::string& picture_name);
    // Long enough to take the logo in before the fade, which shows it a second longer as it
    // darkens; counted from the loader's first frame, while the pages load, not after them.
    static constexpr double MIN_LOADER_MS = 100;
    static constexpr float FADER_PARKED_X = 874;

    explicit game_root(SettingOverrides overrides = {});
    ~game_root() override;

    // Loads the first part of the assets and enters the loader. Called once, when the root is
    // held by a shared_ptr (handlers hold it weakly).
    void start();

    // Every screen's nodes are made (the loader's at once, the rest a step every other frame).
    bool built() const { return next_build_step_ >= build_steps_.size(); }
    // What is left of the build, at once: the loader's fade never ends on half the game.
    void finish_building();

    // "loader" on frame 1, else the frame's label.
    std::string screen() const;
    // The loader found files missing or damaged and stays up with their names.
    bool load_failed() const { return load_failed_; }

    // --- children of the root that live across screens ---
    std::shared_ptr<engine::Shape> fadder;
    std::shared_ptr<guide_character> character;
    std::shared_ptr<popup_name_entry> popup_name;
    std::shared_ptr<intro_popup> popup_intro;
    std::shared_ptr<mood_popup> popup_mood;
    std::shared_ptr<too_fast_block> block_animation;
    std::shared_ptr<notification_strip> popup_show_notifications;
    std::shared_ptr<engine::Clip> btn_mute_unmute;  // frame 1 music on, frame 2 muted
    std::shared_ptr<engine::Bitmap> btn_fullscreen;
    std::shared_ptr<engine::Bitmap> btn_link1;
    std::shared_ptr<engine::Bitmap> btn_twitter;
    std::shared_ptr<engine::Bitmap> btn_facebook;

    // --- sound: the music and the table of effects (library names; empty until the title) ---
    std::string music = "loop_music";
    int channel = -1;
    std::string _sound_button, _sound_popup_text, _sound_popup_surprise, _sound_popup_score;
    std::string _sound_level_locked, _sound_level_unlocked;
    std::string _sound_star_appears, _sound_star_appears_2, _sound_star_appears_3, _sound_star_appears_4,
        _sound_star_appears_5;
    std::string _sound_money_earned, _sound_item_found, _sound_hint, _sound_hint_flashlight, _sound_wheel;
    // The custom pointer, 32 x 32 with a transparent background.
    engine::Image cursorNormalBitmapData;

    // --- fader ---
    void fade_to_black(std::function<void()> then) override;
    void fade_from_black(double seconds = 1) override;
    void hide_fadder() override;
    void goto_screen(const std::string& label) override;
    void prepare_screen(const std::string& label) override;
    void pojavise() override;
    void pojavise_over(engine::Node& game) override;
    void trgnise() override;
    engine::Node* root_node(const std::string& path) override;

    // --- the map's first visit ---
    void check_levels() override;
    // The unlocking pass (game_root_map.cpp).
    virtual void check_unlocked();
    void on_okay_dsa(engine::PointerEvent& e);
    void on_skip(engine::PointerEvent& e);
    void after_popup_intro(engine::PointerEvent& e);
    void after_popup_mood(engine::PointerEvent& e);
    void on_btn_back(engine::PointerEvent& e);
    void on_new_game(engine::PointerEvent& e);

    // --- the world map (game_root_map.cpp) ---
    std::shared_ptr<map_page> page_world, page1, page2, page3;
    std::shared_ptr<final_bonus_popup> popup_final_bonus;
    std::shared_ptr<engine::Bitmap> btn_back;
    color_adjust colorFilter;
    engine::ColorMatrix mMatrix = engine::color_matrix_identity();
    engine::PictureRef mColorMatrix;  // the background through mMatrix (baked); null when untinted
    // "all_worlds_from_right", "all_worlds_from_left", "open_btn_world1".."3", "show_final_score".
    void show_page(const std::string& worl) override;
    // "world1".."world3" tint the background; "all" removes the tint. `then` runs once the
    // world's pages are in (at once for "all").
    void set_bg(const std::string& worl, std::function<void()> then = {});
    // Releases the pages of the worlds not shown, each once its page is off the stage.
    void release_unseen_worlds();
    void goto_final_score();
    void set_level_button_stars(int round, int stars) override;
    level_select* level_button(unsigned round) const;  // 1 to 12
    world_select* world_button(unsigned world) const;  // 1 to 3
    bonus_select* bonus_button(unsigned world) const;  // 1 to 3; 4 is the final bonus

    // --- openers, subscribed to their events ---
    void show_level_score(const ScreenEvent& e);
    void show_surprise(const ScreenEvent& e);
    void show_slot(const ScreenEvent& e);
    // The map's games, from the games' table (game_table.h).
    void build_game(const struct game_entry& entry);  // one of the table's, made and put on the root
    void subscribe_games();
    void open_table_game(const struct game_entry& entry, const ScreenEvent& e);
    void open_table_game_now(const struct game_entry& entry, const ScreenEvent& e);
    void too_fast(const ScreenEvent& e);
    void show_notifications(const ScreenEvent& e);

    // --- hints, the walkthrough and the level score (game_root_play.cpp) ---
    std::shared_ptr<class bottom_gui> gui_bottom;
    std::shared_ptr<class flashlight_hint_clip> flashlight_hint;
    std::shared_ptr<class walkthrough_popup> popup_hint_normal, popup_hint_flashlight, popup_hint_selected,
        popup_buy_hint, mc_hint_specific_popup;
    std::shared_ptr<class level_score_popup> _level_score;
    std::shared_ptr<class top_gui> _gui_top;  // created once; shown on the map and the scenes
    // "normal hint", "flashlight hint", "selected item hint" or "buy hints".
    void show_walkthrough(const std::string& what) override;
    void after_normal_hint() override;
    void after_flashlight_hint() override;
    void after_selected_item_hint() override;
    void after_buy_hints() override;  // ends the walkthrough: the scene "level1" gets after_walkthrough()
    void build_play(int part);        // a step of the build (0 to 3): creates the nodes above as children
    void build_walkthrough_popups();
    void show_play_on(int frame);  // the HUD and the bar on the screens that show them
    void build_rewards(int part);  // a step of the build: the cups game (0) or the slot wheel (1)

    // --- sound and shell controls ---
    void play_sound(const std::string& sound_name) override;
    // The library sound a table field holds ("" before the title screen or for an unknown name).
    std::string sound_library(const std::string& sound_name) const;
    void mute_unmute_loop(engine::PointerEvent& e);
    void on_fullscreen_switch(engine::PointerEvent& e);
    void on_link(engine::PointerEvent& e);
    void on_twitter(engine::PointerEvent& e);
    void on_facebook(engine::PointerEvent& e);
    void on_link_2(engine::PointerEvent& e);
    void on_more_games(engine::PointerEvent& e);
    void hide_logo();

    // --- the end of the game (game_root_end.cpp) ---
    std::shared_ptr<class share_popup> _popup_fb_share;
    void after_score(engine::PointerEvent& e);
    void on_yes(engine::PointerEvent& e);
    void on_no(engine::PointerEvent& e);
    void on_more_game_1(engine::PointerEvent& e);
    void on_more_game_2(engine::PointerEvent& e);
    void on_more_game_3(engine::PointerEvent& e);

    // --- the roll-over effect and handler helpers for every part's buttons ---
    void on_link_roll_over(engine::PointerEvent& e);
    void on_link_roll_out(engine::PointerEvent& e);
    void add_roll_over(engine::Node& button) override;  // idempotent
    void remove_roll_over(engine::Node& button) override;
    // Makes `method` the one click handler of `button`, with a hand pointer.
    void on_click(engine::Node& button, void (game_root::*method)(engine::PointerEvent&));

    const char* class_name() const override { return "game_root"; }

    // The page groups a screen shows (by its frame label; "" gives none).
    static std::vector<std::string> groups_of_screen(const std::string& label);
    static std::vector<std::string> groups_of_frame(int frame);
    // Runs `then` once these groups are in; meanwhile a small indicator moves over the black.
    void when_ready(const std::vector<std::string>& groups, std::function<void()> then);

private:
    SettingOverrides overrides_;
    uint64_t key_listener_ = 0;
    const void* key_stage_ = nullptr;
    double loader_started_ms_ = 0;
    std::vector<std::function<void()>> build_steps_;
    size_t next_build_step_ = 0;
    bool build_step();           // the next step of the build; true once all have run
    double last_build_ms_ = -1;  // the game time of the frame the last step ran in
    size_t errors_shown_ = 0;
    bool scenes_checked_ = false;
    bool load_failed_ = false;
    std::vector<std::string> scene_errors_;  // what the scenes miss, found once loading is done
    bool name_popup_open_ = false;
    bool intro_popup_open_ = false;
    bool mood_popup_open_ = false;
    uint64_t error_fade_ = 0;
    bool streaming_ = false;
    bool textures_from_fade_ = false;  // the stream makes textures once the loader's fade is over
    bool waiting_for_rewards_ = false;
    std::shared_ptr<engine::Node> wait_indicator_;
    uint64_t wait_spin_ = 0;
    std::string next_scene() const;    // the scene of the first unlocked round
    std::string reward_pages() const;  // the group of the reward game after the round in play
    void start_streaming();
    bool stream_tick();  // false once the game has stopped on a damaged file
    void show_stop_message(const std::string& text);
    // Releases the groups neither resident (title, shell, map) nor in `wanted`, and asks for these.
    void keep_only(std::vector<std::string> wanted);
    std::vector<std::string> groups_to_enter(int frame) const;  // what the frame waits for
    void go_to_frame(int frame);                                // the frame once its groups are in
    void show_wait_indicator(bool on);

    std::shared_ptr<game_root> self();
    std::function<void()> guarded(std::function<void(game_root&)> fn);

    void build_children();
    void build_screens();
    void build_map();
    void show_map_on(int frame);
    void play_world_animation(map_page& page, engine::Node& button);
    map_page* map_page_of(unsigned world) const;  // 0 the overview, 1 to 3 a world's page
    map_button* map_button_at(const map_spot& spot) const;
    void open_as(map_button& button, button_status status);
    void open_final_bonus_popup();
    void enter_loader();
    bool loading_step();  // true when the loader is done
    void enter_intro();
    void enter_splash();
    void enter_level_select();
    void enter_scene(int frame);
    void build_end();
    void enter_levels_end();
    void enter_more_games();

    void open_name_popup();
    void show_intro_popup();
    void on_key(const std::string& key_name);
    void on_name_popup_down(engine::PointerEvent& e);
    void activate_fullscreen_button();

    void set_up_cursor();
    void start_music();
    void set_up_shell_controls();
    void create_sound_table();
    std::string* sound_field(const std::string& sound_name);
    void open_game(const ScreenEvent& e, const std::string& target,
                   std::function<void()> shown = {});  // `shown`: once opaque
};

}  // namespace game
