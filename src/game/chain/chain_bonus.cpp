/*
 * Puts one visit to the bonus on screen. init builds a fresh model and binds the input, then tick
 * advances that model frame by frame. Button and click handlers call the model between ticks and,
 * like tick, go through drain, which passes the model's events to handle and then matches the ball
 * and shooter views to the model's lists. Leaving has two steps: stop_everything when the model
 * reports that it has left, and leave once the fade is black, or at once without a root. The flags
 * left_, faded_ and leave_done_ keep those steps in order. model is null until init, so the
 * handlers test it first.
 */
#include "game/chain/chain_bonus.h"

#include <algorithm>
#include <cmath>

#include "engine/owned.h"
#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game::chain {

namespace {

// The returned reference points into a static map whose elements keep their address when it grows,
// so a ball_view can hold the pointer for life. An empty result is not final: the next call tries
// to load again and fills the same vector, which views built earlier then see too.
const std::vector<engine::PictureRef>& strip_frames(const std::string& strip) {
    // Loaded once and shared by every ball of the colour.
    static std::unordered_map<std::string, std::vector<engine::PictureRef>> cache;
    auto it = cache.find(strip);
    if (it != cache.end() && !it->second.empty()) return it->second;
    auto& v = cache[strip];
    if (engine::Runtime::exists()) v = engine::rt().assets.sequence("chain_ball_" + strip);
    return v;
}

// Same retry on empty as strip_frames. Bursts keep a pointer to the returned vector, so entries
// must not be erased from this map.
const std::vector<engine::PictureRef>& sequence_of(const std::string& name) {
    static std::unordered_map<std::string, std::vector<engine::PictureRef>> cache;
    auto& v = cache[name];
    if (v.empty() && engine::Runtime::exists()) v = engine::rt().assets.sequence(name);
    return v;
}

// Top right, above the groove. The shell's controls wait in a row at the top over the idol,
// where the groove leaves the courtyard's edge free, while the game is on.
constexpr float SKIP_X = 812, SKIP_Y = 30;
// The row is laid out around this centre: five controls run from 398.5 - 2 * 48 = 302.5 to 494.5.
constexpr float CONTROLS_CENTRE = 398.5f, CONTROLS_STEP = 48;

}  // namespace

// ------------------------------------------------------------------ ball and shooter

ball_view::ball_view(const std::string& strip_name) : strip(strip_name), frames_(&strip_frames(strip_name)) {
    name = "ball";
    ignore_pointer();
    if (!frames_->empty()) picture = (*frames_)[0];
}

// Copies the model's place and picture into the node. The frame number wraps at the strip's
// length, so with 50 pictures frame 53 shows number 3; the test for an empty strip also prevents a
// modulo by zero.
void ball_view::show(const ball& b) {
    x = float(b.x);
    y = float(b.y);
    rotation = float(b.rotation);
    if (!frames_->empty()) picture = (*frames_)[b.frame % frames_->size()];
}

// The line is added before the body, so the idol covers its near end. The two ball views come
// later, from hold, and lie over the body.
frog_view::frog_view() {
    name = "frog";
    ignore_pointer();
    mc_line = art::picture("chain_aim", "mc_line");
    mc_line->y = 44;  // from just beyond the muzzle
    mc_line->visible = false;
    add_child(mc_line);
    body = art::picture("chain_idol", "body");
    add_child(body);
    visible = false;
}

// Keeps one view per slot and reuses it from frame to frame. An empty slot hides its view instead
// of dropping it, ready for the next ball.
void frog_view::hold(std::shared_ptr<ball_view>& slot, const std::shared_ptr<ball>& b, const char* slot_name) {
    if (!b) {
        if (slot) slot->visible = false;
        return;
    }
    // A view's strip is fixed when it is built, so a ball of another colour needs a new view. The
    // old one leaves the node before the slot lets go of it.
    if (!slot || slot->strip != b->srcData) {
        if (slot) remove_child(slot.get());
        slot = engine::make<ball_view>(b->srcData);
        slot->name = slot_name;
        add_child(slot);
    }
    slot->visible = true;
    slot->id = b->id;
    slot->show(*b);
}

