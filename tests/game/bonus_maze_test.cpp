// The world-3 maze on the stage, opened by the root as its map button would, and played by
// clicks on the tiles as a person makes them.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/bonus/maze_game.h"
#include "shell_test_support.h"

namespace {

using game::maze_game;
using game::ScreenEvent;

// The fewest clicks that solve the map, piece by piece; piece 7 is right as dealt.
const std::vector<std::pair<int, int>> SOLUTION = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 2}, {8, 3}, {9, 1}};

// Every test starts with the maze open, slid to x 0 and its intro dismissed. Tests act by clicks
// and let time run, then read the maze's own fields to see the result.
class MazeTest : public shelltest::ShellTest {
protected:
    maze_game* maze = nullptr;

    // The order matters: the splash must have been reached before the jump to the map, and the
    // maze is looked up there before the event that opens it. A failed ASSERT here also keeps the
    // test body from running, so the tests may use maze without a null check.
    void SetUp() override {
        ShellTest::SetUp();
        start();
        run_ms(3000);
        ASSERT_EQ(root->screen(), "splash");
        // On the map, as from its bonus button; the first visit's popups are not wanted here.
        root->user_name_entered = true;
        root->goto_and_stop("level select");
        run_ms(1100);
        maze = root->child_as<maze_game>("_bonus3");
        ASSERT_NE(maze, nullptr);
        send(ScreenEvent::SHOW_BONUS3);
        run_ms(1100);
        ASSERT_FLOAT_EQ(maze->x, 0);
        click("_bonus3.popup.btn_continue");
        run_ms(1100);
    }

    // Pieces are numbered from 1 and stored from 0, so piece 7 is pieces[6].
    engine::Bitmap& piece(int n) { return *maze->pieces[size_t(n - 1)]; }
    // No time is asked for between the clicks, so three clicks add up to one aim of 270 degrees
    // and not three finished turns.
    void turn(int n, int times = 1) {
        for (int i = 0; i < times; ++i) click("_bonus3.mc_map_piece_" + std::to_string(n));
    }
    // Clicks, then waits until the turn has ended and the check has run.
    void turn_and_settle(int n, int times = 1) {
        turn(n, times);
        // A turn is still under way 1100 ms after its click and over by 2100 ms, as the re-aiming
        // test below shows. A shorter wait could end before the check has run.
        run_ms(2100);
    }
    double now() const { return engine::rt().clock.now_ms(); }
};

TEST_F(MazeTest, TheFourteenClickSolutionCompletesTheMaze) {
    EXPECT_FLOAT_EQ(maze->_walkthrough->alpha, 1) << "the hint has faded in at the intro Continue";
    int clicks = 0;
    for (auto [n, times] : SOLUTION) {
        SCOPED_TRACE("piece " + std::to_string(n));
        // Asked before each piece, the last one too, so the maze can't be reported complete while
        // one piece is still wrong.
        EXPECT_FALSE(maze->is_completed);
        turn_and_settle(n, times);
        clicks += times;
        EXPECT_EQ(maze->angle(n), maze->angle_need(n));
        EXPECT_FLOAT_EQ(piece(n).rotation, float(maze->angle_need(n)));
        // A piece found right is locked by the same check, so a later click can't undo it.
        EXPECT_TRUE(maze->is_ok(n));
        EXPECT_FALSE(maze->takes_clicks(n));
        if (n == 1) {
            EXPECT_FALSE(maze->_walkthrough->visible) << "the first turn sends the hint away";
        }
    }
    // The list adds up as 1+2+2+2+1+2+3+1 = 14, which ties the test's name to SOLUTION.
    EXPECT_EQ(clicks, 14);
    EXPECT_TRUE(maze->is_completed);
    for (int n = 1; n <= maze_game::PIECES; ++n) EXPECT_TRUE(maze->is_ok(n)) << n;
    // Piece 7 was never clicked, so the maze has to accept it at the angle it was dealt.
    EXPECT_EQ(maze->piece_7_angle, 0);
    run_ms(1500);
    EXPECT_EQ(root->keys, 1);
}

TEST_F(MazeTest, PieceSevenKeepsItsMarkWhenTurnedAwayAndTheMazeStillCompletes) {
    EXPECT_FALSE(maze->piece_7_is_ok) << "nothing is marked before a check";
    // Settling one piece runs a check over the others as well, which is how piece 7 gets its mark
    // without a click.
    turn_and_settle(1);
    EXPECT_TRUE(maze->piece_7_is_ok) << "the first check finds piece 7 at 0 degrees";
    EXPECT_TRUE(maze->takes_clicks(7)) << "piece 7 is right as dealt but still turns";
    // The turn takes piece 7 from 0 to 90 and its own check follows. The mark, once given, is not
    // taken back.
    turn_and_settle(7);
    EXPECT_EQ(maze->piece_7_angle, 90);
    EXPECT_TRUE(maze->piece_7_is_ok);
    for (auto [n, times] : SOLUTION)
        if (n != 1) turn_and_settle(n, times);
    EXPECT_TRUE(maze->is_completed) << "with piece 7 at 90 degrees";
    // Its angle is wrong, so it is the finished maze and not the piece's own lock that refuses the
    // click here.
    EXPECT_FALSE(maze->takes_clicks(7));
}

