// Shots: contact, the side, the slot, the landing and its push, runs, clears, combos, pull-backs.
#include <gtest/gtest.h>

#include <cmath>

#include "chain_test_support.h"

namespace {

using namespace chaintest;

class ChainPlayTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        playing();
    }
    // A straight path along y = 100, entry i at x = 2 i, so sides can be set up exactly.
    void straight_table() {
        game.statics.MapData.clear();
        for (int i = 0; i < 1970; ++i) game.statics.MapData.push_back({2.0 * i, 100, 0});
    }
    std::shared_ptr<ball> shot_at(int c, double x, double y) {
        auto s = make(c);
        s->shown = true;
        s->x = x;
        s->y = y;
        return s;
    }
    void land(const std::shared_ptr<ball>& s, uint32_t q) { game.motionFinished(s, q); }
};

TEST_F(ChainPlayTest, TheSlotDependsOnTheSideAndTheNeighbour) {
    struct row {
        const char* side;
        std::vector<uint32_t> chain;  // the touched ball is at 200
        uint32_t slot;
        int pushed;  // chain index of the ball the landing pushes, -1 for none
    };
    const row ROWS[] = {
        {"next", {200, 231}, 216, 1},     {"next", {200, 232}, 216, -1},     {"next", {200}, 216, -1},
        {"previous", {169, 200}, 185, 1}, {"previous", {168, 200}, 184, -1}, {"previous", {200}, 184, -1},
    };
    for (const auto& r : ROWS) {
        SCOPED_TRACE(std::string(r.side) + " " + std::to_string(r.chain.size()) + " " + std::to_string(r.slot));
        std::vector<std::pair<int, uint32_t>> layout;
        for (uint32_t p : r.chain) layout.push_back({B, p});
        lay(layout);
        game.ballCrushed.clear();
        game.ballLanding.clear();
        const uint32_t h = r.chain.front() == 200 ? 0 : 1;
        auto s = shot_at(R, 400, 300);
        game.insertBall(s, h, r.side);
        ASSERT_EQ(game.ballLanding.size(), 1u);
        EXPECT_EQ(game.ballLanding.back().slot, r.slot);
        if (r.pushed < 0) {
            EXPECT_TRUE(game.ballCrushed.empty());
        } else {
            ASSERT_EQ(game.ballCrushed.size(), 1u);
            EXPECT_EQ(game.ballCrushed[0].shot, s);
            EXPECT_EQ(game.ballCrushed[0].pushed, game.ballArray.at(size_t(r.pushed)));
        }
    }
}

TEST_F(ChainPlayTest, ALandingGlidesForTwelveFramesPushingTheChainAheadThenJoinsIt) {
    lay({{B, 200}, {G, 216}, {Y, 232}});
    const auto& at = game.statics.MapData.at(208);
    auto s = shot_at(R, at.x, at.y);
    game.insertBall(s, 0, "next");  // slot 216: the green ball and the yellow one must make room
    run_frames(11);
    EXPECT_EQ(game.index_of(*s), -1);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_GE(std::hypot(s->x - game.ballArray[i]->x, s->y - game.ballArray[i]->y), 31.0);
    run_frames(1);
    ASSERT_EQ(game.index_of(*s), 1);
    EXPECT_EQ(s->pos, 216u);
    EXPECT_TRUE(game.ballCrushed.empty());
    EXPECT_GE(game.ballArray[2]->pos, 232u);
    EXPECT_EQ(game.ballArray[3]->pos - game.ballArray[2]->pos, 16u);
}

TEST_F(ChainPlayTest, ContactIsWithin32UnitsAndTheBallNearerTheTailWins) {
    lay({{B, 300}, {G, 316}});
    const ball& first = *game.ballArray[0];
    const ball& second = *game.ballArray[1];
    auto s = shot_at(R, second.x, second.y - 32);
    const bool first_also_near = std::hypot(s->x - first.x, s->y - first.y) <= 32;
    EXPECT_EQ(game.cheackCollision(*s), first_also_near ? 0 : 1);
    s->x = first.x;
    s->y = first.y - 32;
    EXPECT_EQ(game.cheackCollision(*s), 0);  // exactly 32 touches
    s->y = first.y - 32.001;
    s->x = first.x;
    EXPECT_NE(game.cheackCollision(*s), 0);
    s->x = (first.x + second.x) / 2;  // within reach of both
    s->y = (first.y + second.y) / 2;
    ASSERT_LE(std::hypot(s->x - first.x, s->y - first.y), 32);
    EXPECT_EQ(game.cheackCollision(*s), 0);
}