// A null shooter, as between a lost game and the retry, hides the whole node. Otherwise each call
// also counts the recoil down by one.
void frog_view::show(const frog* f) {
    visible = f != nullptr;
    if (!f) return;
    x = float(f->x);
    y = float(f->y);
    rotation = float(f->rotation);
    mc_line->visible = f->line_shown;
    hold(nextBall, f->nextBall, "nextBall");
    hold(currentBall, f->currentBall, "currentBall");
    // The idol rocks back as it spits a ball and settles again.
    const float k = recoil_ > 0 ? float(recoil_) / RECOIL_FRAMES : 0;
    // Right after fired() k is 1, which gives an offset of -5 and a scale of 1.06; at half the
    // count it is -2.5 and 1.03, and at zero the body is back at rest.
    body->y = -5 * k;
    body->scale_x = body->scale_y = 1 + 0.06f * k;
    if (recoil_ > 0) --recoil_;
}

// ------------------------------------------------------------------ popups

chain_popup::chain_popup(const std::string& popup_name, const std::string& panel, const std::string& heading_text,
                         const std::string& body)
    : story_popup(popup_name, panel, heading_text, body) {
    // Scale 0 means closed. open_popup grows it, and on_skip and stop_everything read scale_x > 0
    // as the sign that a popup is open.
    scale_x = scale_y = 0;
    x = root_services::POPUP_X;
    y = root_services::POPUP_Y;
}

// ------------------------------------------------------------------ the game

chain_bonus::chain_bonus() {
    x = 2000;  // off stage until its opener brings it
    // The courtyard with its groove, baked along the same path table the stones follow.
    bg = art::picture("chain_backdrop", "bg");
    add_child(bg);
    hole = art::picture("chain_hole", "hole");
    hole->ignore_pointer();
    add_child(hole);
    frog_node = engine::make<frog_view>();
    add_child(frog_node);
    // This layer is added after the shooter, so the lip covers balls that reach the hole. The lip
    // has to stay its first child, because place_hole finds it by index 0. Bursts are inserted
    // just beneath this layer.
    mc_output = engine::make<engine::Node>();
    mc_output->name = "mc_output";
    mc_output->ignore_pointer();
    auto lip = art::picture("chain_hole_lip", "lip");
    mc_output->add_child(lip);
    add_child(mc_output);

    btn_skip = engine::make<label_button>("btn_skip", "button_medium_blue", "Skip", 20, 0.62f);
    btn_skip->x = SKIP_X;
    btn_skip->y = SKIP_Y;
    // Stays at nothing until the skip_shown event grows it; on_skip ignores clicks while the scale
    // is 0.
    btn_skip->scale_x = btn_skip->scale_y = 0;
    add_child(btn_skip);

    popup_tryagain = engine::make<chain_popup>(
        "popup_tryagain", "popup_panel_intro", "The chain got through",
        "The stones rolled into the pit this time. Would you like to try again with a fresh chain?");
    // The order of the buttons matters: init binds buttons[0] to on_yes and buttons[1] to on_no.
    popup_tryagain->add_button("btn_yes", "button_medium_green", "Yes", -95);
    popup_tryagain->add_button("btn_no", "button_medium_blue", "No", 95);
    add_child(popup_tryagain);
    popup2 = engine::make<chain_popup>(
        "popup2", "popup_panel_intro", "The temple is yours!",
        "You broke the whole chain before it reached the pit. The last gate of the journey opens for you.");
    popup2->add_button("btn_continue", "button_medium_green", "Continue", 0);
    add_child(popup2);
    popup = engine::make<chain_popup>(
        "popup", "popup_panel_intro", "The Temple Chain",
        "Stones roll along the groove toward the pit. Aim the idol with the pointer and click to shoot. "
        "Three or more of one colour touching break away. Clear the whole chain before it reaches the pit!");
    popup->add_button("btn_continue", "button_medium_green", "Play", 0);
    add_child(popup);
}

chain_bonus::~chain_bonus() = default;  // what it owns ends with the node

// Gives null for a ball that has no view at the moment. The pointer is borrowed from balls_ and
// ends when sync_balls or leave drops that view.
const ball_view* chain_bonus::view_of(uint32_t id) const {
    auto it = balls_.find(id);
    return it == balls_.end() ? nullptr : it->second.get();
}

