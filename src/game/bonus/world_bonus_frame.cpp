/*
 * Carries a bonus game from its opening popup to the way out, one Continue at a time. Both popups
 * open through open_popup(), which ties Continue to the handler of the current stage. The flags
 * intro_taken_, ended_ and end_taken_ are set once and not cleared here, so each stage runs a
 * single time per object, however often its handler is called. The root is looked up afresh at
 * each step.
 */
#include "game/bonus/world_bonus_frame.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
constexpr float HINT_W = 430, HINT_H = 52, HINT_TAIL = 12;
constexpr float HINT_X = 437, HINT_Y = 100;  // the tail's tip, just above the play
}  // namespace

bonus_popup::bonus_popup(const std::string& popup_name, const std::string& panel, const std::string& heading_text,
                         const std::string& body)
    : story_popup(popup_name, panel, heading_text, body) {
    // The cast is unchecked: add_button() has to make a label_button for this to hold.
    btn_continue = std::static_pointer_cast<label_button>(
        add_button("btn_continue", "button_medium_green", "Continue", 0).shared_from_this());
}

world_bonus_frame::world_bonus_frame(int n, std::string status_key, walkthrough_rule rule, const words& w)
    : n_(n), status_key_(std::move(status_key)), rule_(rule) {
    x = 2000;  // off stage until its opener brings it
    popup = engine::make<bonus_popup>("popup", "popup_panel_intro", w.intro_heading, w.intro_body);
    popup2 = engine::make<bonus_popup>("popup2", "popup_panel_final", w.end_heading, w.end_body);
    // At scale 0 both popups stay out of sight until open_popup() grows them.
    for (bonus_popup* p : {popup.get(), popup2.get()}) {
        p->scale_x = p->scale_y = 0;
        p->x = root_services::POPUP_X;
        p->y = root_services::POPUP_Y;
    }

    _walkthrough = engine::make<engine::Node>();
    _walkthrough->name = "_walkthrough";
    _walkthrough->ignore_pointer();
    auto bubble = engine::make<engine::Bitmap>(engine::rt().assets.picture("walkthrough_bubble_bonus"));
    bubble->name = "bubble";
    _walkthrough->add_child(bubble);
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    // The node's origin is the tail's tip, so the text centres on the bubble's body above it: -12
    // - 52 / 2 = -38.
    auto hint = art::centred_text("txt", w.walkthrough, art::text_format(art::UI_FONT, 16, brown), HINT_W - 28, 0,
                                  -HINT_TAIL - HINT_H / 2);
    art::fit_text(*hint, HINT_W - 28, HINT_H - 10, 11);
    art::centre_text(*hint, 0, -HINT_TAIL - HINT_H / 2);
    _walkthrough->add_child(hint);
    _walkthrough->x = HINT_X;
    _walkthrough->y = HINT_Y;
    _walkthrough->scale_x = _walkthrough->scale_y = 0;
}

// Each node is raised in turn, so the last one ends highest: the intro popup over the end popup,
// and both over the hint. The constructor gives them no parent; the first call adds them.
void world_bonus_frame::keep_popups_on_top() {
    for (engine::Node* n :
         {_walkthrough.get(), static_cast<engine::Node*>(popup2.get()), static_cast<engine::Node*>(popup.get())})
        if (n->parent() == this)
            to_top(n);
        else
            add_child(n->shared_from_this());
}

void world_bonus_frame::open_popup(bonus_popup& p, void (world_bonus_frame::*on_continue)(engine::PointerEvent&)) {
    auto* r = find_root(this);
    const bool beside = r && r->has_character == "yes";
    // Both Continue handlers undo this with trgnise() under the same "yes" test, so the tests must
    // change together.
    if (beside) r->pojavise_over(*this);
    p.x = beside ? root_services::POPUP_X_BESIDE_CHARACTER : root_services::POPUP_X;
    p.y = root_services::POPUP_Y;
    p.scale_x = p.scale_y = 0;
    keep_popups_on_top();
    engine::TweenPlan grow;
    grow.seconds = 1;
    grow.curve = engine::Ease::ElasticOut;
    grow.targets = {engine::to_scale_x(1), engine::to_scale_y(1)};
    engine::rt().tweens.tween(&p, std::move(grow));
    if (r) {
        r->play_sound("_sound_popup_surprise");
        r->add_roll_over(*p.btn_continue);
    }
    // Click handlers left from an earlier opening go first, or one click would run the handler
    // twice. The listener needs shared_from_this(), so a shared_ptr must already own the frame; a
    // constructor can't call this.
    p.btn_continue->off_all(engine::PointerType::Click);
    engine::listen(*p.btn_continue, engine::PointerType::Click,
                   std::static_pointer_cast<world_bonus_frame>(shared_from_this()), on_continue);
}

