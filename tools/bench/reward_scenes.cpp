#include "bench/reward_scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "automation/node_probe.h"
#include "bench/scene_bench.h"
#include "game/events/global_dispatcher.h"
#include "game/graph/level_select.h"
#include "game/rewards/surprise_cups.h"
#include "game/root/game.h"

namespace bench {

namespace {

using nlohmann::json;

// The rig, the game and its first visit of the map; null (and a message) when any fails.
struct opened {
    std::unique_ptr<BenchRig> rig;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<game::game_root> root;
};

bool open_to_map(const SceneBenchOptions& o, opened& out) {
    std::string err;
    out.rig = BenchRig::open(o.windowed, err);
    if (!out.rig) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return false;
    }
    out.rt = std::make_unique<engine::Runtime>(out.rig->game_platform.get());
    out.rt->random.reseed(1);
    if (!out.rig->open_assets(*out.rt, err)) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return false;
    }
    out.root = game::create_game({});
    bench_game g{*out.rt, *out.rig->platform, *out.root};
    if (!g.to_map()) {
        std::fprintf(stderr, "bench: the first visit did not reach the map (screen %s)\n", out.root->screen().c_str());
        return false;
    }
    return true;
}

int finish(opened& o, json r, bool ok) {
    if (!ok && !r.contains("error")) r["error"] = "the screen did not stay as measured";
    std::printf("%s\n", r.dump().c_str());
    o.rt->shutdown();
    return ok ? 0 : 1;
}

}  // namespace

int run_cups_scene(const SceneBenchOptions& o) {
    opened s;
    if (!open_to_map(o, s)) {
        if (s.rt) s.rt->shutdown();
        return 1;
    }
    bench_game g{*s.rt, *s.rig->platform, *s.root};
    // Round 1 opened from its stop, then the cups as its score's Continue sends them.
    s.root->level_button(1)->open_level();
    g.wait(2200);
    auto& bus = game::GlobalDispatcher::getInstance();
    bus.send(game::ScreenEvent(game::ScreenEvent::SHOW_SURPRISE, {{"level", "level1"}, {"module", "normal"}}));
    g.wait(1200);
    auto* cups = dynamic_cast<game::surprise_cups*>(s.root->child("_surprise"));
    if (!cups || !g.press("_surprise.mc_question.btn_play"))
        return finish(s, {{"scene", "cups"}, {"error", "no cups"}}, false);
    // The ball shown, the cups lifted and lowered over it, then the first swap under way.
    for (int i = 0; i < 60 && cups->vCurStep == 0; ++i) g.wait(100);
    const int swaps_before = cups->vCurStep;
    json r = {{"scene", "cups"}};
    r.update(measure_frames(
        *s.rig, *s.rt, o, [&] { s.rt->frame({}); }, "cups"));
    r["swaps_during"] = cups->vCurStep - swaps_before;
    r["swaps_in_game"] = cups->vMaxStep;
    r["still_swapping_at_end"] = cups->vCurStep < cups->vMaxStep;
    // Swapping all along: the first swap begun before, and more to come or come since.
    return finish(s, r, swaps_before > 0 && (cups->vCurStep > swaps_before || cups->vCurStep < cups->vMaxStep));
}

int run_jigsaw_scene(const SceneBenchOptions& o) {
    opened s;
    if (!open_to_map(o, s)) {
        if (s.rt) s.rt->shutdown();
        return 1;
    }
    bench_game g{*s.rt, *s.rig->platform, *s.root};
    auto& bus = game::GlobalDispatcher::getInstance();
    bus.send(game::ScreenEvent(game::ScreenEvent::SHOW_BONUS1));  // as the map's bonus stop sends it
    g.wait(1200);
    if (!g.press("_bonus1_match3.popup.btn_continue"))
        return finish(s, {{"scene", "jigsaw"}, {"error", "no intro popup"}}, false);
    g.wait(3800);  // built, scattered, landed
    engine::Node* piece = s.root->find("_bonus1_match3.regularCon.piece_2_1");
    auto at = piece ? automation::click_point(s.rt->stage, *piece) : std::nullopt;
    if (!at) return finish(s, {{"scene", "jigsaw"}, {"error", "piece_2_1 cannot be taken"}}, false);
    // Held, then carried round a circle, one step a frame, never let go.
    engine::Runtime& rt = *s.rt;
    rt.stage.pointer_move(*at);
    rt.stage.pointer_down(*at);
    rt.frame({});
    const engine::Vec2 centre = *at;
    const float x0 = piece->x, y0 = piece->y;
    int step = 0;
    float farthest = 0;
    auto carry = [&] {
        const float a = float(++step) * 0.05f;
        const engine::Vec2 p{centre.x + 60 * (std::cos(a) - 1), centre.y + 60 * std::sin(a)};
        rt.stage.pointer_move(p);
        rt.frame({});
        farthest = std::max(farthest, std::hypot(piece->x - x0, piece->y - y0));
    };
    json r = {{"scene", "jigsaw"}};
    r.update(measure_frames(*s.rig, rt, o, carry, "jigsaw"));
    r["piece"] = "piece_2_1";
    r["piece_farthest_px"] = std::round(farthest);
    const bool followed = farthest > 30;  // the piece went with the pointer
    rt.stage.pointer_up(rt.stage.pointer());
    return finish(s, r, followed);
}

}  // namespace bench
