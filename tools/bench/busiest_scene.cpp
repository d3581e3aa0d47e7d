#include "bench/busiest_scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "automation/node_probe.h"
#include "bench/raw_sdl_replay.h"
#include "bench/recording_platform.h"
#include "engine/runtime.h"
#include "game/graph/level_select.h"
#include "game/root/game.h"
#include "game/root/game_root.h"
#include "game/scenes/flashlight_layer.h"
#include "game/scenes/hidden_object_scene.h"
#include "game/scenes/hidden_object_scene_popup.h"
#include "game/scenes/scene_manifest.h"
#include "game/ui/label_button.h"
#include "platform/platform_factory.h"

namespace bench {

namespace {

using nlohmann::json;
using clk = std::chrono::steady_clock;

json spread(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto r1 = [](double x) { return std::round(x * 10) / 10; };
    return {{"median", r1(us[us.size() / 2])}, {"min", r1(us.front())}, {"max", r1(us.back())}};
}

double micros(clk::time_point a, clk::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

// How far apart two frames are, per channel value.
json difference(const engine::Image& a, const engine::Image& b) {
    if (a.empty() || b.empty() || a.rgba.size() != b.rgba.size()) return nullptr;
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        sum += d;
        worst = std::max(worst, d);
    }
    return {{"mean", std::round(sum / double(a.rgba.size()) * 1000) / 1000}, {"max", worst}};
}

// Which node shows which atlas rectangle, to name the recorded draws.
void name_pictures(const engine::Node& n, const std::string& path, std::map<std::string, std::string>& out) {
    if (auto* b = dynamic_cast<const engine::Bitmap*>(&n); b && b->picture) {
        const auto& p = *b->picture;
        out.emplace(std::to_string(p.texture) + ":" + std::to_string(p.px) + "," + std::to_string(p.py),
                    path + " (" + p.name + ")");
    }
    for (auto& c : n.children()) name_pictures(*c, path.empty() ? c->name : path + "." + c->name, out);
}

// The costliest draws of a frame, finishing each before the next (median of five passes).
json costliest(RawSdlReplay& raw, const std::vector<DrawCall>& calls, const std::map<std::string, std::string>& names) {
    std::vector<std::vector<double>> passes;
    for (int i = 0; i < 5; ++i) passes.push_back(raw.time_each(calls));
    std::vector<std::pair<double, size_t>> cost;
    double total = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        std::vector<double> t;
        for (auto& p : passes) t.push_back(p[i]);
        std::sort(t.begin(), t.end());
        cost.push_back({t[2], i});
        total += t[2];
    }
    std::sort(cost.rbegin(), cost.rend());
    json top = json::array();
    for (size_t j = 0; j < cost.size() && j < 10; ++j) {
        const DrawCall& c = calls[cost[j].second];
        std::string name = c.texture ? "texture " + std::to_string(c.texture) : "solid fill";
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : c.vertices)
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        if (c.texture && !c.vertices.empty()) {
            auto [tw, th] = raw.texture_size(c.texture);
            float u = c.vertices[0].u, v = c.vertices[0].v;
            for (auto& q : c.vertices) u = std::min(u, q.u), v = std::min(v, q.v);
            const std::string key = std::to_string(c.texture) + ":" + std::to_string(std::lround(u * float(tw))) + "," +
                                    std::to_string(std::lround(v * float(th)));
            if (auto n = names.find(key); n != names.end()) name = n->second;
        }
        top.push_back({{"draw", cost[j].second},
                       {"what", name},
                       {"stage_box", {std::lround(x0), std::lround(y0), std::lround(x1 - x0), std::lround(y1 - y0)}},
                       {"alpha", c.vertices.empty() ? 0 : c.vertices[0].color.a},
                       {"us", std::round(cost[j].first)}});
    }
    return {{"sum_us", std::round(total)}, {"top", top}};
}

struct bench_game {
    engine::Runtime& rt;
    engine::Platform& platform;
    game::game_root& root;

