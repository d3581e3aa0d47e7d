// The end of the game: the final score, the next-game popup, the more-games links and the share
// popup with the address it builds.
#include <string>
#include <vector>

#include "engine/url_query.h"
#include "game/events/screen_facebook_event.h"
#include "game/shell/deployment.h"
#include "game/ui/share_popup.h"
#include "shell_test_support.h"

namespace shelltest {
namespace {

using game::ScreenFacebookEvent;

// Brings the root to the title or the final score and records the share offers sent on the way, so
// tests can check both the event and the popup that answers it.
class EndTest : public ShellTest {
protected:
    std::vector<std::string> offers;  // mess of every FACEBOOK_SHARE with showit true

    // The title screen, with the share popup listening.
    void reach_title() {
        // FinalScoreShowsTheRunAndOffersToShareIt sets up several times on the same fixture
        // object, so offers from the row before would still be here.
        offers.clear();
        start();
        // At most 600 frames, so a start that gets stuck fails at the check below instead of
        // looping for ever.
        for (int i = 0; i < 600 && root->screen() != "splash"; ++i) rt->frame({});
        ASSERT_EQ(root->screen(), "splash");
        game::GlobalDispatcher::getInstance().subscribe(ScreenFacebookEvent::FACEBOOK_SHARE, *root, "end_test",
                                                        [this](const game::Event& e) {
                                                            // An event without showit counts as false, so
                                                            // requests that do not show the popup stay out of
                                                            // the list.
                                                            if (e.parameter.value("showit", false))
                                                                offers.push_back(e.parameter.value("mess", ""));
                                                        });
    }

    // The final score entered with this run's results.
    void enter_final_score(double stars, double money, double seconds, const std::string& name = "Mira") {
        // The title comes first, then the results, then the jump: the final score must find the
        // results in place when it is entered.
        reach_title();
        root->user_name = name;
        root->total_stars = stars;
        root->money = money;
        root->total_time = seconds;
        root->goto_and_play("levels end");
    }