// Begins a visit and may run again on the same node. Whatever an earlier visit left behind, such
// as flags, listeners, the Skip button's scale and owned callbacks, is reset here.
void chain_bonus::init() {
    auto* r = find_root(this);
    if (r) r->fade_from_black(1);
    // A model that has left does not start again, since chain_shooter::init acts in the closed
    // state alone. Each visit therefore gets a new one.
    model = std::make_unique<chain_shooter>(engine::rt().random);
    // The node owns the model, so a strong pointer in this callback would keep both alive forever.
    // With the node or the root gone, the answer is false.
    model->music_on = [weak = weak_from_this()] {
        auto me = weak.lock();
        auto* root = me ? find_root(me.get()) : nullptr;
        return root && root->music_on;
    };
    left_ = faded_ = leave_done_ = intro_taken_ = false;
    y = 0;
    // The groove is cut before the intro, so the courtyard is whole behind the popup.
    if (model->statics.MapData.empty()) model->initMap(model->MapArray);
    model->init();

    auto me = std::static_pointer_cast<chain_bonus>(shared_from_this());
    // The backdrop outlives a visit, so old listeners go first; otherwise a second visit would
    // fire twice per click. The buttons below need the same.
    bg->off_all(engine::PointerType::Move);
    bg->off_all(engine::PointerType::Click);
    bg_move_ = engine::listen(*bg, engine::PointerType::Move, me, &chain_bonus::on_move);
    bg_click_ = engine::listen(*bg, engine::PointerType::Click, me, &chain_bonus::on_click);
    for (auto* b : {popup->buttons[0].get(), popup2->buttons[0].get(), popup_tryagain->buttons[0].get(),
                    popup_tryagain->buttons[1].get(), btn_skip.get()})
        b->off_all(engine::PointerType::Click);
    engine::listen(*popup->buttons[0], engine::PointerType::Click, me, &chain_bonus::on_intro_continue);
    engine::listen(*popup2->buttons[0], engine::PointerType::Click, me, &chain_bonus::on_success_continue);
    engine::listen(*popup_tryagain->buttons[0], engine::PointerType::Click, me, &chain_bonus::on_yes);
    engine::listen(*popup_tryagain->buttons[1], engine::PointerType::Click, me, &chain_bonus::on_no);
    engine::listen(*btn_skip, engine::PointerType::Click, me, &chain_bonus::on_skip);
    if (r) r->add_roll_over(*btn_skip);

    btn_skip->scale_x = btn_skip->scale_y = 0;
    raise_shell_controls();
    stop_owned();  // a visit before this one
    // Registered after stop_owned, which would cancel it too. The id doubles as the answer of
    // ticking().
    tick_id_ = owned().every_frame([this] { tick(); });
    // Shows what model->init() reported without waiting for the first tick. It also comes after
    // stop_owned, so the popup's opening tween survives.
    drain();
}

// The order counts: the model moves first, drain draws the result and may start bursts, and
// step_bursts then animates them. Once left_ is set, nothing here runs.
void chain_bonus::tick() {
    if (!model || left_) return;
    cover_below();
    model->frame();
    drain();
    step_bursts();
}

// take_events moves the list out, so the loop is unaffected by events emitted while it runs; those
// wait for the next drain.
void chain_bonus::drain() {
    if (!model) return;
    for (const chain_event& e : model->take_events()) {
        // leave() has already cleared the stage, and later events would put pictures back on it.
        if (leave_done_) break;
        handle(e);
    }
    // After stop_everything the last picture stays as it is under the fade, so the views are no
    // longer matched to the model.
    if (left_) return;
    sync_balls();
    frog_node->show(model->shooter.get());
}

