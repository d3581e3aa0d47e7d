// A scene's round set-up: which layer and popup each of the twelve rounds shows, when the round
// starts, the walkthrough of round 1, fresh scenes on every entry, and missing art said plainly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/scenes/level_score_popup.h"
#include "game/scenes/mc_mistakes_panel.h"
#include "game/scenes/too_fast_block.h"
#include "scene_test_support.h"

namespace {

using game::ScreenEvent;
using scenetest::ScenePixelTest;
using scenetest::SceneTest;

// Enters rounds and checks what the scene shows and accepts at each stage, from the intro popup
// through the running round to its end. enter stops at the popup, while play goes on past it, and
// leave drops the scene so that the next entry builds a new one. All five layers exist in every
// scene: the current one stands at x 0 and the others are parked at 5000. Popups, the guide and
// fades move with the simulated clock, so a check is tied to the run_ms before it. The long
// barrage test keeps its own counts beside the game's and compares them after each click.
const char* const MODULES[] = {"normal", "night", "silhouette", "sameitems", "splititems"};

struct round_case {
    unsigned round;
    const char* scene;
    const char* module;
    const char* popup;  // nullptr: the round has no intro popup
};

// Each scene serves two rounds with a different mode in each. popup2 belongs to a scene's later
// round, as for level2 in round 6; rounds 8, 10, 11 and 12 have no popup.
const round_case ROUNDS[] = {
    {1, "level1", "normal", "popup1"},     {2, "level2", "silhouette", "popup1"}, {3, "level3", "normal", "popup1"},
    {4, "level4", "sameitems", "popup1"},  {5, "level5", "splititems", "popup1"}, {6, "level2", "normal", "popup2"},
    {7, "level1", "night", "popup2"},      {8, "level3", "sameitems", nullptr},   {9, "level6", "normal", "popup1"},
    {10, "level4", "splititems", nullptr}, {11, "level5", "silhouette", nullptr}, {12, "level6", "night", nullptr},
};

TEST_F(SceneTest, EveryRoundShowsItsOwnLayerAndPopup) {
    reach_title();
    record({ScreenEvent::START_LEVEL_TIMER, ScreenEvent::UPDATE_HINTS});
    for (const auto& c : ROUNDS) {
        SCOPED_TRACE("round " + std::to_string(c.round));
        // Forgets the events of the round before, so that the counts below belong to this entry
        // alone.
        heard.clear();
        auto& s = enter(c.round);
        EXPECT_EQ(s.name, c.scene);
        EXPECT_EQ(s.current_module, c.module);
        EXPECT_TRUE(s.errors.empty()) << s.errors.front();
        for (const char* m : MODULES)
            EXPECT_FLOAT_EQ(s.module_clip(m)->x, std::string(m) == c.module ? 0.f : 5000.f) << m;
        EXPECT_EQ(count(ScreenEvent::UPDATE_HINTS), 1u);
        run_ms(1100);
        // Looks at both popups, so that opening the wrong one fails as well as not opening the
        // right one.
        for (auto* p : {s.popup1.get(), s.popup2.get()}) {
            const bool mine = c.popup && p->name == c.popup;
            EXPECT_NEAR(p->scale_x, mine ? 1.f : 0.f, 0.05f) << p->name;
            if (mine) {
                EXPECT_FLOAT_EQ(p->x, 620) << "beside the guide";
            }
        }
        // A round with a popup waits for Continue; one without starts at once.
        EXPECT_EQ(s.round_running(), c.popup == nullptr);
        EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), c.popup ? 0u : 1u);
        if (c.popup) {
            auto& popup = *(std::string(c.popup) == "popup1" ? s.popup1 : s.popup2);
            EXPECT_EQ(popup.txt->text(), game::scene_intro_popup::mode_hint(c.module));
            EXPECT_EQ(popup.heading->text(), std::string("Scene ") + c.scene);
            click_node(*popup.btn_continue);
            run_ms(1100);
            EXPECT_TRUE(s.round_running());
            // In round 1 Continue sets the round running but sends no timer event.
            EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), c.round == 1 ? 0u : 1u)
                << "round 1 waits for the walkthrough";
        }
        leave();
    }
}

