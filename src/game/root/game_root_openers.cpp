// The root's openers: the popups and games that other parts ask for over the bus, the
// notification strip and the too-fast block.
#include "engine/runtime.h"
#include "game/root/game_root.h"
#include "game/root/game_table.h"
#include "game/scenes/too_fast_block.h"
#include "game/shell/opener_targets.h"
#include "game/ui/guide_character.h"
#include "game/ui/notification_strip.h"

namespace game {

namespace {
std::string text_of(const ScreenEvent& e, const char* key) {
    if (!e.parameter.is_object()) return "";
    auto it = e.parameter.find(key);
    return it != e.parameter.end() && it->is_string() ? it->get<std::string>() : "";
}

void grow(engine::Node& n, double delay) {
    engine::TweenPlan s;
    s.seconds = 1;
    s.delay = delay;
    s.curve = engine::Ease::ElasticOut;
    s.targets = {engine::to_scale_x(1), engine::to_scale_y(1)};
    engine::rt().tweens.tween(&n, std::move(s));
}

// The target named `name`, with the interface the opener needs; logs why when there is none.
template <class T>
T* target_of(engine::Node& root, const std::string& name, const std::string& event_type, engine::Node** node) {
    *node = root.child(name);
    if (!*node) {
        log_line("no target for " + event_type);
        return nullptr;
    }
    auto* t = dynamic_cast<T*>(*node);
    if (!t) log_line(name + " cannot be opened by " + event_type);
    return t;
}
}  // namespace

void game_root::show_level_score(const ScreenEvent& e) {
    log_line("show_level_score: round " + std::to_string(level_to_play));
    engine::Node* node = nullptr;
    auto* t = target_of<level_score_target>(*this, "_level_score", e.type, &node);
    if (!t) return;
    t->init(text_of(e, "level"), text_of(e, "module"));
    node->scale_x = node->scale_y = 0;
    node->x = 437;
    node->y = 277;
    grow(*node, 0);
    play_sound("_sound_popup_score");
    std::weak_ptr<engine::Node> weak = node->weak_from_this();
    engine::rt().clock.delay(1500, [weak] {
        if (auto n = weak.lock())
            if (auto* score = dynamic_cast<level_score_target*>(n.get())) score->start_count();
    });
}

void game_root::show_surprise(const ScreenEvent& e) {
    if (!engine::rt().assets.group_loaded("cups") || waiting_for_rewards_) {
        // Asked for with the scene; in the rare case it is not in yet, the popup comes when it is.
        waiting_for_rewards_ = true;
        when_ready({"cups"}, guarded([e](game_root& r) {
                       r.waiting_for_rewards_ = false;
                       r.show_surprise(e);
                   }));
        return;
    }
    log_line("show_surprise: round " + std::to_string(level_to_play));
    engine::Node* node = nullptr;
    auto* t = target_of<surprise_target>(*this, "_surprise", e.type, &node);
    if (!t) return;
    node->scale_x = node->scale_y = 0;
    node->x = POPUP_X;
    node->y = POPUP_Y;
    t->init(text_of(e, "level"), text_of(e, "module"));
    grow(*node, 1);
    play_sound("_sound_popup_surprise");
}

void game_root::open_game(const ScreenEvent& e, const std::string& target, std::function<void()> shown) {
    log_line("open " + target + ": round " + std::to_string(level_to_play));
    engine::Node* node = nullptr;
    auto* t = target_of<game_target>(*this, target, e.type, &node);
    if (!t) {
        // The screen was faded to black for the game; without it the player gets the map back.
        fade_from_black();
        return;
    }
    node->alpha = 0;
    node->x = 0;
    node->y = 0;
    t->init();
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(1)};
    s.on_complete = std::move(shown);
    engine::rt().tweens.tween(node, std::move(s));
}

void game_root::show_slot(const ScreenEvent& e) {
    when_ready({"slot"}, guarded([e](game_root& r) { r.open_game(e, "_wheel"); }));
}

void game_root::build_game(const game_entry& entry) {
    // Over the scenes, the HUD and the rewards; below the too-fast block, the notifications,
    // the shell's controls and the fader. The guide is brought over a game while it stands
    // beside the game's popups (pojavise_over).
    std::shared_ptr<engine::Node> n = entry.make();
    n->name = entry.name;
    engine::Node* above = block_animation ? static_cast<engine::Node*>(block_animation.get()) : fadder.get();
    add_child_at(n, above ? child_index(above) : children().size());
}

void game_root::subscribe_games() {
    for (const game_entry& entry : game_table())
        _dispatcher.subscribe(entry.event, *this, "open " + entry.name, [this, &entry](const Event& e) {
            if (auto* se = dynamic_cast<const ScreenEvent*>(&e)) open_table_game(entry, *se);
        });
}

void game_root::open_table_game(const game_entry& entry, const ScreenEvent& e) {
    if (!entry.pages.empty()) {
        // The map was faded to black for the game: it waits there until its pages are in.
        when_ready(entry.pages, guarded([&entry, e](game_root& r) { r.open_table_game_now(entry, e); }));
        return;
    }
    open_table_game_now(entry, e);
}

void game_root::open_table_game_now(const game_entry& entry, const ScreenEvent& e) {
    if (entry.hides_logo) {
        if (!child(entry.name)) {
            log_line("no target for " + e.type);
            fade_from_black();
            return;
        }
        hide_logo();
    }
    if (entry.next_pages.empty()) {
        open_game(e, entry.name);
        return;
    }
    // A game that leads on to screens of its own never shows the map again: once it covers the
    // map, the map's pages make room for what follows it.
    open_game(e, entry.name, guarded([&entry](game_root& r) {
                  std::vector<std::string> wanted = entry.pages;
                  wanted.insert(wanted.end(), entry.next_pages.begin(), entry.next_pages.end());
                  r.keep_only(wanted);
              }));
}

void game_root::hide_logo() { btn_link1->x = 2000; }

void game_root::too_fast(const ScreenEvent& e) {
    bool show = e.parameter.is_object() && e.parameter.contains("show") && e.parameter["show"].is_boolean() &&
                e.parameter["show"].get<bool>();
    log_line(std::string("too_fast: ") + (show ? "block" : "release"));
    engine::TweenPlan s;
    s.seconds = 1;
    if (show) {
        block_animation->alpha = 0;
        block_animation->x = too_fast_block::SHOWN_X;
        s.targets = {engine::to_alpha(1)};
        block_animation->spin();
    } else {
        s.targets = {engine::to_alpha(0)};
        s.on_complete = guarded([](game_root& r) { r.block_animation->x = too_fast_block::PARKED_X; });
    }
    engine::rt().tweens.tween(block_animation, std::move(s));
}

void game_root::show_notifications(const ScreenEvent& e) {
    std::string mess = text_of(e, "mess");
    log_line("notification: " + mess);
    popup_show_notifications->show(mess);
}

}  // namespace game
