/*
 * Lays out the top bar and keeps its counters in step with the game. The constructor only builds
 * and places parts; init, once the HUD is under the root, fills them from the root's state and
 * subscribes to screen events. Money changes and earned stars are written back to the root here,
 * while the star, key, rank and timer events only change what is shown. One particle effect is
 * shared and moves to the counter that needs it.
 */
#include "game/ui/top_gui.h"

#include <iterator>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
// Left to right across the bar: money, stars, keys, the name or rank, the timer, the mood.
constexpr float MARGIN = 8;
constexpr float MOOD_W = 64;
constexpr float ROW_Y = top_gui::HEIGHT / 2;

// Gives 0 for a value that is missing or of another type, so a malformed event reads as no amount.
// contains comes before operator[], which is undefined for a missing key of a const json object.
double number_in(const nlohmann::json& p, const char* key) {
    return p.is_object() && p.contains(key) && p[key].is_number() ? p[key].get<double>() : 0.0;
}

std::string string_in(const nlohmann::json& p, const char* key) {
    return p.is_object() && p.contains(key) && p[key].is_string() ? p[key].get<std::string>() : std::string();
}

bool flag_in(const nlohmann::json& p, const char* key) {
    return p.is_object() && p.contains(key) && p[key].is_boolean() && p[key].get<bool>();
}
}  // namespace

top_gui::top_gui() : engine::Clip(1) {
    name = "_gui_top";
    stop();

    gr = make_decoration();
    gr->name = "gr";
    gr->add_child(art::picture("hud_bar", "bar"));
    add_child(gr);

    mc_money = engine::make<hud_money_counter>();
    mc_stars = engine::make<hud_stars_counter>();
    mc_keys = engine::make<hud_keys_counter>();
    mc_rank = engine::make<hud_rank_counter>();
    mc_timer = engine::make<hud_timer_counter>();
    hud_counter* row[] = {mc_money.get(), mc_stars.get(), mc_keys.get(), mc_rank.get(), mc_timer.get()};
    // The mood meter is the sixth item, so five gaps, one after each counter, share what the slots
    // and both margins leave.
    float used = MOOD_W;
    for (auto* c : row) used += c->slot_width;
    const float gap = (art::STAGE_W - 2 * MARGIN - used) / float(std::size(row));
    float left = MARGIN;
    for (auto* c : row) {
        c->x = left + c->slot_width / 2;
        c->y = ROW_Y;
        add_child(c->shared_from_this());
        left += c->slot_width + gap;
    }

    prog = engine::make<mood_meter>();
    // Here left is STAGE_W - 8 - 64, whatever the slot widths, so the meter's slot ends 8 units
    // before the stage edge.
    prog->x = left + MOOD_W / 2;
    prog->y = ROW_Y;
    add_child(prog);

    money_animation_particles = make_money_effect();
    money_animation_particles->name = "money_animation_particles";
    money_animation_particles->x = mc_money->x;
    money_animation_particles->y = mc_money->y;
    money_animation_particles->ignore_pointer();
    add_child(money_animation_particles);
}

root_services* top_gui::root_of_hud() const { return find_root(this); }

// May be called repeatedly: without a root it logs and changes nothing, and after one success it
// returns early, so no event is subscribed twice.
void top_gui::init() {
    root_services* root = root_of_hud();
    if (inited_) return;
    if (!root) {
        log_line("top_gui: init before the HUD is under the root; waiting for the next call");
        return;
    }
    inited_ = true;
    _dispatcher = &GlobalDispatcher::getInstance();
    prog->attach_pointer();
    show_money(*root);
    mc_rank->counter_rank->set_text(root->current_rank);
    prog->set_mood(root->moods[1]);
    // The other counters start from the state too, so that none is blank before its event.
    mc_stars->counter_stars->set_text(plain_number(root->total_stars) + "/" + plain_number(root->all_stars));
    mc_keys->counter_keys->set_text(plain_number(root->keys));
    mc_timer->counter_timer->set_text("00:00");
    _dispatcher->subscribe(ScreenEvent::CHANGE_MONEY, this, &top_gui::change_money);
    _dispatcher->subscribe(ScreenEvent::UPDATE_STARS, this, &top_gui::update_stars);
    _dispatcher->subscribe(ScreenEvent::UPDATE_KEYS, this, &top_gui::update_keys);
    _dispatcher->subscribe(ScreenEvent::UPDATE_RANK, this, &top_gui::update_rank);
    _dispatcher->subscribe(ScreenEvent::DISPLAY_LEVEL_TIMER, this, &top_gui::display_level_timer);
    gr->ignore_pointer();
}

void top_gui::show_money(const root_services& root) {
    mc_money->counter_money->set_text("$" + plain_number(root.money));
}

void top_gui::burst_at(const hud_counter& counter) {
    money_animation_particles->x = counter.x;
    money_animation_particles->y = counter.y;
    money_animation_particles->start();
}

void top_gui::change_money(const ScreenEvent& e) {
    root_services* root = root_of_hud();
    if (!root) return;
    const double amount = number_in(e.parameter, "money");
    const std::string mod = string_in(e.parameter, "mod");
    const bool animated = mod == "earn" || mod == "spend";
    if (animated) {
        burst_at(*mc_money);
        log_line("top_gui: " + mod + " " + plain_number(amount));
    }
    // A mod other than "earn" subtracts, but only "earn" and "spend" animate and log. With 100 in
    // hand and an amount of 30, earn gives 130, spend gives 70, and no mod gives 70 without
    // effects.
    root->money += mod == "earn" ? amount : -amount;
    show_money(*root);
    if (animated) {
        mc_money->play_counting();
        mc_money->play_falling();
    }
}

void top_gui::update_stars(const ScreenEvent& e) {
    root_services* root = root_of_hud();
    if (!root) return;
    mc_stars->play_falling();
    // The event's own number is shown and total_stars is left alone; only the figure after the
    // slash comes from the root.
    mc_stars->counter_stars->set_text(plain_number(number_in(e.parameter, "stars")) + "/" +
                                      plain_number(root->all_stars));
}

void top_gui::update_keys(const ScreenEvent& e) {
    mc_keys->play_falling();
    mc_keys->counter_keys->set_text(plain_number(number_in(e.parameter, "keys")));
}

void top_gui::update_rank(const ScreenEvent& e) {
    mc_rank->counter_rank->set_text(string_in(e.parameter, "rank"));
    // The rank text has changed even without a root; the mood needs one, because get_mood is asked
    // of it.
    if (root_services* root = root_of_hud()) prog->set_mood(root->get_mood());
}

void top_gui::display_level_timer(const ScreenEvent& e) {
    // flag_in is false unless the parameter is an object, so contains runs only on one. Without a
    // true showw the display goes back to 00:00.
    const bool shown = flag_in(e.parameter, "showw") && e.parameter.contains("timee");
    mc_timer->counter_timer->set_text(shown ? string_in(e.parameter, "timee") : "00:00");
}

// Raises the root's total directly, without an event: 4 of 30 stars plus 2 gives a total of 6 and
// the label 6/30.
void top_gui::earn_stars(double star) {
    root_services* root = root_of_hud();
    if (!root) return;
    burst_at(*mc_stars);
    root->total_stars += star;
    mc_stars->counter_stars->set_text(plain_number(root->total_stars) + "/" + plain_number(root->all_stars));
    mc_stars->play_counting();
    mc_stars->play_falling();
}

}  // namespace game
