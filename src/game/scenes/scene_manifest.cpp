/*
 * Turns the scene file into records by scene name, then compares a scene with the rounds the game
 * expects and the pictures the assets hold. load reads the file and hands the document to parse,
 * which passes each scene's entry to read_scene. Broken input is remembered rather than thrown:
 * error_ covers the whole file, malformed_ a single scene. Missing names and bad numbers pass
 * through reading without complaint and come to light only in problems, which has misplaced judge
 * each item's rectangle.
 */
#include "game/scenes/scene_manifest.h"

#include <cmath>
#include <fstream>

#include "engine/assets.h"
#include "game/art/bar_geometry.h"

namespace game {

namespace {

// A missing key or a value of another type gives 0, and misplaced catches it later: without "w"
// the item has no sane size, without "x" its left edge falls below 0.
float number(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0.f;
    // Far beyond any stage is as good as no number; it must not overflow on the way to a float.
    const double v = it->get<double>();
    // NAN carries the refusal to misplaced, where one such field spoils the whole sum of edges.
    return std::fabs(v) < 1e7 ? float(v) : NAN;
}

std::string text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An item off the stage, or of no size or a huge one, could never be clicked: its round would
// never end. "" when it lies whole on the stage.
std::string misplaced(const scene_item_entry& item) {
    // The place is a centre, so each edge is half a size away. Centre 20 with width 50 gives l =
    // -5 and is refused; centre 25 gives l = 0 and passes, as touching an edge is allowed.
    const float l = item.x - item.w / 2, t = item.y - item.h / 2, r = item.x + item.w / 2, b = item.y + item.h / 2;
    const auto rect = [&] {
        return " (centre " + std::to_string(int(std::lround(item.x))) + "," + std::to_string(int(std::lround(item.y))) +
               ", " + std::to_string(int(std::lround(item.w))) + "x" + std::to_string(int(std::lround(item.h))) + ")";
    };
    // This test must come first: the later messages call rect, which rounds to whole numbers, and
    // NAN has none.
    if (!std::isfinite(l + t + r + b)) return "has a place or size that is no sane number";
    if (!(item.w >= 1 && item.h >= 1 && item.w <= art::STAGE_W && item.h <= art::STAGE_H))
        return "has no sane size" + rect();
    if (l < 0 || t < 0 || r > art::STAGE_W || b > art::STAGE_H) return "lies off the stage" + rect();
    return "";
}

// One scene's record; throws a plain message when its shape is wrong.
scene_entry read_scene(const nlohmann::json& j) {
    // What is thrown here becomes the scene's text in malformed_, so each message has to read on
    // after the scene's name.
    if (!j.is_object()) throw std::runtime_error("its entry is not an object");
    scene_entry s;
    s.title = text(j, "title");
    s.backdrop = text(j, "backdrop");
    s.night = text(j, "night");
    auto rounds = j.find("rounds");
    if (rounds == j.end() || !rounds->is_object()) throw std::runtime_error("it has no \"rounds\"");
    for (auto& [key, r] : rounds->items()) {
        unsigned number_of_round = 0;
        try {
            number_of_round = unsigned(std::stoul(key));
        } catch (const std::exception&) {
            // Replaces the library's own exception text with one that names the offending key.
            throw std::runtime_error("round \"" + key + "\" is not a number");
        }
        if (!r.is_object()) throw std::runtime_error("round " + key + " is not an object");
        scene_round_entry round;
        round.module = text(r, "module");
        auto items = r.find("items");
        // A round without an items array is kept with no items; problems then reports 0 items
        // instead of 10.
        if (items != r.end() && items->is_array())
            for (auto& it : *items) {
                if (!it.is_object()) throw std::runtime_error("round " + key + " has an item that is not an object");
                // The values must follow the field order of scene_item_entry. Swapping two of the
                // four floats would still compile and move or resize the item.
                round.items.push_back({text(it, "label"), text(it, "picture"), text(it, "inv"), number(it, "x"),
                                       number(it, "y"), number(it, "w"), number(it, "h")});
            }
        s.rounds[number_of_round] = std::move(round);
    }
    return s;
}

}  // namespace

// The result is never null; callers tell a failed load by a non-empty error().
std::shared_ptr<const scene_manifest> scene_manifest::load(const std::string& folder) {
    const std::string path = folder + "/" + FILE_NAME;
    std::ifstream in(path);
    if (!in) {
        auto m = std::make_shared<scene_manifest>();
        m->source_ = path;
        m->error_ = "cannot read " + path;
        return m;
    }
    // The false turns parse exceptions off, so bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        auto m = std::make_shared<scene_manifest>();
        m->source_ = path;
        m->error_ = path + " is not valid JSON";
        return m;
    }
    return parse(doc, path);
}