TEST_F(ChainPlayTest, TheSideIsNextOnlyWhenTheShotIsNearerThePointAhead) {
    straight_table();
    struct row {
        double dx;  // from the touched ball, along the path
        const char* side;
    };
    const row ROWS[] = {{0, "previous"}, {0.5, "next"}, {-0.5, "previous"}};
    for (const auto& r : ROWS) {
        SCOPED_TRACE(r.dx);
        lay({{B, 300}});
        drain();
        auto s = shot_at(R, 600 + r.dx, 80);  // 20 units off the path, already in reach
        game.ballShooted = {{s, std::numbers::pi / 2}};
        game.shootBall();
        EXPECT_TRUE(game.ballShooted.empty());  // it lands from where it started
        // Moved back along its flight by 32 minus its distance to the touched ball.
        const double d = std::hypot(r.dx, 20);
        EXPECT_NEAR(s->y, 80 - (32 - d), 1e-9);
        const auto evs = drain();
        ASSERT_EQ(count(evs, chain_event_kind::shot_touched), 1);
        for (auto& e : evs)
            if (e.kind == chain_event_kind::shot_touched) {
                EXPECT_EQ(e.name, r.side);
            }
        EXPECT_EQ(sounds_of(evs), (std::vector<std::string>{"collisionSound"}));
    }
}

TEST_F(ChainPlayTest, AShotFliesSixteenUnitsAFrameAndIsDroppedOffStage) {
    lay({{B, 300}});
    auto s = shot_at(R, 800, 40);
    game.ballShooted = {{s, 0}};
    game.shootBall();
    EXPECT_DOUBLE_EQ(s->x, 816);
    for (int i = 0; i < 3; ++i) game.shootBall();
    EXPECT_DOUBLE_EQ(s->x, 864);  // still on the stage, so it flies on to 880, beyond 874
    game.shootBall();
    EXPECT_DOUBLE_EQ(s->x, 880);
    game.shootBall();
    EXPECT_TRUE(game.ballShooted.empty());
    EXPECT_FALSE(s->shown);
    EXPECT_TRUE(game.ballLanding.empty());
}

// Near the entrance: a ball standing below 16 measures "behind" from entry 0 and its slot
// behind is entry 0.
TEST_F(ChainPlayTest, AShotAtABallNearTheEntranceLandsAtTheFirstEntry) {
    lay({{B, 5}, {G, 60}});
    const auto& e0 = game.statics.MapData.at(0);
    auto s = shot_at(R, e0.x - 20, e0.y);  // behind the tail, off the path's start
    game.ballShooted = {{s, 0}};
    game.shootBall();
    ASSERT_EQ(game.ballLanding.size(), 1u);
    EXPECT_EQ(game.ballLanding.back().slot, 0u);
    run_frames(12);
    EXPECT_EQ(game.index_of(*s), 0);
    EXPECT_EQ(s->pos, 0u);
    EXPECT_DOUBLE_EQ(s->x, e0.x);
    EXPECT_DOUBLE_EQ(s->y, e0.y);
}

