// The hidden-object scenes' pictures: backdrops, their night versions, the items, the inventory
// pictures, and the torch of the night rounds.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "draw.h"
#include "game/art/bar_geometry.h"
#include "scene_checks.h"
#include "scene_objects.h"
#include "scene_paint.h"
#include "style.h"

namespace baker {

namespace {

// Backdrops are laid out in these stage units; the previews multiply them by 2 to get pixels.
constexpr double kW = game::art::STAGE_W, kH = game::art::STAGE_H;

std::runtime_error err(const Scene& s, const std::string& what) {
    return std::runtime_error(s.source + ": backdrop: " + what);
}

// `day` must be set, because paint_day calls it without a check. `night` may be null: such a scene
// then gets only the general moonlight grading of paint_night.
struct Style {
    ScenePainter day, night;
};

// Looked up by the scene's painter field, not by its id. The table is built on the first call and
// stays put, so style_of can return references into it.
const std::map<std::string, Style>& styles() {
    static const std::map<std::string, Style> table = {
        {"attic", {paint_attic, night_attic}},   {"garden", {paint_garden, nullptr}},
        {"kitchen", {paint_kitchen, nullptr}},   {"harbour", {paint_harbour, nullptr}},
        {"workshop", {paint_workshop, nullptr}}, {"wood", {paint_wood, night_wood}},
    };
    return table;
}

const Style& style_of(const Scene& s) {
    auto it = styles().find(s.painter);
    if (it == styles().end()) throw err(s, "unknown painter \"" + s.painter + "\"");
    return it->second;
}

// Returns the bare surface because it is handed to lib.day_backdrop as a callback, both for the
// day picture and as the ground of the night one.
Surface paint_day(const SceneLibrary& lib, const Scene& s) {
    Canvas cv(kW, kH, 0);
    SceneBrush b{lib, s, cv};
    style_of(s).day(b);
    return cv.finish(Origin::TopLeft).surf;
}

// The fallback covers only a missing key. A value that is present but not a string makes get throw
// instead of being replaced.
Rgba hex_or(const nlohmann::json& j, const char* key, const Rgba& fallback) {
    if (!j.contains(key)) return fallback;
    return parse_hex(j[key].get<std::string>());
}

// Moonlight: the day picture desaturated, pushed into blue and darkened, with the scene's own
// lights added back on top.
Art paint_night(const SceneLibrary& lib, const Scene& s) {
    Canvas cv(kW, kH, 0);
    cairo_t* cr = cv.cr();
    {
        Surface day = lib.day_backdrop(s, paint_day);
        // The day surface is already in device pixels, so the canvas scale is dropped while it is
        // copied; with it the picture would be enlarged a second time.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, day.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    SceneBrush b{lib, s, cv};
    const nlohmann::json& n = b.night();
    cairo_save(cr);
    // The source is grey, which has no saturation, so this operator pulls colour out and leaves
    // lightness alone. At the default 0.55 roughly 45% of the saturation stays.
    cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_paint_with_alpha(cr, n.value("desaturate", 0.55));
    // Multiply turns white into the tint and keeps black black; the screen step then raises black
    // to the lift colour. In this order the deepest shadows end up as the lift's dark blue instead
    // of pure black.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    set_colour(cr, hex_or(n, "tint", rgb(0x55639e)));
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
    set_colour(cr, hex_or(n, "lift", rgb(0x0c1430)));
    cairo_paint(cr);
    cairo_restore(cr);
    // Runs after the grading, with the operator restored to normal, so what the scene's night
    // painter draws is not tinted or darkened with the rest.
    if (style_of(s).night) style_of(s).night(b);
    // Lamps and glows: added light, warm, and the cool light of the moon.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    // Each entry is a list of x, y, radius and alpha, and `at` throws when one is short. An entry
    // 400, 300, 100, 0.5 has alpha 0.5 at its centre, 0.275 at 30 units out and 0 at 100.
    // Overlapping glows add up until a channel is full.
    auto glows = [&](const char* key, const Rgba& c) {
        if (!n.contains(key)) return;
        for (const auto& g : n[key]) {
            double x = g.at(0), y = g.at(1), r = g.at(2), a = g.at(3);
            set_radial(cr, x, y, 0, r, {{0, c.alpha(a)}, {0.3, c.alpha(a * 0.55)}, {1, c.alpha(0)}});
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
            cairo_fill(cr);
        }
    };
    glows("warm", rgb(0xffa850));
    glows("cool", rgb(0x8aa8ff));
    cairo_restore(cr);
    vignette(cv, 0.45, rgb(0x02040c));
    return cv.finish(Origin::TopLeft);
}

// Matches the round's own number, not its place in the list, and throws when the scene has none
// with that number.
const Round& round_of(const Scene& s, int number) {
    for (const Round& r : s.rounds)
        if (r.number == number) return r;
    throw err(s, "no round " + std::to_string(number));
}

// Holds references into the library's scenes, so it is meant for use within one job and not for
// keeping.
struct ItemRef {
    const Scene& scene;
    const Round& round;
    const Item& item;
};

// `round` is a round number, while `item` is an index from 0 that throws when it is past the end.
ItemRef item_of(const SceneLibrary& lib, const Job& job) {
    const Scene& s = lib.scene(job.recipe.params.at("scene").get<std::string>());
    const Round& r = round_of(s, job.recipe.params.at("round").get<int>());
    return {s, r, r.items.at(job.recipe.params.at("item").get<size_t>())};
}

Art cursor_flashlight(const Job& job, const SceneLibrary& lib) {
    const Recipe& s = job.recipe;
    Canvas cv(s.w, s.h, 0);
    Placed torch;
    torch.emoji = &lib.emoji("1f526");
    // The first height is only a probe to learn the shape's proportions. k then makes the longer
    // side of its box 86% of the shorter canvas side, and the box is measured again for the new
    // height. On a 64 by 64 canvas a probe box of 50 by 40 gives k = 55.04 / 50, about 1.1.
    torch.h = s.h * 0.8;
    torch.box = measure(*torch.emoji, torch.h, 0, false, Cut::None);
    const double k = std::min(s.w, s.h) * 0.86 / std::max(torch.box.w(), torch.box.h());
    torch.h *= k;
    torch.box = measure(*torch.emoji, torch.h, 0, false, Cut::None);
    // A dark halo keeps the pointer readable over the dark of a night round and over light walls.
    with_shadow(
        cv,
        [&](cairo_t* cr) {
            cairo_save(cr);
            // Centres the measured box, not the drawing's own origin, so the torch sits in the
            // middle of the canvas whatever offset the box has.
            cairo_translate(cr, s.w / 2 - torch.box.cx(), s.h / 2 - torch.box.cy());
            draw_placed(cr, torch);
            cairo_restore(cr);
        },
        0, 1, 1.5, rgb(0x000000, 0.6));
    return cv.finish(Origin::Centre);
}

}  // namespace

double SceneBrush::num(const char* key) const {
    const auto& j = scene.backdrop;
    if (!j.contains(key) || !j[key].is_number()) throw err(scene, std::string("wants a number \"") + key + "\"");
    return j[key].get<double>();
}

// Falls back only when the key is absent. A key holding a string still throws through the other
// overload, so a typing mistake in the scene data is not hidden by the default.
double SceneBrush::num(const char* key, double fallback) const {
    return scene.backdrop.contains(key) ? num(key) : fallback;
}

// `count` is a minimum: a longer list comes back whole, and the caller may index up to count - 1
// without checking.
std::vector<double> SceneBrush::nums(const char* key, size_t count) const {
    const auto& j = scene.backdrop;
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < count)
        throw err(scene, std::string("wants a list of ") + std::to_string(count) + " numbers \"" + key + "\"");
    std::vector<double> v;
    for (const auto& e : j[key]) {
        if (!e.is_number()) throw err(scene, std::string("\"") + key + "\" holds a non-number");
        v.push_back(e.get<double>());
    }
    return v;
}

// Rows may differ in length as long as each has `count` numbers. An empty outer list passes and
// gives an empty result.
std::vector<std::vector<double>> SceneBrush::rows(const char* key, size_t count) const {
    const auto& j = scene.backdrop;
    if (!j.contains(key) || !j[key].is_array()) throw err(scene, std::string("wants a list of lists \"") + key + "\"");
    std::vector<std::vector<double>> out;
    for (const auto& row : j[key]) {
        if (!row.is_array() || row.size() < count)
            throw err(scene,
                      std::string("\"") + key + "\" wants rows of at least " + std::to_string(count) + " numbers");
        std::vector<double> v;
        for (const auto& e : row) {
            if (!e.is_number()) throw err(scene, std::string("\"") + key + "\" holds a non-number");
            v.push_back(e.get<double>());
        }
        out.push_back(std::move(v));
    }
    return out;
}

// Gives an empty object when the scene has no night block, so callers can query keys straight
// away. `none` is const like the backdrop seen through the scene, which lets the conditional yield
// a reference that outlives the call.
const nlohmann::json& SceneBrush::night() const {
    static const nlohmann::json none = nlohmann::json::object();
    return scene.backdrop.contains("night") ? scene.backdrop["night"] : none;
}

void SceneBrush::decor(const std::string& layer) const {
    std::vector<const Decor*> list;
    for (const Decor& d : scene.decor)
        if (d.layer == layer) list.push_back(&d);
    // Further back (higher up the floor) first, so nearer things overlap them.
    std::stable_sort(list.begin(), list.end(), [](const Decor* a, const Decor* b) { return a->y < b->y; });
    // Decor with equal y keeps the order of the scene data, since the sort above is stable. Only
    // the "far" layer is given haze.
    ObjectLook look{&scene.light};
    if (layer == "far") look.haze = scene.light.far;
    // A decor's y is its bottom edge, and paint_object is given the middle: y 500 with a box 80
    // high is painted at 460.
    for (const Decor* d : list) paint_object(cv, d->obj, look, d->x, d->y - d->obj.box.h() / 2);
}

// The painters keep a pointer to the library, so it must outlive the table.
void add_scene_painters(PainterTable& t, const SceneLibrary& lib) {
    const SceneLibrary* L = &lib;
    t["scene_backdrop"] = [L](const Job& job) {
        const Scene& s = L->scene(job.recipe.params.at("scene").get<std::string>());
        Art a;
        a.surf = L->day_backdrop(s, paint_day);
        a.origin = Origin::TopLeft;
        return a;
    };
    t["scene_night"] = [L](const Job& job) {
        return paint_night(*L, L->scene(job.recipe.params.at("scene").get<std::string>()));
    };
    t["scene_item"] = [L](const Job& job) {
        ItemRef ref = item_of(*L, job);
        ObjectLook look{&ref.scene.light};
        Canvas cv = render_object(ref.item.obj, look);
        // Front decor is in the backdrop under the item; cutting its shape out of the item puts it
        // in front, and leaves the hit mask only the part the player can see.
        const Box& b = ref.item.obj.box;
        cairo_t* cr = cv.cr();
        // The item's canvas starts at the top left of its box, so stage positions are shifted by
        // that corner. An item at x 300 with a 60 wide box starts at 270, and decor at 280 lands
        // at 10. DEST_OUT erases in proportion to the decor's alpha, so soft edges cut softly.
        for (const Decor* d : covers_of(ref.scene, ref.item)) {
            const StagePoint at = origin_of(*d);
            cairo_save(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
            cairo_translate(cr, at.x - (ref.item.x - b.w() / 2), at.y - (ref.item.y - b.h() / 2));
            draw_placed(cr, d->obj);
            cairo_restore(cr);
        }
        return cv.finish(Origin::Centre);
    };
    t["scene_inv"] = [L](const Job& job) {
        ItemRef ref = item_of(*L, job);
        return inventory_picture(ref.item.obj, job.recipe.w, ref.round.module == "silhouette");
    };
    // The game's mc_flashlight_cursor fills around the hole in this same colour at its twice-laid
    // alpha (1 - 0.07 * 0.07); the two change together.
    t["flashlight_dark"] = [](const Job&) { return flashlight_dark(85, 40, 4, rgb(0x03050c, 0.93)); };
    t["cursor_flashlight"] = [L](const Job& job) { return cursor_flashlight(job, *L); };
}

// Writes two pictures per round, plain and marked. For a night round the plain one shows the night
// backdrop with the darkness centred on the first item; the marked one uses the day backdrop so
// that everything can be seen.
void write_scene_previews(const SceneLibrary& lib, const std::vector<Baked>& baked, const std::string& dir) {
    if (lib.scenes().empty()) return;
    std::map<std::string, const Baked*> by_name;
    // Keeps pointers into `baked`; if two pictures share a name, the later one is used.
    for (const Baked& b : baked) by_name[b.name] = &b;
    auto get = [&](const std::string& n) {
        auto it = by_name.find(n);
        if (it == by_name.end()) throw std::runtime_error("preview: no picture " + n);
        return it->second;
    };
    // Places a baked picture with its registration point at stage point x, y.
    auto put = [&](cairo_t* cr, const Baked* b, double x, double y) {
        cairo_save(cr);
        // Output is 2 pixels per stage unit. With x 100 and ox 30 the picture starts at pixel 140,
        // and one baked at scale 2 is then copied 1:1. The translation comes before the scaling
        // because it is counted in output pixels.
        cairo_translate(cr, (x - b->ox) * 2, (y - b->oy) * 2);
        cairo_scale(cr, 2 / b->scale, 2 / b->scale);
        cairo_set_source_surface(cr, b->surf.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    std::filesystem::create_directories(dir);
    for (const Scene& s : lib.scenes())
        for (const Round& r : s.rounds) {
            const bool night = r.module == "night";
            for (int marked = 0; marked < 2; ++marked) {
                Surface out = make_surface(int(kW * 2), int(kH * 2));
                cairo_t* cr = cairo_create(out.get());
                put(cr, get(s.id + (night && !marked ? "_night" : "_bg")), 0, 0);
                for (size_t k = 0; k < r.items.size(); ++k)
                    put(cr, get(item_picture(s, r, k)), r.items[k].x, r.items[k].y);
                if (night && !marked) put(cr, get("flashlight_dark"), r.items[0].x, r.items[0].y);
                // `put` does its own doubling, so the context is scaled by 2 only after the last
                // picture is placed; from there on, drawing is in stage units.
                if (marked) {
                    // The item boxes and the bars of the HUD, to check the rules at a glance.
                    cairo_scale(cr, 2, 2);
                    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
                    cairo_rectangle(cr, 0, 0, kW, game::art::TOP_BAR_BOTTOM);
                    cairo_rectangle(cr, 0, game::art::BOTTOM_BAR_TOP, kW, game::art::BOTTOM_BAR_HEIGHT);
                    cairo_fill(cr);
                    cairo_set_line_width(cr, 1);
                    for (const Item& it : r.items) {
                        cairo_rectangle(cr, it.x - it.obj.box.w() / 2, it.y - it.obj.box.h() / 2, it.obj.box.w(),
                                        it.obj.box.h());
                        cairo_set_source_rgba(cr, 1, 0.1, 0.6, 0.9);
                        cairo_stroke(cr);
                    }
                }
                cairo_destroy(cr);
                const std::string name =
                    "scene_" + s.id + "_r" + std::to_string(r.number) + (marked ? "_marked" : "") + ".png";
                cairo_surface_write_to_png(out.get(), (std::filesystem::path(dir) / name).string().c_str());
            }
        }
}

}  // namespace baker
