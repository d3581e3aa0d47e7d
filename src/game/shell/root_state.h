#pragma once
// The shared state of the game: settings, progress, the rounds table, the root's bus handlers,
// its queries and its two timers. The root inherits it (through root_services); every part reads and writes these
// fields directly.
//
// Fields hold neutral values until the loader calls set_settings() and set_initial_state(), and
// the title screen calls set_title_state().
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/clock.h"
#include "game/events/bus_listener.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"

namespace engine {
class Node;
}

namespace game {

// Developer trace, one line to stderr.
void log_line(const std::string& line);

struct round_record {
    double _round = 0;   // 1 to 12; 0 in the bonus records
    std::string level;   // "level1".."level6", or "world1_bonus".."world4_bonus"
    std::string module;  // play mode; "" in bonus records
    double money = 0;
    double stars = 0;
    std::string timee;    // mm:ss; "" in bonus records
    std::string statuss;  // "unlocked", "locked" or "completed"
    double accuracy = 0;
    std::string show_surprise;  // "true", "false", or "" in bonus records
};

struct root_state : bus_listener {
    root_state();
    root_state(const root_state&) = delete;
    root_state& operator=(const root_state&) = delete;
    ~root_state() override;

    // --- settings (loader; the last four on the title screen) ---
    std::array<bool, 12> all_text{};
    std::string music_volume;
    std::string has_character;
    std::string character_type;
    std::string has_intro;
    std::string custom_cursor;
    unsigned silhouette_mode_color = 0;
    std::string intro_text;
    std::string next_game;
    std::string end_screen_game_1;
    std::string end_screen_game_2;
    std::string end_screen_game_3;
    std::string game_name;
    std::string game_url;
    std::string game_image;
    std::string share_text;

    // --- state ---
    bool user_name_entered = false;
    std::string user_name;
    double money = 0;
    double keys = 0;
    double total_stars = 0;
    double all_stars = 0;
    double total_stars_per_level = 0;
    std::array<std::string, 5> ranks;
    std::array<std::string, 3> moods;
    std::string current_rank;
    std::string current_mood;
    double clicks_per_level = 0;
    double hints_used_per_level = 0;
    double puzzle_pieces_completed = 0;
    double walkthrough_index = 0;
    bool walkthrough_end = false;
    bool is_in_walkthrough = false;
    unsigned last_opened_world = 0;
    unsigned level_to_play = 0;
    // The scene item clicked last; held weakly, as a scene's nodes go when the scene does.
    std::weak_ptr<engine::Node> last_clicked_item;
    std::array<bool, 13> _levels_completed{};  // entry 0 unused
    std::array<bool, 5> _bonuses_completed{};  // entry 0 unused
    std::array<bool, 5> _bonuses_completed_notif{};
    std::array<bool, 5> _worlds_completed_notif{};
    std::array<round_record, 16> _rounds_levels{};
    std::array<double, 3> hints{};  // normal, flashlight, specific item
    double total_time = 0;
    double time_lvl = 0;
    std::shared_ptr<engine::Timer> total_timer;
    std::shared_ptr<engine::Timer> timer_lvl;

    // --- shell sound state (written by the title screen and the mute button) ---
    bool music_on = false;
    double volumeAdjust = 0;  // music volume as a number

    GlobalDispatcher& _dispatcher;

    // --- set-up ---
    void set_settings();
    void set_initial_state();  // state fields and the rounds table
    // Title fields, hints 3,1,1, both times 0; creates both timers on `clock` and starts the
    // total timer.
    void set_title_state(engine::Clock& clock);
    void subscribe_table_handlers();  // loader
    void subscribe_timer_handlers();  // title screen
    // The final score screen stops the total timer and detaches its tick handler.
    void stop_total_timer();

    // --- bus handlers ---
    void set_level_status(const ScreenEvent& e);
    void set_bonus_status(const ScreenEvent& e);
    void set_level_accuracy(const ScreenEvent& e);
    void set_stars_and_score(const ScreenEvent& e);
    void reset_level_goods(const ScreenEvent& e);
    void puzzle_pieces_increases(const ScreenEvent& e);
    void start_timer_lvl(const ScreenEvent& e);
    void restart_timer_lvl(const ScreenEvent& e);

    // --- timer ticks ---
    void on_total_timer_tick();
    void on_timer_lvl_tick();

    // --- queries ---
    std::string get_module_per_round(double _round, const std::string& level) const;
    unsigned get_item_index(const std::string& name) const;
    bool check_for_surprise() const;
    unsigned check_last_completed() const;
    unsigned check_last_unlocked_world() const;
    std::string get_current_rank();
    std::string get_rank();
    std::string get_mood() const;

    // --- time formats ---
    static std::string doubleDigitFormat(unsigned num);
    static std::string convertToHHMMSS(double seconds);
    static std::string convert_total_time(double seconds);
    // A typed name without the blanks at its ends: spaces, zero-width characters and direction
    // marks; "" when nothing else is left.
    static std::string trimmed_name(const std::string& typed);

    // Every setting and state field by its own name (the script driver's `state`).
    nlohmann::json state_json() const;

    // The map's level buttons override this to redraw a button's stars (round 1 to 12).
    virtual void set_level_button_stars(int /*round*/, int /*stars*/) {}

private:
    uint64_t total_tick_listener_ = 0;
    uint64_t lvl_tick_listener_ = 0;
    void detach_timers();
};

}  // namespace game
