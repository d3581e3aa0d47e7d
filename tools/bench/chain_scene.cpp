#include "bench/chain_scene.h"

#include <cstdio>

#include "bench/scene_bench.h"
#include "game/chain/chain_bonus.h"
#include "game/events/global_dispatcher.h"
#include "game/root/game.h"

namespace bench {

namespace {

using game::chain::chain_shooter;
using nlohmann::json;

constexpr uint32_t BALLS = chain_shooter::NUM;
constexpr int EXPLODE_EVERY = 6;  // frames between breaking runs: a few bursts always in the air

// Every ball fed: the chain packed from the entry, the feed done.
bool fill(chain_shooter& m) {
    const uint32_t lead = chain_shooter::ENTRY + (BALLS - 1) * chain_shooter::DIAMETER;
    if (lead >= m.end_of_play()) return false;
    while (m.ballArray.size() < BALLS) {
        auto b = m.make_ball(game::chain::staticVars::strip_of(int(m.ballArray.size() % 5)));
        b->shown = true;
        m.ballArray.push_back(b);
    }
    for (uint32_t i = 0; i < BALLS; ++i) m.ballArray[i]->POS(chain_shooter::ENTRY + i * chain_shooter::DIAMETER);
    m._totalNum = 0;
    return true;
}

// Breaks three balls at `f` as a run of one colour would break, then puts the three that stood
// there back, so the chain keeps its hundred and its colours.
void explode_at(chain_shooter& m, uint32_t f) {
    auto& chain = m.ballArray;
    if (f < 1 || f + 3 >= chain.size()) return;
    // A colour neither neighbour has: the break pulls nothing back.
    using game::chain::staticVars;
    int k = 0;
    for (; k + 1 < staticVars::COLOURS; ++k) {
        const uint32_t c = staticVars::color_of(staticVars::strip_of(k));
        if (c != chain[f - 1]->color && c != chain[f + 3]->color) break;
    }
    std::vector<std::shared_ptr<game::chain::ball>> run, kept(chain.begin() + f, chain.begin() + f + 3);
    for (uint32_t i = 0; i < 3; ++i) {
        auto b = m.make_ball(game::chain::staticVars::strip_of(k));
        b->shown = true;
        b->POS(chain[f + i]->pos);
        chain[f + i] = b;
        run.push_back(b);
    }
    m.clearBall(f, run);
    for (uint32_t i = 0; i < 3; ++i) {
        auto b = m.make_ball(kept[i]->srcData.c_str());
        b->shown = true;
        b->POS(kept[i]->pos);
        chain.insert(chain.begin() + f + i, b);
    }
}

}  // namespace

int run_chain_scene(const SceneBenchOptions& o) {
    std::string err;
    auto rig = BenchRig::open(o.windowed, err, o.art_scale);
    if (!rig) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    engine::Runtime rt(rig->game_platform.get());
    rt.random.reseed(1);
    if (!rig->open_assets(rt, err)) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    auto root = game::create_game({});
    bench_game g{rt, *rig->platform, *root};
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "bench: %s (screen %s)\n", why.c_str(), root->screen().c_str());
        rt.shutdown();
        return 1;
    };
    if (!g.to_map()) return fail("the first visit did not reach the map");
    // As the map's bonus button opens it.
    auto& bus = game::GlobalDispatcher::getInstance();
    bus.send(game::ScreenEvent(game::ScreenEvent::UPDATE_KEYS, {{"keys", 0}}));
    bus.send(game::ScreenEvent(game::ScreenEvent::SHOW_BONUS4));
    auto* chain = dynamic_cast<game::chain::chain_bonus*>(root->child("_bonus4"));
    if (!chain) return fail("no _bonus4");
    g.wait(1200);
    if (!g.press("_bonus4.popup.btn_continue")) return fail("no intro popup");
    g.wait(3000);  // the roll-in and the idol's slide
    chain_shooter& m = *chain->model;
    if (m.state != game::chain::chain_state::playing) return fail("the chain game is not playing");
    if (!fill(m)) return fail("the path is too short for the whole chain");
    g.wait(500);  // the new balls on the stage

    int frame = 0, explosions = 0;
    uint32_t at = 10;
    auto step = [&] {
        if (frame++ % EXPLODE_EVERY == 0) {
            explode_at(m, at);
            ++explosions;
            at = at + 7 < BALLS - 10 ? at + 7 : 10;
        }
        rt.frame({});
    };
    json r = {{"scene", "chain"}};
    r.update(measure_frames(*rig, rt, o, step, "chain"));
    r["balls_on_path"] = m.ballArray.size();
    r["runs_broken"] = explosions;
    r["bursts_at_end"] = chain->bursts();
    const bool playing = m.state == game::chain::chain_state::playing && m.ballArray.size() == BALLS;
    if (!playing) r["error"] = "the chain did not stay whole and in play";
    std::printf("%s\n", r.dump().c_str());
    rt.shutdown();
    return playing ? 0 : 1;
}

}  // namespace bench
