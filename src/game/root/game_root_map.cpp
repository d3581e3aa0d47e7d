// The root's part of the world map: its pages, the unlocking pass that sets every button from
// the progress in the state, the page changes and the background's tint per world.
#include "engine/runtime.h"
#include "game/events/screen_facebook_event.h"
#include "game/graph/bonus_select.h"
#include "game/graph/level_select.h"
#include "game/graph/map_final_bonus_popup.h"
#include "game/graph/map_page.h"
#include "game/graph/world_select.h"
#include "game/root/game_root.h"
#include "game/shell/unlock_plan.h"
#include "game/ui/label_button.h"
#include "game/ui/notification_strip.h"

namespace game {

namespace {
constexpr float BACK_X = 46;
constexpr float BACK_Y = 104;
constexpr double FINAL_ANIMATION_DELAY_MS = 300;

void grow_elastic(engine::Node& n) {
    engine::TweenPlan s;
    s.seconds = 1;
    s.curve = engine::Ease::ElasticOut;
    s.targets = {engine::to_scale_x(1), engine::to_scale_y(1)};
    engine::rt().tweens.tween(&n, std::move(s));
}
}  // namespace

engine::ColorMatrix color_adjust::matrix() const {
    // Saturation, brightness and contrast are changes in percent.
    return engine::color_matrix_adjust(hue, 1 + saturation / 100, brightness / 100, 1 + contrast / 100);
}

// Pages go under everything the root adds later (popups, HUD, fader); the screens' own art
// goes under the pages.
void game_root::build_map() {
    page_world = engine::make<map_page>(0);
    page1 = engine::make<map_page>(1);
    page2 = engine::make<map_page>(2);
    page3 = engine::make<map_page>(3);
    size_t at = 0;
    for (auto& p : {page_world, page1, page2, page3}) add_child_at(p, at++);

    btn_back = icon_button("btn_back", "btn_back_map", BACK_X, BACK_Y);
    btn_back->visible = false;
    add_child_at(btn_back, at++);

    popup_final_bonus = engine::make<final_bonus_popup>();
    popup_final_bonus->x = POPUP_X;
    popup_final_bonus->y = POPUP_Y;
    add_child_at(popup_final_bonus, child_index(popup_show_notifications.get()));
    show_map_on(current_frame());  // made after the loader was entered
}

// The map is seen only on its own screen; elsewhere its pages wait hidden where they were parked.
void game_root::show_map_on(int frame) {
    const bool on_map = frame == LEVEL_SELECT;
    for (auto* p : {page_world.get(), page1.get(), page2.get(), page3.get()}) p->visible = on_map;
    popup_final_bonus->visible = on_map;
    if (!on_map) {
        btn_back->visible = false;
        return;
    }
    colorFilter = {};
    mMatrix = colorFilter.matrix();
    mColorMatrix = nullptr;
}

level_select* game_root::level_button(unsigned round) const {
    if (round < 1 || round > 12) return nullptr;
    map_page* pages[3] = {page1.get(), page2.get(), page3.get()};
    return pages[(round - 1) / 4]->level(round);
}

world_select* game_root::world_button(unsigned world) const { return page_world->world_button(world); }

bonus_select* game_root::bonus_button(unsigned world) const {
    map_page* pages[4] = {page1.get(), page2.get(), page3.get(), page_world.get()};
    return world >= 1 && world <= 4 ? pages[world - 1]->bonus() : nullptr;
}

map_page* game_root::map_page_of(unsigned world) const {
    map_page* pages[4] = {page_world.get(), page1.get(), page2.get(), page3.get()};
    return world <= 3 ? pages[world] : nullptr;
}

map_button* game_root::map_button_at(const map_spot& spot) const {
    switch (spot.kind) {
        case map_spot::level:
            return level_button(spot.number);
        case map_spot::world:
            return world_button(spot.number);
        case map_spot::bonus:
            return bonus_button(spot.number);
    }
    return nullptr;
}

// The buttons are all locked by then; only the open ones change again.
void game_root::open_as(map_button& button, button_status status) {
    if (status == button_status::unlocked) button._unlock();
    if (status == button_status::completed) button._completed();
}

void game_root::set_level_button_stars(int round, int stars) {
    if (round < 1) return;
    if (auto* b = level_button(unsigned(round))) b->set_stars(stars);
}

void game_root::remove_roll_over(engine::Node& button) {
    button.off_all(engine::PointerType::Over);
    button.off_all(engine::PointerType::Out);
}

void game_root::play_world_animation(map_page& page, engine::Node& button) {
    page.world_animation->x = button.x;
    page.world_animation->y = button.y;
    page.world_animation->goto_and_play(2);
}

void game_root::open_final_bonus_popup() {
    auto& p = *popup_final_bonus;
    p.x = POPUP_X;
    p.y = POPUP_Y;
    p.arm();
    grow_elastic(p);
    play_sound("_sound_popup_text");
    engine::rt().clock.delay(FINAL_ANIMATION_DELAY_MS, guarded([](game_root& r) {
                                 r.popup_final_bonus->final_bonus_animation->goto_and_play(2);
                             }));
}

void game_root::check_unlocked() {
    // The player's name on the HUD while on the map; the full-screen button works from now.
    if (auto* t = dynamic_cast<engine::TextField*>(find("_gui_top.mc_rank.counter_rank"))) t->set_text(user_name);
    activate_fullscreen_button();

    const unlock_plan plan = plan_unlocks(*this);

    // Everything locked first, then opened again from the progress, so the buttons never drift
    // from the state.
    for (unsigned w = 1; w <= 3; ++w) world_button(w)->_lock();
    bonus_button(4)->_lock();
    for (unsigned r = 1; r <= 12; ++r) level_button(r)->_lock();
    for (unsigned w = 1; w <= 3; ++w) bonus_button(w)->_lock();
    for (unsigned w = 1; w <= 3; ++w) open_as(*world_button(w), plan.world(w));
    for (unsigned r = 1; r <= 12; ++r) open_as(*level_button(r), plan.level(r));
    for (unsigned w = 1; w <= 4; ++w) open_as(*bonus_button(w), plan.bonus(w));

    for (const announcement& a : plan.announcements) {
        _dispatcher.send(ScreenEvent(ScreenEvent::SHOW_NOTIFICATION, {{"mess", a.notice}}));
        if (!a.share.empty())
            _dispatcher.send(
                ScreenFacebookEvent(ScreenFacebookEvent::FACEBOOK_SHARE, {{"showit", true}, {"mess", a.share}}));
        play_world_animation(*map_page_of(a.burst.page), *map_button_at(a.burst.button));
    }
    _bonuses_completed_notif = plan._bonuses_completed_notif;
    _worlds_completed_notif = plan._worlds_completed_notif;
    last_opened_world = plan.last_opened_world;
    if (plan.final_bonus_popup) open_final_bonus_popup();

    log_line("check_unlocked: last_opened_world " + std::to_string(last_opened_world));
    if (!plan.page.empty()) show_page(plan.page);
}

void game_root::show_page(const std::string& worl) {
    log_line("show_page " + worl);
    map_page* worlds[3] = {page1.get(), page2.get(), page3.get()};
    if (worl == "all_worlds_from_right" || worl == "all_worlds_from_left") {
        const bool from_right = worl == "all_worlds_from_right";
        map_page::place(*page_world, from_right ? map_page::PARKED_RIGHT : map_page::PARKED_LEFT);
        map_page::slide(*page_world, map_page::ON_STAGE);
        for (auto* p : worlds) {
            if (from_right)
                map_page::place(*p, map_page::PARKED_RIGHT);
            else
                map_page::slide(*p, map_page::PARKED_RIGHT);
        }
        btn_back->visible = false;
        last_opened_world = 0;
        set_bg("all");
        return;
    }
    for (unsigned w = 1; w <= 3; ++w) {
        if (worl != "open_btn_world" + std::to_string(w)) continue;
        btn_back->visible = true;
        last_opened_world = w;
        // Its path is on its world's pages: the page comes on once they are in, never without it.
        set_bg("world" + std::to_string(w), guarded([w](game_root& r) {
                   map_page* worlds[3] = {r.page1.get(), r.page2.get(), r.page3.get()};
                   map_page::slide(*worlds[w - 1], map_page::ON_STAGE);
                   for (unsigned o = 1; o <= 3; ++o)
                       if (o != w) map_page::place(*worlds[o - 1], map_page::PARKED_RIGHT);
               }));
        return;
    }
    if (worl == "show_final_score") {
        fade_to_black(guarded([](game_root& r) { r.goto_final_score(); }));
        set_bg("all");
        return;
    }
    log_line("show_page: no page " + worl);
}

void game_root::set_bg(const std::string& worl, std::function<void()> then) {
    static const std::pair<const char*, float> HUES[3] = {{"world1", 50}, {"world2", 100}, {"world3", -50}};
    colorFilter = {};
    for (auto& [w, hue] : HUES)
        if (worl == w) colorFilter.hue = hue;
    mMatrix = colorFilter.matrix();
    auto& assets = engine::rt().assets;
    // Each world's turned chart is baked on pages of its own (mMatrix applied to the plain
    // one), with that world's path: nothing to make on the frame it is first shown, and only
    // the shown world's are held. The plain chart has pages of its own too, held on the map
    // screen (keep_only). "all", and any other name, take every filter off.
    const std::string turned = colorFilter.hue == 0 ? "" : "bg_level_select_" + worl;
    mColorMatrix = turned.empty() ? nullptr : assets.picture(turned);
    const engine::PictureRef want = mColorMatrix ? mColorMatrix : assets.picture("bg_level_select");
    const std::string group = want ? assets.group_of(want->name) : "";
    auto show = [want](game_root& r) {
        if (auto* b = r.child_as<engine::Bitmap>("bg_level_select")) b->picture = want;
        r.release_unseen_worlds();
    };
    assets.request_group(group);
    if (assets.group_ready(group)) {
        show(*this);
        if (then) then();
        return;
    }
    // In a window its pages come from a worker in a frame or two; the backdrop shown stays till then.
    release_unseen_worlds();
    auto id = std::make_shared<engine::CallId>(0);
    *id = engine::rt().clock.every_frame(
        guarded([id, turned = mColorMatrix, group, show, then = std::move(then)](game_root& r) {
            auto& a = engine::rt().assets;
            if (r.mColorMatrix != turned) {  // another world, the overview or another screen since
                engine::rt().clock.cancel(*id);
                return;
            }
            if (!a.group_ready(group)) return;
            engine::rt().clock.cancel(*id);
            show(r);
            if (then) then();
        }));
}

void game_root::release_unseen_worlds() {
    auto& assets = engine::rt().assets;
    const std::string plain_group = assets.group_of("bg_level_select");
    const std::string shown = mColorMatrix ? assets.group_of(mColorMatrix->name) : "";
    // What the background shows now stays until what replaces it is in.
    auto* bg = child_as<engine::Bitmap>("bg_level_select");
    const std::string showing = bg && bg->picture ? assets.group_of(bg->picture->name) : "";
    bool sliding = false;
    for (unsigned w = 1; w <= 3; ++w) {
        const std::string g = assets.group_of("bg_level_select_world" + std::to_string(w));
        if (g.empty() || g == plain_group || g == shown || g == showing) continue;
        // A page on its way out keeps its path until it is off the stage.
        const map_page* page = map_page_of(w);
        if (page && page->visible && page->x > map_page::PARKED_LEFT && page->x < map_page::PARKED_RIGHT) {
            sliding = true;
            continue;
        }
        assets.release_group(g);
    }
    if (sliding)
        engine::rt().clock.delay(map_page::SLIDE_SECONDS * 1000 + 50,
                                 guarded([](game_root& r) { r.release_unseen_worlds(); }));
}

void game_root::goto_final_score() { go_to_frame(LEVELS_END); }

void game_root::on_btn_back(engine::PointerEvent&) {
    play_sound("_sound_button");
    show_page("all_worlds_from_left");
}

}  // namespace game
