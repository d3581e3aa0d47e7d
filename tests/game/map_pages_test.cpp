// Leaving the map and moving across it: level, world and bonus buttons, Back, the tint of the
// background per world, and the pages kept hidden off the map.
#include <chrono>
#include <thread>

#include "engine/color_matrix.h"
#include "map_test_support.h"

namespace shelltest {
namespace {

using game::ScreenEvent;

// Frames until `done`, `each` looking at every one first. A window's pages come from a worker in
// real time: past 300 frames each frame waits a millisecond, for at most ten seconds, so that a
// loaded machine is waited for.
bool frames_until(engine::Runtime& rt, const std::function<bool()>& done, const std::function<void(int)>& each) {
    const auto start = std::chrono::steady_clock::now();
    for (int frames = 0; !done(); ++frames) {
        if (frames >= 300) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        each(frames);
        rt.frame({});
    }
    return true;
}

TEST_F(MapTest, EachLevelStopEntersItsRoundsScene) {
    reach_map();
    record({ScreenEvent::RESET_LEVEL_GOODS});
    const char* scenes[13] = {"",       "level1", "level2", "level3", "level4", "level5", "level2",
                              "level1", "level3", "level6", "level4", "level5", "level6"};
    for (unsigned round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(game::level_scene_label(round), scenes[round]);
        auto& stop = *root->level_button(round);
        stop._unlock();
        log.clear();
        const size_t unlocked = played("sound_level_unlocked");
        click_node(stop);
        EXPECT_EQ(root->level_to_play, round);
        EXPECT_EQ(played("sound_level_unlocked"), unlocked + 1);
        EXPECT_FLOAT_EQ(root->fadder->x, 0);
        EXPECT_FLOAT_EQ(root->fadder->alpha, 0) << "the fade starts from clear";
        run_ms(500);
        EXPECT_TRUE(log.empty()) << "the round is reset only once the screen is black";
        run_ms(600);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].parameter["_round"], round);
        EXPECT_EQ(root->screen(), scenes[round]);
        EXPECT_FLOAT_EQ(stop.parent()->x, game::map_page::PARKED_LEFT);
    }
    EXPECT_EQ(game::level_scene_label(0), "");
    EXPECT_EQ(game::level_scene_label(13), "");
}

TEST_F(MapTest, PagesAreSeenOnlyOnTheMap) {
    start();
    run_ms(3000);
    ASSERT_EQ(root->screen(), "splash");
    for (auto* p : {root->page_world.get(), root->page1.get(), root->page2.get(), root->page3.get()}) {
        EXPECT_EQ(p->parent(), root.get());
        EXPECT_FALSE(p->shown_in_tree()) << p->name;
    }
    EXPECT_FALSE(root->btn_back->shown_in_tree());
    TearDown();
    SetUp();
    reach_map();
    root->world_button(1)->select_world();
    settle();
    ASSERT_EQ(page_on_stage(), "page1");
    root->level_button(1)->open_level();
    run_ms(1100);
    ASSERT_EQ(root->screen(), "level1");
    EXPECT_EQ(page_on_stage(), "");
    EXPECT_FALSE(root->btn_back->shown_in_tree());
    EXPECT_EQ(root->page1->parent(), root.get()) << "kept for the next visit";
    EXPECT_EQ(root->level_button(1)->level_status, "unlocked");
    root->goto_and_stop(game::game_root::LEVEL_SELECT);
    run_ms(50);
    settle();
    EXPECT_EQ(page_on_stage(), "page1") << "back where the player left";
}

TEST_F(MapTest, WorldButtonSlidesTheOverviewOutAndTheWorldIn) {
    reach_map();
    const size_t unlocked = played("sound_level_unlocked");
    click("page_world.btn_world1");
    EXPECT_EQ(played("sound_level_unlocked"), unlocked + 1);
    EXPECT_FLOAT_EQ(root->page2->x, game::map_page::PARKED_RIGHT);
    EXPECT_FLOAT_EQ(root->page3->x, game::map_page::PARKED_RIGHT);
    EXPECT_TRUE(root->btn_back->visible);
    run_ms(400);
    EXPECT_LT(root->page_world->x, 0) << "on its way out to the left";
    EXPECT_GT(root->page1->x, 0) << "on its way in from the right";
    settle();
    EXPECT_FLOAT_EQ(root->page_world->x, game::map_page::PARKED_LEFT);
    EXPECT_EQ(page_on_stage(), "page1");
    EXPECT_EQ(root->last_opened_world, 1u);
}