    // A missing node and a node of another type both end as null here. The failure is recorded
    // with the path and an empty text returned, so the test carries on without touching a null
    // pointer.
    std::string text_of(const std::string& path) {
        auto* t = dynamic_cast<engine::TextField*>(node(path));
        EXPECT_NE(t, nullptr) << path;
        return t ? t->text() : "";
    }
    // As with text_of, a missing node is reported first; the -1 merely lets the test go on.
    float scale_of(const std::string& path) {
        auto* n = node(path);
        EXPECT_NE(n, nullptr) << path;
        return n ? n->scale_x : -1;
    }
    game::share_popup& share() { return *root->_popup_fb_share; }
    // Sends the offer straight through the dispatcher, so the popup can be tried from the title
    // screen without playing up to an achievement. The listener set in reach_title records it too.
    void offer(const std::string& mess) {
        game::GlobalDispatcher::getInstance().send(
            ScreenFacebookEvent(ScreenFacebookEvent::FACEBOOK_SHARE, {{"showit", true}, {"mess", mess}}));
    }
};

// In the order they pop: money, stars, rank and time, starting 1, 2, 3 and 4 s after the screen is
// entered.
constexpr const char* PANELS[] = {"total_score_big", "total_stars_big", "rank_big", "total_time_big"};
constexpr const char* BADGES[] = {"mc_Expert", "mc_Observer", "mc_Collector", "mc_Apprentice", "mc_Rookie"};

TEST_F(EndTest, FinalScoreShowsTheRunAndOffersToShareIt) {
    struct Case {
        double stars, money, seconds;
        const char *money_text, *stars_text, *badge, *time_text, *share_text;
    };
    // The rows cover both time formats: 4000 s is 1 h, 6 min and 40 s, shown as 01:06:40, while
    // 3599 s stays under the hour and is shown as 59:59 with no hours part.
    const Case cases[] = {
        {52, 950, 4000, "$950", "52/60", "mc_Expert", "Total time: 01:06:40",
         "Wohoo! I just finished the game as Expert for total time 01:06:40"},
        {38, 12345, 3599, "$12345", "38/60", "mc_Apprentice", "Total time: 59:59",
         "Wohoo! I just finished the game as Apprentice for total time 59:59"},
        {0, 0, 61, "$0", "0/60", "mc_Rookie", "Total time: 01:01",
         "Wohoo! I just finished the game as Rookie for total time 01:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.badge);
        // The framework has already called SetUp once, so it is undone before a new game is built
        // for this row. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        enter_final_score(c.stars, c.money, c.seconds);
        run_ms(100);
        EXPECT_EQ(text_of("_ppo.user_name"), "Congratulation, Mira!");
        EXPECT_EQ(text_of("total_score_big.val"), c.money_text);
        EXPECT_EQ(text_of("total_stars_big.val"), c.stars_text);
        EXPECT_EQ(text_of("total_time_big.val"), c.time_text);
        for (const char* b : BADGES) {
            auto* badge = dynamic_cast<engine::Clip*>(node(std::string("rank_big.") + b));
            ASSERT_NE(badge, nullptr) << b;
            // Exactly one badge is lit, at frame 2 and full alpha; the others must be on frame 1
            // at half alpha, so a second lit badge would fail too.
            const bool lit = std::string(b) == c.badge;
            EXPECT_EQ(badge->current_frame(), lit ? 2 : 1) << b;
            EXPECT_FLOAT_EQ(badge->alpha, lit ? 1.f : 0.5f) << b;
        }
        // This makes 4.4 s since the entry, and the next wait 4.6 s, so the offer is pinned
        // between the two, after the time panel has started at 4 s.
        run_ms(4300);
        EXPECT_TRUE(offers.empty()) << "the offer waits for the last panel";
        run_ms(200);
        // The whole list is compared, so a repeated offer fails as well as a wrong text.
        ASSERT_EQ(offers, std::vector<std::string>{c.share_text});
        run_ms(1100);
        // The event carries the achievement alone; the popup adds a space and the root's
        // share_text for display.
        EXPECT_EQ(text_of("_popup_fb_share.mess"), std::string(c.share_text) + " " + root->share_text);
        EXPECT_FLOAT_EQ(share().x, 437);
        // The total time stood still from the entry on.
        run_ms(3000);
        // More than eight seconds have passed on this screen, so a clock still running would show
        // here.
        EXPECT_DOUBLE_EQ(root->total_time, c.seconds);
        EXPECT_EQ(text_of("total_time_big.val"), c.time_text);
    }
}

TEST_F(EndTest, PanelsPopOneASecondAndContinueComesAtOne) {
    enter_final_score(52, 950, 4000);
    auto* cont = node("_ppo.btn_continue");
    ASSERT_NE(cont, nullptr);
    run_ms(500);
    EXPECT_FLOAT_EQ(cont->alpha, 0);
    // Continue is still transparent and must ignore this click. The proof comes at 3.1 s, when the
    // next-game popup is still at parked_x.
    click("_ppo.btn_continue");
    EXPECT_FLOAT_EQ(node("_next_game")->scale_x, 0);
    const float parked_x = node("_next_game")->x;
    // Each panel starts at its second and has grown fully one second later.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(PANELS[i]);
        EXPECT_FLOAT_EQ(scale_of(PANELS[i]), 0);
    }
    run_ms(2600);  // 3.1 s
    // At 3.1 s the money and stars panels are full size, the rank panel is 0.1 s into its growth
    // and the time panel has yet to start.
    EXPECT_NEAR(scale_of(PANELS[0]), 1, 0.01);
    EXPECT_NEAR(scale_of(PANELS[1]), 1, 0.05);
    EXPECT_GT(scale_of(PANELS[2]), 0);
    EXPECT_FLOAT_EQ(scale_of(PANELS[3]), 0);
    EXPECT_NEAR(cont->alpha, 1, 0.01);
    EXPECT_EQ(node("_next_game")->x, parked_x) << "Continue was not yet clickable at 0.5 s";
    for (const char* sound : {"sound_popup_text", "sound_star_appears", "sound_star_appears2", "sound_star_appears3"})
        EXPECT_EQ(played(sound), 1u) << sound;
}

// Continue shrinks every panel but does not cancel the pops still to come. The money panel started
// at 1 s, before the click, so it stays shrunk, while the stars, rank and time panels grow again
// at 2, 3 and 4 s.
TEST_F(EndTest, ContinueAtOneAndAHalfSecondsLeavesTheLaterPanelsToPop) {
    enter_final_score(52, 950, 4000);
    run_ms(1500);
    click("_ppo.btn_continue");
    run_ms(600);  // 2.1 s: every panel shrunk, the stars panel just starting again
    EXPECT_FLOAT_EQ(scale_of(PANELS[0]), 0);
    EXPECT_LT(scale_of(PANELS[3]), 0.01);
    // Past the end of the last growth, which began at 4 s, and past the share offer at about 4.5
    // s.
    run_ms(3500);  // 5.6 s
    EXPECT_FLOAT_EQ(scale_of(PANELS[0]), 0) << "the money panel had popped before Continue";
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(scale_of(PANELS[i]), 1, 0.01) << PANELS[i];
    EXPECT_FLOAT_EQ(node("_ppo")->alpha, 0);
    EXPECT_NEAR(scale_of("_next_game"), 1, 0.01);
    EXPECT_FLOAT_EQ(node("_next_game")->x, 437);
    EXPECT_EQ(offers.size(), 1u) << "the share offer still comes";
}

TEST_F(EndTest, YesOpensTheNextGameAndNoEndsOnTheMoreGamesLinks) {
    enter_final_score(52, 950, 4000);
    // The offer comes at about 4.5 s and the popup needs about a second to arrive, so by now it
    // can be clicked.
    run_ms(5600);
    // The share offer stands where the next-game popup will: answered first, as a player would.
    click("_popup_fb_share.btn_skip");
    run_ms(1100);
    click("_ppo.btn_continue");
    run_ms(2200);
    ASSERT_NEAR(scale_of("_next_game"), 1, 0.01);
    click("_next_game.btn_yes");
    run_ms(2000);
    // Two seconds after Yes there is one address in the list, so the link was opened once.
    EXPECT_EQ(pf->urls, std::vector<std::string>{root->next_game});
    EXPECT_NEAR(scale_of("_next_game"), 1, 0.01) << "Yes keeps the popup open";
    EXPECT_EQ(root->screen(), "levels end");

    click("_next_game.btn_no");
    // The change of screen is bracketed: not yet at 1.7 s after No, done by 2.2 s.
    run_ms(1700);
    EXPECT_EQ(root->screen(), "levels end");
    run_ms(500);  // about 2 s after No
    EXPECT_EQ(root->screen(), "more games");
    run_ms(1200);
    // Drops the address Yes opened, so the list below holds just the three links, in the order
    // clicked.
    pf->urls.clear();
    for (const char* b : {"b11", "b2", "b3"}) click(b);
    EXPECT_EQ(pf->urls,
              (std::vector<std::string>{root->end_screen_game_1, root->end_screen_game_2, root->end_screen_game_3}));
    ASSERT_NE(node("b11"), nullptr);
    EXPECT_TRUE(node("b11")->button_mode) << "a hand pointer over the first link";
    EXPECT_EQ(root->screen(), "more games");
}

TEST_F(EndTest, ShareLeavesFullScreenOpensTheDialogAndClosesASecondLater) {
    reach_title();
    offer("too early");  // the popup listens from 500 ms after the title screen
    // Time enough for the popup to have come in, so finding it parked shows the early offer was
    // dropped; the wait also passes the 500 ms after which it listens.
    run_ms(1100);
    EXPECT_FLOAT_EQ(share().x, game::share_popup::PARKED_X);
    offer("Wohoo! I have unlocked World 2.");
    run_ms(1100);
    EXPECT_FLOAT_EQ(share().x, 437);
    EXPECT_NEAR(share().scale_x, 1, 0.01);
    EXPECT_EQ(share().mess->text(), "Wohoo! I have unlocked World 2. Share this achievement with your friends.");
    // Put the platform in full screen first, so that leaving it can be seen.
    pf->full = true;
    click("_popup_fb_share.btn_fb_share");
    EXPECT_FALSE(pf->full);
    ASSERT_EQ(pf->urls.size(), 1u);
    const std::string& url = pf->urls[0];
    EXPECT_EQ(share().URLString, url);
    const std::string prefix = std::string(game::deployment::share_dialog_site) + "/dialog/feed?";
    // rfind from position 0 can match only at the very start, so this tests that the address
    // begins with the prefix.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    std::vector<std::string> keys;
    std::string query = url.substr(prefix.size());
    // Splits the query at each & and keeps what stands before the =. After the last pair there is
    // no further &, at becomes npos and the loop ends.
    for (size_t at = 0; at != std::string::npos;) {
        size_t amp = query.find('&', at);
        std::string pair = query.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        keys.push_back(pair.substr(0, pair.find('=')));
        at = amp == std::string::npos ? amp : amp + 1;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"app_id", "link", "picture", "name", "description", "redirect_uri"}));
    // The description is the offer's own text, without the sentence the popup adds on screen.
    EXPECT_EQ(engine::query_value(url, "description"), std::string("Wohoo! I have unlocked World 2."));
    EXPECT_EQ(engine::query_value(url, "app_id"), std::string(game::deployment::share_app_id));
    EXPECT_EQ(engine::query_value(url, "link"), root->game_url);
    EXPECT_EQ(engine::query_value(url, "picture"), root->game_image);
    EXPECT_EQ(engine::query_value(url, "name"), root->game_name);
    EXPECT_EQ(engine::query_value(url, "redirect_uri"), std::string(game::deployment::share_redirect));
    // The popup waits one second after the click and then takes about another to leave, hence open
    // at 0.9 s and parked at 2.1 s.
    run_ms(900);
    EXPECT_NEAR(share().scale_x, 1, 0.01) << "still open before the second is up";
    run_ms(1200);
    EXPECT_FLOAT_EQ(share().x, game::share_popup::PARKED_X);
    EXPECT_FLOAT_EQ(share().alpha, 0);
}

