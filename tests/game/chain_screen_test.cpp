// The final bonus on the stage: opened through the bus as the map opens it, played with the
// pointer, and left from each of its states without anything of it running or sounding on.
#include <map>
#include <set>

#include "game/chain/chain_bonus.h"
#include "shell_test_support.h"

namespace {

using game::chain::chain_bonus;
using game::chain::chain_state;

// The platform's audio, with the channels still open (played and not stopped) by name.
struct watched_audio : engine::AudioDevice {
    // Set by the fixture's SetUp and not owned here. Each override forwards to it without a null
    // check, so it must be set before the first call.
    engine::AudioDevice* inner = nullptr;
    // Keyed by channel number. Only stop removes an entry, so a sound that plays to its end stays
    // listed until its channel is stopped or used again. A zero count therefore proves something
    // only for sounds that are meant to be stopped, such as the rolling loop.
    std::map<int, std::string> open;
    bool load(const std::string& name, const std::string& path) override { return inner->load(name, path); }
    int play(const std::string& name, int repeats, double start_ms, float volume) override {
        int ch = inner->play(name, repeats, start_ms, volume);
        // A negative channel means that nothing started, so it is not recorded as open.
        if (ch >= 0) open[ch] = name;
        return ch;
    }
    void stop(int channel) override {
        open.erase(channel);
        inner->stop(channel);
    }
    void set_volume(int channel, float volume) override { inner->set_volume(channel, volume); }
    void pause_all() override { inner->pause_all(); }
    void resume_all() override { inner->resume_all(); }
    size_t open_named(const std::string& n) const {
        size_t k = 0;
        for (auto& [ch, name] : open) k += name == n;
        return k;
    }
};

// Hands out the watching device in place of the real one, so whatever asks this platform for its
// audio is recorded by channel.
struct watched_platform : shelltest::recording_platform {
    watched_audio audio_;
    engine::AudioDevice& audio() override { return audio_; }
};

// The names chain_sounds_played counts. A chain sound missing from this set would go unnoticed by
// the test that expects silence after Skip.
const std::set<std::string> CHAIN_SOUNDS = {"collisionSound",
                                            "shootSound",
                                            "endExplosionSound",
                                            "ballExplosionSound",
                                            "popSound",
                                            "rollingSound",
                                            "c1",
                                            "c2",
                                            "c3",
                                            "c4",
                                            "c5"};

class ChainScreenTest : public shelltest::ShellTest {
protected:
    // Borrowed pointer into the platform that pf owns; SetUp renews it for each fresh platform. g
    // is borrowed in the same way from the root's children and is found again each time the game
    // is opened.
    watched_platform* wp = nullptr;
    chain_bonus* g = nullptr;

    // Builds the fixture without calling the base SetUp, so that the watching platform can take
    // the usual one's place. The dispatcher is reset first because it is a singleton and would
    // carry state over from the test before.
    void SetUp() override {
        game::GlobalDispatcher::getInstance().reset_for_tests();
        std::string error;
        auto p = std::make_unique<watched_platform>();
        platform::PlatformOptions options;
        options.headless = true;
        p->inner = platform::make_platform(options, error);
        ASSERT_TRUE(p->inner) << error;
        // The real device has to be connected before the Runtime below is given the platform,
        // since from then on sounds may be loaded or played through it.
        p->audio_.inner = &p->inner->audio();
        // Taken before the move on the next line, which leaves p empty.
        wp = p.get();
        pf = std::move(p);
        rt = std::make_unique<engine::Runtime>(pf.get());
        // A fixed seed makes the random draws repeat from run to run.
        rt->random.reseed(7);
        ASSERT_TRUE(rt->assets.open(VELMORA_ASSETS_DIR, pf.get(), error)) << error;
    }