TEST_F(SceneTest, RoundsWithoutPopupStillSendTheGuideAway) {
    reach_title();
    for (unsigned round : {8u, 10u, 11u, 12u}) {
        SCOPED_TRACE("round " + std::to_string(round));
        // An alpha tween left over from the last round would make the check after enter pass by
        // itself.
        run_ms(2100);  // the guide has left from the round before
        ASSERT_FALSE(rt->tweens.running_on(root->character->cha.get(), engine::Prop::Alpha));
        enter(round);
        EXPECT_TRUE(rt->tweens.running_on(root->character->cha.get(), engine::Prop::Alpha)) << "trgnise was not called";
        EXPECT_FLOAT_EQ(root->character->cha->alpha, 0) << "a parked guide stays invisible";
        leave();
    }
}

TEST_F(SceneTest, TheGuideStandsBesideThePopupAndLeavesOnContinue) {
    reach_title();
    auto& s = enter(3);
    run_ms(2100);
    EXPECT_FLOAT_EQ(root->character->cha->alpha, 1);
    click_node(*s.popup1->btn_continue);
    run_ms(2100);
    EXPECT_FLOAT_EQ(root->character->cha->alpha, 0);
    EXPECT_NEAR(s.popup1->scale_x, 0, 1e-3);
}

// The inventory is the scene's, drawn under the guide; she must stand behind the bar, not on it.
TEST_F(SceneTest, TheGuideNeverLiesOverTheInventory) {
    reach_title();
    // All of these open with a popup, so the guide comes in, and together they cover the five
    // modes.
    for (unsigned round : {1u, 2u, 4u, 5u, 7u, 9u}) {
        SCOPED_TRACE("round " + std::to_string(round));
        auto& s = enter(round);
        auto& clip = *s.module_clip(s.current_module);
        // The waits add up: the guide is looked at 300, 1000 and 2100 ms after the entry.
        for (double step_ms : {300.0, 700.0, 1100.0}) {  // sliding in, and standing
            run_ms(step_ms);
            ASSERT_GT(root->character->cha->alpha, 0);
            const engine::Rect guide = root->character->stage_bounds();
            EXPECT_LE(guide.bottom(), game::art::BOTTOM_BAR_TOP + 0.01f);
            for (unsigned k = 0; k < clip.entries(); ++k) {
                const auto* e = clip.inv(k);
                // An entry may be null or hidden, and only one that is really shown can be
                // covered.
                if (e && e->shown_in_tree()) {
                    EXPECT_FALSE(guide.intersects(e->stage_bounds())) << "entry " << k;
                }
            }
        }
        leave();
    }
    // Off the scenes there is no bar, and she shows whole.
    root->pojavise();
    run_ms(2100);
    EXPECT_FALSE(root->character->behind_bar());
    // Her full figure reaches more than 50 units below the bar's top, so the limit held above
    // comes from being cut off behind the bar and not from her size.
    EXPECT_GT(root->character->stage_bounds().bottom(), game::art::BOTTOM_BAR_TOP + 50);
}

TEST_F(ScenePixelTest, NothingOfTheGuideIsDrawnOnTheBar) {
    reach_title();
    enter(3);
    run_ms(2100);
    ASSERT_FLOAT_EQ(root->character->cha->alpha, 1);
    rt->render();
    const engine::Image with = rt->read_frame();
    // No time runs between the two frames, so the guide is the only thing that differs.
    root->character->visible = false;
    rt->render();
    const engine::Image without = rt->read_frame();
    root->character->visible = true;
    ASSERT_EQ(with.width, without.width);
    // Turns stage units into frame pixels: a frame twice as wide as the stage gives 2. Rounding
    // the bar's top up leaves a row that is only partly bar to the part above.
    const float per_unit = float(with.width) / game::art::STAGE_W;
    const int bar_top = int(std::ceil(game::art::BOTTOM_BAR_TOP * per_unit));
    size_t above = 0, on_bar = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (std::memcmp(with.pixel(x, y), without.pixel(x, y), 4) != 0) ++(y < bar_top ? above : on_bar);
    // Shows that the guide was drawn at all; otherwise zero pixels on the bar would mean nothing.
    EXPECT_GT(above, 1000u) << "the guide is drawn above the bar";
    EXPECT_EQ(on_bar, 0u) << "pixels of the guide on the bar";
}

