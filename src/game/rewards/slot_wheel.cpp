/*
 * Runs one visit to the reel as a chain of steps, each started by a click or by the end of a
 * tween. init opens the intro popup, its button arms Spin, the spin draws a step and moves a bare
 * strip node, and the y where that node stops is read back as the prize. The prize is paid at once
 * and then shown in the second popup, whose button fades the wheel out and leads to the level
 * select. Three flags, reset in init, keep steps from running twice or too early.
 */
#include "game/rewards/slot_wheel.h"

#include "engine/runtime.h"
#include "game/art/hint_art.h"
#include "game/art/shell_art.h"
#include "game/events/screen_event.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
// 553 + 95 = 648, the x the popups stand at, so the cabinet, the spin button and the popups are
// placed on one line.
constexpr float CENTRE_X = slot_wheel::STRIP_X + slot_wheel::STRIP_W / 2;
constexpr float CABINET_Y = 72;
constexpr float SPIN_BTN_Y = 430;
constexpr float ICON_Y = 74;    // the prize's picture in its cell
constexpr float LABEL_Y = 148;  // and its name below
constexpr float HINT_FACE = 92;

// One cell of the strip: the card, the prize's picture and its name.
std::shared_ptr<engine::Node> make_cell(int place) {
    // The strip window asks for eleven cells and the last is place 0 again, so two nodes in the
    // reel carry the name cell_0.
    const slot_prize prize = slot_prizes::at_place(place);
    auto cell = engine::make<engine::Node>();
    cell->name = "cell_" + std::to_string(place);
    cell->add_child(art::picture("slot_cell", "card"));
    auto pic = engine::make<engine::Bitmap>(slot_wheel::prize_picture(prize));
    pic->name = "prize";
    pic->x = slot_wheel::STRIP_W / 2;
    pic->y = ICON_Y;
    cell->add_child(pic);
    const bool money = prize.hint < 0;
    auto label = art::centred_text("label", prize.present,
                                   art::text_format(money ? art::TITLE_FONT : art::UI_FONT, money ? 30 : 17,
                                                    engine::Color::rgb(money ? 0x2f7a2a : 0x13716f)),
                                   slot_wheel::STRIP_W - 20, slot_wheel::STRIP_W / 2, LABEL_Y);
    art::fit_text(*label, slot_wheel::STRIP_W - 20, 34, 11);
    art::centre_text(*label, slot_wheel::STRIP_W / 2, LABEL_Y);
    cell->add_child(label);
    return cell;
}
}  // namespace

namespace {
// The hint prizes wear the faces of the hint bar's buttons, so the player knows them again.
constexpr hint_art::icon PRIZE_FACES[3] = {hint_art::icon::magnifier, hint_art::icon::torch, hint_art::icon::target};
}  // namespace

void slot_wheel::prepare_art() {
    for (hint_art::icon face : PRIZE_FACES) paint::ahead(hint_art::hint_face(face, HINT_FACE));
}

engine::PictureRef slot_wheel::prize_picture(const slot_prize& prize) {
    if (prize.hint >= 0 && prize.hint < 3)
        return paint::picture(hint_art::hint_face(PRIZE_FACES[prize.hint], HINT_FACE));
    if (!engine::Runtime::exists()) return nullptr;
    // The cast to int drops the decimals std::to_string would print for a double: 400 gives
    // slot_prize_400.
    return engine::rt().assets.picture("slot_prize_" + std::to_string(int(prize.money)));
}