void chain_bonus::handle(const chain_event& e) {
    using k = chain_event_kind;
    auto* r = find_root(this);
    switch (e.kind) {
        case k::intro_shown:
            open_popup(*popup);
            break;
        case k::skip_shown: {
            engine::TweenPlan s;
            s.seconds = 1;
            s.curve = engine::Ease::ElasticOut;
            s.targets = {engine::to_scale_x(1), engine::to_scale_y(1)};
            owned().tween(btn_skip.get(), std::move(s));
            break;
        }
        case k::path_built:
            place_hole();
            break;
        case k::play_started:
            log_line("rolling started");
            break;
        case k::game_over:
            log_line("game over!");
            break;
        case k::shot_fired:
            frog_node->fired();
            break;
        case k::ball_exploded:
            add_burst("chain_burst", e.x, e.y, e.color);
            break;
        case k::run_cleared:
            // The text starts at the first cleared ball. Its view is still there because drain
            // calls sync_balls after all events are handled; a ball without a view gets no text.
            if (e.combo >= 2) {
                const ball_view* v = e.balls.empty() ? nullptr : view_of(e.balls.front());
                if (v) add_combo_text(e.combo, v->x, v->y);
            }
            break;
        case k::end_explosion:
            // Tint 0 leaves the burst in its own colours.
            add_burst("chain_end_burst", e.x, e.y, 0);
            break;
        case k::sound:
            play(e.name, e.from_ms);
            break;
        case k::sound_stopped:
            // The rolling sound is the one whose channel is kept, so it is the one that can be
            // stopped here.
            if (e.name == soundMgr::RollingSound) stop_rolling();
            break;
        case k::try_again_shown:
            open_popup(*popup_tryagain);
            break;
        case k::won:
            log_line("game pass!");
            open_popup(*popup2);
            break;
        case k::completed:
            if (r) {
                r->_bonuses_completed[4] = true;
                std::weak_ptr<engine::Node> weak = weak_from_this();
                // The model reports left about a second after completed, and black may come before
                // or after that. The later of the two calls leave(): this callback if left_ is
                // already set, the left case if faded_ is. The weak pointer lets the fade outlive
                // the node.
                r->fade_to_black([weak] {
                    auto me = weak.lock();
                    if (!me) return;
                    auto& g = static_cast<chain_bonus&>(*me);
                    g.faded_ = true;
                    if (g.left_) g.leave();
                });
            }
            break;
        case k::left:
            stop_everything();
            // With the screen already black, or with no root to fade it, there is nothing to wait
            // for. A visit that ends by No or Skip without completion starts its own fade here and
            // leaves at black.
            if (faded_ || !r) {
                leave();
            } else if (!model->completed) {
                std::weak_ptr<engine::Node> weak = weak_from_this();
                r->fade_to_black([weak] {
                    if (auto me = weak.lock()) static_cast<chain_bonus&>(*me).leave();
                });
            }
            // Completed: the fader already started on the continue; it leaves when black.
            break;
        default:
            break;
    }
}

void chain_bonus::place_hole() {
    if (model->statics.MapData.empty()) return;
    const path_entry& h = model->statics.entry(model->hole());
    // The hole and the lip share one point, with the balls drawn between them, so a ball seems to
    // drop in.
    hole->x = mc_output->children()[0]->x = float(h.x);
    hole->y = mc_output->children()[0]->y = float(h.y);
}

// Matches the views to the model in two passes: the first marks or creates a view for each ball to
// be drawn, the second removes views left unmarked. The static vector keeps its capacity between
// calls, and its raw pointers are used within one call.
void chain_bonus::sync_balls() {
    static thread_local std::vector<const ball*> live;
    live.clear();
    for (auto& b : model->ballArray) live.push_back(b.get());
    for (auto& s : model->ballShooted) live.push_back(s.b.get());
    for (auto& l : model->ballLanding) live.push_back(l.shot.get());
    // Views found this time carry the sync's number: nothing is allocated on a steady frame.
    ++sync_;
    // New views go in at the shooter's index, which pushes the shooter up by one. With the shooter
    // at 7, the first view takes 7 and the next takes 8, so balls stay beneath it.
    size_t below = child_index(frog_node.get());
    for (const ball* b : live) {
        // Skipped balls stay unmarked, so the second pass removes their views; an exploding ball
        // is replaced by its burst.
        if (!b->shown || b->exploding) continue;
        auto it = balls_.find(b->id);
        if (it == balls_.end()) {
            auto v = engine::make<ball_view>(b->srcData);
            v->id = b->id;
            v->name = "ball_" + std::to_string(b->id);  // a script can follow one ball
            add_child_at(v, below++);
            it = balls_.emplace(b->id, v).first;
        } else if (it->second->synced == sync_) {
            // The same ball can be in more than one of the lists, and one update per sync is
            // enough. A new view's mark of 0 cannot match, as sync_ is at least 1 here.
            continue;
        }
        it->second->synced = sync_;
        it->second->show(*b);
    }
    for (auto it = balls_.begin(); it != balls_.end();) {
        if (it->second->synced == sync_) {
            ++it;
            continue;
        }
        remove_child(it->second.get());
        it = balls_.erase(it);
    }
}