TEST_F(SceneTest, WithoutTheGuideThePopupStandsInTheMiddle) {
    reach_title({{"has_character", "no"}});
    auto& s = enter(2);
    run_ms(1100);
    // With the guide the popup stands at 620 instead.
    EXPECT_FLOAT_EQ(s.popup1->x, 437);
    EXPECT_FLOAT_EQ(root->character->cha->alpha, 0);
}

TEST_F(SceneTest, ContinueClickedTwiceStartsTheRoundOnce) {
    reach_title();
    record({ScreenEvent::START_LEVEL_TIMER});
    auto& s = enter(3);
    run_ms(1100);
    // Taken once, before the popup starts to close, so that both clicks hit the same spot with no
    // time between them.
    const engine::Vec2 at = point_of(*s.popup1->btn_continue);
    click_at(at);
    click_at(at);
    run_ms(1100);
    EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), 1u);
    EXPECT_EQ(s.normal->item(0)->has_handler(engine::PointerType::Click), true);
}

TEST_F(SceneTest, RoundOneTeachesTheHintsBeforeItsItemsAnswerEveryTime) {
    reach_title();
    record({ScreenEvent::START_LEVEL_TIMER});
    // Two plays, because the walkthrough has to come back on the second entry too. The loop
    // variable hides the fixture's play method, which is why the call below is qualified.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        heard.clear();
        auto& s = ::scenetest::SceneTest::play(1);
        EXPECT_TRUE(root->is_in_walkthrough);
        click_item(*s.normal, 0);
        EXPECT_FALSE(s.normal_items_found[0]) << "items wait for the walkthrough";
        EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), 0u);

        // Walks through the four hint steps in order; once the last has returned, the walkthrough
        // is over and the timer event has been sent.
        root->after_normal_hint();
        root->after_flashlight_hint();
        root->after_selected_item_hint();
        root->after_buy_hints();
        EXPECT_FALSE(root->is_in_walkthrough);
        EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), 1u);
        click_item(*s.normal, 0);
        EXPECT_TRUE(s.normal_items_found[0]);
        // A reserve item answers only after a find has brought it in, so this click depends on the
        // one on item 0.
        click_item(*s.normal, 5);
        EXPECT_TRUE(s.normal_items_found[5]) << "item 5 came into the inventory with the first find";
        leave();
    }
}

TEST_F(SceneTest, AReplayedRoundStartsFromAFreshScene) {
    reach_title();
    auto* first = &play(3);
    click_item(*first->normal, 0);
    click_item(*first->normal, 1);
    run_ms(2100);
    ASSERT_EQ(first->normal_items_counter, 2u);
    // A weak pointer does not keep the scene alive, so it expires only if no handler, tween or
    // parent still holds the scene. It has to be taken before leave, after which first must not be
    // used.
    std::weak_ptr<engine::Node> old = first->weak_from_this();

    leave();
    EXPECT_TRUE(old.expired()) << "nothing of a scene outlives its screen";
    auto& again = play(3);
    EXPECT_EQ(again.normal_items_counter, 0u);
    for (unsigned k = 0; k < 10; ++k) {
        EXPECT_TRUE(in_picture(*again.normal, k)) << k;
        EXPECT_FLOAT_EQ(again.normal->item(k)->alpha, 1) << k;
        EXPECT_FALSE(again.normal_items_found[k]) << k;
        // The first five are shown from the start and the reserve is not, although the earlier
        // play had already brought in 5 and 6.
        EXPECT_EQ(again.normal_items_shown[k], k < 5) << k;
    }
    click_item(*again.normal, 0);
    EXPECT_TRUE(again.normal_items_found[0]);
}

