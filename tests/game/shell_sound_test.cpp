// Sound, the shell's controls, the custom pointer and the roll-over effect.
#include "shell_test_support.h"

namespace shelltest {
namespace {

// Three stages in order: before any frame has run, after 3000 ms of game time, and with a name
// that matches nothing. Each check reads the sound library's list of played names, either whole or
// through played(), which counts exact matches.
TEST_F(ShellTest, TheMusicStartsOnTheTitleAndEffectsWaitForIt) {
    start();
    // start() only creates the game and runs no frame, so this request comes before the title and
    // must leave the list empty rather than wait in a queue.
    root->play_sound("_sound_button");
    EXPECT_TRUE(rt->sounds.played().empty()) << "nothing plays before the title screen";
    run_ms(3000);
    EXPECT_TRUE(root->music_on);
    EXPECT_EQ(played("loop_music"), 1u);
    EXPECT_DOUBLE_EQ(root->volumeAdjust, 0.25);
    root->play_sound("_sound_button");
    EXPECT_EQ(played("sound_button"), 1u);
    root->play_sound("_sound_no_such_thing");
    // The two entries are loop_music and the single sound_button. The request made before the
    // title would show up here as a third.
    EXPECT_EQ(rt->sounds.played().size(), 2u) << "an unknown name is ignored";
}

TEST_F(ShellTest, EveryTableFieldPlaysItsLibrarySound) {
    // The library name is not simply the field name without its first underscore: the numbered
    // stars also lose the one before the digit, as in _sound_star_appears_2 and
    // sound_star_appears2. That is why both names are written out.
    const std::pair<const char*, const char*> table[] = {
        {"_sound_button", "sound_button"},
        {"_sound_popup_text", "sound_popup_text"},
        {"_sound_popup_surprise", "sound_popup_surprise"},
        {"_sound_popup_score", "sound_popup_score"},
        {"_sound_level_locked", "sound_level_locked"},
        {"_sound_level_unlocked", "sound_level_unlocked"},
        {"_sound_star_appears", "sound_star_appears"},
        {"_sound_star_appears_2", "sound_star_appears2"},
        {"_sound_star_appears_3", "sound_star_appears3"},
        {"_sound_star_appears_4", "sound_star_appears4"},
        {"_sound_star_appears_5", "sound_star_appears5"},
        {"_sound_money_earned", "sound_money_earned"},
        {"_sound_item_found", "sound_item_found"},
        {"_sound_hint", "sound_hint"},
        {"_sound_hint_flashlight", "sound_hint_flashlight"},
        {"_sound_wheel", "sound_wheel"},
    };
    start();
    // Effects are ignored until the title has started the music, so without this wait nothing in
    // the table would be played.
    run_ms(3000);
    for (auto& [field, library] : table) {
        SCOPED_TRACE(field);
        root->play_sound(field);
        ASSERT_FALSE(rt->sounds.played().empty());
        // The list already holds loop_music and the effects of earlier rows, so the newest entry
        // is the one that belongs to this field.
        EXPECT_EQ(rt->sounds.played().back(), library);
        EXPECT_TRUE(rt->sounds.has(library)) << "the synthesiser makes every sound of the table";
    }
}

TEST_F(ShellTest, MuteSilencesEverythingAndUnmuteRestartsTheMusic) {
    start();
    run_ms(3000);
    click("btn_mute_unmute");
    EXPECT_FALSE(root->music_on);
    // The button's frame shows the state: 2 while muted, 1 while sound is on.
    EXPECT_EQ(root->btn_mute_unmute->current_frame(), 2);
    // Taken after the mute click, because the list keeps what was played before it; a muted effect
    // must leave this size unchanged.
    size_t before = rt->sounds.played().size();
    root->play_sound("_sound_level_unlocked");
    EXPECT_EQ(rt->sounds.played().size(), before) << "effects are silent while muted";

    click("btn_mute_unmute");
    EXPECT_TRUE(root->music_on);
    EXPECT_EQ(root->btn_mute_unmute->current_frame(), 1);
    // Muting removes nothing from the list, so the count is one for the title's start and one for
    // the restart.
    EXPECT_EQ(played("loop_music"), 2u) << "the music starts again from its beginning";
    root->play_sound("_sound_level_unlocked");
    // Exactly one: the same effect asked for while muted was dropped, not held back until the
    // sound returned.
    EXPECT_EQ(played("sound_level_unlocked"), 1u);
}

// A new roll-over or roll-out arrives while the tween of the one before is still running. The last
// event must win, whatever scale the button had reached by then: over, out, over ends at 1.04, not
// at 1.
TEST_F(ShellTest, RollOverEndsAtTheScaleOfTheLastEvent) {
    struct Case {
        const char* name;
        std::vector<bool> over;  // pointer onto (true) or off (false) the button, in turn
        float scale;
    };
    const Case cases[] = {
        {"over", {true}, 1.04f},
        {"over then out", {true, false}, 1.0f},
        {"over, out, over", {true, false, true}, 1.04f},
    };
    start();
    run_ms(3000);
    auto* button = node("btn_new_game");
    ASSERT_NE(button, nullptr);
    engine::Vec2 on = centre_of(*button), off{20, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool o : c.over) {
            rt->stage.pointer_move(o ? on : off);
            run_ms(50);  // quick succession: the earlier tween is still running
        }
        // Long enough for the last tween to finish, so the scale is read at rest.
        run_ms(1100);
        EXPECT_NEAR(button->scale_x, c.scale, 1e-4);
        EXPECT_NEAR(button->scale_y, c.scale, 1e-4);
        // The cases share one button, so the pointer leaves it and the scale settles back before
        // the next case starts.
        rt->stage.pointer_move(off);
        run_ms(1100);
    }
}

TEST_F(ShellTest, ButtonsShowTheHandAndTheirChildrenCountAsTheButton) {
    start();
    run_ms(3000);
    auto* button = node("btn_new_game");
    ASSERT_NE(button, nullptr);
    engine::Vec2 p = centre_of(*button);
    // hit() must return the button node itself. The comparison is by pointer, so getting the label
    // that lies at the button's centre would fail.
    EXPECT_EQ(rt->stage.hit(p), button) << "the label under the pointer is part of the button";
    rt->stage.pointer_move(p);
    // No frame runs after the move, so the wanted cursor has to follow from pointer_move() alone.
    EXPECT_EQ(rt->stage.wanted_cursor(), engine::CursorKind::Hand);
}

TEST_F(ShellTest, LinksOpenTheirAddressesAndTheGameStaysPut) {
    struct Case {
        const char* button;
        const char* url;
    };
    const Case cases[] = {
        {"btn_link1", "https://velmora.example/"},
        {"btn_twitter", "https://velmora.example/twitter"},
        {"btn_facebook", "https://velmora.example/facebook"},
        {"btn_more_games", "https://velmora.example/games"},
    };
    start();
    // Early enough that the loader is still showing, since its logo is a link too. The 2600 ms
    // further down complete the usual 3000 ms to the title.
    run_ms(400);
    click("btn_logo_loader");
    ASSERT_EQ(pf->urls.size(), 1u);
    EXPECT_EQ(pf->urls.back(), "https://velmora.example/");
    run_ms(2600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        ASSERT_FALSE(pf->urls.empty());
        EXPECT_EQ(pf->urls.back(), c.url);
        EXPECT_EQ(root->screen(), "splash");
    }
    // One address from the loader's logo and four from the table, so no click opened its link
    // twice.
    EXPECT_EQ(pf->urls.size(), 5u);
    EXPECT_EQ(played("sound_button"), 1u) << "More games plays the button sound";
}

TEST_F(ShellTest, FullScreenWorksOnlyFromTheFirstUnlockingPass) {
    reach_mood_popup();
    click("btn_fullscreen");
    // full changes only through the platform's set_fullscreen() and starts false, so this shows
    // that the click never asked for full screen.
    EXPECT_FALSE(pf->full) << "dimmed and inactive before the map's first pass";
    click("popup_mood.btn_ok");
    // Closing the mood popup leads to the map's first unlocking pass, and the button answers once
    // that has run.
    run_ms(1600);
    click("btn_fullscreen");
    EXPECT_TRUE(pf->full);
    click("btn_fullscreen");
    EXPECT_FALSE(pf->full);
}

TEST_F(ShellPixelTest, TheCustomPointerIsUsedOnlyWhenSetAndSupported) {
    struct Case {
        const char* custom_cursor;
        bool platform_has_images;
        size_t images_given;
        bool custom_active;
    };
    // Columns: the setting, whether the platform accepts a pointer image, how many images it is
    // handed, and whether the custom pointer ends up active. In the second row an image is still
    // handed over and then refused.
    const Case cases[] = {{"yes", true, 1, true}, {"yes", false, 1, false}, {"no", true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.custom_cursor) + (c.platform_has_images ? " with images" : " without images"));
        // The setting is read from the overrides given to start(), so every case needs a new game.
        // This also drops the one the fixture opened before the test body.
        TearDown();
        SetUp();
        // SetUp() has just made a new platform that accepts images, so this has to be set after it
        // and before start().
        pf->has_cursor_images = c.platform_has_images;
        start({{"custom_cursor", c.custom_cursor}});
        run_ms(3000);
        // The recording platform stores the image before it answers, so a refused image counts as
        // well.
        ASSERT_EQ(pf->cursor_images.size(), c.images_given);
        EXPECT_EQ(rt->stage.custom_cursor_active(), c.custom_active);
        EXPECT_EQ(rt->stage.wanted_cursor(), c.custom_active ? engine::CursorKind::Custom : engine::CursorKind::Arrow);
        // With no image recorded, back() below would have nothing to refer to.
        if (c.images_given == 0) continue;
        const engine::Image& img = pf->cursor_images.back();
        ASSERT_EQ(img.width, 32);
        ASSERT_EQ(img.height, 32);
        int opaque = 0;
        // Counts pixels more than half opaque; each true comparison adds 1. Of 1024 pixels, more
        // than 20 and fewer than all must count, which rules out both an empty picture and a
        // filled square.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) opaque += img.alpha(x, y) > 128;
        EXPECT_GT(opaque, 20) << "the pointer picture is drawn in";
        EXPECT_LT(opaque, 32 * 32) << "on a transparent background";
    }
}

}  // namespace
}  // namespace shelltest