void chain_bonus::add_burst(const std::string& sequence, double bx, double by, uint32_t tint) {
    const auto& frames = sequence_of(sequence);
    auto n = engine::make<engine::Bitmap>();
    n->name = sequence == "chain_burst" ? "explosion" : "endExplosion";
    n->ignore_pointer();
    n->x = float(bx);
    n->y = float(by);
    if (!frames.empty()) n->picture = frames[0];
    // 0 stands for no tint, so black cannot be asked for.
    if (tint) {
        // The burst is drawn in greys; the ball's colour multiplies through it.
        engine::Color c = engine::Color::rgb(tint);
        // The floor of 0.35 keeps dark colours visible: a channel of 0 gives 0.35, and 255 gives
        // 1.
        n->color.rm = 0.35f + 0.65f * c.r / 255.f;
        n->color.gm = 0.35f + 0.65f * c.g / 255.f;
        n->color.bm = 0.35f + 0.65f * c.b / 255.f;
    }
    add_child_at(n, child_index(mc_output.get()));
    bursts_.push_back({n, &frames, 0, 0});
}

void chain_bonus::add_combo_text(uint32_t combo, double tx, double ty) {
    auto fmt = art::text_format(art::TITLE_FONT, 30, engine::Color::rgb(0xffe9a8), engine::TextAlign::Center, true);
    auto t = art::centred_text("combo", "Combo x" + std::to_string(combo), fmt, 200, 0, 0);
    auto holder = engine::make<engine::Bitmap>();  // a moving box for the text
    holder->name = "combo";
    holder->ignore_pointer();
    holder->x = float(std::clamp(tx, 100.0, 774.0));
    // Keeps the text on the stage: a run cleared at height 50 would put it at 26, and it is held
    // at 40.
    holder->y = float(std::clamp(ty - 24, 40.0, 540.0));
    holder->add_child(t);
    add_child_at(holder, child_index(mc_output.get()));
    // Null frames mark this entry as floating text for step_bursts, with a climb of 0.8 per frame.
    bursts_.push_back({holder, nullptr, 0, 0.8f});
}

// Picture bursts last as many steps as they have frames, and an empty sequence ends at its first
// step. Text lasts 60: opaque up to 30, half faded at 45 and gone at 60, after climbing 48 units.
void chain_bonus::step_bursts() {
    for (auto& b : bursts_) {
        ++b.frame;
        if (b.frames) {
            if (b.frame < int(b.frames->size())) b.node->picture = (*b.frames)[b.frame];
        } else {
            b.node->y -= b.rise;
            b.node->alpha = std::clamp(1.0f - float(b.frame - 30) / 30.f, 0.f, 1.f);
        }
    }
    auto done = [](const burst& b) { return b.frame >= (b.frames ? int(b.frames->size()) : 60); };
    // The nodes leave the stage before the erase, because remove_if shifts entries and the
    // finished ones could not be found afterwards.
    for (auto& b : bursts_)
        if (done(b)) remove_child(b.node.get());
    bursts_.erase(std::remove_if(bursts_.begin(), bursts_.end(), done), bursts_.end());
}

void chain_bonus::play(const std::string& sound_name, double from_ms) {
    auto* r = find_root(this);
    if (!r || !r->music_on) return;
    const bool rolling = sound_name == soundMgr::RollingSound;
    // One channel number is kept, so a second rolling sound would overwrite it and leave the first
    // beyond stopping.
    if (rolling) stop_rolling();
    int ch = engine::rt().sounds.play(sound_name, 0, from_ms, rolling ? 0.7f : 1.f);
    if (rolling) rolling_channel_ = ch;
}

// -1 means no channel, which makes repeated calls harmless.
void chain_bonus::stop_rolling() {
    if (rolling_channel_ >= 0) engine::rt().sounds.stop(rolling_channel_);
    rolling_channel_ = -1;
}

// ------------------------------------------------------------------ popups and buttons