void world_bonus_frame::init() {
    if (auto* r = find_root(this)) r->fade_from_black(1);
    _walkthrough->scale_x = _walkthrough->scale_y = 0;
    popup2->scale_x = popup2->scale_y = 0;
    popup->scale_x = popup->scale_y = 0;
    open_popup(*popup, &world_bonus_frame::after_popup);
    // Whatever on_init() adds would land over the popup that has just opened, hence the second
    // raise after it.
    on_init();
    keep_popups_on_top();
}

void world_bonus_frame::after_popup(engine::PointerEvent&) {
    // The popup takes a second to shrink, and a second click in that time must not start the play
    // again.
    if (intro_taken_) return;
    intro_taken_ = true;
    popup->btn_continue->off_all(engine::PointerType::Click);
    auto* r = find_root(this);
    if (r) r->play_sound("_sound_button");
    engine::rt().tweens.scale_to(popup.get(), 0, 1);
    if (r && r->has_character == "yes") r->trgnise();
    // Until now scale 0 hid the hint; from here alpha does, so that it can fade in at full size.
    _walkthrough->alpha = 0;
    _walkthrough->scale_x = _walkthrough->scale_y = 1;
    _walkthrough->visible = true;
    // Set before start_play(), so playing() is already true inside it.
    play_started_ = true;
    start_play();
    keep_popups_on_top();
    if (rule_ == walkthrough_rule::timed) {
        // Both delays count from this click: the hint starts in at 500 ms, is full at 1500, starts
        // out at 4000 and is gone at 5000.
        fade_walkthrough(1, 500, false);
        fade_walkthrough(0, 4000, true);
    } else {
        // It then stays until hide_walkthrough() is called.
        fade_walkthrough(1, 0, false);
    }
}

void world_bonus_frame::fade_walkthrough(float alpha, double delay_ms, bool then_hide) {
    engine::TweenPlan s;
    s.seconds = 1;
    s.delay = delay_ms / 1000.0;
    s.targets = {engine::to_alpha(alpha)};
    if (then_hide) {
        // Held weakly, so a pending fade doesn't keep the hint alive after its frame is gone.
        std::weak_ptr<engine::Node> weak = _walkthrough;
        s.on_complete = [weak] {
            if (auto w = weak.lock()) w->visible = false;
        };
    }
    if (delay_ms > 0) {
        // A delayed fade must not replace the running one before its time comes.
        std::weak_ptr<engine::Node> weak = _walkthrough;
        engine::rt().clock.delay(delay_ms, [weak, s]() mutable {
            // The clock has already waited; keeping the delay would make the tween wait a second
            // time.
            s.delay = 0;
            if (auto w = weak.lock()) engine::rt().tweens.tween(w, std::move(s));
        });
        return;
    }
    engine::rt().tweens.tween(_walkthrough, std::move(s));
}

void world_bonus_frame::hide_walkthrough() { fade_walkthrough(0, 0, true); }

void world_bonus_frame::finish_game() {
    // Repeated calls award no second key.
    if (ended_) return;
    ended_ = true;
    auto* r = find_root(this);
    if (r) {
        // Counted before the event goes out, so the event carries the new total.
        r->keys += 1;
        r->_dispatcher.send(ScreenEvent(ScreenEvent::UPDATE_KEYS, {{"keys", r->keys}}));
    }
    open_popup(*popup2, &world_bonus_frame::after_popup2);
}

void world_bonus_frame::after_popup2(engine::PointerEvent&) {
    if (end_taken_) return;
    end_taken_ = true;
    popup2->btn_continue->off_all(engine::PointerType::Click);
    auto* r = find_root(this);
    if (!r) return;
    r->play_sound("_sound_button");
    engine::rt().tweens.scale_to(popup2.get(), 0, 1);
    if (r->has_character == "yes") r->trgnise();
    // The world number is the index itself, with no shift to zero.
    r->_bonuses_completed[n_] = true;
    r->_dispatcher.send(
        ScreenEvent(ScreenEvent::SET_BONUS_STATUS, {{"_levelo", status_key_}, {"statuss", "completed"}}));
    // The frame may be gone by the time the screen is black, in which case gotoo() is skipped.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    r->fade_to_black([weak] {
        if (auto me = weak.lock()) static_cast<world_bonus_frame&>(*me).gotoo();
    });
}

void world_bonus_frame::gotoo() {
    x = 2000;
    // Runs before the fade back in, so the play is cleared away while the screen is still black.
    // check_levels() comes after after_popup2() has marked the bonus completed.
    on_leave();
    if (auto* r = find_root(this)) {
        r->fade_from_black(1);
        r->check_levels();
    }
}

}  // namespace game