std::shared_ptr<const scene_manifest> scene_manifest::parse(const nlohmann::json& doc, const std::string& source) {
    auto m = std::make_shared<scene_manifest>();
    m->source_ = source;
    if (!doc.is_object()) {
        m->error_ = source + " does not hold an object of scenes";
        return m;
    }
    for (auto& [name, j] : doc.items()) {
        // This key is reserved for the flashlight pictures, so no scene can bear the name. An
        // absent or empty text leaves the default picture name in place.
        if (name == "flashlight") {
            if (auto d = text(j, "dark"); !d.empty()) m->flashlight_dark = d;
            if (auto c = text(j, "cursor"); !c.empty()) m->flashlight_cursor = c;
            continue;
        }
        // Each scene is caught on its own, so one bad entry leaves the others usable. The right
        // side is evaluated before scenes_ is touched, so a throw adds no empty scene there.
        try {
            m->scenes_[name] = read_scene(j);
        } catch (const std::exception& e) {
            m->malformed_[name] = e.what();
        }
    }
    return m;
}

// Null for an unknown scene and for a malformed one. The record belongs to the manifest, so the
// pointer is good only while the manifest lives.
const scene_entry* scene_manifest::scene(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<std::string> scene_manifest::problems(const std::string& scene_name,
                                                  const std::vector<expected_round>& rounds,
                                                  const engine::Assets& assets) const {
    // The first three checks each return a single line, because without a readable entry every
    // further complaint would only repeat the same cause.
    if (!error_.empty()) return {scene_name + ": " + error_};
    if (auto bad = malformed_.find(scene_name); bad != malformed_.end())
        return {scene_name + ": its entry in " + source_ + " cannot be read: " + bad->second};
    const scene_entry* s = scene(scene_name);
    if (!s) return {scene_name + ": no entry in " + source_};

    std::vector<std::string> out;
    auto need = [&](const std::string& picture, const std::string& what) {
        if (picture.empty())
            out.push_back(what + " names no picture");
        else if (!assets.has_picture(picture))
            out.push_back(what + ": missing picture " + picture);
    };
    need(s->backdrop, scene_name + " backdrop");
    bool night = false;
    for (auto& want : rounds) {
        const std::string where = scene_name + " round " + std::to_string(want.round);
        auto it = s->rounds.find(want.round);
        if (it == s->rounds.end()) {
            out.push_back(where + ": not in " + source_);
            continue;
        }
        // From here on faults are collected, not returned at once, so one call lists all that is
        // wrong with the round.
        const scene_round_entry& r = it->second;
        if (r.module != want.module)
            out.push_back(where + ": the file says \"" + r.module + "\", the rounds table \"" + want.module + "\"");
        if (r.items.size() != ITEMS)
            out.push_back(where + ": " + std::to_string(r.items.size()) + " items instead of " + std::to_string(ITEMS));
        // Walks the items the file holds, not the ten expected, so short and overlong lists are
        // both checked. Numbers count from 0, as in the clip names item_0, item_1 and so on.
        for (size_t k = 0; k < r.items.size(); ++k) {
            const auto& item = r.items[k];
            const std::string who = where + " item " + std::to_string(k) + " (" + item.label + ")";
            if (std::string bad = misplaced(item); !bad.empty()) out.push_back(who + " " + bad);
            need(item.picture, who);
            need(item.inv, who + " inventory");
        }
        // Follows the rounds table, not the file's module, so a round the file labels wrongly
        // still has its night pictures checked.
        night = night || want.module == "night";
    }
    if (night) {
        need(s->night, scene_name + " night backdrop");
        need(flashlight_dark, scene_name + " flashlight darkness");
        need(flashlight_cursor, scene_name + " flashlight cursor");
    }
    return out;
}

}  // namespace game
