// velmora_baker: draws the game's pictures, composes the Fluent pictures and packs them all
// into atlases with pictures.json.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "atlas.h"
#include "emoji.h"
#include "groups.h"
#include "manifest.h"
#include "painters.h"
#include "scene_checks.h"
#include "scene_paint.h"
#include "text.h"

using namespace baker;

namespace {

// An empty path means the option was not given. `preview` and `threads` may stay unset: without
// `preview` no preview images are written, and a thread count of zero or less makes main pick one
// from the hardware.
struct Options {
    std::string emoji, manifests, out, preview;
    int threads = 0;
    bool times = false, report = false, check = false;
};

const char* kUsage =
    "usage: velmora_baker --emoji DIR --manifests DIR --out DIR [--preview DIR] [--threads N] [--times]\n"
    "                     [--report] [--check]\n";

// Reads the arguments left to right into `o`; a repeated option overwrites its earlier value. An
// unknown option or a missing value returns false, and main then prints the usage and exits with 1
// before touching the output folder.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        if (a == "--emoji") {
            if (!value(o.emoji)) return false;
        } else if (a == "--manifests") {
            if (!value(o.manifests)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--preview") {
            if (!value(o.preview)) return false;
        } else if (a == "--times")
            o.times = true;
        else if (a == "--report")
            o.report = true;
        else if (a == "--check")
            o.check = true;
        else if (a == "--threads") {
            std::string n;
            if (!value(n)) return false;
            o.threads = std::atoi(n.c_str());
        } else
            return false;
    }
    return !o.emoji.empty() && !o.manifests.empty() && !o.out.empty();
}

