// The root's part in play: the top HUD, the bottom bar, the flashlight hint, the walkthrough of the hint
// controls and the level score popup.
#include "engine/runtime.h"
#include "game/root/game_root.h"
#include "game/scenes/bottom_gui.h"
#include "game/scenes/flashlight_hint_clip.h"
#include "game/scenes/level_score_popup.h"
#include "game/scenes/too_fast_block.h"
#include "game/scenes/walkthrough_client.h"
#include "game/ui/top_gui.h"
#include "game/ui/walkthrough_popup.h"

namespace game {

namespace {
// Builds the nodes that play needs and runs the walkthrough of the hint controls. build_play is
// called in parts: the early ones only make nodes, and the last puts them all on the root, so it
// has to come after the others. From then on show_play_on switches the two HUD bars by frame. The
// walkthrough is a chain: show_walkthrough fades in one popup, a click on its OK runs the matching
// after_ method, and that one advances walkthrough_index, parks the popups and shows the next
// step. The last link hands control to the scene "level1".
constexpr float HINT_POPUP_Y = 471.75f;
constexpr float BUY_POPUP_Y = 554;

// Where each bubble's ring goes, from the bubble's registration point.
walkthrough_popup::look hint_look() {
    walkthrough_popup::look l;
    // The button row's stage y less the popup's own y, because the ring is placed relative to the
    // popup. It holds only while the popup stands at HINT_POPUP_Y, where show_walkthrough puts it.
    l.target_dy = BAR_TOP + bottom_gui::BUTTON_Y - HINT_POPUP_Y;
    l.target_w = l.target_h = hint_button::DIAMETER + 4;
    return l;
}

// The buy step points at the pill from above, its tail passing between two hint buttons.
walkthrough_popup::look buy_look() {
    walkthrough_popup::look l;
    l.bubble = "walkthrough_bubble_buy";
    const float pill_y = BAR_TOP + bottom_gui::BUY_Y - BUY_POPUP_Y;
    l.tip_dx = buy_button::W / 2 + 4;
    l.tip_dy = pill_y - buy_button::H / 2 + 2;
    // tip_dy + BUY_POPUP_Y is the tip's stage y, so the tail runs from 8 above the bar's top down
    // to the tip. BAR_TOP and BUY_POPUP_Y cancel out: the length is BUY_Y - H / 2 + 10.
    l.tail = l.tip_dy + BUY_POPUP_Y - (BAR_TOP - 8);
    l.body_left = -70;
    l.target_dy = pill_y;
    l.target_w = buy_button::W + 2;
    l.target_h = buy_button::H + 2;
    return l;
}

// Lets a popup, a child of the root, line up with a button nested in the bottom bar, whose own x
// counts from its parent.
float stage_x(const engine::Node& n) { return n.local_to_stage({0, 0}).x; }
}  // namespace

// In parts, a step of the build each; the nodes go onto the root together in the last.
void game_root::build_play(int part) {
    if (part == 0) {
        flashlight_hint = engine::make<flashlight_hint_clip>();
        return;
    }
    if (part == 1) {
        gui_bottom = engine::make<bottom_gui>();
        gui_bottom->visible = false;  // on the scenes' screens only
        return;
    }
    if (part == 2) {
        build_walkthrough_popups();
        return;
    }

    // Reached by any part other than 0, 1 and 2. The list below also holds the nodes made in those
    // parts.
    _level_score = engine::make<level_score_popup>();
    _gui_top = engine::make<top_gui>();
    _gui_top->visible = false;  // on the map and the scenes only

    // Over the scenes, below the popups of the map's first visit and the shell's controls.
    const std::shared_ptr<engine::Node> mine[] = {flashlight_hint,        gui_bottom,        _gui_top,
                                                  mc_hint_specific_popup, popup_hint_normal, popup_hint_flashlight,
                                                  popup_hint_selected,    popup_buy_hint,    _level_score};
    for (const auto& n : mine) {
        // Looked up again for each node, since every insertion pushes the upper node one place up.
        // With the block at index 5 the first node takes 5 and the second 6, so the array runs
        // from bottom to top.
        engine::Node* above = block_animation ? static_cast<engine::Node*>(block_animation.get()) : fadder.get();
        size_t at = above ? child_index(above) : children().size();
        add_child_at(n, at);
    }
    gui_bottom->init();
    show_play_on(current_frame());  // made after the loader was entered
}

void game_root::build_walkthrough_popups() {
    popup_hint_normal = engine::make<walkthrough_popup>(
        "popup_hint_normal", "Normal hint",
        "Stuck? Click the magnifier and a glow shows you one of the items you are looking for.", hint_look());
    popup_hint_flashlight = engine::make<walkthrough_popup>(
        "popup_hint_flashlight", "Flashlight hint", "Click the torch to sweep a beam of light across the whole scene.",
        hint_look());
    popup_hint_selected = engine::make<walkthrough_popup>(
        "popup_hint_selected", "Item hint",
        "Use the target, then click any item in your list to see exactly where it is hidden.", hint_look());
    popup_buy_hint = engine::make<walkthrough_popup>(
        "popup_buy_hint", "Buy hints",
        "Out of hints? Buy more with the money you earn. Click a green button to buy one.", buy_look());
    walkthrough_popup::look note;
    note.bubble = "walkthrough_bubble_note";
    note.height = 92;
    note.with_ok = false;
    mc_hint_specific_popup = engine::make<walkthrough_popup>(
        "mc_hint_specific_popup", "Item hint", "Click any item in your list to see where it is hidden.", note);
    mc_hint_specific_popup->ignore_pointer();  // an instruction only; the inventory stays clickable
}

// _gui_top is made after gui_bottom, so testing it covers both. The range tests rely on the frame
// constants being in order, with LEVEL_SELECT before the scenes.
void game_root::show_play_on(int frame) {
    if (!_gui_top) return;  // not made yet
    gui_bottom->visible = frame >= LEVEL1 && frame <= LEVEL6;
    _gui_top->visible = frame >= LEVEL_SELECT && frame <= LEVEL6;
    if (_gui_top->visible) _gui_top->init();  // its first frame; later calls do nothing
}

// ------------------------------------------------------------------ the walkthrough

void game_root::show_walkthrough(const std::string& what) {
    is_in_walkthrough = true;
    for (auto* p : {popup_hint_normal.get(), popup_hint_flashlight.get(), popup_hint_selected.get()})
        p->x = walkthrough_popup::PARKED_X;

    walkthrough_popup* popup = nullptr;
    double index = 0;
    // The step to run on OK, kept as a member pointer so that one click handler serves all four
    // popups.
    void (game_root::*done)() = nullptr;
    float px = 0, py = HINT_POPUP_Y;
    if (what == "normal hint") {
        popup = popup_hint_normal.get(), index = 1, done = &game_root::after_normal_hint;
        // Read from the button as it stands now, so the popup follows the bar's layout.
        px = stage_x(*gui_bottom->mc_hint_normal);
    } else if (what == "flashlight hint") {
        popup = popup_hint_flashlight.get(), index = 2, done = &game_root::after_flashlight_hint;
        px = stage_x(*gui_bottom->mc_hint_flashlight);
    } else if (what == "selected item hint") {
        popup = popup_hint_selected.get(), index = 3, done = &game_root::after_selected_item_hint;
        px = stage_x(*gui_bottom->mc_hint_specific);
    } else if (what == "buy hints") {
        popup = popup_buy_hint.get(), index = 4, done = &game_root::after_buy_hints;
        px = stage_x(*gui_bottom->buy_flashlight);
        py = BUY_POPUP_Y;
    } else {
        log_line("show_walkthrough: no step \"" + what + "\"");
        return;
    }
    log_line("show_walkthrough " + what);
    // Made transparent before it moves in, or it would flash at full strength ahead of the fade.
    popup->alpha = 0;
    popup->x = px;
    popup->y = py;
    engine::TweenPlan s;
    s.seconds = 1;
    s.targets = {engine::to_alpha(1)};
    engine::rt().tweens.tween(popup, std::move(s));
    popup->pulse();
    // OK is wired only when this step is the one walkthrough_index has reached. That is why the
    // after_ methods set the index first: after_normal_hint sets 2, then shows the flashlight
    // step, whose index is 2.
    if (walkthrough_index == index && popup->btn_ok) {
        auto& ok = *popup->btn_ok;
        // The walkthrough can run again, and a listener left from the last run would make one
        // click advance twice.
        ok.off_all(engine::PointerType::Click);
        ok.on(engine::PointerType::Click,
              [weak = std::weak_ptr<engine::Node>(weak_from_this()), done](engine::PointerEvent&) {
                  // The popup's listener holds the root weakly, so it does not keep it alive; a
                  // click after the root is gone does nothing.
                  auto r = std::static_pointer_cast<game_root>(weak.lock());
                  if (!r) return;
                  r->play_sound("_sound_button");
                  ((*r).*done)();
              });
        ok.button_mode = true;
        add_roll_over(ok);
    }
}

namespace {
// Moves the popups aside by x alone. Alpha is left as it is, because show_walkthrough starts it
// from 0 again.
void park(const std::initializer_list<walkthrough_popup*>& popups) {
    for (auto* p : popups) p->x = walkthrough_popup::PARKED_X;
}
}  // namespace

void game_root::after_normal_hint() {
    walkthrough_index = 2;
    park({popup_hint_normal.get(), popup_hint_flashlight.get(), popup_hint_selected.get(), popup_buy_hint.get()});
    show_walkthrough("flashlight hint");
}

void game_root::after_flashlight_hint() {
    walkthrough_index = 3;
    park({popup_hint_normal.get(), popup_hint_flashlight.get(), popup_hint_selected.get(), popup_buy_hint.get()});
    show_walkthrough("selected item hint");
}

void game_root::after_selected_item_hint() {
    walkthrough_index = 4;
    park({popup_hint_normal.get(), popup_hint_flashlight.get(), popup_hint_selected.get(), popup_buy_hint.get()});
    show_walkthrough("buy hints");
    // Set as the last step appears, not when its OK is clicked.
    walkthrough_end = true;
}

void game_root::after_buy_hints() {
    park({popup_hint_normal.get(), popup_hint_flashlight.get(), popup_hint_selected.get(), popup_buy_hint.get()});
    is_in_walkthrough = false;
    // Back to the first step, so that a later "normal hint" finds its index and gets a working OK.
    walkthrough_index = 1;
    log_line("walkthrough done");
    // The cast gives null both for a missing child and for one of another type, so both end in the
    // log line. The walkthrough's state is already reset when the scene takes over.
    if (auto* scene = dynamic_cast<walkthrough_client*>(child("level1")))
        scene->after_walkthrough();
    else
        log_line("after_buy_hints: no scene \"level1\" to start");
}

}  // namespace game