void chain_bonus::stack_popups() {
    for (chain_popup* p : {popup_tryagain.get(), popup2.get(), popup.get()}) {
        to_top(p);
        p->scale_x = p->scale_y = 0;
    }
}

void chain_bonus::open_popup(chain_popup& p) {
    auto* r = find_root(this);
    const bool beside = r && r->has_character == "yes";
    if (beside) r->pojavise_over(*this);
    // The raising order sets the layers: lip and bursts, then Skip, then the popups. It follows
    // pojavise_over so that these end up on top.
    to_top(mc_output.get());
    to_top(btn_skip.get());
    stack_popups();
    p.x = beside ? root_services::POPUP_X_BESIDE_CHARACTER : root_services::POPUP_X;
    p.y = root_services::POPUP_Y;
    engine::TweenPlan grow;
    grow.seconds = 1;
    grow.curve = engine::Ease::ElasticOut;
    grow.targets = {engine::to_scale_x(1), engine::to_scale_y(1)};
    owned().tween(&p, std::move(grow));
    if (r) {
        r->play_sound("_sound_popup_surprise");
        for (auto& b : p.buttons) r->add_roll_over(*b);
    }
}

// Unlike close_popup this leaves the character alone. The tween is owned, so a later stop_owned
// cuts it short.
void chain_bonus::shrink(chain_popup& p) {
    engine::TweenPlan s;
    s.seconds = 1;
    s.curve = engine::Ease::ExpoOut;
    s.targets = {engine::to_scale_x(0), engine::to_scale_y(0)};
    owned().tween(&p, std::move(s));
}

void chain_bonus::close_popup(chain_popup& p) {
    shrink(p);
    auto* r = find_root(this);
    if (r && r->has_character == "yes") r->trgnise();
}

void chain_bonus::on_intro_continue(engine::PointerEvent&) {
    // The popup is still on stage while it shrinks, so a second click can arrive. The flag and the
    // state test both turn it away.
    if (!model || intro_taken_ || model->state != chain_state::intro) return;
    intro_taken_ = true;
    if (auto* r = find_root(this)) r->play_sound("_sound_button");
    close_popup(*popup);
    model->after_popup();
    drain();
}

void chain_bonus::on_yes(engine::PointerEvent&) {
    // after_gameOver_yes changes the state at once, so a second click on either button finds
    // another state and does nothing.
    if (!model || model->state != chain_state::try_again) return;
    close_popup(*popup_tryagain);
    model->after_gameOver_yes();
    drain();
}

void chain_bonus::on_no(engine::PointerEvent&) {
    if (!model || model->state != chain_state::try_again) return;
    close_popup(*popup_tryagain);
    model->after_gameOver_no();
    drain();
}

void chain_bonus::on_success_continue(engine::PointerEvent&) {
    // The state stays won after the continue, so it takes the completed flag to stop a second
    // click.
    if (!model || model->state != chain_state::won || model->completed) return;
    if (auto* r = find_root(this)) r->play_sound("_sound_button");
    close_popup(*popup2);
    model->after_gamePass_popup();
    drain();
}

// Ends the visit from any state but intro and closed, along the same model path as No. An open
// result popup is closed first, which also dismisses the character beside it.
void chain_bonus::on_skip(engine::PointerEvent&) {
    if (!model || left_ || btn_skip->scale_x <= 0) return;
    if (model->state == chain_state::intro || model->state == chain_state::closed) return;
    for (chain_popup* p : {popup_tryagain.get(), popup2.get()})
        if (p->scale_x > 0) close_popup(*p);
    model->after_gameOver_no();
    drain();
}

void chain_bonus::on_move(engine::PointerEvent& e) {
    if (!model || left_) return;
    model->onMouseMoveHandler(e.stage.x, e.stage.y);
    // Redraws the shooter at once, so the aim follows the pointer without waiting for the tick.
    frog_node->show(model->shooter.get());
}

void chain_bonus::on_click(engine::PointerEvent& e) {
    if (!model || left_) return;
    // The position is passed before the click, so the shot goes by where the click was and not by
    // the last move.
    model->onMouseMoveHandler(e.stage.x, e.stage.y);
    model->onMouseClicked();
    // Restores the layer order after the shot. Unlike stack_popups it leaves the scales alone, so
    // an open popup stays open.
    to_top(mc_output.get());
    to_top(btn_skip.get());
    for (chain_popup* p : {popup_tryagain.get(), popup2.get(), popup.get()}) to_top(p);
    drain();
}

