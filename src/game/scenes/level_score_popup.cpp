/*
 * Draws the result of a finished round and plays it out on a clock. The calls go in order: `init`
 * clears the last result, `start_count` rates the time and schedules the stars, the texts and the
 * reward, and `earn_money_and_stars` sends the result out and arms Continue. `on_continue` then
 * picks the next screen and shrinks the popup away. The time, the missed clicks and the round
 * number are read from the root, so without a root these steps do nothing. `stars` and `money` are
 * set once in `start_count` and carry the rating to the later steps.
 */
#include "game/scenes/level_score_popup.h"

#include <cmath>

#include "engine/runtime.h"
#include "game/art/hint_art.h"
#include "game/art/shell_art.h"
#include "game/scenes/level_score_popup_art.h"
#include "game/shell/root_services.h"
#include "game/ui/hud_counter.h"
#include "game/ui/top_gui.h"

namespace game {

namespace {
constexpr float STAR_SIZE = 54;
constexpr float STAR_Y = -82;
constexpr float STAR_GAP = 62;
constexpr float ROW_Y0 = -24, ROW_STEP = 29;
constexpr float ICON_X = -150, TEXT_X = -126, TEXT_W = 300;
constexpr float RANK_Y = 104;
// Indexed by star number minus one, so it needs one entry for each of the five stars.
constexpr const char* STAR_SOUNDS[5] = {"_sound_star_appears", "_sound_star_appears_2", "_sound_star_appears_3",
                                        "_sound_star_appears_4", "_sound_star_appears_5"};

std::shared_ptr<engine::TextField> row_text(const std::string& n, float row) {
    auto t = engine::make<engine::TextField>(
        "", art::text_format(art::UI_FONT, 17, engine::Color::rgb(art::PANEL_TEXT), engine::TextAlign::Left), TEXT_W);
    t->name = n;
    t->x = TEXT_X;
    // The text sits 11 above the y of its row's icon: for row 2 the icon is at -24 + 2 * 29 = 34
    // and the text at 23.
    t->y = ROW_Y0 + row * ROW_STEP - 11;
    return t;
}

std::shared_ptr<effect_clip> row_counting(const std::string& n, float row) {
    auto fx = make_plain_effect("fx_counting");
    fx->name = n;
    fx->x = 40;
    fx->y = ROW_Y0 + row * ROW_STEP;
    // The effect lies over the popup and must not take pointer events from what is under it.
    fx->ignore_pointer();
    return fx;
}
}  // namespace

level_score_popup::level_score_popup() : _dispatcher(GlobalDispatcher::getInstance()) {
    name = "_level_score";
    x = 437;
    y = PARKED_Y;
    add_child(art::picture("popup_panel_score", "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    add_child(
        art::centred_text("title", "Level complete!", art::text_format(art::TITLE_FONT, 34, brown), 400, 0, -136));

    auto socket = score_art::star_socket(STAR_SIZE);
    auto gold = score_art::star(STAR_SIZE);
    for (int j = 0; j < 5; ++j) {
        // Counts from the middle slot, so the stars stand at -124, -62, 0, 62 and 124.
        const float sx = (float(j) - 2) * STAR_GAP;
        // The middle star stands a little higher, as on a podium.
        const float sy = STAR_Y - (j == 2 ? 6.f : j == 1 || j == 3 ? 2.f : 0.f);
        auto slot = engine::make<engine::Bitmap>(socket);
        slot->name = "socket_" + std::to_string(j + 1);
        slot->x = sx;
        slot->y = sy;
        add_child(slot);
        // The gold star is added after its socket at the same spot and so covers it. It starts at
        // scale 0, which leaves the empty socket in view until `show_star` grows it.
        s[size_t(j)] = engine::make<engine::Bitmap>(gold);
        s[size_t(j)]->name = "s" + std::to_string(j + 1);
        s[size_t(j)]->x = sx;
        s[size_t(j)]->y = sy;
        s[size_t(j)]->scale_x = s[size_t(j)]->scale_y = 0;
        add_child(s[size_t(j)]);
        s_a[size_t(j)] = make_plain_effect("fx_star");
        s_a[size_t(j)]->name = "s" + std::to_string(j + 1) + "_a";
        s_a[size_t(j)]->x = sx;
        s_a[size_t(j)]->y = sy;
        s_a[size_t(j)]->ignore_pointer();
        add_child(s_a[size_t(j)]);
    }

    // The four result lines, each with its icon.
    struct icon_row {
        engine::PictureRef picture;
        float scale;
    };
    // The order must match the rows of the texts below: time, hints, money, accuracy. The HUD
    // pictures are scaled down to fit the rows, while the hint faces are painted at 30 and need no
    // scaling.
    icon_row icons[4] = {{engine::rt().assets.picture("hud_icon_timer"), 0.68f},
                         {paint::picture(hint_art::hint_face(hint_art::icon::magnifier, 30)), 1},
                         {engine::rt().assets.picture("hud_icon_money"), 0.68f},
                         {paint::picture(hint_art::hint_face(hint_art::icon::target, 30)), 1}};
    for (int i = 0; i < 4; ++i) {
        auto icon = engine::make<engine::Bitmap>(icons[i].picture);
        icon->name = "icon_" + std::to_string(i + 1);
        icon->x = ICON_X;
        icon->y = ROW_Y0 + float(i) * ROW_STEP;
        icon->scale_x = icon->scale_y = icons[i].scale;
        add_child(icon);
    }
    counter_timer = row_text("counter_timer", 0);
    counter_hints = row_text("counter_hints", 1);
    counter_moneys = row_text("counter_moneys", 2);
    counter_accuracy = row_text("counter_accuracy", 3);
    for (auto* t : {&counter_timer, &counter_hints, &counter_moneys, &counter_accuracy}) add_child(*t);
    timer_counting = row_counting("timer_counting", 0);
    hint_counting = row_counting("hint_counting", 1);
    bonus_counting = row_counting("bonus_counting", 2);
    accuracy_counting = row_counting("accuracy_counting", 3);
    for (auto* fx : {&timer_counting, &hint_counting, &bonus_counting, &accuracy_counting}) add_child(*fx);

    // The rank in a groove, as on the top HUD.
    add_child(art::picture("hud_slot_wide", "rank_slot", 12, RANK_Y));
    auto rank_icon = art::picture("hud_icon_rank", "rank_icon", -92, RANK_Y);
    add_child(rank_icon);
    counter_rank = art::centred_text(
        "counter_rank", "...",
        art::text_format(art::UI_FONT, 17, engine::Color::rgb(0xffe2a0), engine::TextAlign::Center, true), 160, 22,
        RANK_Y - 1);
    add_child(counter_rank);

    btn_continue = engine::make<label_button>("btn_continue", "button_medium_green", "Continue");
    btn_continue->y = 153;
    // Invisible and without a click handler until the reward step, so the popup can't be left
    // before the result is booked.
    btn_continue->alpha = 0;
    add_child(btn_continue);
}

root_services* level_score_popup::root() const { return find_root(this); }

// Wraps a delayed call so that it runs only while the popup still exists. It relies on
// `weak_from_this`, so the popup must already be held by a shared pointer; in the constructor the
// call would silently never run.
std::function<void()> level_score_popup::guarded(std::function<void(level_score_popup&)> fn) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    return [weak, fn = std::move(fn)] {
        if (auto p = weak.lock()) fn(static_cast<level_score_popup&>(*p));
    };
}

// The limits are inclusive: 60 s gives five stars, 60.5 s four, and anything above 120 s one. A
// finished round never gets zero.
int level_score_popup::get_stars_from_time_per_level(double t) {
    if (t <= 60) return 5;
    if (t <= 80) return 4;
    if (t <= 100) return 3;
    if (t <= 120) return 2;
    return 1;
}

double level_score_popup::money_for_stars(int n) {
    switch (n) {
        case 5:
            return 2000;
        case 4:
            return 1500;
        case 3:
            return 1000;
        case 2:
            return 500;
        default:
            return 100;
    }
}

// Leaves time for the last star to start. With three stars they start at 0, 500 and 1000 ms and
// the reward comes at 2000; with five the last starts at 2000 and the reward follows at 2500.
double level_score_popup::reward_delay_ms(int n) {
    switch (n) {
        case 5:
        case 4:
            return 2500;
        case 3:
            return 2000;
        case 2:
            return 1500;
        default:
            return 1000;
    }
}

// The 10 in the divisor makes a round without misses exactly 100 and keeps the division from zero.
// Five misses give 1000 / 15 = 66.7, so 67; ten give 50.
double level_score_popup::accuracy_for(double misses) { return std::floor(1000 / (misses + 10) + 0.5); }

// Must run before `start_count`, since the popup is reused from round to round. `level` and
// `module` are only kept for the SHOW_SURPRISE event that Continue may send.
void level_score_popup::init(const std::string& level_name, const std::string& module_name) {
    level = level_name;
    module = module_name;
    for (auto& star : s) star->scale_x = star->scale_y = 0;
    btn_continue->alpha = 0;
    // The hover handlers go as well as the click, so that they don't pile up when the reward step
    // adds them again.
    btn_continue->off_all(engine::PointerType::Click);
    btn_continue->off_all(engine::PointerType::Over);
    btn_continue->off_all(engine::PointerType::Out);
    btn_continue->button_mode = false;
    stars = 0;
    money = 0;
    for (auto* t : {&counter_timer, &counter_hints, &counter_moneys, &counter_accuracy}) (*t)->set_text("");
    counter_rank->set_text("...");
    art::centre_text(*counter_rank, 22, RANK_Y - 1);
}

void level_score_popup::start_count() {
    root_services* r = root();
    if (!r) return;
    const int n = get_stars_from_time_per_level(r->time_lvl);
    stars = n;
    // Set before anything is scheduled, because the text callback and the reward step both read
    // it.
    money = money_for_stars(n);
    log_line("start_count: time " + plain_number(r->time_lvl) + " s, " + std::to_string(n) + " stars");
    auto& clock = engine::rt().clock;
    // The first star comes at once; star j follows (j - 1) * 500 ms later.
    show_star(1);
    for (int j = 2; j <= n; ++j)
        clock.delay(double(j - 1) * STAR_STEP_MS, guarded([j](level_score_popup& p) { p.show_star(j); }));
    clock.delay(reward_delay_ms(n), guarded([](level_score_popup& p) { p.earn_money_and_stars(); }));

    counter_timer->set_text("Level time: ...");
    counter_hints->set_text("Hint used: ...");
    counter_moneys->set_text("Bonus money: ...");
    counter_accuracy->set_text("Accuracy: ...");
    counter_rank->set_text("...");
    art::centre_text(*counter_rank, 22, RANK_Y - 1);
    for (auto* fx : {&timer_counting, &hint_counting, &bonus_counting, &accuracy_counting}) (*fx)->start();

    // Fills in the results after 300 ms of "...". This has to come before the reward step, at 1000
    // ms or later, because that step restarts the level timer that the time line shows.
    clock.delay(TEXT_DELAY_MS, guarded([](level_score_popup& p) {
                    root_services* root = p.root();
                    if (!root) return;
                    p.counter_timer->set_text("Level time: " + p.level_timer_text());
                    p.counter_hints->set_text("Hint used: " + plain_number(root->hints_used_per_level));
                    p.counter_moneys->set_text("Bonus money: $" + plain_number(p.money));
                    p.counter_accuracy->set_text("Accuracy: " + plain_number(p.get_accuracy_per_level()) + "%");
                }));
}

// `j` runs from 1 to 5, while the arrays and the sounds start at 0.
void level_score_popup::show_star(int j) {
    auto& star = s[size_t(j - 1)];
    engine::rt().tweens.scale_to(star.get(), 1, 1, engine::Ease::ElasticOut);
    s_a[size_t(j - 1)]->start();
    if (root_services* r = root()) r->play_sound(STAR_SOUNDS[j - 1]);
}

// Prefers the text on the top HUD, so the popup shows the very time the player saw. A missing node
// and one that isn't a text field both lead to the fallback below.
std::string level_score_popup::level_timer_text() const {
    root_services* r = root();
    if (!r) return "00:00";
    if (auto* t = dynamic_cast<engine::TextField*>(r->root_node("_gui_top.mc_timer.counter_timer"))) return t->text();
    // Without the top HUD, the same text it would show.
    return root_state::convertToHHMMSS(r->time_lvl);
}

// Not a plain getter: it sends the accuracy and then clears the root's count. Call it once per
// round, since a second call would find 0 misses and book 100.
double level_score_popup::get_accuracy_per_level() {
    root_services* r = root();
    if (!r) return 0;
    log_line("clicks_per_level " + plain_number(r->clicks_per_level));
    const double accuracy = accuracy_for(r->clicks_per_level);
    _dispatcher.send(
        ScreenEvent(ScreenEvent::SET_LEVEL_ACCURACY, {{"_round", r->level_to_play}, {"accuracy", accuracy}}));
    r->clicks_per_level = 0;
    return accuracy;
}

void level_score_popup::earn_money_and_stars() {
    root_services* r = root();
    if (!r) return;
    // The stars go through the HUD, so without one they are not awarded here; the money and the
    // events below still are.
    if (auto* hud = dynamic_cast<top_gui*>(r->root_node("_gui_top")))
        hud->earn_stars(stars);
    else
        log_line("earn_money_and_stars: no top HUD to award the stars");
    // The callback takes a copy and no `this`, and it is not guarded: the money is paid a second
    // later even if the popup is gone, and a new `init` can't change the amount.
    const double prize = money;
    engine::rt().clock.delay(MONEY_DELAY_MS, [prize] {
        GlobalDispatcher::getInstance().send(
            ScreenEvent(ScreenEvent::CHANGE_MONEY, {{"money", prize}, {"mod", "earn"}}));
    });
    // Read before the restart sets the HUD's timer back to 00:00.
    const std::string timee = level_timer_text();
    _dispatcher.send(ScreenEvent(ScreenEvent::RESTART_LEVEL_TIMER));
    _dispatcher.send(
        ScreenEvent(ScreenEvent::SET_LEVEL_STATUS, {{"_round", r->level_to_play}, {"statuss", "completed"}}));
    _dispatcher.send(
        ScreenEvent(ScreenEvent::SET_STARS_AND_SCORE, {{"money", money}, {"stars", stars}, {"timee", timee}}));
    // The rank is fitted first and centred after, because centring depends on the size the text
    // ends up with.
    counter_rank->set_text(r->get_current_rank());
    art::fit_text(*counter_rank, 160, 26, 11);
    art::centre_text(*counter_rank, 22, RANK_Y - 1);
    _dispatcher.send(ScreenEvent(ScreenEvent::UPDATE_RANK, {{"rank", r->get_current_rank()}}));

    engine::TweenPlan fade;
    fade.seconds = 1;
    fade.targets = {engine::to_alpha(1)};
    engine::rt().tweens.tween(btn_continue, std::move(fade));
    btn_continue->off_all(engine::PointerType::Click);
    // Armed at once, so the button can already be clicked while it is still fading in.
    btn_continue->on(engine::PointerType::Click, [this](engine::PointerEvent& e) { on_continue(e); });
    btn_continue->button_mode = true;
    r->add_roll_over(*btn_continue);
}

void level_score_popup::on_continue(engine::PointerEvent&) {
    root_services* r = root();
    if (!r) return;
    // One way out per result; init arms the button again.
    btn_continue->off_all(engine::PointerType::Click);
    // The handler is removed before anything else happens, so a second click during the shrinking
    // can't open another screen.
    btn_continue->button_mode = false;
    r->play_sound("_sound_button");
    // The surprise comes first: in rounds 2, 6 and 10 the slot is shown only when there is none.
    // Other rounds without a surprise go back to the level select.
    if (r->check_for_surprise()) {
        _dispatcher.send(ScreenEvent(ScreenEvent::SHOW_SURPRISE, {{"level", level}, {"module", module}}));
    } else if (r->level_to_play == 2 || r->level_to_play == 6 || r->level_to_play == 10) {
        _dispatcher.send(ScreenEvent(ScreenEvent::SHOW_SLOT));
    } else {
        r->goto_screen("level select");
    }
    engine::rt().tweens.scale_to(this, 0, 1, engine::Ease::ExpoOut,
                                 guarded([](level_score_popup& p) { p.hide_level_score(); }));
}

// Called when the shrinking ends, so the popup is moved off the stage only after it has become
// invisible.
void level_score_popup::hide_level_score() { y = PARKED_Y; }

}  // namespace game