// Near the hole: the landing push looks no further than the last entry, and a train shoved
// past it is drawn at the last entry while the game ends.
TEST_F(ChainPlayTest, TheLandingPushNeverLooksBeyondTheLastEntry) {
    const uint32_t last = uint32_t(game.statics.size() - 1);
    lay({{B, 1930}, {G, 1946}});
    const auto& at = game.statics.MapData.at(1946);
    auto s = shot_at(R, at.x, at.y);
    game.ballCrushed = {{s, game.ballArray[0]}};
    game.cheackPushCollision();
    EXPECT_TRUE(game.game_over_done());
    ASSERT_EQ(game.ballArray.size(), 1u);  // the leading ball, shoved on, was taken off
    EXPECT_LE(game.ballArray[0]->pos, last);
    EXPECT_GE(std::hypot(s->x - game.ballArray[0]->x, s->y - game.ballArray[0]->y), 32.0);

    // A ball right at the end: nothing ahead of it to search.
    game.state = chain_state::playing;
    lay({{B, last}});
    const auto& end = game.statics.MapData.at(last);
    auto t = shot_at(R, end.x, end.y);
    game.ballCrushed = {{t, game.ballArray[0]}};
    game.cheackPushCollision();
    EXPECT_EQ(game.ballArray.size(), 1u);
    EXPECT_EQ(game.ballArray[0]->pos, last);

    // A train shoved past the end stands at the last entry in the frame the game ends.
    auto b = make(Y);
    b->POS(last + 12);
    EXPECT_DOUBLE_EQ(b->x, end.x);
    EXPECT_DOUBLE_EQ(b->y, end.y);
}

TEST_F(ChainPlayTest, RunsTouchUpToGapsOf17AndClearFromThree) {
    struct row {
        std::vector<std::pair<int, uint32_t>> chain;
        uint32_t at;
        bool clear;
        uint32_t run;
        size_t left;
    };
    const row ROWS[] = {
        {{{R, 100}, {R, 116}, {B, 132}}, 0, true, 2, 3},
        {{{R, 100}, {R, 116}, {R, 132}, {B, 148}}, 1, true, 3, 1},
        {{{B, 84}, {R, 100}, {R, 117}, {R, 134}}, 3, true, 3, 1},
        {{{R, 100}, {R, 118}, {R, 134}}, 0, true, 1, 3},
        {{{R, 100}, {R, 118}, {R, 134}}, 2, true, 2, 3},
        {{{R, 100}, {R, 150}, {R, 300}, {B, 316}, {R, 332}}, 1, false, 3, 5},
    };
    for (const auto& r : ROWS) {
        SCOPED_TRACE(testing::PrintToString(r.chain));
        lay(r.chain);
        game.cobom = 0;
        EXPECT_EQ(game.clearCheack(r.at, r.clear), r.run);
        EXPECT_EQ(game.ballArray.size(), r.left);
    }
}

TEST_F(ChainPlayTest, TheComboCountChoosesTheSounds) {
    struct row {
        uint32_t before;
        const char* per_ball;
        bool bang;
    };
    const row ROWS[] = {{0, "c1", false}, {1, "c2", true}, {2, "c3", true},
                        {3, "c4", true},  {4, "c5", true}, {8, "c5", true}};
    for (const auto& r : ROWS) {
        SCOPED_TRACE(r.before);
        lay({{B, 50}, {R, 100}, {R, 116}, {R, 132}, {G, 148}});
        game.cobom = r.before;
        drain();
        game.clearCheack(2, true);
        std::vector<std::string> expect;
        if (r.bang) expect.push_back("ballExplosionSound");
        for (int i = 0; i < 3; ++i) expect.push_back(r.per_ball);
        const auto evs = drain();
        EXPECT_EQ(sounds_of(evs), expect);
        for (auto& e : evs)
            if (e.kind == chain_event_kind::sound && e.name[0] == 'c') {
                EXPECT_EQ(e.from_ms, 100);
            }
        EXPECT_EQ(count(evs, chain_event_kind::ball_exploded), 3);
        EXPECT_EQ(game.cobom, 0u);  // blue and green meet: the reaction is over
    }
}

TEST_F(ChainPlayTest, AClearThatClosesOnItsColourPullsBackAndClearsAgain) {
    lay({{Y, 100}, {R, 116}, {R, 132}, {G, 148}, {G, 164}, {R, 228}, {R, 244}});
    land(shot_at(G, 0, 0), 180);
    EXPECT_EQ(colours().size(), 5u);
    EXPECT_EQ(game.cobom, 1u);
    auto evs = drain();
    EXPECT_EQ(sounds_of(evs), (std::vector<std::string>{"c1", "c1", "c1"}));
    run_frames(23);
    EXPECT_EQ(positions(), (std::vector<uint32_t>{100, 116, 132, 228, 244}));  // waits 400 ms
    run_ms(1000);
    EXPECT_EQ(positions(), (std::vector<uint32_t>{100}));
    evs = drain();
    EXPECT_EQ(sounds_of(evs),
              (std::vector<std::string>{"collisionSound", "ballExplosionSound", "c2", "c2", "c2", "c2"}));
    for (auto& e : evs)
        if (e.kind == chain_event_kind::run_cleared) {
            EXPECT_EQ(e.combo, 2u);
        }
    EXPECT_EQ(game.cobom, 0u);
    EXPECT_FALSE(game.pulling_back());
}