slot_wheel::slot_wheel() : _dispatcher(GlobalDispatcher::getInstance()) {
    name = "_wheel";
    y = PARKED_Y;
    alpha = 0;

    // Over the finished scene nothing else takes the pointer while the wheel is open; the
    // backing is clear, so the guide beside the popups stays in view.
    auto blocker = engine::make<engine::Shape>();
    blocker->name = "backing";
    blocker->fill_rect({0, 0, art::STAGE_W, art::STAGE_H}, engine::Color::rgb(0x000000, 0));
    add_child(blocker);

    add_child(art::picture("slot_cabinet", "cabinet", CENTRE_X, CABINET_Y));
    strip1 = engine::make<engine::Node>();
    strip1->name = "strip1";
    strip1->x = STRIP_X;
    strip1->y = SPIN_Y;
    strip1->visible = false;  // seen only through its window
    add_child(strip1);
    strip_window = engine::make<strip_view>(slot_prizes::CELLS, STRIP_W, slot_prizes::CELL, make_cell);
    strip_window->x = STRIP_X;
    // The window stands at the strip's own rest y. What it shows comes from the difference between
    // the two, so at rest that is 0 and place 0 fills the window.
    strip_window->y = SPIN_Y;
    strip_window->follow(strip1);
    add_child(strip_window);
    auto glass = art::picture("slot_glass", "glass", STRIP_X, SPIN_Y);
    glass->ignore_pointer();
    add_child(glass);

    spin_btn = engine::make<label_button>("spin_btn", "button_large_orange", "Spin!", 26, 0.85f);
    spin_btn->x = CENTRE_X;
    spin_btn->y = SPIN_BTN_Y;
    add_child(spin_btn);

    popup = engine::make<slot_popup>(
        "popup", "Lucky Reel", "One free spin! Every cell of the reel wins: money, or a hint for the rounds to come.");
    popup2 = engine::make<slot_popup>("popup2", "You won", "");
    for (auto* p : {popup.get(), popup2.get()}) {
        p->x = POPUP_X;
        p->y = POPUP_Y;
        add_child(p->shared_from_this());
    }
}

root_services* slot_wheel::root() const { return find_root(this); }

// Wraps a step as a callback that does nothing if the wheel is gone by the time a tween or click
// fires. It needs a wheel already held by a shared_ptr: inside the constructor weak_from_this is
// still empty, and the callback would never run its step.
std::function<void()> slot_wheel::guarded(void (slot_wheel::*method)()) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    return [weak, method] {
        if (auto p = std::static_pointer_cast<slot_wheel>(weak.lock())) ((*p).*method)();
    };
}

void slot_wheel::arm(label_button& button, void (slot_wheel::*method)()) {
    // Earlier click handlers go first, or a button armed twice would run its step twice on one
    // click.
    button.off_all(engine::PointerType::Click);
    button.on(engine::PointerType::Click, [f = guarded(method)](engine::PointerEvent&) { f(); });
    button.button_mode = true;
    if (root_services* r = root()) r->add_roll_over(button);
}

// Undoes arm, and also drops every Over and Out handler on the button, not just those that came
// from the roll-over.
void slot_wheel::disarm(label_button& button) {
    button.off_all(engine::PointerType::Click);
    button.off_all(engine::PointerType::Over);
    button.off_all(engine::PointerType::Out);
    button.button_mode = false;
}

void slot_wheel::grow_popup(slot_popup& p) {
    p.scale_x = p.scale_y = 0;
    p.x = POPUP_X;
    p.y = POPUP_Y;
    engine::rt().tweens.scale_to(&p, 1, 1, engine::Ease::ElasticOut);
    if (root_services* r = root()) r->play_sound("_sound_popup_surprise");
}

void slot_wheel::init() {
    intro_closed_ = spun_ = leaving_ = false;
    popup->scale_x = popup->scale_y = 0;
    popup2->scale_x = popup2->scale_y = 0;
    // Armed again in finish, once there is a prize to show; before that this button must not lead
    // out of the wheel.
    disarm(*popup2->btn_continue);
    // Each visit starts with the reel at rest and the spin button waiting for the intro.
    strip1->y = SPIN_Y;
    disarm(*spin_btn);
    spin_btn->scale_x = 0.8f;
    spin_btn->scale_y = 0.9f;
    spin_btn->alpha = 0.7f;
    root_services* r = root();
    if (r && r->has_character == "yes") r->pojavise();
    grow_popup(*popup);
    arm(*popup->btn_continue, &slot_wheel::after_popup);
}

void slot_wheel::after_popup() {
    if (intro_closed_) return;
    intro_closed_ = true;
    disarm(*popup->btn_continue);
    if (root_services* r = root()) r->play_sound("_sound_button");
    engine::rt().tweens.scale_to(popup.get(), 0, 1);
    // A tween still running on the button would go on overwriting the scale and alpha set below.
    engine::rt().tweens.kill_of(spin_btn.get());
    spin_btn->scale_x = spin_btn->scale_y = 1;
    spin_btn->alpha = 1;
    arm(*spin_btn, &slot_wheel::spin);
    strip_window->x = strip1->x;
    strip_window->y = strip1->y;
    strip_window->follow(strip1);
}

int slot_wheel::randomNumber(int low, int high) { return int(engine::rt().random.range(low, high)); }