    void wait(double ms) {
        const int frames = int(ms * engine::Clock::FPS / 1000.0 + 0.5);
        std::vector<engine::InputEvent> ignored;
        for (int i = 0; i < frames; ++i) {
            platform.poll_events(ignored);  // a window wants its events taken
            ignored.clear();
            rt.frame({});
        }
    }
    bool press(const std::string& path) {
        engine::Node* n = root.find(path);
        auto p = n ? automation::click_point(rt.stage, *n) : std::nullopt;
        if (!p) {
            std::fprintf(stderr, "bench: %s cannot be clicked\n", path.c_str());
            return false;
        }
        rt.stage.pointer_move(*p);
        rt.stage.pointer_down(*p);
        rt.stage.pointer_up(*p);
        rt.frame({});
        return true;
    }
    // The real first visit: New game, the name skipped, the intro and mood popups.
    bool to_map() {
        wait(3000);
        bool ok = press("btn_new_game");
        wait(2500);
        ok = ok && press("popup_name.btn_skip");
        wait(1200);
        ok = ok && press("popup_intro.btn_continue");
        wait(1200);
        ok = ok && press("popup_mood.btn_ok");
        wait(2800);
        return ok && root.screen() == "level select";
    }
    // Into a night round by its map button, past its intro popup, the torch on an item to find.
    std::string enter_night_round(unsigned round) {
        const std::string label = game::level_scene_label(round);
        game::level_select* button = root.level_button(round);
        if (!button) return "no level button for round " + std::to_string(round);
        button->open_level();
        wait(2200);
        auto* scene = dynamic_cast<game::hidden_object_scene*>(root.find(label));
        if (root.screen() != label || !scene) return "did not reach " + label;
        if (scene->current_module != "night") return label + " plays \"" + scene->current_module + "\"";
        for (auto* popup : {scene->popup1.get(), scene->popup2.get()})
            if (popup->scale_x > 0.5f) press(label + "." + popup->name + ".btn_continue");
        wait(2500);  // the popup shrinks, the guide leaves
        for (unsigned k = 0; k < game::hidden_object_scene::ITEMS; ++k) {
            engine::Node* item = scene->night->item(k);
            if (!item || !scene->night_items_shown[k] || scene->night_items_found[k]) continue;
            if (auto p = automation::click_point(rt.stage, *item)) {
                rt.stage.pointer_move(*p);
                break;
            }
        }
        wait(500);
        if (!scene->night->flashlight_is_on()) return "the flashlight is off in round " + std::to_string(round);
        return "";
    }
};

}  // namespace