    // The map, then the final bonus as its button opens it, with the intro popup grown.
    void open_game() {
        reach_name_popup();
        ASSERT_TRUE(root->music_on);
        send(game::ScreenEvent::UPDATE_KEYS, {{"keys", 0}});
        send(game::ScreenEvent::SHOW_BONUS4);
        g = dynamic_cast<chain_bonus*>(root->child("_bonus4"));
        ASSERT_NE(g, nullptr);
        run_ms(1200);
        ASSERT_EQ(g->model->state, chain_state::intro);
    }
    // `feed_ms` sets the feed timer made at the start of play (a fast one loses soon).
    void start_play(double feed_ms = game::chain::chain_shooter::SPEED) {
        open_game();
        click("_bonus4.popup.btn_continue");
        // The new delay must be in place before the roll-in ends, because the feed timer takes it
        // at the start of play.
        g->model->_delay = feed_ms;
        run_ms(3000);  // the roll-in and the idol's slide
        ASSERT_EQ(g->model->state, chain_state::playing);
    }
    void point_at(engine::Vec2 p) {
        rt->stage.pointer_move(p);
        rt->frame({});
    }
    // Gives up quietly after 60 frames, so a caller that needs a loaded shooter must check for it.
    // The shooter is tested for null first because it may not have been made yet.
    void wait_ready() {
        for (int i = 0; i < 60 && !(g->model->shooter && g->model->shooter->canShoot); ++i) rt->frame({});
    }
    // Move, press and release all fall between two frames and only one frame follows, so the
    // caller can still find the shot in flight, close to the idol.
    void fire_at(engine::Vec2 p) {
        wait_ready();
        rt->stage.pointer_move(p);
        rt->stage.pointer_down(p);
        rt->stage.pointer_up(p);
        rt->frame({});
    }
    // The next ball the idol fires is of this strip.
    void give(const std::string& strip) {
        // Swaps the model's held ball for a new one with the same position, so the shot starts
        // where the old ball would have. Call it after wait_ready, when there is a held ball to
        // replace.
        auto* f = g->model->shooter.get();
        ASSERT_TRUE(f && f->currentBall);
        auto b = g->model->make_ball(strip.c_str());
        b->x = f->currentBall->x;
        b->y = f->currentBall->y;
        b->shown = true;
        f->currentBall = b;
    }
    void reach_try_again() {
        start_play(2);
        // At most 2400 frames, or 40 seconds at 60 frames a second, so a game that never loses
        // fails at the assert below instead of hanging the test.
        for (int i = 0; i < 60 * 40 && g->model->state != chain_state::try_again; ++i) rt->frame({});
        ASSERT_EQ(g->model->state, chain_state::try_again);
        // Time for the try-again popup to grow to full size, which its buttons need before they
        // are clicked.
        run_ms(1200);
    }
    // Only the leading ball is left; two of its colour break it, and the path is empty.
    void reach_success() {
        start_play();
        auto& chain = g->model->ballArray;
        // The array runs from the tail to the head, so the last element is the leading ball. The
        // chain must not be empty here, or end() - 1 would be invalid.
        chain.erase(chain.begin(), chain.end() - 1);
        auto last = chain.back();
        // The first shot makes a run of two, which stays; the second makes three, which clears.
        // The aim is read from the ball again on each pass because the chain keeps moving.
        for (int i = 0; i < 2; ++i) {
            wait_ready();
            give(last->srcData);
            fire_at({float(last->x), float(last->y)});
            run_ms(500);
        }
        run_ms(600);
        ASSERT_EQ(g->model->state, chain_state::won);
        run_ms(1000);
    }
    size_t chain_sounds_played() const {
        size_t n = 0;
        for (auto& s : rt->sounds.played()) n += CHAIN_SOUNDS.count(s);
        return n;
    }
    // Counts direct children only. The two balls the idol holds are not among them, which is why
    // the count can equal the length of the chain while the idol is loaded.
    size_t ball_nodes() const {
        size_t n = 0;
        for (auto& c : g->children()) n += std::string(c->class_name()) == "ball";
        return n;
    }
    void expect_chain_on_table() {
        const auto& chain = g->model->ballArray;
        // Without a minimum length, an empty chain would pass the loop below without a single
        // check.
        ASSERT_GE(chain.size(), 35u);
        EXPECT_EQ(ball_nodes(), chain.size());
        for (auto& b : chain) {
            const auto* v = g->view_of(b->id);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->parent(), g);
            const auto& e = g->model->statics.entry(b->pos);
            EXPECT_NEAR(v->x, e.x, 0.01);
            EXPECT_NEAR(v->y, e.y, 0.01);
            // The strip is drawn a quarter turn from the path's tangent: where the path runs
            // straight down the angle is 90 and the view's rotation is 0; where it runs right, 0
            // gives -90.
            EXPECT_NEAR(v->rotation, e.angle - 90, 0.01);
            EXPECT_EQ(v->strip, b->srcData);
        }
    }
};

