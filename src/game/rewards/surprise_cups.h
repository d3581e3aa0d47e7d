#pragma once
// The cups game (the root's `_surprise`), offered after most rounds: a stake is set on the bet
// panel, the ball is shown under `cup2`, the three cups are swapped along two circles, and the
// player picks one. The right pick pays the prize; either way the game leads back to the map.
// Made once for the run: the cups stay where the last game left them, and every game is one
// swap longer, and quicker down to a floor, than the one before.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/geom.h"
#include "game/events/global_dispatcher.h"
#include "game/rewards/bet_panel.h"
#include "game/shell/opener_targets.h"
#include "game/ui/label_button.h"

namespace game {

class root_services;

// A circle the swapped cups travel on, in the game's own coordinates.
struct circle_path {
    engine::Vec2 centre;
    double radius = 0;
};

class surprise_cups : public engine::Node, public surprise_target {
public:
    static constexpr float PARKED_Y = -2000;
    static constexpr float PLACE_Y = 30.25f;
    static constexpr float LIFT = 100;         // how far a cup rises off the ball
    static constexpr float SHADOW_SLIDE = 20;  // the shadow's slide as its cup leaves the table
    static constexpr double LIFT_SECONDS = 0.5;
    static constexpr double SPEED_FLOOR = 0.25;  // no quicker swaps once at or below this
    static constexpr double SPEED_STEP = 0.05;

    surprise_cups();

    bool vBusy = true;
    double vSpeed = 0.5;
    int vMaxStep = 9;
    int vCurStep = 0;
    int vTotalCup = 3;
    std::vector<std::string> vList;         // the cup at places 0 (left), 1 and 2 (right)
    std::vector<std::string> vList_shadow;  // their shadows, in step
    circle_path c1, c2;
    double money_earned = 500;
    std::string module;

    std::shared_ptr<engine::Bitmap> cup1, cup2, cup3;
    std::shared_ptr<engine::Bitmap> cup1_shadow, cup2_shadow, cup3_shadow;
    std::shared_ptr<engine::Bitmap> ball;
    std::shared_ptr<bet_panel> mc_question;
    std::shared_ptr<engine::Node> mc_correct, mc_wrong;
    std::shared_ptr<engine::TextField> correct_text;  // the prize, on the right pick's mark
    std::shared_ptr<label_button> btn_continue;
    std::shared_ptr<engine::TextField> title;  // over the table once the bet is placed
    GlobalDispatcher& _dispatcher;

    void init(const std::string& level, const std::string& module) override;
    // Play: the prize is kept, the ball shown, then the cups are swapped.
    void shuffle(double money);
    // The pointer released anywhere on the game: a pick when over a cup and picks are accepted.
    void o_mUp(engine::PointerEvent& e);
    // Closes the game and goes back to the map (Continue, and Skip on the panel).
    void on_continue();

    // The cup that was picked in this showing, "" before the pick.
    const std::string& picked() const { return picked_; }

    const char* class_name() const override { return "surprise_cups"; }

private:
    std::string picked_;
    uint64_t up_listener_ = 0;
    bool closing_ = false;

    root_services* root() const;
    engine::Bitmap* cup_named(const std::string& n) const;
    std::function<void()> guarded(void (surprise_cups::*method)());
    void lower_cups();
    void swap();
    void shuffle_done();
    void show_result();
    void bring_forward(engine::Node* cup);
    // Up and down again over a second: the cup, and its shadow sliding off and back.
    void lift(engine::Node& cup, engine::Node& shadow, bool up, double delay, std::function<void()> done);
};

}  // namespace game