TEST_F(SceneTest, AModeTextThatIsNotAModeShowsAndStartsNothing) {
    reach_title();
    record({ScreenEvent::START_LEVEL_TIMER});
    auto& s = enter(3);
    // Replaces the mode after the entry has set a valid one, so the layer already on show has to
    // be parked as well.
    s.set_module("treasure");
    run_ms(1100);
    for (const char* m : MODULES) EXPECT_FLOAT_EQ(s.module_clip(m)->x, 5000) << m;
    // The popup still opens and takes the click, but there is no mode for it to start.
    click_node(*s.popup1->btn_continue);
    run_ms(1100);
    EXPECT_FALSE(s.round_running());
    EXPECT_EQ(count(ScreenEvent::START_LEVEL_TIMER), 0u);
}

TEST_F(SceneTest, NormalHintsReachTheSceneOnlyWhileTheRoundRuns) {
    reach_title();
    auto& s = enter(3);
    run_ms(1100);
    fire_hint("normal");
    EXPECT_EQ(root->hints_used_per_level, 0) << "no handler while the popup is open";
    EXPECT_EQ(s.normal->_hint->current_frame(), 1);

    click_node(*s.popup1->btn_continue);
    run_ms(1100);
    fire_hint("flashlight");
    EXPECT_EQ(s.normal->_hint->current_frame(), 1) << "the scene leaves flashlight hints to their clip";
    // Read after the flashlight hint, which counts as a used hint of its own, so the difference
    // below is the normal hint alone.
    const double before = root->hints_used_per_level;
    fire_hint("normal");
    EXPECT_EQ(root->hints_used_per_level, before + 1);
    // Nothing is found yet, so the marker goes to the first item.
    EXPECT_FLOAT_EQ(s.normal->_hint->x, s.normal->item(0)->x);
    EXPECT_FLOAT_EQ(s.normal->_hint->y, s.normal->item(0)->y);
    EXPECT_GT(s.normal->_hint->current_frame(), 1);

    for (unsigned k : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) click_item(*s.normal, k);
    run_ms(2100);
    ASSERT_FALSE(s.round_running());
    const double after_end = root->hints_used_per_level;
    fire_hint("normal");
    EXPECT_EQ(root->hints_used_per_level, after_end) << "no handler after the round";
}