TEST_F(ChainScreenTest, RolledInChainStandsOnItsTableEntriesAndTheIdolHoldsTwoBalls) {
    start_play();
    expect_chain_on_table();
    auto* frog = g->frog_node.get();
    EXPECT_EQ(frog->parent(), g);
    EXPECT_STREQ(frog->class_name(), "frog");
    EXPECT_TRUE(frog->visible);
    ASSERT_TRUE(frog->currentBall && frog->nextBall);
    EXPECT_EQ(frog->currentBall->id, g->model->shooter->currentBall->id);
    EXPECT_EQ(frog->nextBall->id, g->model->shooter->nextBall->id);
    EXPECT_TRUE(frog->mc_line->visible);
    EXPECT_EQ(wp->audio_.open_named("rollingSound"), 0u);  // the roll-in's loop ended with it
}

TEST_F(ChainScreenTest, TheIdolTurnsToThePointer) {
    start_play();
    const auto at = game::chain::chain_shooter::FrogPosition;
    struct {
        float dx, dy, rotation;
    } cases[] = {{0, 150, 0}, {150, 0, -90}, {-150, 0, 90}, {0, -150, 180}};
    for (auto c : cases) {
        point_at({float(at.x) + c.dx, float(at.y) + c.dy});
        // The remainder folds whole turns away, so facing up passes as either 180 or -180: -180 -
        // 180 is -360, which becomes 0.
        const float r = std::remainder(g->frog_node->rotation - c.rotation, 360.f);
        EXPECT_NEAR(r, 0, 0.01) << c.dx << "," << c.dy;
    }
}

TEST_F(ChainScreenTest, AShotLeavesTheMuzzleTowardThePointer) {
    start_play();
    const auto at = game::chain::chain_shooter::FrogPosition;
    const size_t before = ball_nodes();
    fire_at({float(at.x) + 200, float(at.y)});
    ASSERT_EQ(g->model->ballShooted.size(), 1u);
    auto shot = g->model->ballShooted[0].b;
    const auto* v = g->view_of(shot->id);
    ASSERT_NE(v, nullptr);
    // The shot must start at the muzzle, well out from the idol's centre. Its y stays level
    // because the pointer was put straight to the right.
    EXPECT_GT(v->x, at.x + 50);
    EXPECT_NEAR(v->y, at.y, 1);
    EXPECT_EQ(ball_nodes(), before + 1);
    EXPECT_GE(played("shootSound"), 1u);
}