void slot_wheel::spin() {
    if (spun_ || !intro_closed_) return;  // one spin per visit
    spun_ = true;
    // The run in roll is relative to where the strip stands, so it has to start from SPIN_Y for
    // the stop to match the draw.
    strip1->y = SPIN_Y;
    root_services* r = root();
    if (r) r->play_sound("_sound_wheel");
    disarm(*spin_btn);
    std::weak_ptr<engine::Node> button = spin_btn;
    engine::rt().clock.delay(100, [button] {
        auto b = button.lock();
        if (!b) return;
        engine::TweenPlan s;
        s.seconds = 1;
        s.targets = {engine::to_scale_x(0.8), engine::to_scale_y(0.9), engine::to_alpha(0.7)};
        engine::rt().tweens.tween(b, std::move(s));
    });
    roll(randomNumber(0, 9));
}

void slot_wheel::roll(int k) {
    log_line("slot_wheel: spin of " + std::to_string(12 + k) + " cells");
    engine::TweenPlan s;
    s.seconds = SPIN_SECONDS;
    s.curve = engine::Ease::QuadOut;
    // From 199.55, k = 0 stops at 2359.55, which is 13.1 cells and reads as 13, the $800 cell. k =
    // 9 stops at 3979.55, reads as 22 and wraps to 12, the $1000 cell. Each stop lies about 0.11
    // of a cell past a whole number, so rounding never sits near a tie.
    s.targets = {engine::relative(engine::to_y(SPIN_BASE + slot_prizes::CELL * k))};
    s.on_complete = guarded(&slot_wheel::showBtn);
    engine::rt().tweens.tween(strip1, std::move(s));
}

void slot_wheel::showBtn() {
    // The prize is read from the strip's final y, not handed on from the draw, so a change to
    // SPIN_Y, SPIN_BASE or the cell height can change what is paid.
    const int n = slot_prizes::cell_of(strip1->y);
    log_line(" -> Slided " + std::to_string(n));
    const slot_prize prize = slot_prizes::of_cell(n);
    marked = prize.marked;
    present = prize.present;
    root_services* r = root();
    // Payment happens here, before the result popup opens, so it doesn't wait for Continue. A hint
    // is added to the root's counts directly, while money goes out as an event.
    if (prize.hint >= 0) {
        if (r) r->hints[size_t(prize.hint)] += 1;
    } else {
        _dispatcher.send(ScreenEvent(ScreenEvent::CHANGE_MONEY, {{"money", prize.money}, {"mod", "earn"}}));
    }
    if (r)
        _dispatcher.send(ScreenEvent(
            ScreenEvent::UPDATE_HINTS,
            {{"normal_hints", r->hints[0]}, {"flashlight_hints", r->hints[1]}, {"specific_hints", r->hints[2]}}));
    finish();
}

void slot_wheel::finish() {
    // marked was stored by showBtn and is a place in the same table, so this finds the prize that
    // was just paid.
    const slot_prize prize = slot_prizes::at_place(int(marked));
    popup2->set_icon(prize_picture(prize), prize.hint >= 0 ? 1.f : 0.9f);
    popup2->set_text(present);
    grow_popup(*popup2);
    arm(*popup2->btn_continue, &slot_wheel::on_continue);
}

void slot_wheel::on_continue() {
    // The popup takes a second to shrink, and this flag keeps a further call in that time from
    // starting the way out again.
    if (leaving_) return;
    leaving_ = true;
    disarm(*popup2->btn_continue);
    root_services* r = root();
    if (r) r->play_sound("_sound_button");
    engine::rt().tweens.scale_to(popup2.get(), 0, 1, engine::Ease::ExpoOut, guarded(&slot_wheel::after_on_continue));
    if (r && r->has_character == "yes") r->trgnise();
}

// Two fades start together: the wheel's own, which parks it off the stage at the end, and the
// root's fade to black, which then changes the screen. Without a root only the first one runs.
void slot_wheel::after_on_continue() {
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(0)};
    s.on_complete = guarded(&slot_wheel::hide_wheel);
    engine::rt().tweens.tween(this, std::move(s));
    if (root_services* r = root()) r->fade_to_black(guarded(&slot_wheel::gotoo));
}

void slot_wheel::gotoo() {
    if (root_services* r = root()) r->goto_screen("level select");
}

void slot_wheel::hide_wheel() { y = PARKED_Y; }

}  // namespace game
