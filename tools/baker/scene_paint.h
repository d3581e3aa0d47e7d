#pragma once
// What a scene's backdrop painter gets: the canvas, the scene and its settings, and a way to lay
// the scene's decor of one layer (far, mid, near) at the moment the painter reaches that depth.
#include <string>
#include <vector>

#include "atlas.h"
#include "painters.h"
#include "scene_library.h"

namespace baker {

struct SceneBrush {
    const SceneLibrary& lib;
    const Scene& scene;
    const Canvas& cv;

    // A number or a list of numbers from the backdrop settings; a missing one throws naming it.
    double num(const char* key) const;
    double num(const char* key, double fallback) const;
    std::vector<double> nums(const char* key, size_t count) const;
    // A list of lists of numbers, each at least `count` long.
    std::vector<std::vector<double>> rows(const char* key, size_t count) const;
    uint32_t seed() const { return uint32_t(num("seed", 1)); }
    const nlohmann::json& night() const;

    // Paints the decor of one layer, back to front.
    void decor(const std::string& layer) const;
    // Counts n painted props (furniture, shelves, plants) that read as things of their own.
    void props(int n) const { lib.count_props(scene, n); }
};

using ScenePainter = void (*)(const SceneBrush&);

// One pair per painter name in the manifests: the day picture, and what the night adds after
// the day has been darkened (a night sky, lit windows); either may be left empty.
void paint_attic(const SceneBrush& b);
void night_attic(const SceneBrush& b);
void paint_garden(const SceneBrush& b);
void paint_kitchen(const SceneBrush& b);
void paint_harbour(const SceneBrush& b);
void paint_workshop(const SceneBrush& b);
void paint_wood(const SceneBrush& b);
void night_wood(const SceneBrush& b);

void add_scene_painters(PainterTable& t, const SceneLibrary& lib);

// Each round's backdrop with its items on top (and the night rounds under the torch), to judge
// the scenes as a player would.
void write_scene_previews(const SceneLibrary& lib, const std::vector<Baked>& baked, const std::string& dir);

}  // namespace baker