// A seeded barrage through a whole round of each mode: clicks anywhere, several in one frame or
// far apart, on the growing and the shrinking popup, on fading and removed items, on the bar's
// controls, on the overlay of a too-fast block, on the opening score popup. Each find, miss and
// hint is counted once, and the round ends once.
TEST_F(SceneTest, ClicksAnywhereAtAnyMomentNeverCountTwice) {
    struct barrage_case {
        unsigned round;
        const char* module;
    };
    // level1's screen first: from its first visit on the root opens the score popup.
    const barrage_case cases[] = {{7, "night"}, {3, "normal"}, {2, "silhouette"}, {4, "sameitems"}, {5, "splititems"}};
    reach_title();
    record({ScreenEvent::SHOW_LEVEL_SCORE, ScreenEvent::SET_LEVEL_ACCURACY});
    // Tells the listener below which scene is being played; null between rounds.
    game::hidden_object_scene* current = nullptr;
    unsigned scene_hints = 0, flashlight_hints = 0;
    // Counts hints apart from the scene. A normal hint counts only while the round runs, a
    // flashlight hint at any time.
    game::GlobalDispatcher::getInstance().subscribe(
        ScreenEvent::FIRE_HINT, listener, "barrage_hints", [&](const game::Event& e) {
            const std::string type = e.parameter.is_object() ? e.parameter.value("hint_type", "") : "";
            if (type == "flashlight") ++flashlight_hints;
            if (type == "normal" && current && current->round_running()) ++scene_hints;
        });

    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        heard.clear();
        root->money = 0;  // nothing can be bought, so the stocks change only by use
        auto& s = enter(c.round);
        const std::string screen = root->screen();
        current = &s;
        scene_hints = flashlight_hints = 0;
        // With no money the stock can only fall, so the difference from this value is the number
        // of specific hints spent.
        const double specific_stock = root->hints[2];
        const double misses_before = root->clicks_per_level;
        auto& clip = *s.module_clip(c.module);
        // Seeded with the round's number, so each run makes the same clicks and a failure at click
        // i can be repeated.
        std::mt19937 rng(c.round);
        const std::string mode = c.module;
        // A reference to the scene's own flags, so later finds show up in it without reading it
        // again.
        const auto& found_flags = mode == "night"        ? s.night_items_found
                                  : mode == "normal"     ? s.normal_items_found
                                  : mode == "silhouette" ? s.silhouette_items_found
                                  : mode == "sameitems"  ? s.sameitems_items_found
                                                         : s.splititems_items_found;
        const auto found = [&] { return unsigned(std::count(found_flags.begin(), found_flags.end(), true)); };
        unsigned misses = 0, finds = 0;
        double end_ms = -1;
        const double start_ms = rt->clock.now_ms();
        // An upper bound only: steps of 0 to 259 ms average about 130, so 4000 of them cover over
        // 500 seconds, far past the 60 after which the search begins.
        for (int i = 0; i < 4000; ++i) {
            const double t = rt->clock.now_ms() - start_ms;
            // The last click comes at most 1400 ms after the report was noticed, and the report is
            // at most one step of 259 ms older. That makes about 1659 ms, before the misses are
            // booked and reset.
            if (end_ms >= 0 && t > end_ms + 1400) break;  // the count takes the accuracy at 1.8 s
            // Late on, the player looks only at what is left to find.
            const bool searching = t > 60000;
            engine::Vec2 p{float(rng() % 874), float(rng() % 576)};
            // Shares out the clicks: 45 in 100 near an item, 10 on an entry, 5 on Continue, and
            // the other 40 stay at the random point.
            const unsigned r = rng() % 100;
            if (r < 45 || searching) {
                std::vector<unsigned> left;
                for (unsigned k = 0; k < 10; ++k)
                    if (!searching || !found_flags[k]) left.push_back(k);
                // When everything is found the list is empty, and item 0 is taken to avoid a
                // modulo by zero. Before the search begins the list holds all ten, so fading and
                // removed items are clicked too.
                const auto& item = *clip.item(left.empty() ? 0 : left[rng() % left.size()]);
                p = {item.x + float(rng() % 21) - 10, item.y + float(rng() % 21) - 10};
            } else if (r < 55) {
                // Where the entry is null, the random point stays.
                if (auto* entry = clip.inv(rng() % clip.entries())) p = centre_of(*entry);
            } else if (r < 60) {
                p = centre_of(*(c.round == s.first_round ? s.popup1 : s.popup2)->btn_continue);
            }
            // While the overlay is up nothing of the scene answers; only the bar's hint controls
            // are clear of it.
            const bool on_hint_controls = p.y >= game::BAR_TOP && p.x < game::INVENTORY_LEFT;
            // Worked out before the click, because the click itself may bring up the overlay or
            // end the round.
            const bool blocked = root->block_animation->x == game::too_fast_block::SHOWN_X &&
                                 root->block_animation->alpha > 0 && !on_hint_controls;
            const double specific_before = root->hints[2];
            rt->stage.pointer_move(p);
            rt->stage.pointer_down(p);
            const engine::Node* hit = rt->stage.pointer_up(p);
            while (hit && hit != clip.block_panel.get()) hit = hit->parent();
            // The loop above climbs from the hit node to the block panel; a click that ends there,
            // on the panel or a child of it, is a miss.
            misses += hit != nullptr;

            ASSERT_EQ(root->screen(), screen) << "no click leaves the scene";
            ASSERT_EQ(root->clicks_per_level, misses_before + misses) << "click " << i;
            // Each used hint must come from one of three sources: a normal one during the round, a
            // flashlight one, or one taken from the specific stock.
            ASSERT_EQ(root->hints_used_per_level, scene_hints + flashlight_hints + specific_stock - root->hints[2])
                << "click " << i;
            const unsigned now_found = found();
            ASSERT_LE(now_found, finds + 1) << "one click, one find at most";
            if (blocked) {
                ASSERT_EQ(now_found, finds) << "a find through the overlay at " << p.x << "," << p.y;
                ASSERT_EQ(hit, nullptr) << "a miss through the overlay at " << p.x << "," << p.y;
                ASSERT_EQ(root->hints[2], specific_before) << "an item hint through the overlay";
            }
            finds = now_found;
            unsigned gone = 0;
            for (unsigned k = 0; k < 10; ++k) gone += !in_picture(clip, k);
            // An item leaves the picture only after it was found, so the removed can lag behind
            // the finds but never lead them.
            ASSERT_LE(gone, finds);
            // Round 4 is same items, where each find takes one off a pair's counter: after 3 finds
            // the five counters add up to 7.
            if (c.round == 4) {
                unsigned left = 0;
                for (unsigned q = 0; q < 5; ++q) left += s.sameitems_counter(q);
                ASSERT_EQ(left + finds, 10u);
            }
            ASSERT_LE(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
            if (end_ms < 0 && count(ScreenEvent::SHOW_LEVEL_SCORE) == 1) {
                // Noted once, at the first click after the report, and then used to stop the loop.
                end_ms = t;
                ASSERT_EQ(gone, 10u) << "the round ends when the tenth item is gone";
            }
            run_ms(double(rng() % 260));  // under one frame: several clicks in the same frame
        }
        ASSERT_GE(end_ms, 0) << "the round never ended";
        // The loop stops more than 1400 ms after the report, so this passes 2000 ms and the
        // accuracy has been booked.
        run_ms(600);
        EXPECT_EQ(count(ScreenEvent::SHOW_LEVEL_SCORE), 1u);
        ASSERT_EQ(count(ScreenEvent::SET_LEVEL_ACCURACY), 1u);
        // Two kinds of event are recorded, so the accuracy has to be searched for. The count
        // asserted above makes sure that the iterator is valid.
        const auto booked = std::find_if(heard.begin(), heard.end(), [](auto& e) {
                                return e.type == ScreenEvent::SET_LEVEL_ACCURACY;
                            })->parameter;
        EXPECT_EQ(booked["accuracy"], game::level_score_popup::accuracy_for(misses_before + misses))
            << misses << " misses";
        // Booking the accuracy also sets the misses back to zero for the next round.
        EXPECT_EQ(root->clicks_per_level, 0);
        // Cleared before leave destroys the scene, as the listener would otherwise read a dead
        // one.
        current = nullptr;
        root->_level_score->hide_level_score();  // as Continue would, without going on
        leave();
    }
}

