// The world-2 memory game on the stage, opened by its event from the map as the bonus button
// opens it, and played by clicks on the tiles as a person makes them.
#include <algorithm>
#include <map>

#include "game/bonus/memory_game.h"
#include "map_test_support.h"

namespace {

using game::colors;
using game::memory_game;
using game::ScreenEvent;

// Each test begins on the map with three event types recorded. Tests open the game themselves,
// because some need to act while the intro is still up.
class MemoryTest : public shelltest::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be asked
        // for here before going on to the map.
        if (HasFatalFailure()) return;
        reach_map();
        record({ScreenEvent::UPDATE_KEYS, ScreenEvent::SET_BONUS_STATUS, ScreenEvent::SHOW_NOTIFICATION});
    }

    // Looked up on each call and used without a null check, so it needs the map to have been
    // reached.
    memory_game& game() { return *root->child_as<memory_game>("_bonus2"); }

    // The bonus button's event; the intro popup has grown to full size.
    void open() {
        send(ScreenEvent::SHOW_BONUS2);
        run_ms(1100);
    }
    void take_intro() {
        click("_bonus2.popup.btn_continue");
        run_ms(1100);
    }

    // Held here, so a tile taken off the board can still be looked at.
    using tile = std::shared_ptr<colors>;
    // The panel also holds the found animations, so the children are sorted out by type. The order
    // of the panel is kept, which lets a test reach a grid place by index right after the deal.
    std::vector<tile> tiles() {
        std::vector<tile> out;
        for (auto& c : game().memory_panel->children())
            if (auto t = std::dynamic_pointer_cast<colors>(c)) out.push_back(t);
        return out;
    }
    // Two tiles of one face, and one of another.
    struct three {
        tile a, twin, other;
    };
    // Tiles are chosen by face and not by place, so no test depends on how the deck was shuffled.
    // At least one tile must be on the board. With just the last pair left, other stays null.
    three pick() {
        auto all = tiles();
        tile a = all.front();
        tile twin, other;
        for (const tile& t : all) {
            // Without this the first tile would match its own face and could be taken for its
            // twin.
            if (t == a) continue;
            if (t->col == a->col)
                twin = t;
            else if (!other)
                other = t;
        }
        return {a, twin, other};
    }
    // The tile's full path is cut to begin at _bonus2, the form in which the other clicks here
    // name their targets.
    void click_tile(colors& t) { click(t.path().substr(t.path().find("_bonus2"))); }
    // A matched tile leaves the panel but is kept alive by the test's pointer, so its parent tells
    // whether it is still in play.
    bool on_board(const tile& t) { return t->parent() == game().memory_panel.get(); }
};

TEST_F(MemoryTest, TheDealLaysEveryFaceTwiceFaceDownOnTheGrid) {
    open();
    auto all = tiles();
    ASSERT_EQ(all.size(), 16u);
    EXPECT_TRUE(game().colordeck.empty());
    std::map<int, int> faces;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        // Tile 5, for example, is in column 1 and row 1, so it must lie at 102, 102.
        const int c = int(i) / 4, r = int(i) % 4;  // column by column
        EXPECT_FLOAT_EQ(all[i]->x, float(c * 100 + 2));
        EXPECT_FLOAT_EQ(all[i]->y, float(r * 100 + 2));
        EXPECT_EQ(all[i]->current_frame(), colors::BACK);
        // Eight faces and the back make nine frames.
        EXPECT_EQ(all[i]->total_frames(), 9);
        ++faces[all[i]->col];
    }
    // Comparing the whole map catches a missing face, an extra one and a wrong count together.
    EXPECT_EQ(faces, (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}));
}

TEST_F(MemoryTest, TilesTakeClicksUnderTheOpenIntroAndContinueBringsTheHintBack) {
    open();
    ASSERT_FLOAT_EQ(game().popup->scale_x, 1);
    // Index 3 is column 0, row 3, so the tile lies at 2, 302.
    tile low = tiles()[3];  // bottom row, below the popup
    click_tile(*low);
    // A face-up tile shows the frame with its face's number.
    EXPECT_EQ(low->current_frame(), low->col);
    EXPECT_EQ(game().first_tile, low);
    run_ms(1100);
    // This first move has sent the hint away, so the intro's Continue has something to bring back
    // below.
    EXPECT_FALSE(game()._walkthrough->visible);

    take_intro();
    EXPECT_TRUE(game()._walkthrough->visible);
    EXPECT_FLOAT_EQ(game()._walkthrough->alpha, 1);
    EXPECT_FLOAT_EQ(game()._walkthrough->scale_x, 1);
    EXPECT_EQ(low->current_frame(), low->col) << "the intro leaves the turned tile as it is";

    // This is a different tile from the one turned before, so it counts as a move; whether the two
    // match makes no difference to the hint.
    click_tile(*tiles()[0]);
    run_ms(1100);
    EXPECT_FALSE(game()._walkthrough->visible) << "the first move after the intro sends the hint away";
}

