#pragma once
// The six hidden-object scenes: their manifests (assets/scenes/*.json), the Fluent pictures they
// use by code point, the checks that keep every round fair, and the runtime scenes.json.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "color.h"
#include "manifest.h"
#include "surface.h"

namespace baker {

struct Lab {
    double L = 0, a = 0, b = 0;
};

// A decoded Fluent picture with the outline data needed to measure it turned and cut.
struct SceneEmoji {
    std::string file;
    Surface surf;
    PixelRect content;
    // Per row / column of the picture: first and last pixel that counts as visible (-1 when none).
    std::vector<int> row_l, row_r, col_t, col_b;
    Lab mean;  // mean colour of the solid pixels
};

enum class Cut { None, Left, Right, Top, Bottom };

// The visible bounds of an object in stage units, relative to the centre of its unturned
// visible part, plus the span of its lowest slice (where its contact shadow goes).
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double foot0 = 0, foot1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
};

// One object as drawn: which picture, how tall its unturned visible part is, turned by `rot`
// degrees, optionally mirrored and cut in half.
struct Placed {
    const SceneEmoji* emoji = nullptr;
    double h = 0, rot = 0;
    bool flip = false;
    Cut cut = Cut::None;
    Box box;  // measured at load
};

struct Decor {
    Placed obj;
    std::string code;
    double x = 0, y = 0;  // bottom centre: where it rests
    std::string layer;    // far, mid or near
    bool front = false;   // drawn over the items too: cut out of every item it overlaps
};

struct Item {
    Placed obj;
    std::string label, code;
    double x = 0, y = 0;  // centre of the visible bounds on the stage
};

struct Round {
    int number = 0;
    std::string module;
    std::vector<Item> items;
};

// Light shared by decor and items so that both look lit by the same room.
struct SceneLight {
    Rgba top{1, 1, 1, 0}, bottom{0, 0, 0, 0}, shadow{0.16, 0.09, 0.04, 1};
    Rgba far{0, 0, 0, 0};                 // a wash over decor far back (air between it and the viewer)
    double shadow_alpha = 0.3;            // contact shadow at its darkest
    double cast_dx = 2.5, cast_dy = 1.5;  // where the soft cast shadow falls
};

struct Scene {
    std::string id, title, source;
    nlohmann::json backdrop;  // the painter's own settings
    std::string painter;
    SceneLight light;
    bool night = false;
    std::vector<Decor> decor;
    std::vector<Round> rounds;
};

class SceneLibrary {
public:
    // Reads every level*.json under `dir`, decodes the pictures they name and checks them.
    // Returns false when there is no such folder (a bake without scenes); throws on any error.
    bool load(const std::string& dir, const std::string& emoji_dir);

    // Adds the pictures to bake as recipes of the scene painters' kinds.
    void add_recipes(ShellArt& art) const;
    // Writes scenes.json, the runtime view of the rounds, into `out`.
    void write_runtime(const std::string& out) const;

    const std::vector<Scene>& scenes() const { return scenes_; }
    const Scene& scene(const std::string& id) const;
    const SceneEmoji& emoji(const std::string& code) const;

    // The day backdrop of a scene, painted once and shared by the pictures made from it.
    using BackdropFn = Surface (*)(const SceneLibrary&, const Scene&);
    Surface day_backdrop(const Scene& s, BackdropFn paint) const;

    // The painters tally the props they paint that read as things, for the scene's object count.
    void count_props(const Scene& s, int n) const;
    int painted_props(const Scene& s) const;

private:
    const SceneEmoji& decode(const std::string& code, const std::string& where);
    void read_scene(const std::string& path);
    void check_round(const Scene& s, const Round& r) const;

    std::string emoji_dir_;
    std::map<std::string, std::unique_ptr<SceneEmoji>> emoji_;
    std::vector<Scene> scenes_;
    struct Cache {
        std::once_flag once;
        Surface surf;
    };
    mutable std::map<std::string, std::unique_ptr<Cache>> cache_;
    std::map<std::string, std::unique_ptr<std::atomic<int>>> props_;
};

// Measures an object: its visible bounds at height h, turned by rot degrees.
Box measure(const SceneEmoji& e, double h, double rot, bool flip, Cut cut);

// Picture names shared by the painters, the runtime manifest and the previews.
std::string item_picture(const Scene& s, const Round& r, size_t k);
std::string inv_picture(const Scene& s, const Round& r, size_t k);
// How many inventory pictures a round has (the same kinds share one).
size_t inv_count(const Round& r);

}  // namespace baker
