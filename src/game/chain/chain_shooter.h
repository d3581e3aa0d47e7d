#pragma once
// The final bonus as plain rules: the path, the chain of balls rolling along it, the shooter,
// shots, landings, clears, pull-backs and the flow of a visit from the intro to the final
// score. Time moves only through frame() (one tick of the game's 60 fps clock); every random
// draw comes through the draw function given at construction. A display class calls the
// handlers for clicks and pointer moves, drains take_events() each frame, and draws the
// balls and the shooter from their public fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/chain/ball.h"
#include "game/chain/chain_event.h"
#include "game/chain/frog.h"
#include "game/chain/linear_slide.h"
#include "game/chain/pending_calls.h"
#include "game/chain/sound_mgr.h"
#include "game/chain/static_vars.h"

namespace game::chain {

enum class chain_state { closed, intro, rolling_in, playing, rolling_out, try_again, won, left };

class chain_shooter {
public:
    static constexpr double SPEED = 70;        // feed timer, ms
    static constexpr uint32_t NUM = 100;       // balls fed in one game
    static constexpr uint32_t rollInNum = 35;  // balls rolled in fast
    static constexpr path_point FrogPosition{398.5, 210.45};
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    static constexpr uint32_t ENTRY = 16;      // where fed balls enter
    static constexpr uint32_t FEED_AT = 32;    // tail position that lets the next ball in
    static constexpr uint32_t DIAMETER = 16;   // positions
    static constexpr uint32_t TOUCH_GAP = 17;  // largest gap inside a run
    static constexpr double SHOT_START = 60, SHOT_SPEED = 16, CONTACT = 32;
    static constexpr double LANDING_MS = 200, PULL_BACK_DELAY_MS = 400, WIN_DELAY_MS = 600;
    static constexpr double END_RUN_MS = 80, SHOOTER_SLIDE_MS = 1000;
    static constexpr uint32_t ROLL_IN_STEP = 4, ROLL_OUT_STEP = 8, PULL_BACK_STEP = 3;

    static const std::vector<path_point>& default_map();

    explicit chain_shooter(engine::Random& random);
    explicit chain_shooter(draw_fn draw);
    chain_shooter(const chain_shooter&) = delete;
    chain_shooter& operator=(const chain_shooter&) = delete;

    // The player's sound switch, read at each sound; sounds are on when it is empty.
    std::function<bool()> music_on;

    double _stepLength = staticVars::STEP_LENGTH;
    std::vector<path_point> MapArray = default_map();
    double _delay = SPEED;
    uint32_t _totalNum = NUM;
    path_point shooterPos = FrogPosition;
    uint32_t cobom = 0;
    bool canShoot = true;
    uint32_t lastId = 0;

    struct shot {
        std::shared_ptr<ball> b;
        double direction;  // radians
    };
    struct crush {
        std::shared_ptr<ball> shot;
        std::shared_ptr<ball> pushed;
    };
    struct landing {
        std::shared_ptr<ball> shot;
        uint32_t slot;
        linear_slide glide;
    };

    std::unique_ptr<frog> shooter;
    std::vector<std::shared_ptr<ball>> ballArray;      // tail (index 0) to leading ball
    std::vector<shot> ballShooted;                     // shots in flight
    std::vector<crush> ballCrushed;                    // landing shots pushing the chain
    std::vector<std::shared_ptr<ball>> ballAttracted;  // pull-back requests
    std::vector<landing> ballLanding;                  // shots gliding into their slots

    staticVars statics;
    pending_calls calls;
    std::vector<chain_event> events;
    soundMgr sounds;

    chain_state state = chain_state::closed;
    bool completed = false;  // the success popup was continued
    bool aiming = false;     // pointer moves aim
    bool clicking = false;   // clicks try to fire

    // --- the game's clock ---
    void frame();
    double now_ms() const { return double(frames_) * FRAME_MS; }
    int64_t frames() const { return frames_; }
    std::vector<chain_event> take_events();

    // --- flow ---
    void init();
    void after_popup();
    void initBall();
    void onAddToStage();
    void moveFinished();
    void start_play();
    void game_over();
    void after_gameOver();
    void after_gameOver_yes();
    void after_gameOver_no();
    void gamePass();
    void extraScore();
    void after_gamePass();
    void after_gamePass_popup();
    void goto_end();

    // --- path and chain ---
    void initMap(const std::vector<path_point>& points);
    std::shared_ptr<ball> getBall();
    std::shared_ptr<ball> make_ball(const char* strip);
    void pushBallFrom(uint32_t index, int32_t step);
    void ballRollIn();
    void onTimer();
    void ballRollOut();
    uint32_t end_of_play() const;  // L - 17
    uint32_t hole() const;         // L - 9

    // --- shooting and matching ---
    void onMouseMoveHandler(double x, double y);
    void onMouseClicked();
    void shoot();
    void shootBall();
    int cheackCollision(const ball& s) const;
    void insertBall(const std::shared_ptr<ball>& s, uint32_t h, const std::string& side);
    void cheackPushCollision();
    void motionFinished(const std::shared_ptr<ball>& s, uint32_t q);
    uint32_t clearCheack(uint32_t i, bool clear);
    void clearBall(uint32_t f, const std::vector<std::shared_ptr<ball>>& run);
    void cheackColor(uint32_t color);
    void addToBallAttracted(const std::shared_ptr<ball>& b);
    void attract();

    bool rolling_in() const { return roll_in_on_; }
    bool rolling_out() const { return roll_out_on_; }
    bool pulling_back() const { return attract_on_; }
    bool game_over_done() const { return game_over_done_; }
    int index_of(const ball& b) const;  // -1 when not in the chain

private:
    void emit(chain_event e) { events.push_back(std::move(e)); }
    void emit_ball(chain_event_kind kind, const ball& b);
    void take_off(const std::shared_ptr<ball>& b);
    void start_timer(double interval_ms, void (chain_shooter::*tick)());
    void schedule_tick(double due_ms, double interval_ms, void (chain_shooter::*tick)());
    bool sound_on() const { return !music_on || music_on(); }
    void stop_timer();
    void later(double ms, std::function<void()> fn);
    void step_slides();
    void drop_shots();

    draw_fn draw_;
    int64_t frames_ = 0;
    uint32_t next_ball_id_ = 1;
    uint32_t game_ = 0;  // counts games; a delayed step of an earlier game does nothing
    bool roll_in_on_ = false, roll_out_on_ = false, attract_on_ = false;
    bool game_over_done_ = false;
    bool emptied_ = false;  // a clear emptied the path in this game
    pending_calls::call_id timer_ = 0;
    linear_slide shooter_slide_;
};

}  // namespace game::chain
