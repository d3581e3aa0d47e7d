// A visit from the intro to the final score: games won, lost, retried and skipped.
#include <gtest/gtest.h>

#include <cmath>

#include "chain_test_support.h"

namespace {

using namespace chaintest;

// Adds to the chain fixture the ways into and out of a game: open ends the intro, roll_in goes on
// to the start of play, and lose feeds the chain to its end.
class ChainVisitTest : public ChainTest {
protected:
    bool music = true;
    void SetUp() override {
        ChainTest::SetUp();
        // The game asks through this function, so a test can change music in the middle of a visit
        // and the game sees it the next time it asks.
        game.music_on = [this] { return music; };
    }
    void open() {
        game.init();
        game.after_popup();
    }
    void roll_in() {
        open();
        while (game.state == chain_state::rolling_in) game.frame();
    }
    // Feed ticks by hand until the chain reaches the end, then frames until the roll-out ends.
    void lose() {
        while (!game.game_over_done()) game.onTimer();
        while (game.state == chain_state::rolling_out) game.frame();
    }
};

TEST_F(ChainVisitTest, AShotFiredBeforeAnyPointerMoveFliesStraightDown) {
    roll_in();
    // The shooter becomes ready 300 ms after play starts; an earlier click would fire nothing.
    run_ms(300);
    drain();
    const double fx = game.shooter->x, fy = game.shooter->y;
    EXPECT_DOUBLE_EQ(fx, 398.5);
    EXPECT_DOUBLE_EQ(fy, 210.45);
    // Kept before the click, since the shooter moves on to another ball once this one is fired.
    auto fired = game.shooter->currentBall;
    game.onMouseClicked();
    ASSERT_EQ(game.ballShooted.size(), 1u);
    EXPECT_EQ(game.ballShooted[0].b, fired);
    EXPECT_NEAR(fired->x, fx, 1e-9);
    // The shot starts 60 units from the shooter's centre along its aim, here straight down and
    // after the turn below to the right.
    EXPECT_NEAR(fired->y, fy + 60, 1e-9);
    EXPECT_EQ(sounds_of(drain()), (std::vector<std::string>{"shootSound"}));
    game.onMouseClicked();  // not ready again for 0.3 s
    EXPECT_EQ(game.ballShooted.size(), 1u);
    // Aiming at a point to the right turns the shooter to -90 degrees: the next shot flies right.
    game.onMouseMoveHandler(fx + 100, fy);
    // Rotation 0 points down, so pointing right is a quarter turn the negative way.
    EXPECT_NEAR(game.shooter->rotation, -90, 1e-9);
    run_ms(300);
    fired = game.shooter->currentBall;
    game.onMouseClicked();
    ASSERT_FALSE(game.ballShooted.empty());
    EXPECT_EQ(game.ballShooted.back().b, fired);
    EXPECT_NEAR(fired->x, fx + 60, 1e-9);
    EXPECT_NEAR(fired->y, fy, 1e-9);
}

TEST_F(ChainVisitTest, ClearingThePathWinsEvenWithBallsLeftToFeedAndRunsTheEndExplosions) {
    roll_in();
    lay({{R, 100}, {R, 116}});
    drain();
    // The third red arrives next to the two at 100 and 116, which makes a group of three and
    // empties the path.
    game.motionFinished(make(R), 132);  // clears the whole path
    EXPECT_FALSE(game.canShoot);
    EXPECT_EQ(game.lastId, 132u);
    // 65 balls are still to be fed, so the win depends on the empty path alone.
    EXPECT_EQ(game._totalNum, 65u);
    // At 60 frames a second, 35 frames are 583 ms and the 36th reaches the 600 ms at which the
    // game is won.
    run_frames(35);  // 583 ms
    EXPECT_EQ(game.state, chain_state::playing);
    run_frames(1);
    EXPECT_EQ(game.state, chain_state::won);
    EXPECT_EQ(count(drain(), chain_event_kind::won), 1);
    // One explosion every 80 ms, 16 positions apart, the last less than 16 before 1953.
    run_ms(113 * 80);
    auto evs = drain();
    ASSERT_EQ(count(evs, chain_event_kind::end_explosion), 113);
    // The run starts after 132, so the first explosion is at 148 and the last at 132 + 113 * 16 =
    // 1940. The next would be at 1956, past the end at 1953.
    uint32_t expect = 132;
    for (auto& e : evs) {
        if (e.kind != chain_event_kind::end_explosion) continue;
        expect += 16;
        EXPECT_EQ(e.pos, expect);
        EXPECT_DOUBLE_EQ(e.x, game.statics.MapData.at(expect).x);
    }
    EXPECT_EQ(expect, 1940u);
    EXPECT_EQ(sounds_of(evs).size(), 113u);
    EXPECT_TRUE(game.clicking);
    run_ms(80);
    evs = drain();
    // The next 80 ms step finds no place left, and it reports the end of the run instead of an
    // explosion.
    EXPECT_EQ(count(evs, chain_event_kind::end_run_over), 1);
    EXPECT_FALSE(game.aiming || game.clicking);
    run_ms(1000);
    EXPECT_TRUE(drain().empty());
    // Continue: completed at once, left when the fader is in.
    game.after_gamePass_popup();
    EXPECT_TRUE(game.completed);
    // The fader takes one second, so 59 frames are not enough and the 60th leaves.
    run_frames(59);
    EXPECT_EQ(game.state, chain_state::won);
    run_frames(1);
    EXPECT_EQ(game.state, chain_state::left);
}

TEST_F(ChainVisitTest, ContinuingDuringTheEndRunEndsItWithTheGame) {
    roll_in();
    lay({{B, 300}, {B, 316}});
    game.motionFinished(make(B), 332);
    // 600 ms bring the win and 800 ms more put the run well short of its end when Continue comes.
    run_ms(600 + 800);
    game.after_gamePass_popup();
    run_ms(1000);
    EXPECT_EQ(game.state, chain_state::left);
    // Empties what has been sent so far, so that the check below sees just what comes after
    // leaving.
    drain();
    run_ms(5000);
    EXPECT_TRUE(drain().empty());
}

TEST_F(ChainVisitTest, ALostGameEndsOnceRollsOutAndOffersAnotherGame) {
    roll_in();
    drain();
    lose();
    EXPECT_EQ(game.state, chain_state::try_again);
    auto evs = drain();
    EXPECT_EQ(count(evs, chain_event_kind::game_over), 1);
    EXPECT_EQ(count(evs, chain_event_kind::try_again_shown), 1);
    // A lost game feeds all 100 balls and takes each one off, the leading ball at the end of play
    // included.
    EXPECT_EQ(count(evs, chain_event_kind::ball_removed), 100);
    auto s = sounds_of(evs);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front(), "rollingSound");
    EXPECT_EQ(s.back(), "popSound");
    EXPECT_EQ(game.shooter, nullptr);

