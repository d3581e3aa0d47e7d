// The shell's screens in the order a player meets them: loader, intro, title, the map's first
// visit with its name, intro and mood popups, and the scene frames' own rules.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "game/art/bar_geometry.h"
#include "game/ui/guide_character.h"
#include "game/ui/intro_popup.h"
#include "game/ui/loader_bar.h"
#include "game/ui/mood_popup.h"
#include "game/ui/popup_name_entry.h"
#include "shell_test_support.h"

namespace shelltest {
namespace {

using game::game_root;
using game::ScreenEvent;

TEST_F(ShellTest, LoaderFollowsTheAssetsThenFadesToTheTitle) {
    start();
    EXPECT_EQ(root->screen(), "loader");
    auto* bar = dynamic_cast<game::loader_bar*>(node("loader_bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(node("btn_logo_loader"), nullptr);
    // The bar is read after a frame has run, not straight after start(). The comparison with the
    // assets' own fraction is exact, so a bar that eased towards the value or lagged a frame
    // behind would fail.
    rt->frame({});
    EXPECT_DOUBLE_EQ(bar->progress(), rt->assets.progress());
    EXPECT_EQ(root->music_volume, "0.25") << "the loader sets the settings";
    EXPECT_EQ(root->_rounds_levels[0].statuss, "unlocked");

    // The two waits bracket the loader's stay: half a second in it must still be up, and about
    // 3000 ms in the title must have replaced it.
    run_ms(500);
    EXPECT_EQ(root->screen(), "loader") << "the bar stays up for a moment even when loading is quick";
    run_ms(2500);
    EXPECT_EQ(root->screen(), "splash");
    EXPECT_EQ(node("loader_bar"), nullptr) << "the loader's nodes leave with it";
    EXPECT_NE(node("btn_new_game"), nullptr);
    EXPECT_NE(node("btn_more_games"), nullptr);
    EXPECT_EQ(root->hints, (std::array<double, 3>{3, 1, 1}));
    ASSERT_TRUE(root->total_timer);
    EXPECT_TRUE(root->total_timer->running());
}

// Only the loader is made before its first frame; the other screens are made behind it, a step at
// a time, and are all there before it leaves, with the root's table handlers subscribed once.
TEST_F(ShellTest, TheOtherScreensAreMadeBehindTheLoader) {
    const char* const later[] = {"page_world", "gui_bottom", "_gui_top",       "_level_score",
                                 "_surprise",  "_wheel",     "_bonus1_match3", "_bonus4"};
    // The root's table handlers; the bottom bar listens for RESET_LEVEL_GOODS too.
    const std::pair<const char*, size_t> table[] = {
        {ScreenEvent::BONUS1_PIECE_COMPLETED, 1}, {ScreenEvent::SET_STARS_AND_SCORE, 1},
        {ScreenEvent::RESET_LEVEL_GOODS, 2},      {ScreenEvent::SET_LEVEL_STATUS, 1},
        {ScreenEvent::SET_BONUS_STATUS, 1},       {ScreenEvent::SET_LEVEL_ACCURACY, 1}};
    auto& bus = game::GlobalDispatcher::getInstance();
    start();
    rt->frame({});
    EXPECT_FALSE(root->built());
    for (const char* name : later) EXPECT_EQ(node(name), nullptr) << name << " is made after the loader's first frame";
    for (auto [type, n] : table) EXPECT_EQ(bus.handler_count(type), 0u) << type;

    // The frame already run counts as the first. The limit of 60 turns a build that never
    // completes into a failed expectation below instead of an endless loop.
    int frames = 1;
    while (!root->built() && frames < 60) {
        rt->frame({});
        ++frames;
    }
    EXPECT_TRUE(root->built());
    EXPECT_EQ(root->screen(), "loader");
    for (const char* name : later) EXPECT_NE(node(name), nullptr) << name;
    // Made after the loader's entry, they still take the loader's look: hidden.
    for (const char* name : {"page_world", "page1", "gui_bottom", "_gui_top"})
        if (engine::Node* n = node(name)) {
            // A name without a node is passed over here, because page1 is not among the names
            // required above; the others have just been proved present.
            EXPECT_FALSE(n->visible) << name;
        }
    for (auto [type, n] : table) EXPECT_EQ(bus.handler_count(type), n) << type;

    run_ms(2500);
    ASSERT_EQ(root->screen(), "splash");
    // The counts are exact, so a screen change that subscribed a handler a second time would fail
    // here just as a lost one would.
    for (auto [type, n] : table) EXPECT_EQ(bus.handler_count(type), n) << type << ", whatever the screen";
}

// The loader's frames go to the loader: the streamed groups decode behind it but become textures
// only once its fade is over, behind the title.
TEST_F(ShellPixelTest, StreamedPagesBecomeTexturesBehindTheTitleNotTheLoader) {
    start();
    // The loop ends when the loader leaves or at 3000 ms on the runtime's clock, so a loader that
    // stays for good fails the screen check after it rather than hanging the test.
    while (root->screen() == "loader" && rt->clock.now_ms() < 3000) {
        rt->frame({});
        // The frame just run may be the one that changes the screen. From then on the groups may
        // load, so the check must not be made for that frame.
        if (root->screen() != "loader") break;
        for (const char* g : {"shell", "map"}) ASSERT_FALSE(rt->assets.group_loaded(g)) << g << " on the loader";
    }
    ASSERT_EQ(root->screen(), "splash");
    EXPECT_TRUE(rt->assets.group_loaded("title"));
    run_ms(1000);
    for (const char* g : {"shell", "map"}) EXPECT_TRUE(rt->assets.group_loaded(g)) << g << " a second into the title";
}

// The loader shows itself whole from its first frame, and its bar fills as its text counts.
TEST_F(ShellPixelTest, TheLoaderIsThereAtOnceAndItsBarShowsTheTextsProgress) {
    start();
    for (const char* name :
         {"bg_loader", "loader_logo", game::loader_bar::BACK_PICTURE, game::loader_bar::FILL_PICTURE}) {
        auto pic = rt->assets.picture(name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_NE(pic->texture, 0u) << name << " is not loaded for the first frame";
    }
    rt->render();
    const engine::Image first = rt->read_frame();
    double light = 0;
    // Every eighth pixel is sampled both ways, and the sum is divided by the samples times three
    // channels. A frame of 800 by 576 would give 100 * 72 * 3 = 21600 values, so their sum would
    // have to pass 648000 for the mean to pass 30.
    for (int y = 0; y < first.height; y += 8)
        for (int x = 0; x < first.width; x += 8)
            light += first.pixel(x, y)[0] + first.pixel(x, y)[1] + first.pixel(x, y)[2];
    EXPECT_GT(light / double((first.height / 8) * (first.width / 8) * 3), 30) << "a black first frame";

    auto* bar = dynamic_cast<game::loader_bar*>(node("loader_bar"));
    ASSERT_NE(bar, nullptr);
    // Frame pixels per stage unit. Positions taken from nodes are in stage units and are
    // multiplied by this to find a pixel; the measured column is divided by it to come back.
    const float per_unit = float(first.width) / game::art::STAGE_W;
    const engine::Rect trough = bar->fill->stage_bounds();
    // The row lies half the fill's height below its top, so the scan runs through the middle of
    // the bar and misses its edges.
    const int row = int((trough.y + game::loader_bar::FILL_H / 2) * per_unit);
    // The fill is centred in the bar, with half of the spare width on each side. Were WIDTH 300
    // and FILL_W 280, it would start 10 units in. This is the stage x that stands for 0 percent.
    const float left = bar->local_to_stage({(game::loader_bar::WIDTH - game::loader_bar::FILL_W) / 2, 0}).x;
    std::vector<double> seen;
    // The loader waits for its own and the title's pages alone: a few steps, then full.
    for (int frame = 0; frame < 4 && root->screen() == "loader"; ++frame) {
        // The same moment is drawn twice, once with the fill and once without. No rt->frame() may
        // run between the two, or other changes on the screen would be taken for the fill.
        rt->render();
        const engine::Image with = rt->read_frame();
        bar->fill->visible = false;
        rt->render();
        const engine::Image without = rt->read_frame();
        bar->fill->visible = true;
        // It stays -1 when no pixel differs, which is read below as a bar at 0 percent.
        int right = -1;  // the last column where the fill shows
        for (int x = 0; x < with.width; ++x)
            if (std::memcmp(with.pixel(x, row), without.pixel(x, row), 4) != 0) right = x;
        std::smatch m;
        const std::string text = bar->percent->text();
        ASSERT_TRUE(std::regex_search(text, m, std::regex("(\\d+)%"))) << text;
        const double percent = std::stod(m[1]);
        // right is a column index, so right + 1 is the fill's right edge. With per_unit 1, left
        // 100, FILL_W 200 and right 199 this gives (200 - 100) / 200 * 100 = 50.
        const double shown = right < 0 ? 0 : (float(right + 1) / per_unit - left) / game::loader_bar::FILL_W * 100;
        EXPECT_NEAR(shown, percent, 2.0) << "the text reads " << text;
        seen.push_back(percent);
        // Loading moves on only here, after text and picture have both been measured, so the two
        // belong to the same step.
        rt->frame({});
    }
    // At least two readings, the first below 100 and the last exactly 100, prove that the bar was
    // seen both filling and full. A loader that was full at once would pass the comparison above
    // without testing much.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_LT(seen.front(), 100);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(rt->assets.loaded());
}

TEST_F(ShellTest, MissingFilesAreNamedOnTheLoaderWhichStaysUp) {
    // The real assets, less their last atlas (a full-size page, as the null platform loads) and the button sound.
    namespace fs = std::filesystem;
    fs::path from = VELMORA_ASSETS_DIR;
    // The process id keeps test runs that go on side by side out of each other's directory. What
    // an earlier run left under the same id is cleared first, since creating a link over an
    // existing name fails.
    fs::path dir = fs::temp_directory_path() / ("velmora_shell_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sounds");
    // Holds the greatest name so far in string order, so the choice does not depend on the order
    // in which the iterator lists the directory. Of a_1.lz4, a_2.lz4 and a_3_1x.lz4 it ends as
    // a_2.lz4, because names with _1x are passed over.
    std::string lost_atlas;
    for (auto& e : fs::directory_iterator(from))
        if (e.path().extension() == ".lz4" && e.path().stem().string().find("_1x") == std::string::npos &&
            e.path().filename().string() > lost_atlas)
            lost_atlas = e.path().filename().string();
    ASSERT_FALSE(lost_atlas.empty());
    // Links stand in for copies of the files. The sounds directory is not linked as a whole: it
    // was made as a real directory above, so that a single file can be left out of it.
    for (auto& e : fs::directory_iterator(from)) {
        auto name = e.path().filename().string();
        if (name != "sounds" && name != lost_atlas) fs::create_symlink(e.path(), dir / name);
    }
    for (auto& e : fs::directory_iterator(from / "sounds"))
        if (e.path().filename() != "sound_button.wav")
            fs::create_symlink(e.path(), dir / "sounds" / e.path().filename());
    std::string error;
    // The reduced directory has to be opened before start(), so that the loader begins with it and
    // meets the two gaps.
    ASSERT_TRUE(rt->assets.open(dir.string(), pf.get(), error)) << error;

    start();
    // The loader takes a few atlases a step before the sounds: wait for the whole load, however many pages.
    for (int ms = 0; ms < 2000 && rt->assets.progress() < 1; ms += 50) run_ms(50);
    auto* errors = dynamic_cast<engine::TextField*>(node("loader_errors"));
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(errors->text().find(lost_atlas), std::string::npos) << errors->text();
    EXPECT_NE(errors->text().find("sound_button.wav"), std::string::npos) << errors->text();
    EXPECT_LE(errors->stage_bounds().bottom(), 576) << "the list stays on the stage";
    run_ms(2600);
    EXPECT_EQ(root->screen(), "loader") << "the game never goes on with files missing";
    EXPECT_TRUE(root->load_failed());
    fs::remove_all(dir);
}

TEST_F(ShellTest, WithoutIntroTheStoryNeverPlays) {
    start();
    // The screen is checked on every frame and not only at the end, because an intro that showed
    // for a single frame would otherwise go unnoticed.
    for (int i = 0; i < 240; ++i) {
        rt->frame({});
        ASSERT_NE(root->screen(), "intro");
    }
    EXPECT_EQ(root->screen(), "splash");
}

TEST_F(ShellTest, IntroTellsItsStoryForSomeSecondsThenShowsTheTitle) {
    start({{"has_intro", "yes"}});
    run_ms(2000);
    ASSERT_EQ(root->screen(), "intro");
    auto* intro = dynamic_cast<engine::Clip*>(node("introto"));
    ASSERT_NE(intro, nullptr);
    EXPECT_GE(intro->total_frames(), 43);
    EXPECT_GT(intro->frame_of("enddd"), 1);
    EXPECT_GT(intro->current_frame(), 1) << "the root starts the story at its frame 2";
    // Counted from the start, the story is still short of its closing label at about 7 s and the
    // title is up by 12 s, so its end may fall anywhere between.
    run_ms(5000);
    EXPECT_EQ(root->screen(), "intro") << "the scenes hold long enough to be read";
    EXPECT_LT(intro->current_frame(), intro->frame_of("enddd"));
    run_ms(5000);
    EXPECT_EQ(root->screen(), "splash");
}

TEST_F(ShellTest, SkippingTheIntroStillEndsWithTheFadeAndTheTitle) {
    start({{"has_intro", "yes"}});
    run_ms(2200);
    ASSERT_EQ(root->screen(), "intro");
    // Holding a share of the clip keeps it valid for the checks below even if the root lets go of
    // it while the frames run.
    auto intro = std::static_pointer_cast<engine::Clip>(node("introto")->shared_from_this());
    click("introto.btn_skip");
    // Skipping jumps to the closing part at enddd and not straight to the title, so the clip still
    // plays out to frame 43 while the fader covers it.
    EXPECT_GE(intro->current_frame(), intro->frame_of("enddd"));
    run_ms(300);
    EXPECT_EQ(intro->current_frame(), 43);
    EXPECT_GT(root->fadder->alpha, 0) << "closing with a fade to black";
    EXPECT_EQ(root->screen(), "intro");
    run_ms(1000);
    EXPECT_EQ(root->screen(), "splash");
    run_ms(8000);
    EXPECT_EQ(root->screen(), "splash") << "a pause of the story left pending does not start it again";
}

TEST_F(ShellTest, NewGameLeadsToTheMapWhichAsksForTheName) {
    reach_name_popup();
    auto& popup = *root->popup_name;
    // The node found by name and the root's member must be one object; otherwise the checks
    // through popup would say nothing about the popup that is in the tree.
    EXPECT_EQ(node("popup_name"), &popup);
    EXPECT_FLOAT_EQ(popup.scale_x, 1);
    EXPECT_FLOAT_EQ(popup.alpha, 1);
    EXPECT_TRUE(popup.your_name->focused());
    EXPECT_TRUE(root->user_name_entered);
    ASSERT_NE(node("btn_back"), nullptr);
    EXPECT_FALSE(node("btn_back")->visible);
    EXPECT_EQ(node("btn_new_game"), nullptr);
    EXPECT_EQ(played("sound_button"), 1u);
}

TEST_F(ShellTest, ANameOfBlanksShowsTheErrorAndKeepsThePopup) {
    reach_name_popup();
    // Three blanks leave the field with text in it, so a check for an empty string alone would let
    // them through as a name.
    type_name("   ");
    click("popup_name.btn_okay");
    run_ms(1000);
    EXPECT_GT(root->popup_name->your_name_error->alpha, 0.9f);
    EXPECT_EQ(root->user_name, "");
    EXPECT_FLOAT_EQ(root->popup_intro->scale_x, 0) << "no greeting for \"Hello   , ...\"";
}

TEST_F(ShellTest, AnEmptyNameShowsTheErrorAndKeepsThePopup) {
    reach_name_popup();
    click("popup_name.btn_okay");
    run_ms(1000);
    auto& popup = *root->popup_name;
    EXPECT_GT(popup.your_name_error->alpha, 0.9f);
    EXPECT_EQ(popup.your_name_error->text(), "Please enter your name.");
    // This is 3000 ms after the press in all, enough for the warning to fade in, hold and fade
    // out.
    run_ms(2000);
    EXPECT_LT(popup.your_name_error->alpha, 0.01f) << "the error fades away again";
    EXPECT_FLOAT_EQ(popup.scale_x, 1);
    EXPECT_EQ(root->user_name, "");
    EXPECT_FLOAT_EQ(root->popup_intro->scale_x, 0) << "nothing else happens";
    // The field is not clicked again first, so this works only if pressing OK leaves the keyboard
    // focus with the field.
    type_name("Ada");
    EXPECT_EQ(popup.your_name->text(), "Ada") << "typing still goes into the field after pressing OK";
}

// At the last check 2600 ms have passed since the first press but only 1400 since the second. The
// warning is still at full strength only if the second press cancelled the fade that the first had
// pending.
TEST_F(ShellTest, ASecondEmptyOkDuringTheErrorsHoldRestartsIt) {
    reach_name_popup();
    click("popup_name.btn_okay");
    run_ms(1200);  // shown, and waiting to fade out
    click("popup_name.btn_okay");
    run_ms(1400);  // the first warning would be fading out by now
    EXPECT_GT(root->popup_name->your_name_error->alpha, 0.9f);
}

TEST_F(ShellTest, OkOrReturnGreetsThePlayerByTheNameAsTyped) {
    struct Case {
        const char* how;
        std::string typed;
    };
    // The second name holds a letter outside ASCII, so the typed text has to come through the
    // field and into the greeting with its bytes unchanged.
    for (const Case& c : {Case{"click", "Ada"}, Case{"Return", "Zoë"}}) {
        SCOPED_TRACE(c.how);
        // The fixture is rebuilt by hand for each case. The name is asked for once per run and the
        // count of played sounds adds up, so a second case on the same root would start from the
        // wrong state.
        TearDown();
        SetUp();
        reach_name_popup();
        type_name(c.typed);
        if (std::string(c.how) == "click")
            click("popup_name.btn_okay");
        else
            rt->stage.key_down("Return");
        run_ms(1200);
        EXPECT_EQ(root->user_name, c.typed);
        EXPECT_EQ(root->popup_intro->txt->text(), "Hello " + c.typed + ", " + root->intro_text);
        EXPECT_FLOAT_EQ(root->popup_intro->scale_x, 1);
        EXPECT_FLOAT_EQ(root->popup_name->scale_x, 0);
        EXPECT_EQ(played("sound_popup_text"), 1u);
        // The name popup is only scaled to 0 and still exists. If it went on listening for keys,
        // this press would greet the player again and raise the sound count to 2.
        rt->stage.key_down("Return");
        run_ms(100);
        EXPECT_EQ(played("sound_popup_text"), 1u) << "Return no longer acts once the name is taken";
    }
}

TEST_F(ShellTest, TheNameFieldTakesSixteenCharactersAndNoControls) {
    reach_name_popup();
    // The tab and the \x01 are dropped and take up none of the sixteen places: Abc, def and the
    // ten letters g to p make 16. The hex escape ends before g because g is no hex digit; a letter
    // from a to f there would become part of it.
    type_name("Abc\tdef\x01ghijklmnopqrstuvwxyz");
    EXPECT_EQ(root->popup_name->your_name->text(), "Abcdefghijklmnop");
}

TEST_F(ShellTest, SkipMakesUpAPlayerNumberFromZeroTo4786) {
    std::regex form("Player ([0-9]+)");
    for (uint64_t seed : {1u, 2u, 99u}) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        reach_name_popup();
        // The generator is reseeded just before the click, and a second one with the same seed
        // foretells its first number. Any other draw between the two would shift the sequence and
        // break the match.
        rt->random.reseed(seed);
        double r = engine::Random(seed).next();
        click("popup_name.btn_skip");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(root->user_name, m, form)) << root->user_name;
        // The draw is scaled and rounded to the nearest whole number, so a draw of 0.5 gives
        // Player 2393 and one close to 1 gives Player 4786.
        EXPECT_EQ(std::stol(m[1]), std::lround(r * 4786));
        run_ms(1200);
        EXPECT_EQ(root->popup_intro->txt->text(), "Hello " + root->user_name + ", " + root->intro_text);
    }
}

TEST_F(ShellTest, TheIntroPopupStandsBesideTheGuideOnlyWhenThereIsOne) {
    struct Case {
        const char* has_character;
        float x;
        bool guide_shown;
    };
    for (const Case& c : {Case{"yes", 620, true}, Case{"no", 437, false}}) {
        SCOPED_TRACE(c.has_character);
        TearDown();
        SetUp();
        reach_name_popup({{"has_character", c.has_character}});
        click("popup_name.btn_skip");
        // The guide takes up to two seconds to come in, so a shorter wait could find it half faded
        // and fail the case that has a guide.
        run_ms(2100);
        EXPECT_FLOAT_EQ(root->popup_intro->x, c.x);
        EXPECT_FLOAT_EQ(root->popup_intro->y, 288);
        // Two truth values are compared, so the case without a guide also demands that it has not
        // come in.
        EXPECT_EQ(root->character->cha->alpha > 0.99f, c.guide_shown);
        // The guide and the popup stand side by side, not one over the other.
        engine::Rect guide = root->character->cha->stage_bounds();
        engine::Rect panel = node("popup_intro.panel")->stage_bounds();
        if (c.guide_shown) {
            EXPECT_LE(guide.right(), panel.x);
        }
    }
}

TEST_F(ShellTest, TheGreetingFitsItsPanelEvenForTheLongestName) {
    reach_name_popup();
    // Twenty letters are typed and the field keeps sixteen. W is among the widest letters, so this
    // is close to the longest line a name can make.
    type_name("WWWWWWWWWWWWWWWWWWWW");
    click("popup_name.btn_okay");
    run_ms(1200);
    engine::Rect panel = node("popup_intro.panel")->stage_bounds();
    engine::Rect text = root->popup_intro->txt->stage_bounds();
    engine::Rect button = node("popup_intro.btn_continue")->stage_bounds();
    EXPECT_GE(text.x, panel.x);
    EXPECT_LE(text.right(), panel.right());
    EXPECT_GE(text.y, panel.y);
    EXPECT_LE(text.bottom(), button.y) << "the text stays above its button";
}

TEST_F(ShellTest, MoodOkRunsTheUnlockingPass1500msLater) {
    reach_mood_popup();
    EXPECT_FLOAT_EQ(root->popup_mood->x, 40);
    EXPECT_NEAR(root->popup_mood->y, 81.9, 1e-4);
    EXPECT_GT(root->popup_mood->alpha, 0.99f);
    EXPECT_FLOAT_EQ(root->btn_fullscreen->alpha, 0.5f) << "dimmed until the first unlocking pass";
    click("popup_mood.btn_ok");
    // Counted from the click, the popup is parked at 1300 ms while the button is still dimmed, and
    // at 1600 ms the button is bright. That brackets the delay of 1500 ms.
    run_ms(1300);
    EXPECT_FLOAT_EQ(root->popup_mood->x, -500);
    EXPECT_FLOAT_EQ(root->btn_fullscreen->alpha, 0.5f);
    run_ms(300);
    EXPECT_FLOAT_EQ(root->btn_fullscreen->alpha, 1);
    run_ms(1000);
    EXPECT_FLOAT_EQ(root->character->cha->alpha, 0) << "the guide has left";
    EXPECT_FLOAT_EQ(root->character->cha->x, game::guide_character::PARKED_X);
}

TEST_F(ShellTest, LaterVisitsRunTheUnlockingPassAfter10ms) {
    reach_mood_popup();
    click("popup_mood.btn_ok");
    // The first visit's pass comes 1500 ms after OK. It has to be over before the button is dimmed
    // by hand below, or it could brighten the button in place of the pass under test.
    run_ms(2000);
    root->goto_and_stop("level1");
    run_ms(100);
    // The first pass has left the button at 1. It is dimmed again by hand so that its return to 1
    // can only show that a pass ran on this visit.
    root->btn_fullscreen->alpha = 0.5f;
    root->goto_and_stop("level select");
    EXPECT_FLOAT_EQ(root->popup_name->scale_x, 0) << "the name is asked once per run";
    // Nothing has changed straight after the jump and one frame later it has, so the pass is
    // delayed by a timer and not run on arrival.
    EXPECT_FLOAT_EQ(root->btn_fullscreen->alpha, 0.5f);
    rt->frame({});
    EXPECT_FLOAT_EQ(root->btn_fullscreen->alpha, 1);
    run_ms(1000);
    EXPECT_FLOAT_EQ(root->popup_name->scale_x, 0);
}

TEST_F(ShellTest, NightOverlaysOfScenesOneAndSix) {
    struct Case {
        const char* scene;
        const char* overlay;
        unsigned round;
        float alpha;
    };
    const Case cases[] = {
        {"level1", "bg_7", 1, 0}, {"level1", "bg_7", 7, 1}, {"level6", "bg_12", 9, 0}, {"level6", "bg_12", 12, 1}};
    start();
    run_ms(3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " round " + std::to_string(c.round));
        // The round is set before the jump because the overlay is checked straight after it, with
        // no frame run between; the scene has to settle its alpha on arrival.
        root->level_to_play = c.round;
        root->goto_and_stop(c.scene);
        ASSERT_NE(node(c.overlay), nullptr);
        EXPECT_FLOAT_EQ(node(c.overlay)->alpha, c.alpha);
        // The other scene's overlay must be gone too. When the cases move on from level1 to
        // level6, a bg_7 left behind by the earlier scene would be caught here.
        EXPECT_EQ(node(std::string(c.scene) == "level1" ? "bg_12" : "bg_7"), nullptr);
    }
}

TEST_F(ShellTest, EachScreenStopsTheRootOnItsFrame) {
    start();
    run_ms(3000);
    // The jump leaves the root playing, so without a stop on arrival the 100 ms would carry it on
    // to later frames and another label.
    for (const char* label : {"level select", "level3", "levels end", "more games"}) {
        SCOPED_TRACE(label);
        root->goto_and_play(label);  // arriving stops it there
        run_ms(100);
        EXPECT_EQ(root->screen(), label);
    }
}

TEST(SettingOverrides, NamesAndValuesAreChecked) {
    struct Case {
        const char* name;
        const char* value;
        bool ok;
        // A null error means that a message must be there but its wording is left open. The empty
        // strings in the accepted rows are not compared, since the text is looked at only when ok
        // is false.
        const char* error;
    };
    // Colours are taken as 0x, # or plain decimal numbers. 0x1000000 is one more than 0xFFFFFF,
    // the largest value that fits in 24 bits, and is refused like the negative one.
    const Case cases[] = {
        {"has_intro", "yes", true, ""},
        {"has_character", "no", true, ""},
        {"custom_cursor", "maybe", false, "setting custom_cursor takes yes or no, not \"maybe\""},
        {"character_type", "left", true, ""},
        {"music_volume", "0.5", true, ""},
        {"music_volume", "2", false, "setting music_volume takes a number from 0 to 1, not \"2\""},
        {"music_volume", "loud", false, "setting music_volume takes a number from 0 to 1, not \"loud\""},
        {"silhouette_mode_color", "0xFFCC00", true, ""},
        {"silhouette_mode_color", "#00ff00", true, ""},
        {"silhouette_mode_color", "255", true, ""},
        {"silhouette_mode_color", "-1", false, nullptr},
        {"silhouette_mode_color", "0x1000000", false, nullptr},
        {"silhouette_mode_color", "red", false, nullptr},
        {"money", "1000", false, "unknown setting money"},
        {"bogus", "x", false, "unknown setting bogus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        std::string error;
        EXPECT_EQ(game::check_overrides({{c.name, c.value}}, error), c.ok);
        if (!c.ok && c.error) {
            EXPECT_EQ(error, c.error);
        }
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    std::string error;
    // The good pair comes first in the list, so the check has to go on past it to find the bad
    // one, and the message names only the bad one.
    EXPECT_FALSE(game::check_overrides({{"has_intro", "yes"}, {"nope", "1"}}, error));
    EXPECT_EQ(error, "unknown setting nope") << "one bad pair spoils the lot";
}

TEST_F(ShellTest, OverridesReplaceTheLoadersAndTheTitlesSettings) {
    start({{"silhouette_mode_color", "0x00FF00"},
           {"music_volume", "0.5"},
           {"game_name", "Test"},
           {"intro_text", "be brave."}});
    // These two are read before any frame has run, so the overrides must already be in place when
    // start() returns.
    EXPECT_EQ(root->silhouette_mode_color, 0x00FF00u);
    EXPECT_EQ(root->music_volume, "0.5");
    run_ms(3000);
    EXPECT_EQ(root->game_name, "Test") << "set again after the title screen sets its own";
    // The setting is kept as text while volumeAdjust is a number, so this also shows that the
    // override reached the value derived from it.
    EXPECT_DOUBLE_EQ(root->volumeAdjust, 0.5);
    EXPECT_EQ(root->intro_text, "be brave.");
    auto state = game::game_state(*root);
    EXPECT_EQ(state["screen"], "splash");
    EXPECT_EQ(state["game_name"], "Test");
    EXPECT_EQ(state["_sound_button"], "sound_button");
}

}  // namespace
}  // namespace shelltest