// ------------------------------------------------------------------ the shell's controls

void chain_bonus::raise_shell_controls() {
    auto* r = find_root(this);
    // A filled list means that the controls are already raised; saving again would record the
    // raised places as their homes.
    if (!r || !moved_controls_.empty()) return;
    // In their corner's order; one parked off the stage stays parked.
    std::vector<engine::Node*> row;
    for (const char* control : {"btn_link1", "btn_twitter", "btn_facebook", "btn_mute_unmute", "btn_fullscreen"}) {
        engine::Node* n = r->root_node(control);
        if (n && n->x < float(engine::STAGE_WIDTH)) row.push_back(n);
    }
    if (row.empty()) return;
    // Centres the row whatever its length: three controls stand at 350.5, 398.5 and 446.5.
    float at = CONTROLS_CENTRE - CONTROLS_STEP * float(row.size() - 1) / 2;
    for (engine::Node* n : row) {
        moved_controls_.push_back({n->weak_from_this(), n->x, n->y});
        n->x = at;
        n->y = SKIP_Y;
        at += CONTROLS_STEP;
    }
}

void chain_bonus::restore_shell_controls() {
    for (auto& c : moved_controls_)
        if (auto n = c.node.lock()) {
            n->x = c.x;
            n->y = c.y;
        }
    // Emptying the list lets the next visit raise the controls again.
    moved_controls_.clear();
}

// Runs on each tick, so a sibling that turns up beneath the game later is hidden too.
void chain_bonus::cover_below() {
    engine::Node* p = parent();
    if (!p) return;
    const size_t me = p->child_index(this);
    // One brought above the game since (the guide beside a popup) is shown again.
    std::erase_if(covered_, [&](const std::weak_ptr<engine::Node>& w) {
        auto n = w.lock();
        if (n && n->parent() == p && p->child_index(n.get()) < me) return false;
        if (n) n->visible = true;
        return true;
    });
    if (!visible || alpha < 1 || x != 0 || y != 0 || !bg->visible) return;  // fading in: the map shows through
    const auto& siblings = p->children();
    for (size_t i = 0; i < me && i < siblings.size(); ++i)
        if (siblings[i]->visible) {
            siblings[i]->visible = false;
            // Siblings that were already hidden are not recorded, so uncover_below does not show
            // what something else had hidden.
            covered_.push_back(siblings[i]);
        }
}

void chain_bonus::uncover_below() {
    for (auto& w : covered_)
        if (auto n = w.lock()) n->visible = true;
    covered_.clear();
}

// ------------------------------------------------------------------ leaving

void chain_bonus::stop_everything() {
    left_ = true;
    // Comes before the shrinks below, because their tweens are owned as well and would be stopped
    // with the rest.
    stop_owned();
    tick_id_ = 0;
    // The popup the player just answered goes on closing through the fade; leave() stops it.
    for (chain_popup* p : {popup_tryagain.get(), popup2.get(), popup.get()})
        if (p->scale_x > 0) shrink(*p);
    stop_rolling();
    if (bg_move_) bg->off(bg_move_);
    if (bg_click_) bg->off(bg_click_);
    bg_move_ = bg_click_ = 0;
}

// Can be reached from the left event or from a fade callback; leave_done_ lets the first call
// through and ignores others.
void chain_bonus::leave() {
    if (leave_done_) return;
    leave_done_ = true;
    for (auto& b : bursts_) remove_child(b.node.get());
    bursts_.clear();
    for (auto& [id, v] : balls_) remove_child(v.get());
    balls_.clear();
    frog_node->visible = false;
    stop_owned();
    tick_id_ = 0;
    // stop_owned may have cut a closing tween halfway, so the popups are set shut by hand for the
    // next visit.
    for (chain_popup* p : {popup_tryagain.get(), popup2.get(), popup.get()}) p->scale_x = p->scale_y = 0;
    y = PARKED_Y;
    restore_shell_controls();
    uncover_below();
    if (auto* r = find_root(this)) {
        r->goto_screen("levels end");
        r->fade_from_black(1);
    }
}

}  // namespace game::chain