// The bonus games' hint line is laid out apart from its baked bubble: the bubble's body must span
// the 430 x 52 box the line is centred in, 12 units above the tail's tip at the registration point.
TEST_F(MemoryTest, TheHintsBakedBubbleSpansTheBoxOfItsLine) {
    open();
    auto* b = dynamic_cast<engine::Bitmap*>(game()._walkthrough->child("bubble"));
    ASSERT_NE(b, nullptr);
    auto alpha = [&](float x, float y) { return int(b->picture->alpha_at({x, y})); };
    struct Edge {
        const char* where;
        float in_x, in_y, out_x, out_y;
    };
    // The box runs from -215 to 215 across and from -64 to -12 down. Each edge is probed 3 units
    // inside and 3 outside, so left gives -212 and -218. Top and bottom are probed at x 100, clear
    // of the tail at x 0.
    const Edge edges[] = {{"left", -212, -38, -218, -38},
                          {"right", 212, -38, 218, -38},
                          {"top", 100, -61, 100, -67},
                          {"bottom", 100, -15, 100, -9}};
    for (const Edge& e : edges) {
        EXPECT_EQ(alpha(e.in_x, e.in_y), 255) << e.where << " edge: inside the body";
        // The limit is below solid but well above zero, because the shadow may darken the pixels
        // just outside.
        EXPECT_LT(alpha(e.out_x, e.out_y), 200) << e.where << " edge: only shadow outside";
    }
    // The tip is at 0, 0, so 3 units above it must be mostly solid and 3 units below it mostly
    // clear.
    EXPECT_GT(alpha(0, -3), 128) << "the tail reaches the tip";
    EXPECT_LT(alpha(0, 3), 128) << "and ends there";
}

TEST_F(MemoryTest, TheTurnedTileClickedAgainDoesNothing) {
    open();
    take_intro();
    auto [a, twin, other] = pick();
    click_tile(*a);
    click_tile(*a);
    EXPECT_EQ(a->current_frame(), a->col);
    EXPECT_EQ(game().second_tile, nullptr);
    // This outlasts the one-second pause, so a pause started by the repeated click would have
    // turned the tile back by now.
    run_ms(1500);
    EXPECT_EQ(a->current_frame(), a->col) << "no pause was started";
    click_tile(*twin);
    EXPECT_EQ(game().second_tile, twin) << "the first tile still waits for its partner";
    run_ms(1050);
    EXPECT_FALSE(on_board(a));
    EXPECT_EQ(game().memory_counter, 1);
}

// Each case twice: the second tile makes a pair, or a miss.
class MemoryPauseTest : public MemoryTest, public ::testing::WithParamInterface<bool> {};
// True gives the case named pair and false the one named miss.
INSTANTIATE_TEST_SUITE_P(PairOrMiss, MemoryPauseTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "pair" : "miss"; });

TEST_P(MemoryPauseTest, AThirdTileDuringThePauseStaysFaceDown) {
    const bool match = GetParam();
    open();
    take_intro();
    auto [a, twin, other] = pick();
    tile second = match ? twin : other;
    tile third;
    for (const tile& t : tiles())
        if (t != a && t != second) third = t;
    click_tile(*a);
    click_tile(*second);
    // Half the pause has gone by, so the third click falls inside it.
    run_ms(500);
    click_tile(*third);
    EXPECT_EQ(third->current_frame(), colors::BACK);
    EXPECT_EQ(game().first_tile, a);
    EXPECT_EQ(game().second_tile, second);
    run_ms(600);
    // Looked at again after the pause, at 1100 ms, to show that the refused click was not kept and
    // carried out late.
    EXPECT_EQ(third->current_frame(), colors::BACK);
    EXPECT_EQ(game().first_tile, nullptr);
}

