/*
 * Keeps the game's settings and progress and changes them in answer to bus events. Set-up goes
 * from defaults through the new-game state to the title state, which makes the two timers; the
 * subscribe calls connect the handlers to the bus. Handlers read loose JSON payloads, find records
 * in _rounds_levels by round number or level name, and may send further events for money, stars or
 * the level clock. The queries read the same table, so a status written by a handler changes their
 * next answer. A listener id of 0 means no tick handler is attached.
 */
#include "game/shell/root_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>
#include <utility>

#include "engine/node.h"
#include "engine/utf8.h"
#include "game/shell/deployment.h"
#include "game/shell/rounds_table.h"

namespace game {

void log_line(const std::string& line) { std::cerr << line << '\n'; }

namespace {

// Payloads are not validated: a key that is absent or of another kind reads as nothing.
std::optional<double> number_at(const nlohmann::json& p, const char* key) {
    if (!p.is_object()) return std::nullopt;
    auto it = p.find(key);
    if (it == p.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

std::optional<std::string> string_at(const nlohmann::json& p, const char* key) {
    if (!p.is_object()) return std::nullopt;
    auto it = p.find(key);
    if (it == p.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A Number taken as a uint: truncated, then wrapped modulo 2^32 (never undefined behaviour).
unsigned to_uint(double x) {
    // NaN and the infinities cannot be wrapped, so they give 0. Otherwise 4294967297.5 is cut to
    // 4294967297 and wraps to 1, and -1 gets 2^32 added and becomes 4294967295.
    if (!std::isfinite(x)) return 0;
    constexpr double two32 = 4294967296.0;
    double m = std::fmod(std::trunc(x), two32);
    if (m < 0) m += two32;
    return static_cast<unsigned>(static_cast<uint32_t>(m));
}

// Clamps before the cast, since casting a double outside int's range is undefined. 3.7 gives 3 and
// 1e12 gives the largest int, while NaN and the infinities give 0.
int stars_as_int(double stars) {
    if (!std::isfinite(stars)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::fmin(std::fmax(stars, lo), hi)));
}

// Whole numbers without a trailing ".0", for the trace.
std::string num(double x) {
    // The 1e15 limit keeps the cast well inside int64_t. 3.0 prints as "3" and 2.5 as "2.5"; NaN
    // goes through JSON, which has no such number, and prints as "null".
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15) return std::to_string(int64_t(x));
    return nlohmann::json(x).dump();
}

nlohmann::json record_json(const round_record& r) {
    return {{"_round", r._round},   {"level", r.level},       {"module", r.module},
            {"money", r.money},     {"stars", r.stars},       {"timee", r.timee},
            {"statuss", r.statuss}, {"accuracy", r.accuracy}, {"show_surprise", r.show_surprise}};
}

// The item's path while it lives; an empty record as at the start.
nlohmann::json last_clicked_json(const std::weak_ptr<engine::Node>& item) {
    auto n = item.lock();
    return n ? nlohmann::json(n->path()) : nlohmann::json::object();
}

nlohmann::json timer_json(const std::shared_ptr<engine::Timer>& t) {
    if (!t) return nullptr;
    return {{"running", t->running()}, {"count", t->current_count()}};
}

}  // namespace

root_state::root_state() : _dispatcher(GlobalDispatcher::getInstance()) {}

// Both tick handlers capture this, and the timers are shared and may outlive the state, so the
// handlers must come off first.
root_state::~root_state() { detach_timers(); }

void root_state::detach_timers() {
    // Listeners only: the clock may already be gone, and a timer without listeners is harmless.
    if (total_timer && total_tick_listener_) total_timer->remove_listener(total_tick_listener_);
    if (timer_lvl && lvl_tick_listener_) timer_lvl->remove_listener(lvl_tick_listener_);
    // The ids go back to 0 so that a second call does nothing and start_timer_lvl() can attach its
    // handler again.
    total_tick_listener_ = 0;
    lvl_tick_listener_ = 0;
}

// Writes each field without looking at what it holds, so overrides must be applied after this call
// or the defaults replace them.
void root_state::set_settings() {
    all_text = {true, true, true, true, true, true, true, false, true, false, false, false};
    music_volume = "0.25";
    has_character = "yes";
    character_type = "center";
    has_intro = "no";
    custom_cursor = "yes";
    silhouette_mode_color = 0xFFCC00;
    intro_text =
        "you are my guide through this adventure. We have a difficult task ahead so we need to be very "
        "careful. Our task is to unlock every world and gather the three special keys. With these keys we "
        "can unlock the final bonus game. Good luck.";
    next_game = deployment::next_game;
    end_screen_game_1 = deployment::further_game_1;
    end_screen_game_2 = deployment::further_game_2;
    end_screen_game_3 = deployment::further_game_3;
}

// Puts progress back to a new game. The hints, both times and the timers are left as they are;
// set_title_state() deals with those.
void root_state::set_initial_state() {
    user_name_entered = false;
    user_name = "";
    money = 0;
    keys = 0;
    total_stars = 0;
    all_stars = 60;
    total_stars_per_level = 5;
    ranks = {"Rookie", "Apprentice", "Collector", "Observer", "Expert"};
    moods = {"Sad", "Proud", "Happy"};
    current_rank = "";
    current_mood = moods[1];
    clicks_per_level = 0;
    hints_used_per_level = 0;
    puzzle_pieces_completed = 0;
    walkthrough_index = 1;
    walkthrough_end = false;
    is_in_walkthrough = false;
    last_opened_world = 0;
    level_to_play = 0;
    last_clicked_item.reset();
    _levels_completed.fill(false);
    _bonuses_completed.fill(false);
    _bonuses_completed_notif.fill(false);
    _worlds_completed_notif.fill(false);

    // Values follow the field order of round_record, so moving a field there means changing both
    // tables here. Round n sits at index n - 1: index 5 is round 6, "level2" in "normal". Only
    // round 1 starts unlocked.
    for (size_t i = 0; i < ROUNDS.size(); ++i)
        _rounds_levels[i] = {
            double(i + 1),          ROUNDS[i].level, ROUNDS[i].module, 0, 0, "00:00", i == 0 ? "unlocked" : "locked", 0,
            ROUNDS[i].show_surprise};
    // Bonus records take indexes 12 to 15. Their round 0 keeps them out of lookups by rounds 1 to
    // 12.
    for (int w = 1; w <= 4; ++w)
        _rounds_levels[size_t(11 + w)] = {0, "world" + std::to_string(w) + "_bonus", "", 0, 0, "", "locked", 0, ""};
}

// The name, page, image and share text are written without a check, so overrides of those four
// last only if applied after this call.
void root_state::set_title_state(engine::Clock& clock) {
    game_name = "Velmora";
    game_url = deployment::game_page;
    game_image = deployment::game_image;
    share_text = "Share this achievement with your friends.";
    hints = {3, 1, 1};
    total_time = 0;
    time_lvl = 0;

    // On a second visit the old handlers are removed while the pointers still reach their timers;
    // once the pointers are replaced, the stored ids would belong to timers no longer held.
    if (total_timer) total_timer->stop();
    if (timer_lvl) timer_lvl->stop();
    detach_timers();
    total_timer = engine::Timer::create(clock, 1000);
    // Only the total timer gets its handler and starts now; the level timer waits for
    // START_LEVEL_TIMER.
    timer_lvl = engine::Timer::create(clock, 1000);
    total_tick_listener_ = total_timer->add_listener([this] { on_total_timer_tick(); });
    total_timer->start();
}

void root_state::subscribe_table_handlers() {
    _dispatcher.subscribe(ScreenEvent::BONUS1_PIECE_COMPLETED, this, &root_state::puzzle_pieces_increases);
    _dispatcher.subscribe(ScreenEvent::SET_STARS_AND_SCORE, this, &root_state::set_stars_and_score);
    _dispatcher.subscribe(ScreenEvent::RESET_LEVEL_GOODS, this, &root_state::reset_level_goods);
    _dispatcher.subscribe(ScreenEvent::SET_LEVEL_STATUS, this, &root_state::set_level_status);
    _dispatcher.subscribe(ScreenEvent::SET_BONUS_STATUS, this, &root_state::set_bonus_status);
    _dispatcher.subscribe(ScreenEvent::SET_LEVEL_ACCURACY, this, &root_state::set_level_accuracy);
}

void root_state::subscribe_timer_handlers() {
    _dispatcher.subscribe(ScreenEvent::START_LEVEL_TIMER, this, &root_state::start_timer_lvl);
    _dispatcher.subscribe(ScreenEvent::RESTART_LEVEL_TIMER, this, &root_state::restart_timer_lvl);
}

void root_state::stop_total_timer() {
    if (!total_timer) return;
    total_timer->stop();
    if (total_tick_listener_) total_timer->remove_listener(total_tick_listener_);
    total_tick_listener_ = 0;
}

// ---------------------------------------------------------------- handlers

void root_state::set_level_status(const ScreenEvent& e) {
    log_line("set_level_status " + e.parameter.dump());
    auto round = number_at(e.parameter, "_round");
    auto status = string_at(e.parameter, "statuss");
    if (!round || !status) return;
    for (size_t i = 0; i < _rounds_levels.size(); ++i) {
        if (_rounds_levels[i]._round != *round) continue;
        _rounds_levels[i].statuss = *status;
        // Only the twelve round records have an entry; bonus records have round 0.
        if (*status == "completed" && i + 1 < _levels_completed.size()) _levels_completed[i + 1] = true;
    }
}

// Matches by level name because the bonus records all share round 0. The name should be a bonus
// one: "level1" would match rounds 1 and 7 alike.
void root_state::set_bonus_status(const ScreenEvent& e) {
    log_line("set_bonus_status " + e.parameter.dump());
    auto level = string_at(e.parameter, "_levelo");
    auto status = string_at(e.parameter, "statuss");
    if (!level || !status) return;
    for (auto& r : _rounds_levels)
        if (r.level == *level) r.statuss = *status;
}

void root_state::set_level_accuracy(const ScreenEvent& e) {
    log_line("set_level_accuracy " + e.parameter.dump());
    auto round = number_at(e.parameter, "_round");
    auto accuracy = number_at(e.parameter, "accuracy");
    if (!round || !accuracy) return;
    for (auto& r : _rounds_levels)
        if (r._round == *round) r.accuracy = *accuracy;
}

void root_state::set_stars_and_score(const ScreenEvent& e) {
    auto stars = number_at(e.parameter, "stars");
    auto prize = number_at(e.parameter, "money");
    auto timee = string_at(e.parameter, "timee");
    log_line("set_stars_and_score stars " + (stars ? num(*stars) : "none") + " money " +
             (prize ? num(*prize) : "none"));
    // The payload carries no round: it is always the one just played.
    for (auto& r : _rounds_levels) {
        if (r._round != double(level_to_play)) continue;
        // Each value is taken by itself, so a payload with stars alone leaves money and time as
        // they were.
        if (stars) r.stars = *stars;
        if (prize) r.money = *prize;
        if (timee) r.timee = *timee;
    }
    for (int n = 1; n <= 12; ++n) set_level_button_stars(n, stars_as_int(_rounds_levels[size_t(n - 1)].stars));
}

void root_state::reset_level_goods(const ScreenEvent& e) {
    log_line("reset_level_goods " + e.parameter.dump());
    if (auto round = number_at(e.parameter, "_round")) {
        for (auto& r : _rounds_levels) {
            if (r._round != *round) continue;
            // Take back what the previous play earned; a first play gives back 0. Status and
            // accuracy stay: a replayed round remains completed.
            _dispatcher.send(ScreenEvent(ScreenEvent::CHANGE_MONEY, {{"money", r.money}, {"mod", "lose"}}));
            // Cleared only after the event above is built, since its payload takes the amount from
            // r.money.
            r.stars = 0;
            r.money = 0;
            r.timee = "00:00";
        }
    }
    for (int n = 1; n <= 12; ++n) set_level_button_stars(n, 0);
    // Summed afresh instead of subtracting, so a repeated reset does no harm: with 4 and 5 stars
    // in rounds 1 and 2, resetting round 2 gives 4 both times.
    total_stars = 0;
    for (const auto& r : _rounds_levels) total_stars += r.stars;
    _dispatcher.send(ScreenEvent(ScreenEvent::UPDATE_STARS, {{"stars", total_stars}}));
}

void root_state::puzzle_pieces_increases(const ScreenEvent&) {
    puzzle_pieces_completed += 1;
    log_line("puzzle_pieces_increases " + num(puzzle_pieces_completed));
    // Tested for equality, so the end is sent on the twentieth piece and a further piece sends
    // nothing. set_initial_state() puts the count back to 0.
    if (puzzle_pieces_completed == 20) _dispatcher.send(ScreenEvent(ScreenEvent::END_BONUS1));
}

void root_state::start_timer_lvl(const ScreenEvent&) {
    if (!timer_lvl) {
        log_line("start_timer_lvl: no level timer before the title screen");
        return;
    }
    timer_lvl->start();
    // The stored id stops a second start event from attaching the handler twice, which would count
    // two seconds per tick.
    if (!lvl_tick_listener_) lvl_tick_listener_ = timer_lvl->add_listener([this] { on_timer_lvl_tick(); });
}

// Puts the level clock at zero and hides it. Counting does not resume here: the handler is off
// until the next START_LEVEL_TIMER attaches it.
void root_state::restart_timer_lvl(const ScreenEvent&) {
    if (timer_lvl) {
        timer_lvl->reset();
        if (lvl_tick_listener_) timer_lvl->remove_listener(lvl_tick_listener_);
    }
    lvl_tick_listener_ = 0;
    time_lvl = 0;
    _dispatcher.send(ScreenEvent(ScreenEvent::DISPLAY_LEVEL_TIMER, {{"showw", false}}));
}

void root_state::on_total_timer_tick() { total_time += 1; }

// Counts first and then shows, so the first tick displays "00:01". Each tick sends showw true,
// which undoes the false sent by a restart.
void root_state::on_timer_lvl_tick() {
    time_lvl += 1;
    _dispatcher.send(
        ScreenEvent(ScreenEvent::DISPLAY_LEVEL_TIMER, {{"timee", convertToHHMMSS(time_lvl)}, {"showw", true}}));
}

// ---------------------------------------------------------------- queries

std::string root_state::get_module_per_round(double _round, const std::string& level) const {
    std::string module;
    for (const auto& r : _rounds_levels) {
        if (r._round == _round && r.level == level) {
            module = r.module;
            break;
        }
    }
    log_line("get_module_per_round " + level + " -> \"" + module + "\"");
    return module;
}

unsigned root_state::get_item_index(const std::string& name) const {
    // Walks back over the digits at the end of the name: "item12" stops at index 4 and reads 12.
    // Digits elsewhere are ignored, and a name with none at the end gives 0.
    size_t start = name.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    unsigned index = 0;  // wraps like a uint on absurdly long numbers
    for (size_t i = start; i < name.size(); ++i) index = index * 10u + unsigned(name[i] - '0');
    return index;
}

// Round 1 gives true and round 2 false. A level_to_play of 0 meets the bonus records, whose text
// is empty, and gives false.
bool root_state::check_for_surprise() const {
    for (const auto& r : _rounds_levels)
        if (r._round == double(level_to_play) && r.show_surprise == "true") return true;
    return false;
}

// Looks for the first completed round with a locked one right after it: rounds 1 to 3 completed
// and 4 locked gives 3.
unsigned root_state::check_last_completed() const {
    // Only the twelve rounds count: the bonus records after them must not lengthen the run.
    for (size_t i = 0; i + 1 < 12; ++i)
        if (_rounds_levels[i].statuss == "completed" && _rounds_levels[i + 1].statuss == "locked")
            return unsigned(i + 1);
    // Reached when no such pair exists: twelve completed rounds have no locked one after them and
    // give 12, and a new game gives 0.
    for (size_t i = 0; i < 12; ++i)
        if (_rounds_levels[i].statuss != "completed") return 0;
    return 12;
}

// The later pass wins, so a completed world 2 bonus gives 3 whatever the world 1 bonus says. The
// other two bonuses are not looked at, and 3 is the highest answer.
unsigned root_state::check_last_unlocked_world() const {
    unsigned world = 1;
    for (const auto& r : _rounds_levels)
        if (r.level == "world1_bonus" && r.statuss == "completed") world = 2;
    for (const auto& r : _rounds_levels)
        if (r.level == "world2_bonus" && r.statuss == "completed") world = 3;
    log_line("check_last_unlocked_world " + std::to_string(world));
    return world;
}

// Ranks by the rounded mean of stars per completed round. 14 stars over 3 rounds is 4.67, which
// rounds to 5 and gives "Expert" and "Happy". The result is stored as well as returned.
std::string root_state::get_current_rank() {
    const double n = check_last_completed();
    // Halves round upwards; with n 0 this is no number at all and the rank stays.
    const double average = n == 0 ? std::numeric_limits<double>::quiet_NaN()
                                  : std::floor(total_stars * total_stars_per_level / (n * total_stars_per_level) + 0.5);
    // NaN fails each comparison, and a mean above 5 meets no branch either; in both cases the
    // earlier rank and mood stand.
    if (average == 5) {
        current_rank = ranks[4];
        current_mood = moods[2];
    } else if (average == 4) {
        current_rank = ranks[3];
        current_mood = moods[2];
    } else if (average == 3) {
        current_rank = ranks[2];
        current_mood = moods[1];
    } else if (average == 2) {
        current_rank = ranks[1];
        current_mood = moods[0];
    } else if (average == 1 || average == 0) {
        current_rank = ranks[0];
        current_mood = moods[0];
    }
    log_line("get_current_rank average " + num(average) + " rank " + current_rank);
    return current_rank;
}

// Ranks by the star total alone and stores the result over whatever get_current_rank() chose; 37
// stars gives "Apprentice". The mood is not changed.
std::string root_state::get_rank() {
    if (total_stars >= 50)
        current_rank = ranks[4];
    else if (total_stars >= 45)
        current_rank = ranks[3];
    else if (total_stars >= 40)
        current_rank = ranks[2];
    else if (total_stars >= 35)
        current_rank = ranks[1];
    else
        current_rank = ranks[0];
    return current_rank;
}

std::string root_state::get_mood() const { return current_mood; }

// ---------------------------------------------------------------- time formats

std::string root_state::doubleDigitFormat(unsigned num) {
    return num < 10 ? "0" + std::to_string(num) : std::to_string(num);
}

// 3725 leaves 125 after the whole hour, so 2 minutes, and 5 seconds over: "02:05".
std::string root_state::convertToHHMMSS(double seconds) {
    // Whole hours are dropped: the level timer never needs them.
    const double minutes = std::floor(std::fmod(seconds, 3600) / 60);
    const double secs = std::fmod(seconds, 60);
    return doubleDigitFormat(to_uint(minutes)) + ":" + doubleDigitFormat(to_uint(secs));
}

// Puts the hours that convertToHHMMSS() drops in front: 3725 gives "01:02:05". Under an hour there
// is no hour part, so 125 gives "02:05".
std::string root_state::convert_total_time(double seconds) {
    const double hours = std::floor(seconds / 3600);
    if (hours == 0) return convertToHHMMSS(seconds);
    return doubleDigitFormat(to_uint(hours)) + ":" + convertToHHMMSS(seconds);
}

// ---------------------------------------------------------------- state dump

nlohmann::json root_state::state_json() const {
    nlohmann::json rounds = nlohmann::json::array();
    for (const auto& r : _rounds_levels) rounds.push_back(record_json(r));
    return {
        {"all_text", all_text},
        {"music_volume", music_volume},
        {"has_character", has_character},
        {"character_type", character_type},
        {"has_intro", has_intro},
        {"custom_cursor", custom_cursor},
        {"silhouette_mode_color", silhouette_mode_color},
        {"intro_text", intro_text},
        {"next_game", next_game},
        {"end_screen_game_1", end_screen_game_1},
        {"end_screen_game_2", end_screen_game_2},
        {"end_screen_game_3", end_screen_game_3},
        {"game_name", game_name},
        {"game_url", game_url},
        {"game_image", game_image},
        {"share_text", share_text},
        {"user_name_entered", user_name_entered},
        {"user_name", user_name},
        {"money", money},
        {"keys", keys},
        {"total_stars", total_stars},
        {"all_stars", all_stars},
        {"total_stars_per_level", total_stars_per_level},
        {"ranks", ranks},
        {"moods", moods},
        {"current_rank", current_rank},
        {"current_mood", current_mood},
        {"clicks_per_level", clicks_per_level},
        {"hints_used_per_level", hints_used_per_level},
        {"puzzle_pieces_completed", puzzle_pieces_completed},
        {"walkthrough_index", walkthrough_index},
        {"walkthrough_end", walkthrough_end},
        {"is_in_walkthrough", is_in_walkthrough},
        {"last_opened_world", last_opened_world},
        {"level_to_play", level_to_play},
        {"last_clicked_item", last_clicked_json(last_clicked_item)},
        {"_levels_completed", _levels_completed},
        {"_bonuses_completed", _bonuses_completed},
        {"_bonuses_completed_notif", _bonuses_completed_notif},
        {"_worlds_completed_notif", _worlds_completed_notif},
        {"_rounds_levels", rounds},
        {"hints", hints},
        {"total_time", total_time},
        {"time_lvl", time_lvl},
        {"total_timer", timer_json(total_timer)},
        {"timer_lvl", timer_json(timer_lvl)},
        {"music_on", music_on},
        {"volumeAdjust", volumeAdjust},
    };
}

namespace {
bool blank(int32_t cp) {
    return (cp >= 0x09 && cp <= 0x0d) || cp == 0x20 || cp == 0xa0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200f) ||
           (cp >= 0x2028 && cp <= 0x202f) || cp == 0x205f || cp == 0x2060 || (cp >= 0x2066 && cp <= 0x2069) ||
           cp == 0x3000 || cp == 0xfeff;
}
}  // namespace

std::string root_state::trimmed_name(const std::string& typed) {
    // Offsets are in bytes. Starting first at the end and last at 0 makes an empty or all-blank
    // name fail the test at the return.
    size_t at = 0, first = typed.size(), last = 0;
    for (const engine::U8Char& ch : engine::utf8_chars(typed)) {
        // first keeps the lowest non-blank offset and last moves past each non-blank character, so
        // inner blanks survive: "  ab c " gives 2 and 6, hence "ab c". Whole characters are
        // measured, so the cut cannot split one.
        if (!blank(ch.cp)) {
            first = std::min(first, at);
            last = at + ch.bytes.size();
        }
        at += ch.bytes.size();
    }
    return first < last ? typed.substr(first, last - first) : std::string();
}

}  // namespace game
