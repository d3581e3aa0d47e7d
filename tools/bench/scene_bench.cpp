/*
 * Measures what a scene's frame costs in the engine against the same draw calls replayed with
 * plain SDL, and reports it as JSON. BenchRig::open builds the chain from platform to raw replay
 * to recorder; bench_game then steers the game to a scene through it. measure_frames() records a
 * frame with take(), then times the engine's draw, the replay, the engine's walk with drawing
 * muted and the replay without unseen draws. Engine renders go through the recorder, so its
 * recording and muted flags must be back to false before a timed draw.
 */
#include "bench/scene_bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "automation/node_probe.h"
#include "bench/alloc_count.h"
#include "platform/platform_factory.h"

namespace bench {

namespace {

using nlohmann::json;
using clk = std::chrono::steady_clock;

// Takes its own copy, as it sorts. The vector must not be empty. For an even count the median is
// the upper of the middle two: 1, 2, 3, 4 gives 3.
json spread(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    auto r1 = [](double x) { return std::round(x * 10) / 10; };
    return {{"median", r1(us[us.size() / 2])}, {"min", r1(us.front())}, {"max", r1(us.back())}};
}

double micros(clk::time_point a, clk::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

}  // namespace

// The two frames measured, each in a function of its own so that callgrind can count them apart
// (tools/bench/callgrind.sh: --toggle-collect on these names).
extern "C" __attribute__((noinline)) void velmora_bench_engine_frame(engine::Runtime& rt, RecordingRenderer& rec,
                                                                     RawSdlReplay& raw, bool windowed) {
    // rec is expected to be unmuted here, or the walk would run without drawing.
    rt.render();
    // Done when its renderer has drawn it: flushed (offscreen) or read back one pixel (a window:
    // waits for the GPU without presenting).
    if (windowed)
        raw.finish();
    else
        rec.end_frame();
}

extern "C" __attribute__((noinline)) void velmora_bench_raw_sdl_frame(RawSdlReplay& raw,
                                                                      const std::vector<DrawCall>& calls) {
    raw.draw(calls);
    raw.finish();
}

namespace {

// How far apart two frames are, per channel value.
json difference(const engine::Image& a, const engine::Image& b) {
    // Null in the report means the frames could not be compared: one was not read, or their sizes
    // differ.
    if (a.empty() || b.empty() || a.rgba.size() != b.rgba.size()) return nullptr;
    double sum = 0;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        sum += d;
        worst = std::max(worst, d);
    }
    // Eight channel values of which two differ, by 4 and by 2, give mean 0.75 and max 4.
    return {{"mean", std::round(sum / double(a.rgba.size()) * 1000) / 1000}, {"max", worst}};
}

// Which node shows which atlas rectangle, to name the recorded draws.
void name_pictures(const engine::Node& n, const std::string& path, std::map<std::string, std::string>& out) {
    if (auto* b = dynamic_cast<const engine::Bitmap*>(&n); b && b->picture) {
        const auto& p = *b->picture;
        // The key is texture and top left corner in texels, such as 3:64,128, and costliest()
        // builds the same one. emplace keeps the first node met, so a picture shown twice goes by
        // its first path.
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
        // Index 2 is the middle of five sorted passes; another number of passes needs another
        // index.
        cost.push_back({t[2], i});
        total += t[2];
    }
    // Reverse order puts the dearest first; the second member still leads back to the call's place
    // in the frame.
    std::sort(cost.rbegin(), cost.rend());
    json top = json::array();
    std::map<std::string, std::pair<double, int>> groups;  // what a draw shows: its cost and count
    for (size_t j = 0; j < cost.size(); ++j) {
        const DrawCall& c = calls[cost[j].second];
        std::string name = c.texture                         ? "texture " + std::to_string(c.texture)
                           : c.kind == DrawCall::Kind::Rects ? "rectangle fill"
                           : c.kind == DrawCall::Kind::Clear ? "clear"
                                                             : "solid fill";
        const engine::Rect box = c.box();
        if (c.texture && !c.vertices.empty()) {
            auto [tw, th] = raw.texture_size(c.texture);
            // The smallest u and v give the top left corner even for a mirrored picture; 0.25 of a
            // texture 256 wide becomes 64 in the key.
            float u = c.vertices[0].u, v = c.vertices[0].v;
            for (auto& q : c.vertices) u = std::min(u, q.u), v = std::min(v, q.v);
            const std::string key = std::to_string(c.texture) + ":" + std::to_string(std::lround(u * float(tw))) + "," +
                                    std::to_string(std::lround(v * float(th)));
            if (auto n = names.find(key); n != names.end()) name = n->second;
        }
        auto& g = groups[name];
        g.first += cost[j].first;
        ++g.second;
        // Skipped after the groups are filled, so by_picture is summed over the whole frame while
        // top lists the 16 dearest.
        if (j >= 16) continue;
        // Texels across per stage unit: 1 for a picture drawn at its art's own size.
        double texels = 0;
        if (c.texture && c.vertices.size() >= 2 && box.w > 0) {
            float u0 = c.vertices[0].u, u1 = u0;
            for (auto& q : c.vertices) u0 = std::min(u0, q.u), u1 = std::max(u1, q.u);
            // A picture spanning u 0.25 to 0.5 of an 800 wide texture has 200 texels; on a box 100
            // units wide that is 2.
            texels = std::round(double(u1 - u0) * raw.texture_size(c.texture).first / box.w * 100) / 100;
        }
        top.push_back({{"draw", cost[j].second},
                       {"blend", c.blend == engine::BlendMode::Opaque     ? "opaque"
                                 : c.blend == engine::BlendMode::Additive ? "additive"
                                                                          : "normal"},
                       {"texels_per_unit", texels},
                       {"what", name},
                       {"stage_box", {std::lround(box.x), std::lround(box.y), std::lround(box.w), std::lround(box.h)}},
                       {"alpha", c.kind == DrawCall::Kind::Rects ? c.color.a
                                 : c.vertices.empty()            ? 0
                                                                 : c.vertices[0].color.a},
                       {"us", std::round(cost[j].first)}});
    }
    std::vector<std::pair<double, std::string>> by_cost;
    for (auto& [what, g] : groups) by_cost.push_back({g.first, what});
    std::sort(by_cost.rbegin(), by_cost.rend());
    json by_picture = json::array();
    for (size_t j = 0; j < by_cost.size() && j < 12; ++j)
        by_picture.push_back({{"what", by_cost[j].second},
                              {"draws", groups[by_cost[j].second].second},
                              {"us", std::round(by_cost[j].first)}});
    return {{"sum_us", std::round(total)}, {"top", top}, {"by_picture", by_picture}};
}

// A recorded frame as a hand-written SDL frame would see it.
struct recorded {
    std::vector<DrawCall> calls, visible;  // visible leaves out what a hand-written frame would
    RawSdlReplay::Counts counts;
    int textured = 0, clips = 0, off_stage = 0;
    bool stage_covered = false;  // the draws cover it: it is not cleared
};

recorded take(RecordingRenderer& rec, engine::Runtime& rt, const RawSdlReplay& raw) {
    // Recording while muted takes the calls without drawing them; both flags go back so that later
    // renders reach the platform.
    rec.recording = rec.muted = true;
    rt.render();
    rec.recording = rec.muted = false;
    recorded r;
    r.calls = rec.calls;
    r.counts = raw.classify(r.calls);
    // Left out: draws wholly off the stage (parked clips and popups) and pictures of no area
    // (nodes at scale 0).
    for (auto& c : r.calls) {
        if (c.kind == DrawCall::Kind::Clear) {
            r.visible.push_back(c);
            // The same sign begin() reads: alpha 0 means no clear.
            r.stage_covered = c.color.a == 0;
            continue;
        }
        if (c.kind == DrawCall::Kind::Clip) {
            ++r.clips;
            // Clips stay in, because they govern the draws after them.
            r.visible.push_back(c);
            continue;
        }
        if (c.texture) ++r.textured;
        const engine::Rect b = c.box();
        // A box that merely touches the stage's edge, such as right() at 0, shows nothing and
        // counts as outside.
        const bool outside =
            b.right() <= 0 || b.bottom() <= 0 || b.x >= engine::STAGE_WIDTH || b.y >= engine::STAGE_HEIGHT;
        r.off_stage += outside;
        // An empty box on the stage is dropped here without being counted in off_stage.
        if (!outside && !b.empty()) r.visible.push_back(c);
    }
    return r;
}

// Nodes on the stage that were not there at the last look.
class new_nodes {
public:
    int look(const engine::Node& root) {
        std::unordered_map<const engine::Node*, std::weak_ptr<const engine::Node>> now;
        int fresh = 0;
        walk(root, now, fresh);
        // The old set is replaced whole, so the first look counts the entire tree, and a node that
        // was absent at one look counts as new when it returns.
        seen_ = std::move(now);
        return fresh;
    }

private:
    void walk(const engine::Node& n, std::unordered_map<const engine::Node*, std::weak_ptr<const engine::Node>>& now,
              int& fresh) {
        auto it = seen_.find(&n);
        // The same address may be a new node where an old one was freed.
        fresh += it == seen_.end() || it->second.expired();
        // A weak pointer keeps no node alive, so watching does not change what the scene frees.
        now.emplace(&n, n.weak_from_this());
        for (auto& c : n.children()) walk(*c, now, fresh);
    }
    std::unordered_map<const engine::Node*, std::weak_ptr<const engine::Node>> seen_;
};

}  // namespace

std::unique_ptr<BenchRig> BenchRig::open(bool windowed, std::string& err, int art_scale) {
    auto rig = std::make_unique<BenchRig>();
    rig->windowed = windowed;
    platform::PlatformOptions opts;
    opts.headless = !windowed;
    opts.art_scale = art_scale;
    // The platform comes first: in a window its renderer is the one on_window() looks for.
    rig->platform = platform::make_platform(opts, err);
    if (!rig->platform) return nullptr;
    rig->raw = windowed ? RawSdlReplay::on_window(err) : RawSdlReplay::offscreen(2, err);
    if (!rig->raw) return nullptr;
    SDL_RendererInfo info;
    rig->renderer_name = SDL_GetRendererInfo(rig->raw->sdl(), &info) == 0
                             ? std::string(info.name) + (windowed ? " (window)" : " (offscreen, 2x)")
                             : "?";
    SDL_GetRendererOutputSize(rig->raw->sdl(), &rig->out_w, &rig->out_h);
    // The replay must be the mirror before assets are opened, or it would miss their textures.
    rig->rec = std::make_unique<RecordingRenderer>(rig->platform->renderer(), rig->raw.get());
    rig->game_platform = std::make_unique<RecordingPlatform>(*rig->platform, *rig->rec);
    return rig;
}

// Assets are opened with game_platform so that their textures pass the recorder. The second folder
// is tried if the first fails.
bool BenchRig::open_assets(engine::Runtime& rt, std::string& err) {
    return rt.assets.open(platform->base_path() + "../assets", game_platform.get(), err) ||
           rt.assets.open(platform->base_path() + "assets", game_platform.get(), err);
}

void bench_game::wait(double ms) {
    // Game time is counted in frames, rounded to the nearest; if FPS were 24, 1200 ms would be
    // 28.8 and run 29 frames.
    const int frames = int(ms * engine::Clock::FPS / 1000.0 + 0.5);
    std::vector<engine::InputEvent> ignored;
    for (int i = 0; i < frames; ++i) {
        platform.poll_events(ignored);  // a window wants its events taken
        // Real input is thrown away and the frame gets an empty list, so a mouse over the window
        // does not steer the scene.
        ignored.clear();
        rt.frame({});
    }
}

bool bench_game::press(const std::string& path) {
    engine::Node* n = root.find(path);
    auto p = n ? automation::click_point(rt.stage, *n) : std::nullopt;
    // No such node or no click point ends in false with a message, and nothing is sent to the
    // stage.
    if (!p) {
        std::fprintf(stderr, "bench: %s cannot be clicked\n", path.c_str());
        return false;
    }
    rt.stage.pointer_move(*p);
    rt.stage.pointer_down(*p);
    rt.stage.pointer_up(*p);
    // One frame runs so that the click can take effect before the caller goes on.
    rt.frame({});
    return true;
}

// After a failed press the waits still run, but ok && holds back the later presses, so one message
// names the step that failed.
bool bench_game::to_map() {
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

json measure_frames(BenchRig& rig, engine::Runtime& rt, const SceneBenchOptions& o, const std::function<void()>& step,
                    const std::string& png_base) {
    RawSdlReplay& raw = *rig.raw;
    RecordingRenderer& rec = *rig.rec;

    recorded first, frame;
    std::vector<double> engine_us, raw_us, visible_us, walk_us, logic_us, logic_allocs, draw_allocs, pictures;
    int textures_made = 0, textures_updated = 0, frames_with_new_nodes = 0, nodes_added = 0;
    new_nodes watch;
    json pixels;
    std::vector<engine::InputEvent> ignored;
    for (int i = -10; i < o.frames; ++i) {  // ten to warm the caches, not counted
        // With a step, the scene moves and is recorded anew on each pass. Without one, the frame
        // recorded at -10 is replayed throughout.
        if (step || i == -10) {
            rig.platform->poll_events(ignored);
            ignored.clear();
            if (step) {
                const uint64_t a0 = allocations();
                auto t0 = clk::now();
                step();
                auto t1 = clk::now();
                if (i >= 0) {
                    logic_us.push_back(micros(t0, t1));
                    logic_allocs.push_back(double(allocations() - a0));
                }
            }
            // Recorded after the step and outside the timed stretches, so the replay draws the
            // same state the engine is about to draw.
            frame = take(rec, rt, raw);
            if (o.profile) {
                const int fresh = watch.look(rt.stage.root());
                // The looks at earlier passes set the base, and counting starts with frame 1.
                if (i > 0) {
                    frames_with_new_nodes += fresh > 0;
                    nodes_added += fresh;
                }
            }
        }
        if (i == 0) {
            // Frame 0 supplies the counts, pixels and draw costs in the report, even when later
            // frames differ.
            first = frame;
            rt.render();
            // Read before raw.draw(), which in a window paints over the same renderer.
            engine::Image engine_frame = rt.read_frame();
            raw.draw(frame.calls);
            engine::Image raw_frame = raw.read_frame();
            pixels = difference(engine_frame, raw_frame);
            if (!o.png_dir.empty()) {
                std::filesystem::create_directories(o.png_dir);
                const std::string base = o.png_dir + "/" + png_base + (rig.windowed ? "_window" : "_offscreen");
                std::string err;
                rig.platform->save_png(base + "_engine.png", engine_frame, err);
                rig.platform->save_png(base + "_raw_sdl.png", raw_frame, err);
            }
        }
        const int made = rec.textures_made, updated = rec.textures_updated;
        const uint64_t a0 = allocations();
        auto t0 = clk::now();
        velmora_bench_engine_frame(rt, rec, raw, rig.windowed);
        auto t1 = clk::now();
        // Read before the replay, whose allocations must not count as the engine's.
        const uint64_t a1 = allocations();
        velmora_bench_raw_sdl_frame(raw, frame.calls);
        auto t2 = clk::now();
        // With the recorder muted the engine walks its nodes but the platform draws nothing, which
        // leaves the walk's own time.
        rec.muted = true;
        rt.render();
        rec.muted = false;
        auto t3 = clk::now();
        raw.draw(frame.visible);
        raw.finish();
        auto t4 = clk::now();
        // Warm-up passes do the same work and drop their times.
        if (i < 0) continue;
        engine_us.push_back(micros(t0, t1));
        raw_us.push_back(micros(t1, t2));
        walk_us.push_back(micros(t2, t3));
        visible_us.push_back(micros(t3, t4));
        draw_allocs.push_back(double(a1 - a0));
        pictures.push_back(frame.textured);
        textures_made += rec.textures_made - made;
        textures_updated += rec.textures_updated - updated;
    }
    // Without a step the logic is timed last, since rt.frame() could change the picture that the
    // passes above repeat.
    if (!step) {
        for (int i = 0; i < o.frames; ++i) {
            auto t0 = clk::now();
            rt.frame({});
            logic_us.push_back(micros(t0, clk::now()));
        }
    }
    // solid_fills is what remains of the calls after pictures, clips and the one Clear: 120 calls
    // with 100 pictures and 4 clips leave 15.
    json r = {{"renderer", rig.renderer_name},
              {"output_px", {rig.out_w, rig.out_h}},
              {"frames", o.frames},
              {"pictures", first.textured},
              {"solid_fills", int(first.calls.size()) - first.textured - first.clips - 1},
              {"stage_covered", first.stage_covered},
              {"clips", first.clips},
              {"draws_wholly_off_stage", first.off_stage},
              {"raw_copies", first.counts.copies},
              {"raw_skipped_empty", first.counts.empty},
              {"raw_turned_copies", first.counts.turned},
              {"raw_geometry", first.counts.geometry},
              {"raw_rect_fills", first.counts.fills},
              {"engine_frame_us", spread(engine_us)},
              {"raw_sdl_frame_us", spread(raw_us)},
              {"raw_sdl_on_stage_only_us", spread(visible_us)},
              {"raw_sdl_on_stage_draws", int(first.visible.size()) - first.clips},
              {"engine_walk_only_us", spread(walk_us)},
              {"logic_frame_us", spread(logic_us)},
              {"raw_vs_engine_pixels", pixels}};
    if (step) r["pictures_per_frame"] = spread(pictures);
    if (o.profile) {
        std::map<std::string, std::string> names;
        name_pictures(rt.stage.root(), "", names);
        r["raw_costliest_draws"] = costliest(raw, first.calls, names);
        // What the screen makes per frame: a steady screen makes no textures and, between its
        // events, no nodes; heap allocations are counted in the logic step and the engine draw.
        json made = {{"textures_made", textures_made},
                     {"textures_updated", textures_updated},
                     {"engine_draw_allocations", spread(draw_allocs)}};
        if (step) {
            // Filled by the step alone, and spread() needs at least one value.
            made["logic_allocations"] = spread(logic_allocs);
            made["frames_allocating_in_logic"] =
                std::count_if(logic_allocs.begin(), logic_allocs.end(), [](double n) { return n > 0; });
            made["frames_with_new_nodes"] = frames_with_new_nodes;
            made["nodes_added"] = nodes_added;
        }
        r["per_frame_making"] = made;
    }
    return r;
}

}  // namespace bench