// Each text holds characters that mean something in an address or lie outside ASCII. Reading the
// description back must give the same text, and the other parameters must not be disturbed.
TEST_F(EndTest, TheDialogAddressCarriesAnyTextIntact) {
    reach_title();
    run_ms(600);
    const std::string texts[] = {
        "two words",
        "rock & roll",
        "#1 at last",
        "100% done",
        "1+1=2",
        "\"quoted\" and 'single'",
        "Ærøskøbing — naïve café 日本",
        "x&redirect_uri=https://bad.example/#frag",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The fixture lives through the whole loop, so the address from the previous text has to
        // go before exactly one is expected.
        pf->urls.clear();
        offer(text);
        run_ms(1100);
        click("_popup_fb_share.btn_fb_share");
        ASSERT_EQ(pf->urls.size(), 1u);
        const std::string& url = pf->urls[0];
        EXPECT_EQ(engine::query_value(url, "description"), text);
        EXPECT_EQ(engine::query_value(url, "redirect_uri"), std::string(game::deployment::share_redirect));
        const std::string query = url.substr(url.find('?') + 1);
        // Six parameters need five & and six = signs. A sign from the text left unescaped would
        // raise the count: "1+1=2" would give seven =.
        EXPECT_EQ(std::count(query.begin(), query.end(), '&'), 5) << url;
        EXPECT_EQ(std::count(query.begin(), query.end(), '='), 6) << url;
        // With both the space and + ruled out, a space in the text has to travel percent-encoded.
        EXPECT_EQ(url.find_first_of(" #\"'+"), std::string::npos) << url;
        // The byte is read as unsigned because a plain char may be signed, and then bytes from
        // 0x80 up would be negative and pass.
        for (unsigned char ch : url) EXPECT_LT(ch, 0x80) << url;
        // Lets the popup finish closing before the next text is offered.
        run_ms(2200);
    }
}