int run_busiest_scene(const SceneBenchOptions& o) {
    std::string err;
    platform::PlatformOptions opts;
    opts.headless = !o.windowed;
    auto pf = platform::make_platform(opts, err);
    if (!pf) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    auto raw = o.windowed ? RawSdlReplay::on_window(err) : RawSdlReplay::offscreen(2, err);
    if (!raw) {
        std::fprintf(stderr, "bench: %s\n", err.c_str());
        return 1;
    }
    SDL_RendererInfo info;
    const std::string renderer_name = SDL_GetRendererInfo(raw->sdl(), &info) == 0
                                          ? std::string(info.name) + (o.windowed ? " (window)" : " (offscreen, 2x)")
                                          : "?";

    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(raw->sdl(), &out_w, &out_h);

    RecordingRenderer rec(pf->renderer(), raw.get());
    RecordingPlatform rp(*pf, rec);
    int status = 0;
    {
        engine::Runtime rt(&rp);
        rt.random.reseed(1);
        if (!rt.assets.open(pf->base_path() + "../assets", &rp, err) &&
            !rt.assets.open(pf->base_path() + "assets", &rp, err)) {
            std::fprintf(stderr, "bench: %s\n", err.c_str());
            return 1;
        }
        auto root = game::create_game({});
        bench_game g{rt, *pf, *root};
        if (!g.to_map()) {
            std::fprintf(stderr, "bench: the first visit did not reach the map (screen %s)\n", root->screen().c_str());
            rt.shutdown();
            return 1;
        }
        auto manifest = game::scene_manifest::load(rt.assets.folder());
        // The engine's frame is done when its renderer has drawn it: flushed (offscreen) or read
        // back one pixel (a window: waits for the GPU without presenting).
        auto finish_engine = [&] {
            if (o.windowed)
                raw->finish();
            else
                rec.end_frame();
        };

        std::vector<json> results;
        for (unsigned round : o.rounds) {
            const std::string label = game::level_scene_label(round);
            const game::scene_entry* entry = manifest->scene(label);
            if (!entry || !entry->rounds.count(round)) {
                std::printf("%s\n",
                            json{{"round", round}, {"scene", label}, {"skipped", "not in the baked scenes.json"}}
                                .dump()
                                .c_str());
                status = 1;
                continue;
            }
            if (std::string why = g.enter_night_round(round); !why.empty()) {
                std::printf("%s\n", json{{"round", round}, {"scene", label}, {"skipped", why}}.dump().c_str());
                status = 1;
                continue;
            }
            rec.recording = true;
            rt.render();
            rec.recording = false;
            const RawSdlReplay::Counts counts = raw->classify(rec.calls);
            // What a hand-written SDL frame would leave out: draws wholly off the stage (parked
            // clips and popups) and pictures of no area (nodes at scale 0).
            int textured = 0, clips = 0, off_stage = 0;
            std::vector<DrawCall> visible;
            for (auto& c : rec.calls) {
                if (c.kind == DrawCall::Kind::Clip) {
                    ++clips;
                    visible.push_back(c);
                    continue;
                }
                if (c.texture) ++textured;
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                for (auto& v : c.vertices)
                    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                const bool outside = x1 <= 0 || y1 <= 0 || x0 >= engine::STAGE_WIDTH || y0 >= engine::STAGE_HEIGHT;
                off_stage += outside;
                if (!outside && x1 > x0 && y1 > y0) visible.push_back(c);
            }
            rt.render();
            engine::Image engine_frame = rt.read_frame();
            raw->draw(rec.calls);
            engine::Image raw_frame = raw->read_frame();
            if (!o.png_dir.empty()) {
                std::filesystem::create_directories(o.png_dir);
                const std::string base =
                    o.png_dir + "/round_" + std::to_string(round) + (o.windowed ? "_window" : "_offscreen");
                pf->save_png(base + "_engine.png", engine_frame, err);
                pf->save_png(base + "_raw_sdl.png", raw_frame, err);
            }

            std::vector<double> engine_us, raw_us, visible_us, walk_us, logic_us;
            for (int i = -10; i < o.frames; ++i) {  // ten to warm the caches, not counted
                auto t0 = clk::now();
                rt.render();
                finish_engine();
                auto t1 = clk::now();
                raw->draw(rec.calls);
                raw->finish();
                auto t2 = clk::now();
                rec.muted = true;
                rt.render();
                rec.muted = false;
                auto t3 = clk::now();
                raw->draw(visible);
                raw->finish();
                auto t4 = clk::now();
                if (i < 0) continue;
                engine_us.push_back(micros(t0, t1));
                raw_us.push_back(micros(t1, t2));
                walk_us.push_back(micros(t2, t3));
                visible_us.push_back(micros(t3, t4));
            }
            for (int i = 0; i < o.frames; ++i) {
                auto t0 = clk::now();
                rt.frame({});
                logic_us.push_back(micros(t0, clk::now()));
            }
            json profile;
            if (o.profile) {
                std::map<std::string, std::string> names;
                name_pictures(rt.stage.root(), "", names);
                profile = costliest(*raw, rec.calls, names);
            }
            json r = {{"round", round},
                      {"scene", label},
                      {"renderer", renderer_name},
                      {"output_px", {out_w, out_h}},
                      {"frames", o.frames},
                      {"pictures", textured},
                      {"solid_fills", int(rec.calls.size()) - textured - clips},
                      {"clips", clips},
                      {"draws_wholly_off_stage", off_stage},
                      {"raw_copies", counts.copies},
                      {"raw_skipped_empty", counts.empty},
                      {"raw_turned_copies", counts.turned},
                      {"raw_geometry", counts.geometry},
                      {"engine_frame_us", spread(engine_us)},
                      {"raw_sdl_frame_us", spread(raw_us)},
                      {"raw_sdl_on_stage_only_us", spread(visible_us)},
                      {"raw_sdl_on_stage_draws", int(visible.size()) - clips},
                      {"engine_walk_only_us", spread(walk_us)},
                      {"logic_frame_us", spread(logic_us)},
                      {"raw_vs_engine_pixels", difference(engine_frame, raw_frame)}};
            if (o.profile) r["raw_costliest_draws"] = profile;
            std::printf("%s\n", r.dump().c_str());
            std::fflush(stdout);
            results.push_back(r);
        }
        // The fastest frame is the one least disturbed by the other work of a shared machine.
        auto fastest = [](const json& r) { return r["engine_frame_us"]["min"].get<double>(); };
        std::sort(results.begin(), results.end(),
                  [&](const json& a, const json& b) { return fastest(a) > fastest(b); });
        if (!results.empty()) {
            const json& best = results.front();
            json pick = {{"busiest_round", best["round"]},
                         {"scene", best["scene"]},
                         {"pictures", best["pictures"]},
                         {"by", "fastest engine frame"},
                         {"engine_min_us", best["engine_frame_us"]["min"]},
                         {"engine_median_us", best["engine_frame_us"]["median"]},
                         {"raw_sdl_median_us", best["raw_sdl_frame_us"]["median"]}};
            if (results.size() > 1)
                pick["ahead_of_next_pct"] = std::round((fastest(best) / fastest(results[1]) - 1) * 1000) / 10;
            std::printf("%s\n", pick.dump().c_str());
        }
        rt.shutdown();
    }
    raw.reset();  // its textures go before the platform's renderer
    return status;
}

}  // namespace bench
