#pragma once
// What the three world bonus games share around their play: the opening from black, the intro
// popup beside the guide, the walkthrough hint, the end popup that awards the key, and the way
// back to the map. A game derives from it, starts its play in start_play() and calls
// finish_game() when it is won.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/shell/opener_targets.h"
#include "game/ui/label_button.h"
#include "game/ui/story_popup.h"

namespace game {

// A popup of the bonus games: panel, heading, a few lines and Continue.
class bonus_popup : public story_popup {
public:
    bonus_popup(const std::string& name, const std::string& panel, const std::string& heading, const std::string& body);
    std::shared_ptr<label_button> btn_continue;
    const char* class_name() const override { return "bonus_popup"; }
};

class world_bonus_frame : public engine::Node, public game_target {
public:
    // When the walkthrough comes and goes.
    enum class walkthrough_rule {
        timed,            // in 500 ms after the intro Continue, out 4000 ms after it
        until_first_move  // in at the intro Continue, out at the player's first move
    };
    struct words {
        std::string intro_heading, intro_body, end_heading, end_body, walkthrough;
    };

    // `n` is the world (1 to 3); `status_key` its bonus record ("world1_bonus").
    world_bonus_frame(int n, std::string status_key, walkthrough_rule rule, const words& w);

    std::shared_ptr<bonus_popup> popup, popup2;
    std::shared_ptr<engine::Node> _walkthrough;

    int world() const { return n_; }
    bool playing() const { return play_started_ && !ended_; }
    bool ended() const { return ended_; }

    void init() override;
    void after_popup(engine::PointerEvent& e);   // the intro's Continue
    void finish_game();                          // the end of play: the key, then the end popup
    void after_popup2(engine::PointerEvent& e);  // the end popup's Continue
    void gotoo();                                // back to the map, once the fader is black
    // The player's first move: the walkthrough fades out and is hidden (until_first_move only).
    void hide_walkthrough();

protected:
    // During init, after the intro popup has started to open (the memory game deals here).
    virtual void on_init() {}
    // At the intro Continue.
    virtual void start_play() = 0;
    // Back to the map, under black: the game is over for good, and what it made for its play may go.
    virtual void on_leave() {}
    // The popups and the hint stay above whatever the play adds.
    void keep_popups_on_top();

private:
    int n_;
    std::string status_key_;
    walkthrough_rule rule_;
    bool intro_taken_ = false, end_taken_ = false, play_started_ = false, ended_ = false;
    void open_popup(bonus_popup& p, void (world_bonus_frame::*on_continue)(engine::PointerEvent&));
    void fade_walkthrough(float alpha, double delay_ms, bool then_hide);
};

}  // namespace game
