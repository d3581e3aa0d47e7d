/*
 * Plays one round of the cups game as a chain of tween callbacks. init resets the showing and
 * opens the bet panel; shuffle then lifts the cups to show the ball, lower_cups covers it, and
 * swap calls itself until the round's count is reached. shuffle_done opens the picking, o_mUp
 * takes one pick and show_result pays or not. vBusy shuts out picks in all the other stages. The
 * winning cup is always cup2, and the name lists record which cup stands at which place, carried
 * over from game to game.
 */
#include "game/rewards/surprise_cups.h"

#include <algorithm>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/events/screen_event.h"
#include "game/shell/root_services.h"
#include "game/ui/hud_counter.h"

namespace game {

namespace {
constexpr circle_path C1{{-76.85f, surprise_cups::PLACE_Y}, 75};
constexpr circle_path C2{{72.15f, surprise_cups::PLACE_Y}, 75};
constexpr float TITLE_Y = -160;
constexpr float MARK_Y = -112;
constexpr float CONTINUE_Y = 150;

std::shared_ptr<engine::Bitmap> piece(const std::string& picture, const std::string& name, float x) {
    auto b = art::picture(picture, name, x, surprise_cups::PLACE_Y);
    return b;
}

// A banner with its line of text; shown after the pick.
std::shared_ptr<engine::Node> mark(const std::string& name, const std::string& picture, const std::string& text,
                                   std::shared_ptr<engine::TextField>* text_out) {
    auto m = engine::make<engine::Node>();
    m->name = name;
    m->y = MARK_Y;
    m->alpha = 0;
    m->ignore_pointer();
    m->add_child(art::picture(picture, "banner"));
    auto t = art::centred_text(
        "text", text,
        art::text_format(art::TITLE_FONT, 28, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true), 270, 22,
        -3);
    m->add_child(t);
    if (text_out) *text_out = t;
    return m;
}
}  // namespace

surprise_cups::surprise_cups() : _dispatcher(GlobalDispatcher::getInstance()) {
    name = "_surprise";
    x = 437;
    y = PARKED_Y;
    scale_x = scale_y = 0;

    // Over the finished scene nothing else takes the pointer while the game is open.
    auto blocker = engine::make<engine::Shape>();
    blocker->name = "backing";
    blocker->fill_rect({-art::STAGE_W / 2, -288, art::STAGE_W, art::STAGE_H}, engine::Color::rgb(0x000000, 0));
    add_child(blocker);
    add_child(art::picture("cups_table", "table"));
    title = art::centred_text(
        "title", "Follow the ball!",
        art::text_format(art::TITLE_FONT, 34, engine::Color::rgb(0xfff0c8), engine::TextAlign::Center, true), 420, 0,
        TITLE_Y);
    title->alpha = 0;
    add_child(title);

    const float left = C1.centre.x - float(C1.radius), middle = C1.centre.x + float(C1.radius),
                right = C2.centre.x + float(C2.radius);
    cup1_shadow = piece("cup_shadow", "cup1_shadow", left);
    cup2_shadow = piece("cup_shadow", "cup2_shadow", middle);
    cup3_shadow = piece("cup_shadow", "cup3_shadow", right);
    for (auto* s : {&cup1_shadow, &cup2_shadow, &cup3_shadow}) {
        (*s)->ignore_pointer();
        add_child(*s);
    }
    // Added after the shadows and before the cups, so that a lowered cup is drawn over the ball
    // and hides it.
    ball = piece("cup_ball", "ball", middle);
    ball->ignore_pointer();
    ball->visible = false;
    add_child(ball);
    cup1 = piece("cup", "cup1", left);
    cup2 = piece("cup", "cup2", middle);
    cup3 = piece("cup", "cup3", right);
    for (auto* c : {&cup1, &cup2, &cup3}) add_child(*c);

    mc_correct = mark("mc_correct", "cups_banner_win", "You found it!", &correct_text);
    mc_wrong = mark("mc_wrong", "cups_banner_lose", "Not this time!", nullptr);
    add_child(mc_correct);
    add_child(mc_wrong);

    btn_continue = engine::make<label_button>("btn_continue", "button_medium_green", "Continue");
    btn_continue->y = CONTINUE_Y;
    btn_continue->alpha = 0;
    btn_continue->button_mode = false;
    add_child(btn_continue);

    mc_question = engine::make<bet_panel>();
    add_child(mc_question);
}

root_services* surprise_cups::root() const { return find_root(this); }

engine::Bitmap* surprise_cups::cup_named(const std::string& n) const { return dynamic_cast<engine::Bitmap*>(child(n)); }

// The callback holds the game weakly and checks it when it fires; a plain `this` could point to a
// destroyed object by the time a tween ends.
std::function<void()> surprise_cups::guarded(void (surprise_cups::*method)()) {
    std::weak_ptr<engine::Node> weak = weak_from_this();
    return [weak, method] {
        if (auto p = std::static_pointer_cast<surprise_cups>(weak.lock())) ((*p).*method)();
    };
}

void surprise_cups::init(const std::string& level, const std::string& module_name) {
    module = module_name;
    log_line("surprise_cups: after " + level + " (" + module_name + ")");
    closing_ = false;
    picked_.clear();
    root_services* r = root();

    btn_continue->alpha = 0;
    btn_continue->off_all(engine::PointerType::Click);
    btn_continue->button_mode = false;
    if (r) r->remove_roll_over(*btn_continue);
    mc_correct->alpha = 0;
    mc_wrong->alpha = 0;
    title->alpha = 0;  // the panel has its own heading
    // Picks stay shut from here until shuffle_done, so releasing the pointer on the bet panel or
    // during the swaps chooses nothing.
    vBusy = true;
    for (auto* c : {cup1.get(), cup2.get(), cup3.get()}) c->button_mode = false;

    mc_question->x = 0;
    mc_question->y = 0;
    mc_question->alpha = 1;
    mc_question->init();

    c1 = C1;
    c2 = C2;

    // show_result normally drops this listener, but a game left before a pick never gets there, so
    // an old one may still be attached.
    if (up_listener_) off(up_listener_);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    up_listener_ = on(engine::PointerType::Up, [weak](engine::PointerEvent& e) {
        if (auto p = std::static_pointer_cast<surprise_cups>(weak.lock())) p->o_mUp(e);
    });

    // Filled for the first game only. The cups stay where the last swaps left them, so the lists
    // must keep that order too: if cup2 ended on the left, vList[0] is still "cup2". Refilling
    // them would make swap send the wrong cups round a circle, starting from places where they
    // don't stand.
    if (vList.empty()) {
        vList = {"cup1", "cup2", "cup3"};
        vList_shadow = {"cup1_shadow", "cup2_shadow", "cup3_shadow"};
    }
}

// Moves a cup by LIFT and fades its shadow while sliding it sideways. Both moves are relative, so
// every lift up needs one lift down, or the cup and its shadow would end away from their place.
// `done` hangs on the cup's tween alone and so runs once; it may be empty.
void surprise_cups::lift(engine::Node& cup, engine::Node& shadow, bool up, double delay, std::function<void()> done) {
    engine::TweenPlan s;
    s.seconds = LIFT_SECONDS;
    s.delay = delay;
    s.curve = engine::Ease::QuadOut;
    s.targets = {engine::to_alpha(up ? 0 : 1), engine::relative(engine::to_x(up ? SHADOW_SLIDE : -SHADOW_SLIDE))};
    engine::rt().tweens.tween(&shadow, std::move(s));
    engine::TweenPlan c;
    c.seconds = LIFT_SECONDS;
    c.delay = delay;
    c.curve = engine::Ease::QuadOut;
    c.targets = {engine::relative(engine::to_y(up ? -LIFT : LIFT))};
    c.on_complete = std::move(done);
    engine::rt().tweens.tween(&cup, std::move(c));
}

void surprise_cups::shuffle(double money) {
    money_earned = money;
    engine::TweenPlan heading;
    heading.seconds = 0.5;
    heading.targets = {engine::to_alpha(1)};
    engine::rt().tweens.tween(title, std::move(heading));
    // The ball takes cup2's position before the lift starts, while the cup is still on the table;
    // read later, its y would be up to 100 too high.
    ball->x = cup2->x;
    ball->y = cup2->y;
    ball->visible = true;
    engine::Bitmap* cups[] = {cup1.get(), cup2.get(), cup3.get()};
    engine::Bitmap* shadows[] = {cup1_shadow.get(), cup2_shadow.get(), cup3_shadow.get()};
    // All three cups rise in the same time, so only the last one carries the callback; on each of
    // them it would start lower_cups three times.
    for (int i = 0; i < 3; ++i)
        lift(*cups[i], *shadows[i], true, 0, i == 2 ? guarded(&surprise_cups::lower_cups) : std::function<void()>{});
}

void surprise_cups::lower_cups() {
    engine::Bitmap* cups[] = {cup1.get(), cup2.get(), cup3.get()};
    engine::Bitmap* shadows[] = {cup1_shadow.get(), cup2_shadow.get(), cup3_shadow.get()};
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // The delay holds the cups up for half a second, so the ball is in view for rise, pause and
    // fall, 1.5 s in all. The last cup's callback then hides the ball and starts the first swap.
    for (int i = 0; i < 3; ++i)
        lift(
            *cups[i], *shadows[i], false, LIFT_SECONDS, i < 2 ? std::function<void()>{} : [weak] {
                auto p = std::static_pointer_cast<surprise_cups>(weak.lock());
                if (!p) return;
                p->ball->visible = false;
                p->swap();
            });
}

// The cup passing below the line is the nearer one: it is drawn in front of the others.
void surprise_cups::bring_forward(engine::Node* cup) {
    auto keep = cup->shared_from_this();
    remove_child(cup);
    // Worked out after the removal, because taking the cup out shifts the indexes behind it. With
    // the cups at 7, 8 and 9, removing the first leaves the others at 7 and 8, so it goes back in
    // at 9: in front of both, yet still behind the banners, the button and the bet panel.
    size_t at = 0;
    for (auto* c : {cup1.get(), cup2.get(), cup3.get()})
        if (c != cup) at = std::max(at, child_index(c) + 1);
    add_child_at(keep, at);
}

void surprise_cups::swap() {
    ball->visible = false;
    ++vCurStep;
    auto& random = engine::rt().random;
    const bool left_pair = random.next() < 0.5;
    const bool clockwise = random.next() < 0.5;
    const size_t a = left_pair ? 0 : 1, b = a + 1;
    const circle_path& path = left_pair ? c1 : c2;
    // The nodes are looked up before the names trade places below. From then on the lists describe
    // the order after this swap, although the cups are still travelling.
    engine::Node* cup_a = child(vList[a]);
    engine::Node* cup_b = child(vList[b]);
    engine::Node* shadow_a = child(vList_shadow[a]);
    engine::Node* shadow_b = child(vList_shadow[b]);
    std::swap(vList[a], vList[b]);
    std::swap(vList_shadow[a], vList_shadow[b]);
    if (!cup_a || !cup_b || !shadow_a || !shadow_b) return;

    // Both go the same way round, half a turn each: clockwise (y points down) takes A over the
    // top and B along the bottom; counter-clockwise the other way.
    const double turn = clockwise ? 180 : -180;
    bring_forward(clockwise ? cup_b : cup_a);
    auto& tweens = engine::rt().tweens;
    const auto e = engine::Ease::QuadOut;
    tweens.along_circle(shadow_a, path.centre, path.radius, 180, 180 + turn, vSpeed, e);
    tweens.along_circle(cup_a, path.centre, path.radius, 180, 180 + turn, vSpeed, e);
    tweens.along_circle(shadow_b, path.centre, path.radius, 0, turn, vSpeed, e);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // The four tweens share one duration, so the end of this one stands for them all and carries
    // the chain on.
    tweens.along_circle(cup_b, path.centre, path.radius, 0, turn, vSpeed, e, [weak] {
        auto p = std::static_pointer_cast<surprise_cups>(weak.lock());
        if (!p) return;
        // vCurStep already counts the swap that just ended, so a round has vMaxStep + 1 swaps:
        // with vMaxStep at 9, the tenth swap finds 10 < 10 false and ends it.
        if (p->vCurStep < p->vMaxStep + 1)
            p->swap();
        else
            p->shuffle_done();
    });
}

void surprise_cups::shuffle_done() {
    // The ball did not travel with the cups; it was hidden through the swaps and is put down here
    // where cup2 came to rest. It can be made visible at once because the cup is drawn over it.
    ball->x = cup2->x;
    ball->y = cup2->y;
    ball->visible = true;
    vBusy = false;
    for (auto* c : {cup1.get(), cup2.get(), cup3.get()}) c->button_mode = true;
    log_line("surprise_cups: " + std::to_string(vCurStep) + " swaps of " + plain_number(vSpeed) + " s; pick a cup");
    vCurStep = 0;
    vMaxStep += 1;
    // vSpeed is the seconds one swap takes, so less is quicker: the first game has 10 swaps of 0.5
    // s, the second 11 of 0.45 s. The test looks at the value before the cut, so anything even
    // slightly above the floor still loses a whole step.
    if (vSpeed > SPEED_FLOOR) vSpeed -= SPEED_STEP;
}

void surprise_cups::o_mUp(engine::PointerEvent& e) {
    if (vBusy) return;
    std::string cup;
    // Climbs from the node under the pointer to the game itself, so a hit on something inside a
    // cup would count as that cup. The table, the ball's place and the backing leave the name
    // empty, and picking stays open.
    for (engine::Node* n = e.target; n && n != this; n = n->parent())
        if (n->parent() == this && (n == cup1.get() || n == cup2.get() || n == cup3.get())) cup = n->name;
    if (cup.empty()) return;
    vBusy = true;  // one pick per game
    picked_ = cup;
    log_line("cup clicked! " + cup);
    for (auto* c : {cup1.get(), cup2.get(), cup3.get()}) c->button_mode = false;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // cup2 is the one lifted whichever cup was picked, since it always covers the ball; a wrong
    // pick therefore shows where the ball was. The result follows when it is down again, 1.5 s
    // after the pick.
    lift(*cup2, *cup2_shadow, true, 0, [weak] {
        auto p = std::static_pointer_cast<surprise_cups>(weak.lock());
        if (!p) return;
        p->lift(*p->cup2, *p->cup2_shadow, false, LIFT_SECONDS, p->guarded(&surprise_cups::show_result));
    });
}

void surprise_cups::show_result() {
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(1)};
    if (picked_ == "cup2") {
        log_line("CORRECT");
        correct_text->set_text("You won $" + plain_number(money_earned) + "!");
        art::fit_text(*correct_text, 270, 40, 16);
        art::centre_text(*correct_text, 22, -3);
        // The plan is passed without std::move because the same one fades in the Continue button
        // further down.
        engine::rt().tweens.tween(mc_correct, s);
        _dispatcher.send(ScreenEvent(ScreenEvent::CHANGE_MONEY, {{"money", money_earned}, {"mod", "earn"}}));
    } else {
        log_line("WRONG");
        engine::rt().tweens.tween(mc_wrong, s);
    }
    // The pick is settled, so the listener goes; the 0 tells init that there is nothing left to
    // remove.
    if (up_listener_) off(up_listener_);
    up_listener_ = 0;