// spoil damages a copy of the fixture's manifest in one place, and round is the one whose entry
// has to report it.
struct broken_case {
    const char* what;
    std::function<void(scenetest::json&)> spoil;
    unsigned round;
    const char* expected;  // a part of the red line
};

TEST_F(SceneTest, MissingArtIsReportedByNameOnTheScene) {
    const broken_case cases[] = {
        {"item picture", [](scenetest::json& d) { d["level2"]["rounds"]["2"]["items"][3]["picture"] = "no_such_item"; },
         2, "level2 round 2 item 3 (thing 3): missing picture no_such_item"},
        {"inventory picture", [](scenetest::json& d) { d["level5"]["rounds"]["5"]["items"][8]["inv"] = "no_such_inv"; },
         5, "missing picture no_such_inv"},
        {"scene entry", [](scenetest::json& d) { d.erase("level4"); }, 4, "level4: no entry in"},
        {"round", [](scenetest::json& d) { d["level6"]["rounds"].erase("12"); }, 12, "level6 round 12: not in"},
        {"items", [](scenetest::json& d) { d["level3"]["rounds"]["3"]["items"].erase(9); }, 3, "9 items instead of 10"},
        {"night picture", [](scenetest::json& d) { d["level1"]["night"] = "dark_attic"; }, 7,
         "missing picture dark_attic"},
    };
    reach_title();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that the damage does not add up.
        auto doc = scenetest::fixture_scenes();
        c.spoil(doc);
        write_manifest(doc);
        auto& s = enter(c.round);
        ASSERT_TRUE(s.scene_errors) << "no red line";
        EXPECT_NE(s.scene_errors->text().find(c.expected), std::string::npos) << s.scene_errors->text();
        EXPECT_TRUE(s.scene_errors->shown_in_tree());
        // The scene still runs what it has.
        run_ms(1100);
        // Goes on from whichever popup is open: popup2 for round 7, popup1 for the others, none
        // for round 12.
        if (s.popup1->scale_x > 0.5f)
            click_node(*s.popup1->btn_continue);
        else if (s.popup2->scale_x > 0.5f)
            click_node(*s.popup2->btn_continue);
        run_ms(1100);
        // Ten clicks across the picture, at x 40, 130 and so on up to 850, to see that the
        // incomplete scene still takes input.
        for (float x = 40; x < 874; x += 90) click_at({x, 200});
        leave();
    }
    // The last case has no manifest at all; the scene must still be built and carry the red line.
    std::filesystem::remove(folder / game::scene_manifest::FILE_NAME);
    auto& s = enter(9);
    ASSERT_TRUE(s.scene_errors);
    EXPECT_NE(s.scene_errors->text().find("cannot read"), std::string::npos) << s.scene_errors->text();
}