// Skip leaves for the final score from every state after the intro, and nothing of the game runs
// or sounds afterwards.
TEST_F(ChainScreenTest, SkipFromEveryStateLeavesNothingRunning) {
    struct state_case {
        const char* name;
        std::function<void()> reach;
    };
    const state_case cases[] = {
        {"roll-in",
         [this] {
             open_game();
             click("_bonus4.popup.btn_continue");
             // Stops partway through the roll-in, while its sound still loops; start_play waits
             // 3000 ms and would go past it.
             run_ms(1000);
             ASSERT_EQ(g->model->state, chain_state::rolling_in);
             ASSERT_EQ(wp->audio_.open_named("rollingSound"), 1u);
         }},
        {"play", [this] { start_play(); }},
        {"try again", [this] { reach_try_again(); }},
        {"success", [this] { reach_success(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an untouched game, so the fixture is rebuilt by hand. The first pass
        // discards the one the test framework had just set up.
        TearDown();
        SetUp();
        c.reach();
        // A failed ASSERT inside a helper or lambda returns only from that function, so the test
        // has to stop itself here before it uses g.
        if (HasFatalFailure()) return;
        ASSERT_GE(g->btn_skip->scale_x, 0.99f);
        click("_bonus4.btn_skip");
        EXPECT_EQ(g->model->state, chain_state::left);
        EXPECT_FALSE(g->ticking());
        EXPECT_EQ(wp->audio_.open_named("rollingSound"), 0u);
        // Both counts are taken after the click, so a sound played by the click itself is not held
        // against the game. The 3000 ms that follow would bring out a timer or sound still
        // pending.
        const size_t sounds = chain_sounds_played();
        const int64_t game_frames = g->model->frames();
        run_ms(3000);
        EXPECT_EQ(root->screen(), "levels end");
        EXPECT_FALSE(root->_bonuses_completed[4]);
        EXPECT_EQ(chain_sounds_played(), sounds);
        EXPECT_EQ(g->model->frames(), game_frames);  // the game's clock stood still
        EXPECT_EQ(g->bursts(), 0u);
        EXPECT_EQ(ball_nodes(), 0u);
        // The node is moved far above the stage, not destroyed, so its model and children can
        // still be inspected here.
        EXPECT_LT(g->y, -1000);
    }
}

TEST_F(ChainScreenTest, IntroHasNoSkip) {
    open_game();
    EXPECT_EQ(g->btn_skip->scale_x, 0);
    // At scale 0 the button has no area to hit, so the press goes to its position and must change
    // nothing.
    const engine::Vec2 p{g->btn_skip->x, g->btn_skip->y};
    rt->stage.pointer_move(p);
    rt->stage.pointer_down(p);
    rt->stage.pointer_up(p);
    run_ms(2000);
    EXPECT_EQ(g->model->state, chain_state::intro);
    EXPECT_TRUE(g->ticking());
}

TEST_F(ChainScreenTest, TryAgainRollsInAFreshChain) {
    reach_try_again();
    EXPECT_TRUE(g->model->ballArray.empty());
    EXPECT_EQ(ball_nodes(), 0u);
    EXPECT_FALSE(g->frog_node->visible);
    EXPECT_GE(g->popup_tryagain->scale_x, 0.99f);
    // Making a ball uses up an id, which gives a limit above all the ids of the lost game. A
    // higher id on each ball of the new chain shows that none was carried over.
    const uint32_t newest_before = g->model->make_ball("red")->id;  // ids only grow
    click("_bonus4.popup_tryagain.btn_yes");
    run_ms(3000);
    ASSERT_EQ(g->model->state, chain_state::playing);
    expect_chain_on_table();
    for (auto& b : g->model->ballArray) EXPECT_GT(b->id, newest_before);
    EXPECT_TRUE(g->frog_node->visible);
    EXPECT_LT(g->popup_tryagain->scale_x, 0.01f);
}

// The map never shows again after the chain: its pages go once the chain covers it, not while it
// shows through the chain's fade, and the end screens' come behind; the chain's go at the end.
TEST_F(ChainScreenTest, TheMapsPagesMakeRoomForTheEndScreensOnceTheChainCoversIt) {
    reach_name_popup();
    ASSERT_TRUE(rt->assets.group_loaded("map"));
    send(game::ScreenEvent::UPDATE_KEYS, {{"keys", 0}});
    send(game::ScreenEvent::SHOW_BONUS4);
    // Opened step by step instead of through open_game, whose single 1200 ms run would pass the
    // middle of the fade. The 700 ms below complete the same 1200.
    run_ms(500);
    EXPECT_TRUE(rt->assets.group_loaded("map")) << "seen through the chain as it fades in";
    EXPECT_TRUE(rt->assets.group_loaded("chain"));
    run_ms(700);
    g = dynamic_cast<chain_bonus*>(root->child("_bonus4"));
    ASSERT_NE(g, nullptr);
    ASSERT_FLOAT_EQ(g->alpha, 1);
    EXPECT_FALSE(rt->assets.group_loaded("map"));
    // Texture 0 means the picture has no texture loaded, so this checks the release on a real
    // picture and not only the group's own flag.
    EXPECT_EQ(rt->assets.picture("bg_level_select")->texture, 0u);
    for (const char* grp : {"chain", "end", "shell", "shared"}) EXPECT_TRUE(rt->assets.group_loaded(grp)) << grp;
}

TEST_F(ChainScreenTest, SuccessContinueCompletesAndLeavesForTheFinalScore) {
    reach_success();
    EXPECT_GE(g->popup2->scale_x, 0.99f);
    click("_bonus4.popup2.btn_continue");
    // The bonus counts as completed from the click itself, before the screen has changed. Leaving
    // by Skip must keep this flag false.
    EXPECT_TRUE(root->_bonuses_completed[4]);
    run_ms(2500);
    EXPECT_EQ(root->screen(), "levels end");
    EXPECT_FALSE(rt->assets.group_loaded("chain"));
    EXPECT_FALSE(rt->assets.group_loaded("map"));
    EXPECT_NE(rt->assets.picture("end_backdrop")->texture, 0u);
    EXPECT_FALSE(g->ticking());
    EXPECT_EQ(g->model->state, chain_state::left);
}

}  // namespace

namespace {

TEST_F(ChainScreenTest, AShotAtTheChainLandsInItAndThreeOfAColourBreak) {
    start_play();
    std::shared_ptr<game::chain::ball> target;
    // There is no break, so of the balls on this low stretch of the path, with x between 340 and
    // 460, the one nearest the head is kept.
    for (auto& b : g->model->ballArray)
        if (b->y > 500 && std::abs(b->x - 400) < 60) target = b;
    ASSERT_NE(target, nullptr);
    for (int i = 0; i < 2; ++i) {
        wait_ready();
        give(target->srcData);
        // If the first shot already broke the run, the target is off the chain, but the shared
        // pointer still holds its last position and the second shot simply goes there.
        fire_at({float(target->x), float(target->y)});
        ASSERT_FALSE(g->model->ballShooted.empty());
        run_ms(500);
    }
    // The target is in the run its own colour made around it, whichever shot closed it.
    EXPECT_EQ(g->model->index_of(*target), -1);
    EXPECT_EQ(g->view_of(target->id), nullptr);
    // The first clear of a reaction plays c1 once for each ball, and a run needs at least three
    // balls.
    EXPECT_GE(played("c1"), 3u);
}

}  // namespace

namespace {

// While the game is on, the shell's controls keep off the groove (44 units wide) and nothing the
// root shows beneath the courtyard is drawn; both are as they were once the game is left.
TEST_F(ChainScreenTest, ShellControlsKeepOffTheGrooveAndTheMapBeneathWaits) {
    const char* controls[] = {"btn_twitter", "btn_facebook", "btn_mute_unmute", "btn_fullscreen"};
    reach_name_popup();
    std::map<std::string, engine::Vec2> corner;
    // Recorded before the game opens, because the controls are moved while it is on and must
    // return to exactly these places.
    for (const char* c : controls) corner[c] = {root->child(c)->x, root->child(c)->y};
    send(game::ScreenEvent::UPDATE_KEYS, {{"keys", 0}});
    send(game::ScreenEvent::SHOW_BONUS4);
    g = dynamic_cast<chain_bonus*>(root->child("_bonus4"));
    ASSERT_NE(g, nullptr);
    std::vector<std::weak_ptr<engine::Node>> beneath;  // the final score's frame may drop some
    for (auto& c : root->children()) {
        // Children are drawn in order, so those before the game's node lie beneath it. They are
        // noted before a frame has run, while they can still be seen.
        if (c.get() == g) break;
        if (c->visible) beneath.push_back(c);
    }
    ASSERT_FALSE(beneath.empty());
    run_ms(1200);
    click("_bonus4.popup.btn_continue");
    run_ms(3000);
    ASSERT_EQ(g->model->state, chain_state::playing);

    const auto& table = g->model->statics;
    for (const char* c : controls) {
        SCOPED_TRACE(c);
        engine::Node* n = root->child(c);
        ASSERT_TRUE(n->shown_in_tree());
        const engine::Rect b = n->stage_bounds();
        double nearest = 1e9;
        for (uint32_t p = 0; p <= g->model->hole(); ++p) {
            const auto& e = table.entry(p);
            // Distance on one axis from a point to the box, 0 when the point lies within its span.
            // For a box from 10 to 50, x = 60 gives max(-50, 0, 10) = 10. The hypotenuse of both
            // axes is the distance to the nearest edge or corner.
            const double dx = std::max({double(b.x) - e.x, 0.0, e.x - double(b.right())});
            const double dy = std::max({double(b.y) - e.y, 0.0, e.y - double(b.bottom())});
            nearest = std::min(nearest, std::hypot(dx, dy));
        }
        // The table follows the middle of the groove, so half of its 44 units must stay clear on
        // either side.
        EXPECT_GT(nearest, 22) << "over the groove";
        EXPECT_FALSE(b.intersects(g->btn_skip->stage_bounds())) << "under Skip";
    }
    for (auto& c : root->children()) {
        if (c.get() == g) break;
        EXPECT_FALSE(c->visible) << c->name << " is drawn under the courtyard";
    }

    click("_bonus4.btn_skip");
    run_ms(3000);
    ASSERT_EQ(root->screen(), "levels end");
    for (const char* c : controls) {
        EXPECT_EQ(root->child(c)->x, corner[c].x) << c;
        EXPECT_EQ(root->child(c)->y, corner[c].y) << c;
    }
    // The map's pages and the HUD belong to the map and the scenes: the final score hides them itself.
    size_t back = 0;
    for (const auto& kept : beneath) {
        const auto n = kept.lock();
        // Skips nodes that are gone or have another parent, names that begin with "page", and the
        // HUD.
        if (!n || n->parent() != root.get() || n->name.rfind("page", 0) == 0 || n->name == "_gui_top") continue;
        EXPECT_TRUE(n->visible) << n->name << " stayed hidden";
        ++back;
    }
    // Guards against a loop that skipped every node and so checked nothing.
    EXPECT_GT(back, 0u);
}

}  // namespace

namespace {

// The log tells a game's turns: the roll-in done, the chain through to the pit, the path emptied.
TEST_F(ChainScreenTest, TheLogTellsRollInLossAndWin) {
    struct log_case {
        const char* name;
        std::function<void()> reach;
        std::vector<std::string> lines, absent;
    };
    const log_case cases[] = {
        {"loss", [this] { reach_try_again(); }, {"rolling started", "game over!"}, {"game pass!"}},
        {"win", [this] { reach_success(); }, {"rolling started", "game pass!"}, {"game over!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Capture begins after SetUp, so start-up messages stay out of the log. It has to be ended
        // before the early return below, or it would still be open for the next test.
        testing::internal::CaptureStderr();
        c.reach();
        const std::string log = testing::internal::GetCapturedStderr();
        if (HasFatalFailure()) return;
        // Expected lines are searched for with their line break, so extra text after them fails.
        // Unwanted ones are searched for without it, so they fail anywhere in the log.
        for (const auto& l : c.lines) EXPECT_NE(log.find(l + "\n"), std::string::npos) << l;
        for (const auto& l : c.absent) EXPECT_EQ(log.find(l), std::string::npos) << l;
    }
}

}  // namespace