TEST_P(MemoryPauseTest, APairStaysUpForTheSecondThenLeavesAndAMissTurnsBack) {
    const bool match = GetParam();
    open();
    take_intro();
    auto [a, twin, other] = pick();
    tile b = match ? twin : other;
    // The places are copied before the clicks, so the effects can later be compared with where the
    // tiles lay during play.
    const float ax = a->x, ay = a->y, bx = b->x, by = b->y;
    click_tile(*a);
    click_tile(*b);
    // The looks at 950 ms and 1050 ms lie on either side of the one-second pause.
    run_ms(950);
    EXPECT_EQ(a->current_frame(), a->col);
    EXPECT_EQ(b->current_frame(), b->col);
    EXPECT_TRUE(on_board(a) && on_board(b));
    run_ms(100);
    auto& fx1 = *game().mc_found_animation;
    auto& fx2 = *game().mc_found_animation_2;
    if (match) {
        EXPECT_FALSE(on_board(a));
        EXPECT_FALSE(on_board(b));
        EXPECT_EQ(tiles().size(), 14u);
        EXPECT_EQ(game().memory_counter, 1);
        // The effect is placed 50 units in from the tile's corner both ways, so a tile at 102, 2
        // puts it at 152, 52.
        EXPECT_FLOAT_EQ(fx1.x, ax + 50);
        EXPECT_FLOAT_EQ(fx1.y, ay + 50);
        EXPECT_FLOAT_EQ(fx2.x, bx + 50);
        EXPECT_FLOAT_EQ(fx2.y, by + 50);
        for (auto* fx : {&fx1, &fx2}) {
            EXPECT_TRUE(fx->playing());
            EXPECT_GT(fx->current_frame(), 1);
        }
        // Children later in the list are drawn over earlier ones, so the effects have to be the
        // last two.
        const auto& kids = game().memory_panel->children();
        EXPECT_EQ(kids.back().get(), &fx2) << "the effects play above the tiles";
        EXPECT_EQ(kids[kids.size() - 2].get(), &fx1);
    } else {
        EXPECT_EQ(a->current_frame(), colors::BACK);
        EXPECT_EQ(b->current_frame(), colors::BACK);
        EXPECT_TRUE(on_board(a) && on_board(b));
        EXPECT_EQ(game().memory_counter, 0);
        EXPECT_EQ(fx1.current_frame(), 1);
        EXPECT_EQ(fx2.current_frame(), 1);
    }
    EXPECT_EQ(game().first_tile, nullptr);
    EXPECT_EQ(game().second_tile, nullptr);
}

TEST_F(MemoryTest, TheEighthPairGivesTheKeyAtOnceAndTheEndContinueLeadsBackOnce) {
    // Starting with one key shows that the win adds to the count; a win that merely set it to one
    // would fail below.
    root->keys = 1;
    open();
    take_intro();
    for (int pair = 1; pair <= 8; ++pair) {
        SCOPED_TRACE(pair);
        auto p = pick();
        click_tile(*p.a);
        click_tile(*p.twin);
        // Each pair has to leave the board before the next pick, or pick could return tiles
        // already matched.
        run_ms(1050);
        EXPECT_EQ(game().memory_counter, pair);
        // Checked after each pair, so a key given early fails at the pair that caused it.
        EXPECT_EQ(count(ScreenEvent::UPDATE_KEYS), pair == 8 ? 1u : 0u);
    }
    EXPECT_TRUE(tiles().empty());
    EXPECT_DOUBLE_EQ(root->keys, 2);
    ASSERT_EQ(count(ScreenEvent::UPDATE_KEYS), 1u);
    for (auto& h : log)
        if (h.type == ScreenEvent::UPDATE_KEYS) {
            EXPECT_EQ(h.parameter["keys"], 2);
        }
    // The key and the completed status come at different moments: the first with the last pair,
    // the second when the player leaves.
    EXPECT_EQ(count(ScreenEvent::SET_BONUS_STATUS), 0u) << "not before the end popup's Continue";
    EXPECT_FALSE(root->_bonuses_completed[2]);

    run_ms(1100);
    EXPECT_FLOAT_EQ(game().popup2->scale_x, 1);
    click("_bonus2.popup2.btn_continue");
    // The second click follows at once, while the game is still leaving, and must not report the
    // status or run the map's visit again.
    click("_bonus2.popup2.btn_continue");
    run_ms(2500);
    ASSERT_EQ(count(ScreenEvent::SET_BONUS_STATUS), 1u);
    for (auto& h : log)
        if (h.type == ScreenEvent::SET_BONUS_STATUS) {
            EXPECT_EQ(h.parameter["_levelo"], "world2_bonus");
            EXPECT_EQ(h.parameter["statuss"], "completed");
        }
    EXPECT_TRUE(root->_bonuses_completed[2]);
    // Still two: leaving by Continue gives no second key.
    EXPECT_DOUBLE_EQ(root->keys, 2);
    EXPECT_FLOAT_EQ(game().x, 2000) << "the game has left the stage";
    EXPECT_EQ(root->screen(), "level select");
    auto notes = messages(ScreenEvent::SHOW_NOTIFICATION);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "Wohoo! You have unlocked World 3."), 1)
        << "the map's visit ran once";
}

}  // namespace