TEST_F(ChainPlayTest, AGapOf25ClosesInThreeFrames) {
    lay({{R, 100}, {R, 125}, {B, 141}, {Y, 300}});
    game.addToBallAttracted(game.ballArray[1]);
    run_ms(400);
    std::vector<uint32_t> at;
    for (int i = 0; i < 3; ++i) {
        at.push_back(game.ballArray[1]->pos);
        game.frame();
    }
    at.push_back(game.ballArray[1]->pos);
    EXPECT_EQ(at, (std::vector<uint32_t>{122, 119, 116, 116}));  // the first frame ran at 400 ms
    EXPECT_EQ(positions(), (std::vector<uint32_t>{100, 116, 132, 300}));
    EXPECT_TRUE(game.ballAttracted.empty());
}

TEST_F(ChainPlayTest, AColourRetiresOnlyAfterTheFeedHasEnded) {
    enum where { nowhere, on_path, in_flight, landing };
    struct row {
        uint32_t left;
        where other;
        bool retired;
    };
    const row ROWS[] = {
        {5, nowhere, false}, {0, nowhere, true}, {0, on_path, false}, {0, in_flight, false}, {0, landing, false}};
    for (const auto& r : ROWS) {
        SCOPED_TRACE(testing::Message() << r.left << " " << r.other);
        give_shooter();
        game.ballShooted.clear();
        game.ballLanding.clear();
        lay({{B, 60}, {R, 100}, {R, 116}, {G, 300}});
        if (r.other == on_path) {
            game.ballArray.push_back(make(R));
            game.ballArray.back()->POS(400);
        }
        if (r.other == in_flight) game.ballShooted.push_back({make(R), 0});
        if (r.other == landing) game.ballLanding.push_back({make(R), 500, {}});
        game._totalNum = r.left;
        land(shot_at(R, 0, 0), 132);
        EXPECT_EQ(game.ballArray.size(), r.other == on_path ? 3u : 2u);
        EXPECT_EQ(game.shooter->redExist, !r.retired);
        EXPECT_TRUE(game.shooter->blueExist && game.shooter->greenExist);
    }
}

TEST_F(ChainPlayTest, TheShooterDealsOnlyLiveColoursAndEmptiesItsHandsAtTheLast) {
    give_shooter();
    auto& f = *game.shooter;
    f.blueExist = f.greenExist = f.purpleExist = f.whiteExist = false;
    script = {B, Y, G, R};  // blue and green are skipped
    f.init(game.now_ms());
    EXPECT_EQ(f.currentBall->color, staticVars::YELLOW);
    EXPECT_EQ(f.nextBall->color, staticVars::RED);
    run_frames(18);
    EXPECT_TRUE(f.canShoot);
    EXPECT_DOUBLE_EQ(f.currentBall->y, 25);
    EXPECT_DOUBLE_EQ(f.nextBall->y, -26);
    // Red goes: the next ball is swapped in place.
    script = {R, Y};
    f.colorCleared(staticVars::RED, game.now_ms());
    EXPECT_EQ(f.nextBall->color, staticVars::YELLOW);
    EXPECT_DOUBLE_EQ(f.nextBall->y, -26);
    // Yellow, the last: both slide back up and nothing more is dealt.
    const auto current = f.currentBall, next = f.nextBall;
    script = {};
    f.colorCleared(staticVars::YELLOW, game.now_ms());
    EXPECT_FALSE(f.canShoot);
    run_frames(18);
    EXPECT_EQ(f.currentBall, current);
    EXPECT_EQ(f.nextBall, next);
    EXPECT_DOUBLE_EQ(current->y, 0);
    EXPECT_DOUBLE_EQ(next->y, -52);
    EXPECT_TRUE(f.canShoot);
}

}  // namespace
