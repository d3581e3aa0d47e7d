#pragma once
// What the parts may ask of the root: the shared state (read and written directly) and the few
// operations they really use. Parts include this, never the root's own header, so the root can
// compose them without the parts knowing each other.
#include <functional>
#include <string>

#include "game/shell/root_state.h"

namespace engine {
class Node;
}

namespace game {

class root_services : public root_state {
public:
    // Where popups stand: centred, or beside the guide character when it is shown.
    static constexpr float POPUP_X = 437;
    static constexpr float POPUP_X_BESIDE_CHARACTER = 620;
    static constexpr float POPUP_Y = 288;

    // Sound effects by table name ("_sound_button"); silent while the music is off.
    virtual void play_sound(const std::string& sound_name) = 0;
    // The roll-over growth of buttons; adding is idempotent.
    virtual void add_roll_over(engine::Node& button) = 0;
    virtual void remove_roll_over(engine::Node& button) = 0;

    // The fader: black over everything, then `then`.
    virtual void fade_to_black(std::function<void()> then) = 0;
    virtual void hide_fadder() = 0;
    // The fader back to clear over `seconds`, then parked.
    virtual void fade_from_black(double seconds = 1) = 0;
    // Moves the root to a screen by its frame label ("level select", "level3", "splash").
    virtual void goto_screen(const std::string& label) = 0;
    // Asks for the pages of that screen ahead of a fade that will end on it.
    virtual void prepare_screen(const std::string& label) { (void)label; }

    // The guide character comes in beside a popup, and withdraws.
    virtual void pojavise() = 0;
    virtual void trgnise() = 0;
    // The same over a game that covers the stage: the guide is drawn just above it.
    virtual void pojavise_over(engine::Node& game) = 0;

    // The hint walkthrough: its popups and the steps the hint bar passes.
    virtual void show_walkthrough(const std::string& what) = 0;
    virtual void after_normal_hint() = 0;
    virtual void after_flashlight_hint() = 0;
    virtual void after_selected_item_hint() = 0;
    virtual void after_buy_hints() = 0;

    // The map: "all_worlds_from_right", "open_btn_world2", ...
    virtual void show_page(const std::string& worl) = 0;
    // The map's visit again: the unlocking pass, its notices and the page it chooses.
    virtual void check_levels() = 0;

    // A node that lives on the root across screens, by its path from the root
    // ("_gui_top.mc_timer.counter_timer", "page_world", "btn_fullscreen"); nullptr when absent.
    virtual engine::Node* root_node(const std::string& path) = 0;
};

// The root above `node` (or `node` itself), or nullptr when it is not under one.
root_services* find_root(const engine::Node* node);

}  // namespace game
