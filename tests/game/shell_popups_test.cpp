// The root's openers and the small clips the shell gives the game: the notification strip, the
// too-fast block, the guide character and the effect clips.
#include <set>

#include "game/root/game_table.h"
#include "game/scenes/level_score_popup.h"
#include "game/scenes/too_fast_block.h"
#include "game/shell/opener_targets.h"
#include "game/ui/effect_clip.h"
#include "game/ui/guide_character.h"
#include "game/ui/notification_strip.h"
#include "shell_test_support.h"

namespace shelltest {
namespace {

using game::ScreenEvent;

// A stand-in for the score popup, the reward games and the bonus games: records the calls.
struct recording_target : engine::Node, game::level_score_target, game::surprise_target, game::game_target {
    // Each call is kept as one string, in the order of arrival, with its arguments joined by
    // spaces: init("level1", "normal") is kept as "init level1 normal", and the init without
    // arguments as plain "init".
    std::vector<std::string> calls;
    void init(const std::string& level, const std::string& module) override {
        calls.push_back("init " + level + " " + module);
    }
    void start_count() override { calls.push_back("start_count"); }
    void init() override { calls.push_back("init"); }
};

class OpenersTest : public ShellTest {
protected:
    // On a scene screen, where every opener is subscribed.
    void SetUp() override {
        // The base fixture has to be set up before start(). The map is entered before the scene
        // because some of the root's handlers are subscribed only on entering it, as the
        // notification test below shows.
        ShellTest::SetUp();
        start();
        run_ms(3000);
        root->goto_and_stop("level select");
        run_ms(100);
        // The level to play is set before the jump, so that the scene finds it on arrival.
        root->level_to_play = 1;
        root->goto_and_stop("level1");
        run_ms(100);
    }
    // The name is what ties the recorder to an opener, so it must match the name of the node it
    // replaces. The root holds the node from then on, and the returned pointer lets the test read
    // the calls.
    std::shared_ptr<recording_target> add_target(const std::string& name) {
        auto t = engine::make<recording_target>();
        t->name = name;
        root->add_child(t);
        return t;
    }
};

TEST_F(OpenersTest, OpenersWithoutTheirTargetDoNothing) {
    // The score popup and the reward games are the root's own; the bonus games are taken away
    // here, whichever of them are built.
    struct Case {
        const char* event;
        const char* target;
    };
    const Case cases[] = {{ScreenEvent::SHOW_BONUS1, "_bonus1_match3"},
                          {ScreenEvent::SHOW_BONUS2, "_bonus2"},
                          {ScreenEvent::SHOW_BONUS3, "_bonus3"},
                          {ScreenEvent::SHOW_BONUS4, "_bonus4"}};
    for (const Case& c : cases)
        if (auto* own = root->child(c.target)) root->remove_child(own);
    // Both counts are taken after the bonus games were removed, so a difference afterwards can
    // come only from the events.
    size_t children = root->children().size();
    size_t sounds = rt->sounds.played().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        send(c.event, {{"level", "level1"}, {"module", "normal"}});
        // The wait outlasts the delays that the openers use after an event, so a late step that
        // reached for the absent target would show as well.
        run_ms(1600);
    }
    EXPECT_EQ(root->children().size(), children);
    EXPECT_EQ(rt->sounds.played().size(), sounds) << "no opening sound for a popup that is not there";
    EXPECT_FLOAT_EQ(root->btn_link1->x, 616) << "the logo stays while no world-3 game opens";
}

TEST_F(OpenersTest, GamesFadeInAtTheOriginAfterInit) {
    struct Case {
        const char* event;
        const char* target;
    };
    const Case cases[] = {{ScreenEvent::SHOW_SLOT, "_wheel"},
                          {ScreenEvent::SHOW_BONUS1, "_bonus1_match3"},
                          {ScreenEvent::SHOW_BONUS2, "_bonus2"},
                          {ScreenEvent::SHOW_BONUS3, "_bonus3"},
                          {ScreenEvent::SHOW_BONUS4, "_bonus4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The root's own game has to go first; with two children of one name the opener could find
        // the wrong one.
        if (auto* own = root->child(c.target)) root->remove_child(own);  // a recorder in its place
        auto t = add_target(c.target);
        // The recorder is moved off the origin, so that the zeros below prove that the opener
        // placed it.
        t->x = 300;
        t->y = 50;
        send(c.event);
        // The game must already be initialised, and once only, while it is still fully
        // transparent; otherwise the player would see it fade in with its old contents.
        EXPECT_EQ(t->calls, std::vector<std::string>{"init"});
        EXPECT_FLOAT_EQ(t->x, 0);
        EXPECT_FLOAT_EQ(t->y, 0);
        EXPECT_FLOAT_EQ(t->alpha, 0);
        run_ms(1000);
        EXPECT_FLOAT_EQ(t->alpha, 1);
    }
    EXPECT_FLOAT_EQ(root->btn_link1->x, 2000) << "the world-3 game takes the logo away";
}

TEST_F(OpenersTest, TheScorePopupGrowsThenStartsCounting) {
    root->remove_child(root->_level_score.get());  // a recorder in its place
    auto t = add_target("_level_score");
    send(ScreenEvent::SHOW_LEVEL_SCORE, {{"level", "level1"}, {"module", "normal"}});
    EXPECT_EQ(t->calls, std::vector<std::string>{"init level1 normal"});
    EXPECT_FLOAT_EQ(t->x, 437);
    EXPECT_FLOAT_EQ(t->y, 277);
    EXPECT_EQ(played("sound_popup_score"), 1u);
    // At 1000 ms the popup is full size and only init has been called; by 1520 ms start_count has
    // followed. The count therefore never runs on a popup that is still growing.
    run_ms(1000);
    EXPECT_FLOAT_EQ(t->scale_x, 1);
    EXPECT_EQ(t->calls.size(), 1u);
    run_ms(520);
    ASSERT_EQ(t->calls.size(), 2u);
    EXPECT_EQ(t->calls.back(), "start_count");
}

TEST_F(OpenersTest, TheCupsGrowAfterASecondWithTheirSoundAtOnce) {
    if (auto* own = root->child("_surprise")) root->remove_child(own);  // a recorder in its place
    auto t = add_target("_surprise");
    send(ScreenEvent::SHOW_SURPRISE, {{"level", "level2"}, {"module", "silhouette"}});
    EXPECT_EQ(t->calls, std::vector<std::string>{"init level2 silhouette"});
    EXPECT_EQ(played("sound_popup_surprise"), 1u);
    EXPECT_FLOAT_EQ(t->x, 437);
    EXPECT_FLOAT_EQ(t->y, 288);
    // The cups are still at scale 0 after 900 ms and full size after 2100, while init and the
    // sound came with the event itself.
    run_ms(900);
    EXPECT_FLOAT_EQ(t->scale_x, 0);
    run_ms(1200);
    EXPECT_FLOAT_EQ(t->scale_x, 1);
}

TEST_F(OpenersTest, TheTooFastBlockFadesInAndOut) {
    auto& block = *root->block_animation;
    EXPECT_FLOAT_EQ(block.x, game::too_fast_block::PARKED_X);
    send(ScreenEvent::TOO_FAST_SCREEN, {{"show", true}});
    EXPECT_FLOAT_EQ(block.x, 437);
    run_ms(1000);
    EXPECT_FLOAT_EQ(block.alpha, 1);
    // The angle is remembered and compared with a later one, so the test asks only that the
    // hourglass moves and not how fast.
    float turned = block.hourglass->rotation;
    run_ms(700);
    EXPECT_NE(block.hourglass->rotation, turned) << "the hourglass turns while the block is up";
    send(ScreenEvent::TOO_FAST_SCREEN, {{"show", false}});
    // Halfway through the fade the block must still be in place, and by 1100 ms it is parked.
    // Parking it straight away would cut the fade off.
    run_ms(500);
    EXPECT_FLOAT_EQ(block.x, 437) << "it fades before it leaves";
    run_ms(600);
    EXPECT_FLOAT_EQ(block.alpha, 0);
    EXPECT_FLOAT_EQ(block.x, game::too_fast_block::PARKED_X);
}

TEST_F(ShellTest, ANotificationSlidesInHoldsAndLeaves) {
    start();
    run_ms(3000);
    root->goto_and_stop("level select");
    auto& strip = *root->popup_show_notifications;
    EXPECT_FLOAT_EQ(strip.y, -130);
    send(ScreenEvent::SHOW_NOTIFICATION, {{"mess", "You must first complete Level 1."}});
    EXPECT_EQ(strip.mess->text(), "You must first complete Level 1.");
    run_ms(1000);
    EXPECT_FLOAT_EQ(strip.y, 0);
    // Counted from the event, the strip is down at 1000 ms, still down at 4900 and gone again by
    // 6100.
    run_ms(3900);
    EXPECT_FLOAT_EQ(strip.y, 0) << "held for four seconds";
    run_ms(1200);
    EXPECT_FLOAT_EQ(strip.y, -130);
    // The text fits the strip.
    engine::Rect text = strip.mess->stage_bounds();
    engine::Rect band = node("popup_show_notifications.strip")->stage_bounds();
    EXPECT_GE(text.x, band.x);
    EXPECT_LE(text.right(), band.right());
}

TEST_F(ShellTest, ASecondNotificationReplacesTheTextAndRestartsTheHold) {
    start();
    run_ms(3000);
    root->goto_and_stop("level select");
    auto& strip = *root->popup_show_notifications;
    send(ScreenEvent::SHOW_NOTIFICATION, {{"mess", "first"}});
    // The second message comes 3000 ms after the first. At 6000 ms the strip is still down because
    // the hold began again, and at 9200, which is 6200 after the second message, it has left.
    run_ms(3000);  // in the first one's hold
    send(ScreenEvent::SHOW_NOTIFICATION, {{"mess", "second"}});
    EXPECT_EQ(strip.mess->text(), "second");
    run_ms(3000);  // the first hold would have ended by now
    EXPECT_FLOAT_EQ(strip.y, 0);
    EXPECT_EQ(strip.mess->text(), "second");
    run_ms(3200);
    EXPECT_FLOAT_EQ(strip.y, -130);
}

TEST_F(ShellTest, NotificationsAreHeardOnlyOnceTheMapWasEntered) {
    start();
    run_ms(3000);
    // The strip already exists on the title but nothing listens for the event yet, so the message
    // is dropped and not kept for later.
    send(ScreenEvent::SHOW_NOTIFICATION, {{"mess", "early"}});
    EXPECT_EQ(root->popup_show_notifications->mess->text(), "");
}

TEST_F(ShellTest, TheGuideComesAndGoesByItsEntrance) {
    struct Case {
        const char* type;
        float start_x;  // where cha is as it begins to come in
        double out_seconds;
    };
    for (const Case& c : {Case{"center", 0, 1}, Case{"left", -500, 2}}) {
        SCOPED_TRACE(c.type);
        // A fresh shell is made for each case because the entrance type is handed over as an
        // override at start().
        TearDown();
        SetUp();
        start({{"character_type", c.type}});
        auto& guide = *root->character;
        auto& cha = *guide.cha;
        EXPECT_FALSE(guide.mouse_enabled) << "clicks pass through the guide";
        EXPECT_FLOAT_EQ(cha.alpha, 0);
        EXPECT_FLOAT_EQ(cha.x, -500) << "parked at the start";

        // A guide that is not in must ignore the call to leave. The wait is longer than either way
        // of leaving, so an exit begun by mistake would have time to show itself.
        guide.trgnise();
        run_ms(2100);
        EXPECT_FLOAT_EQ(cha.alpha, 0) << "a parked guide stays parked";
        EXPECT_FLOAT_EQ(cha.x, -500);

        guide.pojavise();
        // The centre entrance puts the guide in its final place and only fades it in, while the
        // left one starts at -500 and slides to 0. Both take two seconds.
        EXPECT_FLOAT_EQ(cha.x, c.start_x);
        run_ms(1000);
        EXPECT_GT(cha.alpha, 0);
        EXPECT_LT(cha.alpha, 1);
        run_ms(1000);
        EXPECT_FLOAT_EQ(cha.alpha, 1);
        EXPECT_FLOAT_EQ(cha.x, 0);

        guide.trgnise();
        // The checks sit 100 ms before and 50 ms after the end of the exit: at 900 and 1050 ms for
        // the centre type, at 1900 and 2050 ms for the left one.
        run_ms(c.out_seconds * 1000 - 100);
        EXPECT_GT(cha.alpha, 0) << "still leaving";
        run_ms(150);
        EXPECT_FLOAT_EQ(cha.alpha, 0);
        EXPECT_FLOAT_EQ(cha.x, -500);
    }
}

TEST_F(ShellTest, EffectMembersCarryTheirFourProperties) {
    struct Case {
        const char* name;
        // A plain function pointer, which the lambdas in the table can turn into because they
        // capture nothing. The plain effect needs one to supply its argument.
        std::shared_ptr<game::effect_clip> (*make)();
        bool idles, parks, ignores_pointer, has_video;
        const char* sound;
    };
    const Case cases[] = {
        {"star", game::make_star_effect, true, false, false, true, "_sound_star_appears"},
        {"hint glow", game::make_hint_glow, true, true, true, true, "_sound_hint"},
        {"money", game::make_money_effect, true, false, false, true, "_sound_money_earned"},
        {"found", game::make_found_effect, true, false, true, true, "_sound_item_found"},
        {"looping", [] { return game::make_looping_animation(); }, false, false, false, true, ""},
        {"looping, clicks through", [] { return game::make_looping_animation_pointer_transparent(); }, false, false,
         true, true, ""},
        {"decoration", game::make_decoration, false, false, true, false, ""},
        {"plain", [] { return game::make_plain_effect("fx_star"); }, true, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fx = c.make();
        EXPECT_EQ(fx->config.idles, c.idles);
        EXPECT_EQ(fx->config.parks, c.parks);
        EXPECT_EQ(fx->config.sound, c.sound);
        EXPECT_EQ(!fx->mouse_enabled, c.ignores_pointer);
        EXPECT_EQ(fx->vid != nullptr, c.has_video);
        EXPECT_EQ(fx->current_frame(), 1);
        // An effect that idles waits on frame 1 until it is started; the others are already
        // playing when they are made.
        EXPECT_EQ(fx->playing(), !c.idles);
        EXPECT_FLOAT_EQ(fx->x, c.parks ? -500.f : 0.f);
    }
}

TEST_F(ShellTest, AnEffectPlaysOnceWithItsSoundAndComesBackToRest) {
    start();
    run_ms(3000);
    auto glow = game::make_hint_glow();
    root->add_child(glow);
    ASSERT_TRUE(glow->vid);
    ASSERT_GT(glow->vid->total_frames(), 1) << "the glow's frames are baked";
    // The glow is moved away from its parking place, so that finding it at -500 later proves that
    // it parked itself.
    glow->x = 300;
    glow->start();
    EXPECT_EQ(played("sound_hint"), 1u);
    EXPECT_TRUE(glow->vid->visible);
    rt->frame({});
    rt->frame({});
    rt->frame({});
    EXPECT_GT(glow->vid->current_frame(), 1) << "the video moves on";
    // The second start comes while the first run is still going. It must play the sound again and
    // not be ignored as already running.
    glow->start();
    EXPECT_EQ(played("sound_hint"), 2u) << "starting again restarts it with its sound";
    run_ms(2000);
    EXPECT_EQ(glow->current_frame(), 1);
    EXPECT_FALSE(glow->playing());
    EXPECT_FALSE(glow->vid->visible);
    EXPECT_FLOAT_EQ(glow->x, -500) << "parked again";

    click("btn_mute_unmute");
    glow->start();
    EXPECT_EQ(played("sound_hint"), 2u) << "silent while muted";
    // Muting holds back only the sound; the clip still leaves its resting frame 1 and plays.
    EXPECT_EQ(glow->current_frame(), 2);
}

TEST_F(ShellTest, ALoopingEffectKeepsPlaying) {
    start();
    auto fx = game::make_looping_animation();
    root->add_child(fx);
    ASSERT_GT(fx->total_frames(), 2);
    std::set<int> seen;
    // Three rounds of the clip are run and each picture number goes into a set, where repeats
    // count once. If the set is as large as the video is long, none was skipped.
    for (int i = 0; i < fx->total_frames() * 3; ++i) {
        rt->frame({});
        seen.insert(fx->vid->current_frame());
    }
    EXPECT_TRUE(fx->playing());
    EXPECT_EQ(int(seen.size()), fx->vid->total_frames()) << "every picture of the video comes round";
}

}  // namespace
}  // namespace shelltest
