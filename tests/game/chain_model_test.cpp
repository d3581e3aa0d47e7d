// The chain on the path: ball pictures, feeding, the push rule, roll-in, feed ticks, roll-out.
#include <gtest/gtest.h>

#include <array>

#include "chain_test_support.h"
#include "engine/random.h"

namespace {

using namespace chaintest;

TEST(ChainBall, ColourComesFromTheStripName) {
    const std::pair<const char*, uint32_t> ROWS[] = {
        {"red", 13369344},   {"blue", 26367},      {"purple", 10027212}, {"green", 52224},
        {"white", 13421772}, {"yellow", 16776960}, {"orange", 0},        {"", 0}};
    for (auto [name, value] : ROWS) EXPECT_EQ(ball(name, nullptr, 1).COLOR(), value) << name;
}

class ChainBallTest : public ChainTest {};

TEST_F(ChainBallTest, ThePictureTurnsOneFramePerMoveByItsDirection) {
    auto b = make(R);
    EXPECT_EQ(b->frame, 0u);
    b->POS(16);  // a fresh ball stands at 0
    EXPECT_EQ(b->frame, 1u);
    const auto& e = game.statics.MapData.at(16);
    EXPECT_DOUBLE_EQ(b->x, e.x);
    EXPECT_DOUBLE_EQ(b->y, e.y);
    EXPECT_DOUBLE_EQ(b->rotation, e.angle - 90);

    struct move {
        uint32_t to;
        uint32_t frame;
    };
    // Same place: nothing turns; +8 and +1 turn one frame each; -3 steps back one.
    const move MOVES[] = {{16, 1}, {24, 2}, {25, 3}, {22, 2}, {21, 1}, {20, 0}, {19, 49}, {30, 0}};
    for (const auto& m : MOVES) {
        b->POS(m.to);
        EXPECT_EQ(b->frame, m.frame) << "to " << m.to;
        EXPECT_DOUBLE_EQ(b->x, game.statics.MapData.at(m.to).x);
        EXPECT_DOUBLE_EQ(b->rotation, game.statics.MapData.at(m.to).angle - 90);
    }
}

TEST_F(ChainBallTest, FeedingPutsANewBallAtTheTailAtSixteen) {
    script = {R, B, G, P, W, Y};
    lay({{Y, 40}});
    const std::array<uint32_t, 6> expect = {staticVars::RED,    staticVars::BLUE,  staticVars::GREEN,
                                            staticVars::PURPLE, staticVars::WHITE, staticVars::YELLOW};
    for (uint32_t c : expect) {
        const uint32_t before = game._totalNum;
        auto b = game.getBall();
        EXPECT_EQ(game._totalNum, before - 1);
        EXPECT_EQ(b->COLOR(), c);
        EXPECT_EQ(game.ballArray.front(), b);
        EXPECT_EQ(b->pos, 16u);
        EXPECT_TRUE(b->shown);
    }
    EXPECT_EQ(game.ballArray.size(), 7u);
}

TEST(ChainFeed, EachColourComesUpAboutASixthOfTheTime) {
    engine::Random random(7);
    chain_shooter c(random);
    c.statics = shared_table();
    std::map<uint32_t, int> seen;
    for (int i = 0; i < 6000; ++i) {
        if (c._totalNum == 0) c._totalNum = 100;
        seen[c.getBall()->COLOR()]++;
        c.ballArray.clear();
    }
    ASSERT_EQ(seen.size(), 6u);
    for (auto [colour, n] : seen) {
        EXPECT_GT(n, 850) << colour;
        EXPECT_LT(n, 1150) << colour;
    }
}

class ChainPushTest : public ChainTest {};

TEST_F(ChainPushTest, AGroupMovesAsATrainUpToTheFirstGapAboveSixteen) {
    struct row {
        uint32_t gap;
        uint32_t next_after;
    };
    // Tail at 100, pushed by 5: a touching ball moves along, one at 17 stays, one at 10 is first
    // set at 16 and then moved.
    const row ROWS[] = {{16, 121}, {17, 117}, {10, 121}, {0, 121}};
    for (const auto& r : ROWS) {
        SCOPED_TRACE(r.gap);
        lay({{R, 100}, {B, 100 + r.gap}, {G, 100 + r.gap + 40}});
        game.pushBallFrom(0, 5);
        EXPECT_EQ(positions(), (std::vector<uint32_t>{105, r.next_after, 100 + r.gap + 40}));
    }
    // A negative step pulls the group back; the balls behind it stand still.
    lay({{R, 100}, {B, 140}, {G, 156}, {Y, 200}});
    game.pushBallFrom(1, -3);
    EXPECT_EQ(positions(), (std::vector<uint32_t>{100, 137, 153, 200}));
    EXPECT_FALSE(game.game_over_done());
}

TEST_F(ChainPushTest, TheLeadingBallReachingTheEndOfPlayEndsTheGameOnce) {
    playing();
    lay({{R, 1900}, {B, 1936}, {G, 1951}});
    game.pushBallFrom(2, 1);  // 1952: still in play
    EXPECT_FALSE(game.game_over_done());
    game.pushBallFrom(1, 1);  // 1937 closes the gap to 16 and carries the leading ball to 1953
    EXPECT_TRUE(game.game_over_done());
    EXPECT_EQ(game.state, chain_state::rolling_out);
    EXPECT_EQ(positions(), (std::vector<uint32_t>{1900, 1937}));  // the leading ball is taken off
    game.pushBallFrom(1, 40);
    EXPECT_EQ(count(drain(), chain_event_kind::game_over), 1);
}

class ChainFlowTest : public ChainTest {
protected:
    // Opens the game and runs it to the start of play; returns the frames the roll-in took.
    int roll_in() {
        game.init();
        game.after_popup();
        int frames = 0;
        while (game.state == chain_state::rolling_in) {
            game.frame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(ChainFlowTest, TheRollInEndsWith35BallsFrom16To560) {
    game.statics = staticVars{};  // the first visit builds the table
    EXPECT_EQ(roll_in(), 137);    // 136 frames of movement, then play starts
    EXPECT_EQ(game.statics.size(), 1970u);
    std::vector<uint32_t> expect;
    for (uint32_t p = 16; p <= 560; p += 16) expect.push_back(p);
    EXPECT_EQ(positions(), expect);
    EXPECT_EQ(game._totalNum, 65u);
    EXPECT_EQ(game.state, chain_state::playing);
    const auto evs = drain();
    EXPECT_EQ(count(evs, chain_event_kind::ball_added), 35);
    EXPECT_EQ(count(evs, chain_event_kind::play_started), 1);
    // The rolling loop restarted each second and stopped when play began.
    EXPECT_EQ(sounds_of(evs), (std::vector<std::string>{"rollingSound", "rollingSound", "rollingSound"}));
    EXPECT_EQ(evs.back().kind, chain_event_kind::play_started);
    EXPECT_EQ(count(evs, chain_event_kind::sound_stopped), 1);
    EXPECT_FALSE(game.shooter->canShoot);
    run_ms(300);
    EXPECT_TRUE(game.shooter->canShoot);
}

TEST_F(ChainFlowTest, WithNoShotTheLeadingBallEndsTheGameOnThe1393rdFeedTick) {
    roll_in();
    int ticks = 0;
    int last_feed_tick = 0;
    while (!game.game_over_done() && ticks < 5000) {
        const uint32_t left = game._totalNum;
        game.onTimer();
        ++ticks;
        if (game._totalNum != left) last_feed_tick = ticks;
    }
    EXPECT_EQ(ticks, 1393);
    EXPECT_EQ(last_feed_tick, 1040);  // all 100 balls have entered long before
    EXPECT_EQ(game._totalNum, 0u);
    EXPECT_EQ(game.ballArray.size(), 99u);  // the leading ball is off
}

TEST_F(ChainFlowTest, TheFeedTimerTicksEvery70ms) {
    roll_in();
    const double start = game.now_ms();
    run_ms(700);
    EXPECT_EQ(game.ballArray.back()->pos, 570u);  // ten ticks
    while (!game.game_over_done()) game.frame();
    EXPECT_GE(game.now_ms() - start, 1393 * 70.0);
    EXPECT_LT(game.now_ms() - start, 1393 * 70.0 + 1000.0 / 60);
}

TEST_F(ChainPushTest, AFeedTickFeedsOnlyWhenTheTailReachesExactly32) {
    struct row {
        uint32_t tail;
        uint32_t left;
        bool feeds;
    };
    const row ROWS[] = {{31, 5, true}, {31, 1, true}, {31, 0, false}, {32, 5, false}, {33, 5, false}, {60, 5, false}};
    for (const auto& r : ROWS) {
        SCOPED_TRACE(r.tail);
        playing();
        lay({{R, r.tail}, {B, r.tail + 16}});
        game._totalNum = r.left;
        game.onTimer();
        EXPECT_EQ(game.ballArray.size(), r.feeds ? 3u : 2u);
        if (r.feeds) {
            EXPECT_EQ(positions(), (std::vector<uint32_t>{16, 32, 48}));
        }
        EXPECT_EQ(game._totalNum, r.feeds ? r.left - 1 : r.left);
    }
    game.ballArray.clear();
    game.onTimer();  // an empty path: nothing happens
    EXPECT_TRUE(game.ballArray.empty());
}

TEST_F(ChainPushTest, TheRollOutMovesABallAtTheEndAndTakesOffOneBeyondIt) {
    playing();
    lay({{R, 1900}, {G, 1953}, {B, 1954}});
    game.state = chain_state::rolling_out;
    game.ballRollOut();
    EXPECT_EQ(positions(), (std::vector<uint32_t>{1908, 1961}));
    game.ballRollOut();
    EXPECT_EQ(positions(), (std::vector<uint32_t>{1916}));
    for (int i = 0; i < 5; ++i) game.ballRollOut();
    EXPECT_EQ(positions(), (std::vector<uint32_t>{1956}));
    drain();
    game.ballRollOut();
    EXPECT_TRUE(game.ballArray.empty());
    EXPECT_EQ(game.state, chain_state::try_again);
    EXPECT_EQ(count(drain(), chain_event_kind::try_again_shown), 1);
}

}  // namespace