TEST_F(MazeTest, BringingPieceSevenBackToZeroLocksItAndTurnsOnClockwise) {
    // The three clicks share one check, made when piece 7 stands at 270, so no earlier check has
    // marked it at 0.
    turn_and_settle(7, 3);
    EXPECT_EQ(maze->piece_7_angle, 270);
    EXPECT_FALSE(maze->piece_7_is_ok) << "the first check saw it at 270";
    EXPECT_TRUE(maze->takes_clicks(7));
    // The fourth click makes 270 + 90 = 360, kept as 0. The angle and the lock change at the
    // click, while the drawn rotation still has to get there.
    turn(7);
    EXPECT_EQ(maze->piece_7_angle, 0);
    EXPECT_FALSE(maze->takes_clicks(7));
    EXPECT_FLOAT_EQ(maze->mc_found_animation->x, piece(7).x);
    EXPECT_FLOAT_EQ(maze->mc_found_animation->y, piece(7).y);
    // From 270 on to a full turn, never back through 180.
    float last = piece(7).rotation;
    bool animated = false;
    // The frame limit ends the loop even if the mark never comes; the checks after the loop then
    // fail.
    for (int f = 0; f < 125; ++f) {
        rt->frame({});
        // Frame 1 is the resting picture, so frame 2 or later means the animation has started. It
        // is remembered because it may be over when the loop ends.
        animated = animated || maze->mc_found_animation->current_frame() >= 2;
        // Leaving comes before the comparison because the finished turn sets the rotation from
        // nearly 360 back to 0, which would look like a step backwards.
        if (maze->is_ok(7)) break;
        EXPECT_GE(piece(7).rotation, last);
        last = piece(7).rotation;
    }
    // The last rotation seen before the reset shows the piece went up towards 360; a turn back to
    // 0 would have ended low.
    EXPECT_GT(last, 350);
    EXPECT_TRUE(maze->piece_7_is_ok);
    EXPECT_FLOAT_EQ(piece(7).rotation, 0);
    EXPECT_TRUE(animated);
    turn_and_settle(7);
    EXPECT_EQ(maze->piece_7_angle, 0) << "a locked piece ignores clicks";
}

TEST_F(MazeTest, AClickDuringATurnReAimsItAndOnlyTheNewerTurnChecks) {
    // The times run from this click: the second click comes at 1000 ms, the first turn would be
    // over by 2100 ms, and the second is over by 3100 ms.
    turn(2);
    run_ms(1000);
    const float midway = piece(2).rotation;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 90);
    turn(2);
    run_ms(1100);  // past the end of the first turn
    // Piece 7 serves as the probe: it is right as dealt, so the first check to run marks it,
    // whichever piece was turned.
    EXPECT_FALSE(maze->piece_7_is_ok) << "the replaced turn ran no check";
    EXPECT_FALSE(maze->piece_2_is_ok);
    EXPECT_GT(piece(2).rotation, 90) << "still turning, on past the first aim";
    EXPECT_LT(piece(2).rotation, 180);
    run_ms(1000);
    EXPECT_TRUE(maze->piece_7_is_ok);
    EXPECT_TRUE(maze->piece_2_is_ok);
    EXPECT_FLOAT_EQ(piece(2).rotation, 180);
    EXPECT_EQ(maze->piece_2_angle, 180);
}

TEST_F(MazeTest, TheFoundAnimationPlaysHalfASecondAfterTheRightClick) {
    // Piece 2 needs 180 degrees, so one click leaves it wrong at 90, while piece 5 is right after
    // one.
    turn(2);
    EXPECT_EQ(maze->mc_found_animation->current_frame(), 1) << "a wrong angle plays nothing";
    turn(5);
    EXPECT_FLOAT_EQ(maze->mc_found_animation->x, piece(5).x) << "moved at once";
    EXPECT_FLOAT_EQ(maze->mc_found_animation->y, piece(5).y);
    const size_t sounds = played("sound_item_found");
    // The two waits, 450 ms and then 100 ms more, close in on the half second from both sides.
    run_ms(450);
    EXPECT_EQ(maze->mc_found_animation->current_frame(), 1);
    run_ms(100);
    EXPECT_GE(maze->mc_found_animation->current_frame(), 2);
    EXPECT_EQ(played("sound_item_found"), sounds + 1);
    turn_and_settle(5);
    EXPECT_EQ(maze->piece_5_angle, 90) << "the right piece takes no more clicks";
}

TEST_F(MazeTest, TheKeyAndTheEndPopupCome1500MsAfterTheLastTurnEnds) {
    for (auto [n, times] : SOLUTION)
        if (n != 9) turn_and_settle(n, times);
    turn(9);
    // Stepping one frame at a time stops on the very frame that completes the maze, so the clock
    // read below is the start of the 1500 ms wait.
    for (int f = 0; f < 200 && !maze->is_completed; ++f) rt->frame({});
    ASSERT_TRUE(maze->is_completed);
    const double ended = now();
    EXPECT_EQ(root->keys, 0);
    // Every piece refuses clicks while the end waits.
    for (int n = 1; n <= maze_game::PIECES; ++n) {
        EXPECT_FALSE(maze->takes_clicks(n));
        turn(n);
        EXPECT_EQ(maze->angle(n), maze->angle_need(n)) << n;
        // The angle alone would not show a turn started by mistake, so the running tweens are
        // asked too.
        EXPECT_FALSE(rt->tweens.running_on(&piece(n), engine::Prop::Rotation)) << n;
    }
    // The intro may have played this sound already, so the count is taken now and compared with
    // one more later.
    const size_t opened = played("sound_popup_surprise");
    while (root->keys == 0 && now() - ended < 3000) rt->frame({});
    EXPECT_NEAR(now() - ended, 1500, 1);
    EXPECT_EQ(root->keys, 1);
    EXPECT_EQ(played("sound_popup_surprise"), opened + 1);
    run_ms(1000);
    EXPECT_FLOAT_EQ(maze->popup2->scale_x, 1);
}

}  // namespace