// Frames count from 0 in the code but from 1 in names, padded to two digits: frame 0 of `coin` is
// `coin_01` and frame 11 is `coin_12`. read_recipe stops at 99 frames, which keeps the names of a
// sequence equally long.
std::string frame_name(const std::string& seq, int frame) {
    std::string n = std::to_string(frame + 1);
    return seq + (n.size() < 2 ? "_0" : "_") + n;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may report 0 when the count is unknown, hence the floor of 1; with no
    // worker at all the tasks would stay undrawn.
    int threads = opt.threads > 0 ? opt.threads : int(std::max(1u, std::thread::hardware_concurrency()));
    try {
        // A failed bake must not leave the previous run's completion marker behind.
        std::filesystem::remove(std::filesystem::path(opt.out) / "pictures.json");
        check_fonts();
        ShellArt art;
        load_shell_art(opt.manifests + "/shell_art.json", art);
        // Each game part keeps its pictures in a manifest of its own, read in a fixed order.
        std::vector<std::filesystem::path> more;
        if (std::filesystem::is_directory(opt.manifests + "/art"))
            for (const auto& entry : std::filesystem::directory_iterator(opt.manifests + "/art"))
                if (entry.path().extension() == ".json") more.push_back(entry.path());
        // directory_iterator promises no order. Sorting makes the picture order the same on
        // different machines, and with it the order of tasks and which of two clashing manifests
        // is reported.
        std::sort(more.begin(), more.end());
        for (const auto& path : more) load_more_art(path.string(), art);
        EmojiBook emoji;
        emoji.load(opt.manifests + "/emoji.json", opt.emoji);
        SceneLibrary scenes;
        if (scenes.load(opt.manifests + "/scenes", opt.emoji)) scenes.add_recipes(art);
        if (opt.check) {
            // The scenes passed their checks; their figures without the painted props, which need a bake.
            if (opt.report) print_scene_report(scenes, stdout);
            std::printf("velmora_baker: the scenes pass their checks\n");
            return 0;
        }
        PainterTable painters = all_painters();
        add_scene_painters(painters, scenes);

        struct Task {
            const Recipe* recipe;
            int frame;
            std::string name;
            double cost;
        };
        std::vector<Task> tasks;
        std::vector<Sequence> sequences;
        // Tasks keep pointers into art.pictures, so every recipe, those of the scenes included,
        // has to be added before this loop; a later push_back could move the vector's elements and
        // leave the pointers dangling.
        for (const Recipe& s : art.pictures) {
            // Checked here so that a misspelt kind stops the bake before any drawing starts, and
            // so painters.at() in the workers finds its entry.
            if (!painters.count(s.kind))
                throw std::runtime_error(art.palette.source + ": picture \"" + s.name + "\" has unknown kind \"" +
                                         s.kind + "\"");
            if (s.frames == 0) {
                tasks.push_back({&s, 0, s.name, s.w * s.h});
                continue;
            }
            Sequence seq{s.name, {}};
            for (int f = 0; f < s.frames; ++f) {
                seq.frames.push_back(frame_name(s.name, f));
                tasks.push_back({&s, f, seq.frames.back(), s.w * s.h});
            }
            sequences.push_back(std::move(seq));
        }
        // Big pictures first so the threads finish together.
        std::vector<size_t> order(tasks.size());
        // Indices are sorted instead of the tasks, so `baked` keeps the order of `tasks`. A
        // 200x100 picture (20000) goes ahead of a 64x64 one (4096), and the stable sort leaves
        // equal areas in their original order.
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return tasks[a].cost > tasks[b].cost; });

        // One slot for each task, allocated up front. A slot is written by the single thread that
        // took its index, so the results need no lock; growing the vector from the workers would
        // break that.
        std::vector<Baked> baked(tasks.size());
        std::atomic<size_t> next{0};
        std::mutex m;
        std::string failure;
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                // The atomic increment hands out each k once. With 3 tasks and 2 threads, the
                // values 3 and 4 end the two loops.
                for (size_t k; (k = next++) < order.size();) {
                    const Task& task = tasks[order[k]];
                    try {
                        Job job{*task.recipe, emoji, task.frame};
                        const auto t0 = std::chrono::steady_clock::now();
                        Art drawn = painters.at(task.recipe->kind)(job);
                        drawn.trim = task.recipe->trim;
                        baked[order[k]] = crop(task.name, std::move(drawn));
                        if (opt.times) {
                            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                                            .count();
                            std::lock_guard<std::mutex> lock(m);
                            std::fprintf(stderr, "%8.0f ms  %s\n", ms, task.name.c_str());
                        }
                    } catch (const std::exception& e) {
                        // An exception leaving a thread function would end the process through
                        // std::terminate, so it stops here. The first message is kept and the
                        // workers carry on with the remaining tasks.
                        std::lock_guard<std::mutex> lock(m);
                        if (failure.empty()) failure = e.what();
                    }
                }
            });
        }
        // After the joins `failure` and `baked` can be read without the mutex. A failure is thrown
        // again on this thread, before previews, scenes or atlases are written.
        for (auto& t : pool) t.join();
        if (!failure.empty()) throw std::runtime_error(failure);

        const auto drawn_at = std::chrono::steady_clock::now();
        if (!opt.preview.empty()) {
            write_preview(baked, opt.preview);
            write_scene_previews(scenes, baked, opt.preview);
        }
        if (opt.report) print_scene_report(scenes, stdout);
        scenes.write_runtime(opt.out);  // before pictures.json, which marks the bake complete
        std::vector<PixelRect> pages = write_atlases(
            baked, sequences, opt.out, threads,
            {[](const std::string& name) { return picture_group(name); }, page_group_order(), first_page_groups()});
        if (opt.times)
            std::fprintf(stderr, "drawing took %.1f s, writing %.1f s\n",
                         std::chrono::duration<double>(drawn_at - start).count(),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - drawn_at).count());

        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("velmora_baker: %zu pictures on %zu atlas pages (", baked.size(), pages.size());
        for (size_t i = 0; i < pages.size(); ++i) std::printf("%s%dx%d", i ? ", " : "", pages[i].w, pages[i].h);
        std::printf(") in %.1f s on %d threads\n", secs, threads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_baker: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Fontconfig keeps its caches until exit by design; the sanitizer build must not count them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