    engine::rt().tweens.tween(btn_continue, s);
    btn_continue->off_all(engine::PointerType::Click);
    std::weak_ptr<engine::Node> weak = weak_from_this();
    btn_continue->on(engine::PointerType::Click, [weak](engine::PointerEvent&) {
        if (auto p = std::static_pointer_cast<surprise_cups>(weak.lock())) p->on_continue();
    });
    btn_continue->button_mode = true;
    if (root_services* r = root()) r->add_roll_over(*btn_continue);
}

void surprise_cups::on_continue() {
    if (closing_) return;  // one way out per showing
    closing_ = true;
    btn_continue->off_all(engine::PointerType::Click);
    btn_continue->button_mode = false;
    root_services* r = root();
    if (r) r->play_sound("_sound_button");
    // The game is parked and the screen changed only when the shrinking ends, so the player sees
    // it close first. closing_ stays set until init clears it for the next showing.
    engine::rt().tweens.scale_to(this, 0, 1, engine::Ease::ExpoOut,
                                 [weak = std::weak_ptr<engine::Node>(weak_from_this())] {
                                     auto p = weak.lock();
                                     if (!p) return;
                                     p->y = PARKED_Y;
                                     if (root_services* root = find_root(p.get())) root->goto_screen("level select");
                                 });
}

}  // namespace game
