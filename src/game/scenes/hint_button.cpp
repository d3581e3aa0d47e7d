/*
 * Builds the three hint buttons and runs their stock, from taking it off the root to spending it.
 * `init` copies the count for the button's position out of the root's `hints`; after that,
 * UPDATE_HINTS and bought hints lead to `update_hint`, which sets or removes the handlers. A click
 * arrives at the virtual `fire_hint`: the shared version spends a hint and announces it, while the
 * specific-item version runs a timed popup. During the walkthrough both versions only try to end
 * the current step.
 */
#include "game/scenes/hint_button.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"
#include "game/ui/hud_counter.h"
#include "game/ui/walkthrough_popup.h"

namespace game {

namespace {
// `position` indexes the root's `hints`, so 0, 1 and 2 must stay in step with that array, or a
// button would show and spend another one's stock.
const hint_kind NORMAL{"mc_hint_normal",         0, "normal", "normal_hints", 1, &root_services::after_normal_hint,
                       hint_art::icon::magnifier};
const hint_kind FLASHLIGHT{"mc_hint_flashlight", 1, "flashlight",
                           "flashlight_hints",   2, &root_services::after_flashlight_hint,
                           hint_art::icon::torch};
const hint_kind SPECIFIC{"mc_hint_specific",    2, "specific item",
                         "specific_hints",      3, &root_services::after_selected_item_hint,
                         hint_art::icon::target};

constexpr float BADGE_D = 24;
constexpr float BADGE_X = 20, BADGE_Y = -19;
}  // namespace

void hint_button::prepare_art() {
    // Same icons and sizes as in the constructor; a face asked for here at another diameter would
    // not be the one the button uses.
    for (const hint_kind* k : {&NORMAL, &FLASHLIGHT, &SPECIFIC}) paint::ahead(hint_art::hint_face(k->icon, DIAMETER));
    paint::ahead(hint_art::badge(BADGE_D));
}

hint_button::hint_button(const hint_kind& k)
    : kind(k), _hint_type(k.hint_type), _dispatcher(GlobalDispatcher::getInstance()) {
    name = kind.name;
    mouse_children = false;  // handlers always see the button itself
    face = engine::make<engine::Bitmap>(paint::picture(hint_art::hint_face(kind.icon, DIAMETER)));
    face->name = "face";
    add_child(face);
    badge = engine::make<engine::Bitmap>(paint::picture(hint_art::badge(BADGE_D)));
    badge->name = "badge";
    badge->x = BADGE_X;
    badge->y = BADGE_Y;
    add_child(badge);
    counter_hints = art::centred_text(
        "counter_hints", "0",
        art::text_format(art::UI_FONT, 14, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true), BADGE_D,
        BADGE_X, BADGE_Y - 1);
    add_child(counter_hints);
    alpha = DISABLED_ALPHA;  // created disabled, without handlers
}

root_services* hint_button::root() const { return find_root(this); }

// Shows the count but leaves the button dimmed and without handlers, whatever the stock. It
// becomes usable at the first `update_hint`, by event or by a purchase.
void hint_button::init() {
    if (auto* r = root()) hints_remaining = r->hints[kind.position];
    show_count();
    _dispatcher.subscribe(ScreenEvent::UPDATE_HINTS, this, &hint_button::on_update_hints);
}

void hint_button::show_count() {
    counter_hints->set_text(plain_number(hints_remaining));
    art::centre_text(*counter_hints, BADGE_X, BADGE_Y - 1);
}

// With no event, or one that lacks a number under this kind's key, the count stays as it is and
// only the look and the handlers are renewed.
void hint_button::update_hint(const ScreenEvent* e) {
    log_line(std::string("update_hint -> ") + _hint_type);
    if (e && e->parameter.is_object()) {
        auto it = e->parameter.find(kind.update_key);
        if (it != e->parameter.end() && it->is_number()) hints_remaining = it->get<double>();
    }
    show_count();
    // Handlers are dropped before they are added again, because this runs on every stock change.
    // Without it, three updates would leave three click handlers and one click would spend three
    // hints.
    off_all(engine::PointerType::Click);
    off_all(engine::PointerType::Over);
    off_all(engine::PointerType::Out);
    if (hints_remaining == 0) {
        alpha = DISABLED_ALPHA;
        hint_enabled = false;
        button_mode = false;
        return;
    }
    alpha = 1;
    hint_enabled = true;
    button_mode = true;
    // The node owns its handlers, so they may hold `this`.
    on(engine::PointerType::Click, [this](engine::PointerEvent& ev) { fire_hint(ev); });
    on(engine::PointerType::Over, [this](engine::PointerEvent& ev) { _over(ev); });
    on(engine::PointerType::Out, [this](engine::PointerEvent& ev) { _out(ev); });
}

void hint_button::add_hint(double price) {
    _dispatcher.send(ScreenEvent(ScreenEvent::CHANGE_MONEY, {{"money", price}, {"mod", "spend"}}));
    hints_remaining += 1;
    // The root's copy is raised together with the button's own, so a later `init` reads the bought
    // hint too. From stock 0 this gives 1, and `update_hint` below then enables the button.
    if (auto* r = root()) r->hints[kind.position] = hints_remaining;
    show_count();
    update_hint();
}

bool hint_button::pass_walkthrough_step(root_services& r) {
    // A click on a button whose turn has not come does nothing: at step 2 only the flashlight
    // button matches.
    if (r.walkthrough_index != kind.walkthrough_step) return false;
    (r.*kind.end_step)();
    return true;
}

void hint_button::fire_hint(engine::PointerEvent&) {
    if (!hint_enabled) return;
    root_services* r = root();
    if (!r) return;
    if (r->is_in_walkthrough) {
        pass_walkthrough_step(*r);  // nothing is spent during the walkthrough
        return;
    }
    log_line("fire_hint");
    hints_remaining -= 1;
    show_count();
    // The root's stock is lowered before FIRE_HINT goes out, so a listener that reads `hints`
    // finds the new count. Spending the last hint (1 to 0) disables the button first, and the
    // event is still sent.
    r->hints[kind.position] = hints_remaining;
    update_hint();
    _dispatcher.send(ScreenEvent(ScreenEvent::FIRE_HINT, {{"hint_type", _hint_type}}));
}

void hint_button::_over(engine::PointerEvent&) { engine::rt().tweens.scale_to(this, 1.1, 0.5); }
void hint_button::_out(engine::PointerEvent&) { engine::rt().tweens.scale_to(this, 1, 0.5); }

hint_button_normal::hint_button_normal() : hint_button(NORMAL) {}
hint_button_flashlight::hint_button_flashlight() : hint_button(FLASHLIGHT) {}
hint_button_specific::hint_button_specific() : hint_button(SPECIFIC) {}

// Replaces the shared click entirely, so neither the stock nor FIRE_HINT is touched here. This
// button's count changes only through `init`, UPDATE_HINTS and `add_hint`.
void hint_button_specific::fire_hint(engine::PointerEvent&) {
    if (!hint_enabled) {
        log_line("hint_disabled");
        return;
    }
    root_services* r = root();
    if (!r) return;
    if (r->is_in_walkthrough) {
        pass_walkthrough_step(*r);
        return;
    }
    engine::Node* found = r->root_node("mc_hint_specific_popup");
    if (!found) return;
    std::shared_ptr<engine::Node> popup = found->shared_from_this();
    // Made transparent before it is moved in from its parked place, so it appears by fading and
    // not by a jump. Its x follows the button's own origin on the stage.
    popup->alpha = 0;
    popup->x = local_to_stage({0, 0}).x;
    popup->y = POPUP_Y;
    // The tween outlives this call, so its callback holds the button weakly and does nothing if
    // the button is gone by then.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(1)};
    s.on_complete = [weak] {
        if (auto b = std::static_pointer_cast<hint_button_specific>(weak.lock())) b->hide_mc_hint_specific_popup();
    };
    engine::rt().tweens.tween(popup, std::move(s));
}

// Second step of the popup's run: 1 s fading in, 2 s of waiting, 1 s fading out, so it is parked
// about 4 s after the click. The popup is looked up again in each step, as it may have left the
// root.
void hint_button_specific::hide_mc_hint_specific_popup() {
    root_services* r = root();
    engine::Node* popup = r ? r->root_node("mc_hint_specific_popup") : nullptr;
    if (!popup) return;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    engine::TweenPlan s;
    s.seconds = 1;
    s.delay = 2;
    s.targets = {engine::to_alpha(0)};
    s.on_complete = [weak] {
        if (auto b = std::static_pointer_cast<hint_button_specific>(weak.lock())) b->hide_mc_hint_specific_popup_2();
    };
    engine::rt().tweens.tween(popup->shared_from_this(), std::move(s));
}

void hint_button_specific::hide_mc_hint_specific_popup_2() {
    root_services* r = root();
    // Only x is changed, and only after the fade has ended; the next click sets x, y and alpha
    // anew.
    if (engine::Node* popup = r ? r->root_node("mc_hint_specific_popup") : nullptr) popup->x = POPUP_PARKED_X;
}

}  // namespace game