    game.after_gameOver_yes();
    EXPECT_EQ(game.state, chain_state::rolling_in);
    // The new game begins with 100 balls and has already fed the first one.
    EXPECT_EQ(game._totalNum, 99u);
    EXPECT_EQ(game.cobom, 0u);
    ASSERT_NE(game.shooter, nullptr);
    EXPECT_DOUBLE_EQ(game.shooter->x, 0);
    while (game.state == chain_state::rolling_in) game.frame();
    std::vector<uint32_t> expect;
    for (uint32_t p = 16; p <= 560; p += 16) expect.push_back(p);
    EXPECT_EQ(positions(), expect);
    // The roll-in puts 35 balls on the path, at 16 to 560 in steps of 16, and 100 - 35 leaves 65.
    EXPECT_EQ(game._totalNum, 65u);
    EXPECT_EQ(game.statics.size(), 1970u);
    EXPECT_TRUE(game.shooter->redExist && game.shooter->yellowExist);
}

TEST_F(ChainVisitTest, ALoneBallReachingTheEndStillEndsTheRollOut) {
    roll_in();
    lay({{G, 1940}});
    // With nothing left to feed, the ball at 1940 stays alone and 13 ticks of one step take it to
    // 1953.
    game._totalNum = 0;
    for (int i = 0; i < 13; ++i) game.onTimer();
    EXPECT_TRUE(game.game_over_done());
    EXPECT_TRUE(game.ballArray.empty());
    // The path is already empty when the roll-out starts, so its end can't depend on taking off a
    // last ball.
    game.frame();
    EXPECT_EQ(game.state, chain_state::try_again);
}

TEST_F(ChainVisitTest, ShotsStillFlyingWhenTheGameIsLostAreDropped) {
    roll_in();
    run_ms(300);
    game.onMouseClicked();
    ASSERT_EQ(game.ballShooted.size(), 1u);
    // Held by the test, so the ball can still be asked about after the game has dropped it.
    auto shot = game.ballShooted[0].b;
    lose();
    EXPECT_FALSE(shot->shown);
    // The dropped shot must not have joined the chain either.
    EXPECT_EQ(game.index_of(*shot), -1);
    EXPECT_EQ(game.state, chain_state::try_again);
}

TEST(ChainVisit, SkippingLeavesAtOnceAndNothingSoundsAfterwards) {
    const int frames_before_skip[] = {30, 200, 400};  // rolling in, playing, a shot in flight
    for (int n : frames_before_skip) {
        SCOPED_TRACE(n);
        // This picker returns the lowest value each time, so the game runs the same way in every
        // round.
        chain_shooter g([](int64_t lo, int64_t) { return lo; });
        g.statics = shared_table();
        g.init();
        g.after_popup();
        for (int i = 0; i < n; ++i) g.frame();
        if (n == 400) g.onMouseClicked();
        g.take_events();
        g.after_gameOver_no();
        EXPECT_EQ(g.state, chain_state::left);
        EXPECT_FALSE(g.completed);
        auto evs = g.take_events();
        ASSERT_FALSE(evs.empty());
        EXPECT_EQ(evs.back().kind, chain_event_kind::left);
        // The rolling loop sounds only during the roll-in, so there is something to stop at frame
        // 30 and nothing later.
        EXPECT_EQ(ChainTest::count(evs, chain_event_kind::sound_stopped), n == 30 ? 1 : 0);
        EXPECT_FALSE(g.sounds.rolling());
        // Five seconds of frames give a leftover timer the chance to fire, and none may send an
        // event.
        for (int i = 0; i < 300; ++i) g.frame();
        EXPECT_TRUE(g.take_events().empty());
    }
}

TEST_F(ChainVisitTest, MutingDuringTheRollInStillEndsTheRollingLoop) {
    open();
    run_frames(30);
    music = false;
    // Drops the events from before the muting, the start of the rolling sound among them.
    drain();
    while (game.state == chain_state::rolling_in) game.frame();
    auto evs = drain();
    EXPECT_TRUE(sounds_of(evs).empty());
    // The stop has to be sent even with the music off, because the loop was started while it was
    // on and would otherwise play on.
    EXPECT_EQ(count(evs, chain_event_kind::sound_stopped), 1);
    EXPECT_FALSE(game.sounds.rolling());
}

}  // namespace