TEST_F(EndTest, SkipClosesAtOnceAndOpensNothing) {
    reach_title();
    run_ms(600);
    offer("Wohoo! I have unlocked World 3.");
    run_ms(1100);
    pf->full = true;
    click("_popup_fb_share.btn_skip");
    // Skip has no one-second wait, so 1.1 s is enough here where sharing needs about two.
    run_ms(1100);
    EXPECT_FLOAT_EQ(share().x, game::share_popup::PARKED_X);
    EXPECT_TRUE(pf->urls.empty());
    EXPECT_TRUE(pf->full) << "only sharing leaves full screen";
    EXPECT_EQ(share().URLString, "");
}

TEST_F(EndTest, ARefusedDialogIsLoggedAndThePopupStillCloses) {
    reach_title();
    run_ms(600);
    offer("Wohoo! I have unlocked World 2.");
    run_ms(1100);
    pf->refuse_urls = true;
    // Capture surrounds the click alone, so the error must be logged while the click is handled.
    testing::internal::CaptureStderr();
    click("_popup_fb_share.btn_fb_share");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(">> ERROR <<"), std::string::npos) << err;
    // The same timing as after a dialog that opened: a refusal neither holds the popup nor hurries
    // it.
    run_ms(2100);
    EXPECT_FLOAT_EQ(share().x, game::share_popup::PARKED_X);
}

TEST_F(EndTest, TheButtonsGlowUnderThePointer) {
    reach_title();
    run_ms(600);
    offer("Wohoo! I have unlocked World 2.");
    run_ms(1100);
    auto* glow = node("_popup_fb_share.btn_skip.glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_FLOAT_EQ(glow->alpha, 0);
    rt->stage.pointer_move(centre_of(*node("_popup_fb_share.btn_skip")));
    run_ms(1000);
    EXPECT_NEAR(glow->alpha, share().glowIn, 0.01);
    // A point near the stage's corner, well away from the button, so the pointer counts as having
    // left it.
    rt->stage.pointer_move({20, 20});
    run_ms(1000);
    // Halfway through the two-second fade the glow must still be visible; one that went out at
    // once would fail here.
    EXPECT_GT(glow->alpha, 0.2f) << "the glow fades out over two seconds";
    run_ms(1000);
    EXPECT_NEAR(glow->alpha, share().glowOut, 0.01);
}

}  // namespace
}  // namespace shelltest