TEST_F(SceneTest, TheInventoryAnswersHintsWhileThePopupIsOpenButItemsDoNot) {
    reach_title();
    record({ScreenEvent::UPDATE_HINTS});
    auto& s = enter(3);
    run_ms(1100);
    ASSERT_GT(s.popup1->scale_x, 0.5f);
    // Entering the round sends UPDATE_HINTS itself, so that event is dropped before the click is
    // measured.
    heard.clear();
    click_node(*s.normal->inv(2));
    EXPECT_EQ(root->hints[2], 0) << "the one specific hint is spent";
    EXPECT_EQ(root->hints_used_per_level, 1);
    ASSERT_EQ(count(ScreenEvent::UPDATE_HINTS), 1u);
    EXPECT_EQ(heard.back().parameter["specific_hints"], 0);
    EXPECT_FLOAT_EQ(s.normal->_hint->x, s.normal->item(2)->x);
    // The popup stands over item 2's column; item 0 is clear of it.
    click_item(*s.normal, 0);
    EXPECT_FALSE(s.normal_items_found[0]);
}

// The wooden tray is the same in every scene: the scenes share the one picture, so entering one
// paints nothing of it.
TEST_F(SceneTest, EveryModuleShowsTheOneSharedTray) {
    reach_title();
    std::vector<std::shared_ptr<game::scene_module>> held;
    for (const char* m : MODULES) {
        // Built with no scene behind it, which is enough to give the module its tray.
        auto clip = engine::make<game::scene_module>(m);
        clip->build(nullptr);
        ASSERT_TRUE(clip->tray && clip->tray->picture) << m;
        if (!held.empty()) {
            EXPECT_EQ(clip->tray->picture.get(), held.front()->tray->picture.get()) << m;
        }
        // Keeps each module alive, so the tray's picture cannot be freed and made again at the
        // same address, which would let the pointer comparison pass by chance.
        held.push_back(clip);
    }
    EXPECT_GT(held.front()->tray->picture->width(), 0);
}

}  // namespace