TEST_F(MapTest, BackSlidesTheOverviewInFromTheLeftAndClearsTheTint) {
    reach_map();
    complete_bonus(1);
    revisit();
    settle();
    root->world_button(2)->select_world();
    settle();
    ASSERT_NE(root->mColorMatrix, nullptr);
    auto* bg = root->child_as<engine::Bitmap>("bg_level_select");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->picture, root->mColorMatrix);

    const size_t button = played("sound_button");
    click("btn_back");
    EXPECT_EQ(played("sound_button"), button + 1);
    EXPECT_LT(root->page_world->x, 0) << "coming in from the left";
    EXPECT_FALSE(root->btn_back->visible);
    EXPECT_EQ(root->mColorMatrix, nullptr);
    EXPECT_EQ(bg->picture, rt->assets.picture("bg_level_select"));
    run_ms(400);
    EXPECT_GT(root->page2->x, 0);
    EXPECT_LT(root->page2->x, game::map_page::PARKED_RIGHT) << "sliding out, not jumping";
    settle();
    EXPECT_EQ(page_on_stage(), "page_world");
    EXPECT_FLOAT_EQ(root->page2->x, game::map_page::PARKED_RIGHT);
    EXPECT_EQ(root->last_opened_world, 0u);
}

// The tint is a real hue rotation of the background, one copy per world.
TEST_F(MapPixelTest, EachWorldTintsTheBackgroundWithItsOwnHue) {
    reach_map();
    auto* bg = root->child_as<engine::Bitmap>("bg_level_select");
    ASSERT_NE(bg, nullptr);
    auto original = rt->assets.picture("bg_level_select");
    ASSERT_NE(original, nullptr);
    // A spot of the background that no page covers: between the islands, below the HUD.
    auto colour_at = [&](int x, int y) {
        root->page_world->visible = false;
        rt->render();
        engine::Image img = rt->read_frame();
        root->page_world->visible = true;
        const uint8_t* p = img.pixel(x, y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto plain = colour_at(60, 530);
    struct Case {
        const char* world;
        float hue;
    };
    std::vector<engine::PictureRef> seen;
    for (const Case& c : {Case{"world1", 50}, Case{"world2", 100}, Case{"world3", -50}}) {
        SCOPED_TRACE(c.world);
        root->set_bg(c.world);
        EXPECT_FLOAT_EQ(root->colorFilter.hue, c.hue);
        EXPECT_FLOAT_EQ(root->colorFilter.saturation, 0);
        EXPECT_EQ(bg->picture, root->mColorMatrix);
        for (auto& s : seen) EXPECT_NE(s, bg->picture);
        seen.push_back(bg->picture);
        EXPECT_NE(colour_at(60, 530), plain) << "the colours really turn";
        root->set_bg(c.world);
        EXPECT_EQ(bg->picture, seen.back()) << "made once per hue";
    }
    root->set_bg("all");
    EXPECT_EQ(bg->picture, original);
    EXPECT_EQ(colour_at(60, 530), plain);
}

// Each world's backdrop comes baked: the plain one through that world's own matrix to the byte,
// and only the one on screen is held.
TEST_F(MapTest, EachWorldsBakedBackdropIsThePlainOneTurnedAndOnlyTheShownOneIsHeld) {
    reach_map();
    auto& assets = rt->assets;
    auto* bg = root->child_as<engine::Bitmap>("bg_level_select");
    ASSERT_NE(bg, nullptr);
    engine::Image plain = assets.pixels("bg_level_select");
    ASSERT_FALSE(plain.empty());
    const char* worlds[] = {"world1", "world2", "world3"};
    std::vector<std::string> groups;
    for (const char* w : worlds) {
        groups.push_back(assets.group_of(std::string("bg_level_select_") + w));
        EXPECT_NE(groups.back(), assets.group_of("bg_level_select")) << w << ": on pages of its own";
    }
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(worlds[i]);
        const size_t decoded = assets.pages_decoded();
        const engine::TextureId plain_texture = assets.picture("bg_level_select")->texture;
        root->set_bg(worlds[i]);
        ASSERT_NE(root->mColorMatrix, nullptr);
        EXPECT_EQ(bg->picture, root->mColorMatrix);
        EXPECT_NE(bg->picture->texture, 0u);
        EXPECT_GT(assets.pages_decoded(), decoded) << "its own pages";
        EXPECT_EQ(assets.picture("bg_level_select")->texture, plain_texture) << "no page of the plain chart again";
        for (size_t k = 0; k < 3; ++k) EXPECT_EQ(assets.group_loaded(groups[k]), k == i) << worlds[k];

        engine::Image turned = plain;
        engine::apply_color_matrix(turned.rgba.data(), turned.rgba.size() / 4, root->mMatrix.data());
        const engine::Image baked = assets.pixels(root->mColorMatrix->name);
        ASSERT_EQ(baked.width, turned.width);
        ASSERT_EQ(baked.height, turned.height);
        size_t off = 0;
        for (size_t b = 0; b < baked.rgba.size(); ++b) off += baked.rgba[b] != turned.rgba[b];
        EXPECT_EQ(off, 0u) << "bytes that differ from the plain chart turned by mMatrix";

        // Back from a world's bonus game the map checks its levels again, still in that world.
        root->check_levels();
        EXPECT_TRUE(assets.group_loaded(groups[i]));
        EXPECT_NE(bg->picture->texture, 0u) << "the shown backdrop keeps its page";
    }
    root->set_bg("all");
    EXPECT_EQ(bg->picture, assets.picture("bg_level_select"));
    for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(assets.group_loaded(groups[k])) << worlds[k];
}

// In a window the page comes from a worker: the plain chart stays until it is in, never a frame
// without a backdrop, and a world left before it came is not put up afterwards.
TEST_F(MapTest, InAWindowTheWorldsBackdropFollowsItsPageWithoutABlankFrame) {
    reach_map();
    rt->assets.settle_on_ask(false);
    auto* bg = root->child_as<engine::Bitmap>("bg_level_select");
    ASSERT_NE(bg, nullptr);
    const auto plain = rt->assets.picture("bg_level_select");

    root->set_bg("world3");
    root->set_bg("all");
    root->set_bg("world2");
    const auto wanted = root->mColorMatrix;
    ASSERT_NE(wanted, nullptr);
    const bool in = frames_until(
        *rt, [&] { return bg->picture == wanted; },
        [&](int frame) {
            EXPECT_NE(bg->picture->texture, 0u) << "frame " << frame;
            EXPECT_EQ(bg->picture, plain) << "frame " << frame;
        });
    EXPECT_TRUE(in) << "the world's backdrop came";

    root->set_bg("world1");
    root->set_bg("all");
    run_ms(1000);
    EXPECT_EQ(bg->picture, plain);
    EXPECT_FALSE(rt->assets.group_loaded(rt->assets.group_of("bg_level_select_world1")));
}

// A world's path is on its world's pages. In a window they come from a worker: the world's page
// comes on only with its path in, has it at once when the map comes back from a round, keeps it
// while it slides out again, and lets it go once parked.
TEST_F(MapTest, InAWindowAWorldsPageIsNeverOnTheStageWithoutItsPath) {
    reach_map();
    auto& assets = rt->assets;
    const std::string group = assets.group_of("map_path_world1");
    ASSERT_EQ(group, assets.group_of("bg_level_select_world1")) << "the path goes with its world's backdrop";
    ASSERT_FALSE(assets.group_loaded(group)) << "not wanted on the overview";
    assets.settle_on_ask(false);
    auto* path = root->page1->child_as<engine::Bitmap>("path");
    ASSERT_NE(path, nullptr);
    auto on_stage = [&] { return root->page1->shown_in_tree() && root->page1->x < game::map_page::PARKED_RIGHT; };
    auto until = [&](const std::function<bool()>& done, const char* what) {
        const bool reached = frames_until(*rt, done, [&](int frame) {
            if (on_stage()) {
                EXPECT_NE(path->picture->texture, 0u) << what << ", frame " << frame;
            }
        });
        EXPECT_TRUE(reached) << what;
    };

    root->world_button(1)->select_world();
    until([&] { return root->page1->x == game::map_page::ON_STAGE; }, "coming in");

    root->level_button(1)->open_level();
    until([&] { return root->screen() == "level1"; }, "to the round");
    root->goto_and_stop(game::game_root::LEVEL_SELECT);
    int shown = 0;
    until([&] { return ++shown > 120; }, "back from the round");
    ASSERT_TRUE(on_stage());

    click("btn_back");
    until([&] { return !on_stage(); }, "going out");
    // The world's chart stays behind until the plain one that replaces it is in.
    auto* bg = root->child_as<engine::Bitmap>("bg_level_select");
    ASSERT_NE(bg, nullptr);
    until([&] { return bg->picture == assets.picture("bg_level_select"); }, "the plain chart in");
    // A release asked for while the page slid waits for the slide's length from then.
    run_ms(game::map_page::SLIDE_SECONDS * 1000 + 100);
    EXPECT_FALSE(assets.group_loaded(group)) << "released once off the stage";
    EXPECT_EQ(path->picture->texture, 0u);
}

TEST_F(MapTest, WorldBonusStopsAskForTheirGameOnceTheScreenIsBlack) {
    reach_map();
    // Without their games on the root, whichever of them are built: the map must come back.
    for (const char* game : {"_bonus1_match3", "_bonus2", "_bonus3"})
        if (auto* own = root->child(game)) root->remove_child(own);
    record({ScreenEvent::SHOW_BONUS1, ScreenEvent::SHOW_BONUS2, ScreenEvent::SHOW_BONUS3, ScreenEvent::SHOW_BONUS4});
    // The games built so far are taken off, to see what a stop does when its game is missing.
    for (const char* name : {"_bonus1_match3", "_bonus2", "_bonus3"})
        if (auto* built = root->child(name)) root->remove_child(built);
    for (unsigned w = 1; w <= 3; ++w) {
        SCOPED_TRACE(w);
        log.clear();
        auto& stop = *root->bonus_button(w);
        stop._unlock();
        const size_t unlocked = played("sound_level_unlocked");
        const std::string game = std::vector<std::string>{"jigsaw", "memory", "maze"}[w - 1];
        ASSERT_FALSE(rt->assets.group_loaded(game));
        click_node(stop);
        EXPECT_EQ(played("sound_level_unlocked"), unlocked + 1);
        EXPECT_FLOAT_EQ(root->fadder->x, 0);
        run_ms(500);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(rt->assets.group_loaded(game)) << "its game's pages stream in while the map fades";
        run_ms(600);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].type, "SHOW_BONUS" + std::to_string(w));
        EXPECT_EQ(root->screen(), "level select") << "the bonus game plays over the map";
        // A game not built yet gives the map back rather than a black screen; a built one opens
        // over the map, and is parked again for the next stop.
        if (engine::Node* game = root->child("_bonus" + std::string(w == 2 ? "2" : w == 1 ? "1_match3" : "3"))) {
            EXPECT_FLOAT_EQ(game->x, 0);
            game->x = 2000;
        }
        run_ms(1100);
        EXPECT_FLOAT_EQ(root->fadder->alpha, 0);
        EXPECT_NE(root->fadder->x, 0) << "the fader is off the stage";
    }
}

