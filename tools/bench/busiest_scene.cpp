/*
 * Plays one game up to its map, then takes it through the requested night rounds in turn and times
 * the frames of each. Every round gives one line of JSON, either its figures or the reason it was
 * skipped. At the end the measured rounds are ranked and a last line names the costliest. The
 * rounds share one runtime and one game, so they run in the order given.
 */
#include "bench/busiest_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "automation/node_probe.h"
#include "bench/scene_bench.h"
#include "game/graph/level_select.h"
#include "game/root/game.h"
#include "game/root/game_root.h"
#include "game/scenes/flashlight_layer.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/hidden_object_scene_popup.h"
#include "game/scenes/scene_manifest.h"
#include "game/ui/label_button.h"

namespace bench {

namespace {

using nlohmann::json;

// Into a night round by its map button, past its intro popup, the torch on an item to find.
std::string enter_night_round(bench_game& g, unsigned round) {
    // An empty result means the round is ready to be timed; any other text is the reason, which
    // the caller prints as "skipped".
    engine::Runtime& rt = g.rt;
    game::game_root& root = g.root;
    const std::string label = game::level_scene_label(round);
    game::level_select* button = root.level_button(round);
    if (!button) return "no level button for round " + std::to_string(round);
    button->open_level();
    g.wait(2200);
    auto* scene = dynamic_cast<game::hidden_object_scene*>(root.find(label));
    // The cast gives null for a missing node as well as for one of another type, so this covers
    // both.
    if (root.screen() != label || !scene) return "did not reach " + label;
    if (scene->current_module != "night") return label + " plays \"" + scene->current_module + "\"";
    for (auto* popup : {scene->popup1.get(), scene->popup2.get()})
        if (popup->scale_x > 0.5f) g.press(label + "." + popup->name + ".btn_continue");
    g.wait(2500);  // the popup shrinks, the guide leaves
    // The torch goes to the first item that is shown, not yet found and has a point to click. If
    // there is none, the pointer stays where it was.
    for (unsigned k = 0; k < game::hidden_object_scene::ITEMS; ++k) {
        engine::Node* item = scene->night->item(k);
        if (!item || !scene->night_items_shown[k] || scene->night_items_found[k]) continue;
        if (auto p = automation::click_point(rt.stage, *item)) {
            rt.stage.pointer_move(*p);
            break;
        }
    }
    g.wait(500);
    if (!scene->night->flashlight_is_on()) return "the flashlight is off in round " + std::to_string(round);
    return "";
}

}  // namespace

// A failed setup ends the run with 1. A skipped round also makes the result 1, but the other
// rounds are still measured.
int run_busiest_scene(const SceneBenchOptions& o) {
    std::string err;
    auto rig = BenchRig::open(o.windowed, err, o.art_scale);
    if (!rig) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    int status = 0;
    engine::Runtime rt(rig->game_platform.get());
    // A fixed seed makes the game's random choices start alike in every run, so figures can be
    // compared.
    rt.random.reseed(1);
    if (!rig->open_assets(rt, err)) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    auto root = game::create_game({});
    bench_game g{rt, *rig->platform, *root};
    if (!g.to_map()) {
        std::fprintf(stderr, "bench: the first visit did not reach the map (screen %s)\n", root->screen().c_str());
        rt.shutdown();
        return 1;
    }
    auto manifest = game::scene_manifest::load(rt.assets.folder());

    std::vector<json> results;
    for (unsigned round : o.rounds) {
        const std::string label = game::level_scene_label(round);
        const game::scene_entry* entry = manifest->scene(label);
        if (!entry || !entry->rounds.count(round)) {
            std::printf(
                "%s\n",
                json{{"round", round}, {"scene", label}, {"skipped", "not in the baked scenes.json"}}.dump().c_str());
            status = 1;
            continue;
        }
        if (std::string why = enter_night_round(g, round); !why.empty()) {
            std::printf("%s\n", json{{"round", round}, {"scene", label}, {"skipped", why}}.dump().c_str());
            status = 1;
            continue;
        }
        json r = {{"round", round}, {"scene", label}};
        r.update(measure_frames(*rig, rt, o, nullptr, "round_" + std::to_string(round)));
        std::printf("%s\n", r.dump().c_str());
        // Flushed at once, so finished rounds are not lost if a later one breaks off the run.
        std::fflush(stdout);
        results.push_back(r);
    }
    // The fastest frame is the one least disturbed by the other work of a shared machine.
    auto fastest = [](const json& r) { return r["engine_frame_us"]["min"].get<double>(); };
    // Sorted from dear to cheap, so the front is the busiest round and the next one its runner-up.
    std::sort(results.begin(), results.end(), [&](const json& a, const json& b) { return fastest(a) > fastest(b); });
    if (!results.empty()) {
        const json& best = results.front();
        json pick = {{"busiest_round", best["round"]},
                     {"scene", best["scene"]},
                     {"pictures", best["pictures"]},
                     {"by", "fastest engine frame"},
                     {"engine_min_us", best["engine_frame_us"]["min"]},
                     {"engine_median_us", best["engine_frame_us"]["median"]},
                     {"raw_sdl_median_us", best["raw_sdl_frame_us"]["median"]}};
        // A lead needs a second round to compare with. Fastest frames of 1234 and 1000 us give 234
        // after rounding, then 23.4 percent.
        if (results.size() > 1)
            pick["ahead_of_next_pct"] = std::round((fastest(best) / fastest(results[1]) - 1) * 1000) / 10;
        std::printf("%s\n", pick.dump().c_str());
    }
    rt.shutdown();
    return status;
}

}  // namespace bench
