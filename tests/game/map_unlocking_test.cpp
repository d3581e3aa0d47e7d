// The unlocking pass over a whole play-through: which buttons open, the one-time notices and
// share offers, the unlock animation and which page the map shows.
#include "map_test_support.h"

namespace shelltest {
namespace {

using game::ScreenEvent;
using game::ScreenFacebookEvent;

constexpr const char* NONE = "";

// Only World 1 and its first round may be open after the first pass, and nothing may have been
// announced, since the log is filled from before the map first appears.
TEST_F(MapTest, FirstVisitOpensOnlyWorldOneAndItsFirstLevel) {
    // Recording starts before reach_map(), so a notice or share offer sent during the very first
    // pass would land in the log and fail the check for silence below.
    record({ScreenEvent::SHOW_NOTIFICATION, ScreenFacebookEvent::FACEBOOK_SHARE});
    reach_map();
    // Read the code from the left: World 1 open, Worlds 2 and 3 locked, the final gate locked;
    // then for World 1 round 1 open, rounds 2 to 4 locked and the bonus locked; Worlds 2 and 3 are
    // locked throughout.
    EXPECT_EQ(map_code(), "ULL-L|ULLL-L|LLLL-L|LLLL-L");
    EXPECT_EQ(page_on_stage(), "page_world");
    EXPECT_EQ(root->last_opened_world, 0u);
    EXPECT_FALSE(root->btn_back->visible);
    EXPECT_EQ(root->mColorMatrix, nullptr) << "no tint on the overview";
    EXPECT_TRUE(log.empty()) << "nothing to announce yet";
    EXPECT_FLOAT_EQ(root->btn_fullscreen->alpha, 1);
    auto* rank = dynamic_cast<engine::TextField*>(node("_gui_top.mc_rank.counter_rank"));
    // An assertion that ends the test, because the cast gives null when the node is not a text
    // field and the next line dereferences it.
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->text(), root->user_name);
}

// One play-through, step by step: what each new piece of progress opens and announces.
TEST_F(MapTest, ProgressOpensTheMapStepByStep) {
    reach_map();
    record({ScreenEvent::SHOW_NOTIFICATION, ScreenFacebookEvent::FACEBOOK_SHARE});
    struct Step {
        const char* what;
        std::function<void()> progress;
        const char* code;
        unsigned last_opened_world;
        const char* notice;
        const char* share;
        const char* page;
    };
    // The steps share one game and build on each other: each expected code includes the progress
    // of all the steps before it. A step moved, removed or inserted changes what the later ones
    // must expect.
    const Step steps[] = {
        {"World 1 opened, round 1 won",
         [this] {
             // The world is chosen and its slide given time to end before the round is won, so the
             // pass that follows starts from page1 and is expected to stay there.
             root->world_button(1)->select_world();
             settle();
             complete_round(1);
         },
         "ULL-L|CUUU-L|LLLL-L|LLLL-L", 1, NONE, NONE, "page1"},
        {"rounds 2 and 3, in any order",
         [this] {
             // Round 3 is recorded before round 2 to show that the order does not matter: both
             // read C, and round 4 stays U because it was opened by round 1 already.
             complete_round(3);
             complete_round(2);
         },
         "ULL-L|CCCU-L|LLLL-L|LLLL-L", 1, NONE, NONE, "page1"},
        {"round 4 opens the world-1 bonus", [this] { complete_round(4); }, "ULL-L|CCCC-U|LLLL-L|LLLL-L", 1,
         "Wohoo! You have unlocked a bonus game for World 1.", NONE, "page1"},
        {"back again: told once only", [] {}, "ULL-L|CCCC-U|LLLL-L|LLLL-L", 1, NONE, NONE, "page1"},
        {"the world-1 bonus opens World 2 on the overview", [this] { complete_bonus(1); }, "UUL-L|CCCC-C|UUUU-L|LLLL-L",
         0, "Wohoo! You have unlocked World 2.", "Wohoo! I have unlocked World 2.", "page_world"},
        {"later returns open World 2, whichever was played",
         [this] {
             // World 1 is chosen on purpose although World 2 is open: the pass in revisit() must
             // still end on page2 with last_opened_world at 2.
             root->world_button(1)->select_world();
             settle();
         },
         "UUL-L|CCCC-C|UUUU-L|LLLL-L", 2, NONE, NONE, "page2"},
        {"rounds 5 to 8 open the world-2 bonus", [this] { complete_rounds(5, 8); }, "UUL-L|CCCC-C|CCCC-U|LLLL-L", 2,
         "Wohoo! You have unlocked a bonus game for World 2.", NONE, "page2"},
        {"the world-2 bonus opens World 3", [this] { complete_bonus(2); }, "UUU-L|CCCC-C|CCCC-C|UUUU-L", 0,
         "Wohoo! You have unlocked World 3.", "Wohoo! I have unlocked World 3.", "page_world"},
        {"later returns open World 3, whichever was played",
         [this] {
             root->world_button(2)->select_world();
             settle();
         },
         "UUU-L|CCCC-C|CCCC-C|UUUU-L", 3, NONE, NONE, "page3"},
        {"rounds 9 to 12 open the world-3 bonus", [this] { complete_rounds(9, 12); }, "UUU-L|CCCC-C|CCCC-C|CCCC-U", 3,
         "Wohoo! You have unlocked a bonus game for World 3.", NONE, "page3"},
        {"three bonuses open the final gate on the overview", [this] { complete_bonus(3); },
         "UUU-U|CCCC-C|CCCC-C|CCCC-C", 0, NONE, NONE, "page_world"},
        {"the final bonus won", [this] { complete_bonus(4); }, "UUU-C|CCCC-C|CCCC-C|CCCC-C", 4, NONE, NONE, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before the progress is made, so that the log holds what this step's progress and
        // its pass sent, and a notice repeated from an earlier step shows up as an extra message.
        log.clear();
        s.progress();
        // The 50 ms here are enough for the statuses and messages checked next, but not for a page
        // slide; the page itself is looked at after settle().
        revisit();
        EXPECT_EQ(map_code(), s.code);
        EXPECT_EQ(root->last_opened_world, s.last_opened_world);
        // The whole list is compared, so a notice sent twice in one pass fails just as a missing
        // or a wrong one does.
        EXPECT_EQ(messages(ScreenEvent::SHOW_NOTIFICATION),
                  *s.notice ? std::vector<std::string>{s.notice} : std::vector<std::string>{});
        EXPECT_EQ(messages(ScreenFacebookEvent::FACEBOOK_SHARE),
                  *s.share ? std::vector<std::string>{s.share} : std::vector<std::string>{});
        for (auto& h : log) {
            if (h.type == ScreenFacebookEvent::FACEBOOK_SHARE) {
                EXPECT_EQ(h.parameter["showit"], true);
            }
        }
        // While a slide runs two pages can overlap, and page_on_stage() would then join both names
        // with a plus sign.
        settle();
        EXPECT_EQ(page_on_stage(), s.page);
        // True for page1, page2 and page3. The overview is ruled out by name, and the last step,
        // which expects no page on the stage, fails the prefix test, so the back button must be
        // hidden and the tint gone there too.
        const bool world_page = std::string(s.page).rfind("page", 0) == 0 && std::string(s.page) != "page_world";
        EXPECT_EQ(root->btn_back->visible, world_page);
        EXPECT_EQ(root->mColorMatrix != nullptr, world_page) << "tinted on a world page only";
    }
    EXPECT_EQ(root->screen(), "levels end") << "a won final bonus leads on to the final score";
}

TEST_F(MapTest, WorldTwoWaitsForTheBonusNotForTheLevels) {
    reach_map();
    // complete_bonus(1) is left out deliberately, as it is the one piece of progress that World 2
    // still waits for.
    complete_rounds(1, 8);  // even World 2's rounds, recorded without its bonus
    revisit();
    EXPECT_EQ(root->world_button(2)->world_status, "locked");
    EXPECT_EQ(root->level_button(5)->level_status, "completed") << "a completed round shows as such";
    // A bonus follows its own world's four rounds: rounds 5 to 8 open this one even while World 2
    // itself is locked.
    EXPECT_EQ(root->bonus_button(2)->bonus_status, "unlocked");
}

// The burst that draws the eye to what has just opened.
TEST_F(MapTest, TheUnlockAnimationPlaysOnTheNewlyOpenedButton) {
    reach_map();
    struct Case {
        const char* what;
        std::function<void()> progress;
        game::map_page* (*page)(game::game_root&);
        // Both getters are plain function pointers, so their lambdas can capture nothing and get
        // the root as an argument. A lambda converts only if its return type matches exactly,
        // hence the explicit engine::Node* on the button lambdas.
        engine::Node* (*button)(game::game_root&);
    };
    // The cases run on one map and in this order, each relying on the progress before it. A bonus
    // is looked for on its world's page, a world on the overview.
    const Case cases[] = {
        {"world-1 bonus", [this] { complete_rounds(1, 4); }, [](game::game_root& r) { return r.page1.get(); },
         [](game::game_root& r) -> engine::Node* { return r.bonus_button(1); }},
        {"World 2", [this] { complete_bonus(1); }, [](game::game_root& r) { return r.page_world.get(); },
         [](game::game_root& r) -> engine::Node* { return r.world_button(2); }},
        {"world-2 bonus", [this] { complete_rounds(5, 8); }, [](game::game_root& r) { return r.page2.get(); },
         [](game::game_root& r) -> engine::Node* { return r.bonus_button(2); }},
        {"World 3", [this] { complete_bonus(2); }, [](game::game_root& r) { return r.page_world.get(); },
         [](game::game_root& r) -> engine::Node* { return r.world_button(3); }},
        {"world-3 bonus", [this] { complete_rounds(9, 12); }, [](game::game_root& r) { return r.page3.get(); },
         [](game::game_root& r) -> engine::Node* { return r.bonus_button(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.progress();
        revisit();
        auto& fx = *c.page(*root)->world_animation;
        engine::Node& b = *c.button(*root);
        // Frame 1 is the resting frame, so frame 2 or later after the 50 ms of revisit() shows
        // that the burst has started.
        EXPECT_GE(fx.current_frame(), 2);
        EXPECT_TRUE(fx.playing());
        EXPECT_FLOAT_EQ(fx.x, b.x);
        EXPECT_FLOAT_EQ(fx.y, b.y);
        EXPECT_FALSE(fx.mouse_enabled || fx.mouse_children) << "the button under it stays clickable";
        // Long enough for the burst to end. It also brings the overview's animation to rest before
        // the World 3 case, which uses the same one as World 2.
        run_ms(3000);
        EXPECT_EQ(fx.current_frame(), 1) << "plays once and rests";
        EXPECT_FALSE(fx.playing());
    }
}

TEST_F(MapTest, FinalBonusPopupOpensOnEveryPassOnceAllBonusesAreWon) {
    reach_map();
    // Everything is recorded before any pass runs, so the first revisit() has all the unlocking to
    // do at once.
    complete_rounds(1, 12);
    for (unsigned w = 1; w <= 3; ++w) complete_bonus(w);
    auto& popup = *root->popup_final_bonus;
    // A point where World 2's island shows above the panel: one that reaches the button with the
    // popup out of the way.
    auto above_panel = [&] {
        engine::Node* button = node("page_world.btn_world2");
        const engine::Rect b = button->stage_bounds();
        // The popup is hidden only during the search, as it would otherwise take the hits itself;
        // its former visibility is put back before the lambda returns.
        const bool shown = popup.visible;
        popup.visible = false;
        engine::Vec2 found{-1, -1};
        // Tries the top 30 units of the button's bounds in steps of 2 down and 4 across. A hit may
        // land on a child, so each one is followed up through its parents; a negative x means that
        // nothing is found yet and keeps both loops going.
        for (float y = b.y; y < b.y + 30 && found.x < 0; y += 2)
            for (float x = b.x; x < b.x + b.w && found.x < 0; x += 4)
                for (engine::Node* n = rt->stage.hit({x, y}); n; n = n->parent())
                    if (n == button) found = {x, y};
        popup.visible = shown;
        EXPECT_GE(found.x, 0) << "World 2's island reaches above the panel";
        return found;
    };
    // Goes through the stage's own hit test, unlike click_node(), which would hand the click to
    // the button even with the popup lying over it.
    auto tap = [&](engine::Vec2 p) {
        rt->stage.pointer_move(p);
        rt->stage.pointer_down(p);
        rt->stage.pointer_up(p);
        rt->frame({});
    };
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        // The count runs over the whole test, so each pass compares with its own starting value.
        const size_t popup_sounds = played("sound_popup_text");
        revisit();
        EXPECT_FLOAT_EQ(popup.x, 437);
        EXPECT_FLOAT_EQ(popup.y, 288);
        EXPECT_EQ(played("sound_popup_text"), popup_sounds + 1);
        EXPECT_EQ(popup.final_bonus_animation->current_frame(), 1) << "the animation waits 300 ms";
        // With the 50 ms of revisit() this makes 350 ms, just past the wait of 300 ms.
        run_ms(300);
        EXPECT_GE(popup.final_bonus_animation->current_frame(), 2);
        run_ms(800);
        EXPECT_NEAR(popup.scale_x, 1, 0.02);
        EXPECT_EQ(page_on_stage(), "page_world");
        if (pass == 1) {  // this pass also offers to share World 2 and World 3, over the popup
            click("_popup_fb_share.btn_skip");
            run_ms(1100);
        }
        // The map waits behind the popup: World 2's button, where it shows above the panel, takes no click.
        tap(above_panel());
        // As long as a page slide takes, so a tap that did get through would show as another page
        // below.
        run_ms(1100);
        EXPECT_EQ(page_on_stage(), "page_world");
        click("popup_final_bonus.btn_continue");
        run_ms(1100);
        EXPECT_FLOAT_EQ(popup.scale_x, 0);
    }
    // The counterpart of the taps in the loop: it opens World 2 only now, which shows that those
    // were stopped by the popup and not by a badly chosen point.
    tap(above_panel());
    run_ms(1100);
    EXPECT_EQ(page_on_stage(), "page2") << "once it is closed, the same point reaches the map again";
}

TEST_F(MapTest, FinalBonusPopupNeedsBothEarlierBonusNotices) {
    reach_map();
    // Bonuses recorded without the rounds before them: the notices were never given.
    for (unsigned w = 1; w <= 3; ++w) complete_bonus(w);
    revisit();
    settle();
    // The gate needs the three bonuses alone, so it opens here even though the popup stays shut.
    EXPECT_EQ(root->bonus_button(4)->bonus_status, "unlocked");
    EXPECT_EQ(root->last_opened_world, 0u);
    EXPECT_FLOAT_EQ(root->popup_final_bonus->scale_x, 0);
}

}  // namespace
}  // namespace shelltest
