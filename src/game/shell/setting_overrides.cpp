/*
 * Checks named settings given as text and writes them into the root's state. One table ties each
 * name to a kind of value and to the field that holds it; check_setting() uses the kind alone and
 * needs no root, while apply_settings() repeats that check and then writes through the field
 * pointer. Overrides must come after the state's own set-up calls, which overwrite the same
 * fields.
 */
#include "game/shell/setting_overrides.h"

#include <cstdlib>
#include <map>

#include "game/shell/root_state.h"

namespace game {

namespace {

enum class kind { text, flag, volume, colour };

// Each table entry sets one of the two pointers. Flags and volumes are kept as text too, so only
// the colour uses number.
struct setting {
    kind k;
    std::string root_state::*text = nullptr;
    unsigned root_state::*number = nullptr;
};

const std::map<std::string, setting>& settings() {
    static const std::map<std::string, setting> table = {
        {"music_volume", {kind::volume, &root_state::music_volume}},
        {"has_character", {kind::flag, &root_state::has_character}},
        {"character_type", {kind::text, &root_state::character_type}},
        {"has_intro", {kind::flag, &root_state::has_intro}},
        {"custom_cursor", {kind::flag, &root_state::custom_cursor}},
        {"silhouette_mode_color", {kind::colour, nullptr, &root_state::silhouette_mode_color}},
        {"intro_text", {kind::text, &root_state::intro_text}},
        {"next_game", {kind::text, &root_state::next_game}},
        {"end_screen_game_1", {kind::text, &root_state::end_screen_game_1}},
        {"end_screen_game_2", {kind::text, &root_state::end_screen_game_2}},
        {"end_screen_game_3", {kind::text, &root_state::end_screen_game_3}},
        {"game_name", {kind::text, &root_state::game_name}},
        {"game_url", {kind::text, &root_state::game_url}},
        {"game_image", {kind::text, &root_state::game_image}},
        {"share_text", {kind::text, &root_state::share_text}},
    };
    return table;
}

// Decimal, or hexadecimal after "0x" or "#", up to 0xFFFFFF.
bool parse_colour(const std::string& v, unsigned& out) {
    std::string digits = v;
    int base = 10;
    if (digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0) {
        digits = digits.substr(2);
        base = 16;
    } else if (digits.rfind('#', 0) == 0) {
        digits = digits.substr(1);
        base = 16;
    }
    // The empty test also protects digits[0] below. Eight digits at most, even in hexadecimal, fit
    // a 32-bit unsigned long, so strtoul cannot overflow.
    if (digits.empty() || digits.size() > 8) return false;
    char* end = nullptr;
    unsigned long n = std::strtoul(digits.c_str(), &end, base);
    // strtoul accepts a sign and would wrap "-1" to a huge number, so signs are refused. out is
    // written only on success.
    if (*end != '\0' || digits[0] == '-' || digits[0] == '+' || n > 0xFFFFFFul) return false;
    out = unsigned(n);
    return true;
}

bool parse_volume(const std::string& v) {
    if (v.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // The whole text must be used up, so "0.5x" fails. NaN fails both comparisons and is refused
    // too.
    return *end == '\0' && d >= 0 && d <= 1;
}

}  // namespace

bool check_setting(const std::string& name, const std::string& value, std::string& error) {
    auto it = settings().find(name);
    if (it == settings().end()) {
        error = "unknown setting " + name;
        return false;
    }
    // Only receives the parsed value, which is then dropped; apply_settings() parses again into
    // the real field.
    unsigned colour = 0;
    switch (it->second.k) {
        case kind::text:
            return true;
        case kind::flag:
            if (value == "yes" || value == "no") return true;
            error = "setting " + name + " takes yes or no, not \"" + value + "\"";
            return false;
        case kind::volume:
            if (parse_volume(value)) return true;
            error = "setting " + name + " takes a number from 0 to 1, not \"" + value + "\"";
            return false;
        case kind::colour:
            if (parse_colour(value, colour)) return true;
            error = "setting " + name + " takes a colour such as 16763904 or 0xFFCC00, not \"" + value + "\"";
            return false;
    }
    return false;
}

void apply_settings(root_state& root, const SettingOverrides& overrides) {
    for (auto& [name, value] : overrides) {
        std::string error;
        // A bad entry is logged and skipped, and the remaining overrides still apply.
        if (!check_setting(name, value, error)) {
            log_line("settings: " + error);
            continue;
        }
        // The check has already found this name in the table, so at() does not throw.
        const setting& s = settings().at(name);
        if (s.text)
            root.*s.text = value;
        else if (s.number)
            parse_colour(value, root.*s.number);
        log_line("settings: " + name + " = " + value);
    }
}

}  // namespace game
