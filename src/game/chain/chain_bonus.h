#pragma once
// The final bonus on screen: the root's child `_bonus4`. The rules live in chain_shooter; this
// node advances it once per display frame, turns its events into pictures, popups and sounds,
// and draws the balls and the shooter from the model's fields. The node owns what it starts (its
// per-frame callback and the tweens of its popups, balls and bursts) and stops all of it when it
// is left, so nothing of the game runs or sounds on the next screen.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/display.h"
#include "game/chain/chain_shooter.h"
#include "game/shell/opener_targets.h"
#include "game/ui/label_button.h"
#include "game/ui/story_popup.h"

namespace game::chain {

// One ball on the stage: frame `frame` of its colour's 50-frame strip.
class ball_view : public engine::Bitmap {
public:
    explicit ball_view(const std::string& strip);
    uint32_t id = 0;
    uint64_t synced = 0;  // the last sync of the display that found its ball
    const std::string strip;
    void show(const ball& b);
    const char* class_name() const override { return "ball"; }

private:
    const std::vector<engine::PictureRef>* frames_;
};

// The shooter: a stone idol with its aiming line, the ball in its mouth and the next one in
// the socket on its back.
class frog_view : public engine::Node {
public:
    frog_view();
    std::shared_ptr<engine::Bitmap> body, mc_line;
    std::shared_ptr<ball_view> currentBall, nextBall;
    void show(const frog* f);
    void fired() { recoil_ = RECOIL_FRAMES; }
    const char* class_name() const override { return "frog"; }

private:
    static constexpr int RECOIL_FRAMES = 10;
    int recoil_ = 0;
    void hold(std::shared_ptr<ball_view>& slot, const std::shared_ptr<ball>& b, const char* name);
};

// A popup of the final bonus: panel, heading, a few lines and its buttons.
class chain_popup : public story_popup {
public:
    chain_popup(const std::string& name, const std::string& panel, const std::string& heading, const std::string& body);
    const char* class_name() const override { return "chain_popup"; }
};

class chain_bonus : public engine::Node, public game_target {
public:
    static constexpr float PARKED_Y = -2000;
    static constexpr int BURST_FRAMES = 23, END_BURST_FRAMES = 40;

    chain_bonus();
    ~chain_bonus() override;

    std::unique_ptr<chain_shooter> model;
    std::shared_ptr<engine::Bitmap> bg, hole;
    std::shared_ptr<frog_view> frog_node;
    std::shared_ptr<engine::Node> mc_output;
    std::shared_ptr<label_button> btn_skip;
    std::shared_ptr<chain_popup> popup, popup2, popup_tryagain;

    void init() override;
    // Runs one frame of the game: the model, its events, then the pictures.
    void tick();
    bool ticking() const { return tick_id_ != 0; }
    bool left() const { return left_; }
    size_t ball_views() const { return balls_.size(); }
    size_t bursts() const { return bursts_.size(); }
    const ball_view* view_of(uint32_t id) const;

    // Buttons.
    void on_intro_continue(engine::PointerEvent& e);
    void on_yes(engine::PointerEvent& e);
    void on_no(engine::PointerEvent& e);
    void on_success_continue(engine::PointerEvent& e);
    void on_skip(engine::PointerEvent& e);
    // The stage's pointer: moves aim, clicks fire.
    void on_move(engine::PointerEvent& e);
    void on_click(engine::PointerEvent& e);

    const char* class_name() const override { return "chain_shooter"; }

private:
    struct burst {
        std::shared_ptr<engine::Bitmap> node;
        const std::vector<engine::PictureRef>* frames;
        int frame = 0;
        float rise = 0;  // units a floating text climbs per frame
    };
    engine::CallId tick_id_ = 0;
    int rolling_channel_ = -1;
    bool left_ = false, faded_ = false, leave_done_ = false, intro_taken_ = false;
    std::unordered_map<uint32_t, std::shared_ptr<ball_view>> balls_;
    std::vector<burst> bursts_;
    uint64_t bg_move_ = 0, bg_click_ = 0, sync_ = 0;

    void drain();
    void handle(const chain_event& e);
    void sync_balls();
    void step_bursts();
    void place_hole();
    void add_burst(const std::string& sequence, double x, double y, uint32_t tint);
    void add_combo_text(uint32_t combo, double x, double y);
    void play(const std::string& name, double from_ms);
    void stop_rolling();
    void open_popup(chain_popup& p);
    void close_popup(chain_popup& p);
    void shrink(chain_popup& p);
    void stack_popups();
    void stop_everything();
    void leave();
    // The shell's corner controls would sit on the chain's entry: they wait up by Skip meanwhile.
    void raise_shell_controls();
    void restore_shell_controls();
    struct moved_control {
        std::weak_ptr<engine::Node> node;
        float x, y;
    };
    std::vector<moved_control> moved_controls_;
    // The courtyard is opaque over the whole stage: what the root shows beneath it is not drawn
    // while it is fully in, and comes back as it was when the game is left.
    void cover_below();
    void uncover_below();
    std::vector<std::weak_ptr<engine::Node>> covered_;
};

}  // namespace game::chain
