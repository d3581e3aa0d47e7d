// The root asks for the pages each screen needs: the loader waits for the title's alone, the
// rest streams behind it, a screen waits behind the black until its pages are in, and a
// screen's own pages go when it is left: the title's once the map shows, the map's once the
// chain covers it.
#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/graph/level_select.h"
#include "game/root/game_root.h"
#include "game/root/game_table.h"
#include "game/scenes/scene_module.h"

namespace game {

namespace {
constexpr const char* RESIDENT[] = {"shared", "shell"};  // wanted on every screen from the title on
constexpr int DOTS = 3;
constexpr float DOT_GAP = 18;
constexpr double DOT_PERIOD_MS = 900;

std::vector<std::string> with_resident(std::vector<std::string> groups) {
    for (const char* r : RESIDENT)
        if (std::find(groups.begin(), groups.end(), r) == groups.end()) groups.push_back(r);
    return groups;
}
}  // namespace

std::vector<std::string> game_root::groups_of_screen(const std::string& label) {
    if (label == "intro") return {"intro", "shell"};
    if (label == "splash") return {"title", "shared"};
    if (label == "level select") return {"shell", "map"};
    if (label == "levels end" || label == "more games") return {"shell", "end"};
    if (label.rfind("level", 0) == 0 && label.size() == 6) return {"shell", label};  // a scene
    // A game opened from the map, named by the event that opens it.
    for (const game_entry& entry : game_table())
        if (entry.event == label) return entry.pages;
    return {};
}

std::vector<std::string> game_root::groups_of_frame(int frame) {
    switch (frame) {
        case INTRO:
            return groups_of_screen("intro");
        case SPLASH:
            return groups_of_screen("splash");
        case LEVEL_SELECT:
            return groups_of_screen("level select");
        case LEVELS_END:
        case MORE_GAMES:
            return groups_of_screen("levels end");
        default:
            break;
    }
    if (frame >= LEVEL1 && frame <= LEVEL6) return groups_of_screen("level" + std::to_string(frame - LEVEL1 + 1));
    return {};
}

std::string game_root::reward_pages() const {
    // As the level score popup chooses: the cups where the round has the surprise, else the wheel.
    return check_for_surprise() ? "cups" : "slot";
}

std::string game_root::next_scene() const {
    for (const round_record& r : _rounds_levels)
        if (r.statuss == "unlocked" && r._round >= 1) return level_scene_label(unsigned(r._round));
    return "";
}

void game_root::start_streaming() {
    auto& a = engine::rt().assets;
    // In the order the player will want them. The next round's scene comes with the map: from
    // there a level takes a click and a fade, and the title holds enough already.
    for (const char* g : {"shell", "map"}) a.request_group(g);
    a.request_group(a.group_of("bg_level_select"));  // the map's first visit shows the overview
    if (streaming_) return;
    auto id = std::make_shared<engine::CallId>(0);
    *id = engine::rt().clock.every_frame(guarded([id](game_root& r) {
        if (!r.stream_tick()) engine::rt().clock.cancel(*id);
    }));
    streaming_ = true;
    a.prefetch();
    scene_module::prepare_art();
}

bool game_root::stream_tick() {
    auto& rt = engine::rt();
    if (load_failed_) return false;  // the loader stopped on damaged files
    // Textures from the loader's fade on: before it the frames go to the loader, headless too.
    if (!textures_from_fade_ || last_build_ms_ == rt.clock.now_ms()) return true;
    rt.assets.stream_step(rt.sounds);
    if (rt.assets.errors().size() == errors_shown_) return true;
    // A page or a sound that failed after the title: the game stops as the loader would.
    std::string text;
    const auto& errors = rt.assets.errors();
    for (size_t i = errors_shown_; i < errors.size(); ++i) log_line("loader: " + errors[i]);
    for (size_t i = 0; i < errors.size() && i < 5; ++i) text += (i ? "\n" : "") + errors[i];
    errors_shown_ = errors.size();
    show_stop_message(text);
    return false;
}

void game_root::show_stop_message(const std::string& text) {
    load_failed_ = true;
    log_line("loader: stopped, the assets are damaged");
    // Over everything, and taking every click: nothing plays on with pictures missing.
    auto cover = art::stage_rect("stopped_cover", engine::Color::rgb(0x000000, 230));
    add_child(cover);
    auto t = engine::make<engine::TextField>(
        text, art::text_format(art::UI_FONT, 13, engine::Color::rgb(0xff5a4a), engine::TextAlign::Left, true),
        art::STAGE_W - 74, true);
    t->name = "loader_errors";
    t->x = 37;
    t->y = art::STAGE_H / 2 - 60;
    art::fit_text(*t, art::STAGE_W - 74, 126, 9);
    add_child(t);
}

void game_root::keep_only(std::vector<std::string> wanted) {
    wanted = with_resident(std::move(wanted));
    auto& a = engine::rt().assets;
    // Back from a world's bonus game the map is still on, in that world's colours, and back
    // from a scene its world's page is there at once, path and all.
    if (mColorMatrix) wanted.push_back(a.group_of(mColorMatrix->name));
    if (last_opened_world >= 1 && last_opened_world <= 3)
        wanted.push_back(a.group_of("bg_level_select_world" + std::to_string(last_opened_world)));
    // The plain chart, the overview's, is held on the map alone (and for it).
    if (std::find(wanted.begin(), wanted.end(), "map") != wanted.end() &&
        (current_frame() == LEVEL_SELECT || !mColorMatrix))
        wanted.push_back(a.group_of("bg_level_select"));
    for (const std::string& g : a.groups())
        if (std::find(wanted.begin(), wanted.end(), g) == wanted.end()) a.release_group(g);
    for (const std::string& g : wanted) a.request_group(g);
}

void game_root::prepare_screen(const std::string& label) {
    for (const std::string& g : groups_of_screen(label)) engine::rt().assets.request_group(g);
}

void game_root::when_ready(const std::vector<std::string>& groups, std::function<void()> then) {
    auto& a = engine::rt().assets;
    for (const std::string& g : groups) a.request_group(g);
    auto ready = [groups] {
        auto& assets = engine::rt().assets;
        return std::all_of(groups.begin(), groups.end(), [&](const std::string& g) { return assets.group_ready(g); });
    };
    if (ready()) {
        then();
        return;
    }
    log_line("loader: waiting for pages");
    show_wait_indicator(true);
    auto id = std::make_shared<engine::CallId>(0);
    *id = engine::rt().clock.every_frame(guarded([id, ready, then = std::move(then)](game_root& r) {
        if (r.load_failed_) {
            engine::rt().clock.cancel(*id);
            return;
        }
        if (!ready()) return;
        engine::rt().clock.cancel(*id);
        r.show_wait_indicator(false);
        then();
    }));
}

std::vector<std::string> game_root::groups_to_enter(int frame) const {
    std::vector<std::string> groups = groups_of_frame(frame);
    // The world page left on the stage shows again at once, with its path; else the plain chart.
    if (frame == LEVEL_SELECT)
        groups.push_back(engine::rt().assets.group_of(mColorMatrix ? mColorMatrix->name : "bg_level_select"));
    return groups;
}

void game_root::go_to_frame(int frame) {
    when_ready(groups_to_enter(frame), guarded([frame](game_root& r) { r.goto_and_stop(frame); }));
}

// Three dots that pulse in turn, low on the black: the game is waiting, not frozen.
void game_root::show_wait_indicator(bool on) {
    if (!on) {
        if (wait_indicator_) {
            engine::rt().clock.cancel(wait_spin_);
            wait_indicator_->remove_from_parent();
            wait_indicator_.reset();
        }
        return;
    }
    if (wait_indicator_) return;
    wait_indicator_ = engine::make<engine::Node>();
    wait_indicator_->name = "wait_indicator";
    wait_indicator_->x = art::STAGE_W / 2;
    wait_indicator_->y = art::STAGE_H - 60;
    wait_indicator_->mouse_enabled = false;
    std::vector<std::shared_ptr<engine::Shape>> dots;
    for (int i = 0; i < DOTS; ++i) {
        auto dot = engine::make<engine::Shape>();
        dot->fill_circle({0, 0}, 5, engine::Color::rgb(0xf4e6c8));
        dot->x = (float(i) - float(DOTS - 1) / 2) * DOT_GAP;
        wait_indicator_->add_child(dot);
        dots.push_back(dot);
    }
    add_child(wait_indicator_);  // above the fader
    const double t0 = engine::rt().clock.now_ms();
    wait_spin_ = engine::rt().clock.every_frame([dots, t0] {
        const double phase = (engine::rt().clock.now_ms() - t0) / DOT_PERIOD_MS;
        for (int i = 0; i < DOTS; ++i) {
            const double p = phase - double(i) / DOTS;
            dots[size_t(i)]->alpha = float(0.35 + 0.65 * std::pow(0.5 + 0.5 * std::cos(p * 2 * 3.14159265358979), 2));
        }
    });
}

}  // namespace game