TEST_F(MapTest, TheFinalGateSpendsTheKeysBeforeTheFinalBonusOpens) {
    reach_map();
    complete_rounds(1, 12);
    for (unsigned w = 1; w <= 3; ++w) complete_bonus(w);
    root->keys = 3;
    revisit();
    settle();
    record({ScreenEvent::UPDATE_KEYS, ScreenEvent::SHOW_BONUS4});
    auto* keys_text = dynamic_cast<engine::TextField*>(node("_gui_top.mc_keys.counter_keys"));
    ASSERT_NE(keys_text, nullptr);
    std::string hud_keys_at_open;
    game::GlobalDispatcher::getInstance().subscribe(ScreenEvent::SHOW_BONUS4, listener, "hud_keys",
                                                    [&](const game::Event&) { hud_keys_at_open = keys_text->text(); });
    ASSERT_FALSE(rt->assets.group_loaded("chain"));
    click_node(*root->bonus_button(4));
    run_ms(500);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(rt->assets.group_loaded("chain")) << "its pages stream in while the map fades";
    EXPECT_EQ(root->keys, 3) << "kept until the screen is black";
    run_ms(600);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].type, ScreenEvent::UPDATE_KEYS);
    EXPECT_EQ(log[0].parameter["keys"], 0);
    EXPECT_EQ(log[0].keys_then, 0) << "the state first";
    EXPECT_EQ(log[1].type, ScreenEvent::SHOW_BONUS4);
    EXPECT_EQ(log[1].keys_then, 0);
    EXPECT_EQ(hud_keys_at_open, "0");
}

}  // namespace
}  // namespace shelltest
