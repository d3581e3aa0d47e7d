/*
 * Reads the scene manifests, turns the pictures they name into outlines, measures the placed
 * objects and refuses a round that breaks a layout or likeness rule. load() drives it:
 * read_scene() parses one file, decode() and measure() give each object its picture and box, and
 * check_round() throws at the first broken rule. load() must have run before the rest is of use,
 * since it fills the scenes, pictures, backdrop caches and prop counters that the const methods
 * look up. add_recipes() and write_runtime() then walk the same rounds, one to list the pictures
 * to bake and the other to tell the game about them, and the names from item_picture() and
 * inv_picture() tie the two together.
 */
#include "scene_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "draw.h"
#include "emoji.h"
#include "game/art/bar_geometry.h"
#include "game/shell/rounds_table.h"
#include "scene_checks.h"

namespace baker {

namespace fs = std::filesystem;

namespace {

// The stage and the parts of it that the HUD bars cover, as the game lays them out.
namespace bars = game::art;
constexpr double kStageW = bars::STAGE_W, kStageH = bars::STAGE_H;
// These four limits hold for an item's whole measured bounds, not just its centre, so
// check_round() compares the edges of the box with them.
constexpr double kItemTop = bars::TOP_BAR_BOTTOM + bars::ITEM_MARGIN;
constexpr double kItemBottom = bars::BOTTOM_BAR_TOP - bars::ITEM_MARGIN;
constexpr double kItemLeft = bars::ITEM_MARGIN, kItemRight = bars::STAGE_W - bars::ITEM_MARGIN;
// Alpha from which a pixel counts as part of the object (its soft rim does not).
constexpr int kSolid = 64;

// Returns the exception instead of throwing it, so that callers write "throw err(...)" and the
// compiler can see that the path ends there.
std::runtime_error err(const std::string& where, const std::string& what) {
    return std::runtime_error(where + ": " + what);
}

double num(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_number()) throw err(where, std::string("wants a number \"") + key + "\"");
    return j[key].get<double>();
}

// Only a missing key gives the fallback; a key that is present but not a number is still an error,
// so a typing slip in a manifest does not quietly turn into the default.
double num_or(const nlohmann::json& j, const char* key, double fallback, const std::string& where) {
    return j.contains(key) ? num(j, key, where) : fallback;
}

std::string str(const nlohmann::json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) throw err(where, std::string("wants a string \"") + key + "\"");
    return j[key].get<std::string>();
}

// A missing key keeps the fallback. A bad hex string is caught and thrown again with the key and
// its place in the manifest, which parse_hex() is not given.
Rgba colour(const nlohmann::json& j, const char* key, const Rgba& fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    try {
        return parse_hex(str(j, key, where));
    } catch (const std::runtime_error& e) {
        throw err(where, std::string("\"") + key + "\": " + e.what());
    }
}

// Never returns Cut::None: an unknown word throws. A cut other than None therefore means that the
// manifest gave a "half", and check_round() relies on that.
Cut parse_cut(const std::string& s, const std::string& where) {
    if (s == "left") return Cut::Left;
    if (s == "right") return Cut::Right;
    if (s == "top") return Cut::Top;
    if (s == "bottom") return Cut::Bottom;
    throw err(where, "\"half\" is \"" + s + "\" (want left, right, top or bottom)");
}

const char* cut_name(Cut c) {
    switch (c) {
        case Cut::Left:
            return "left";
        case Cut::Right:
            return "right";
        case Cut::Top:
            return "top";
        case Cut::Bottom:
            return "bottom";
        default:
            return "";
    }
}

// Gives the half that completes a picture; check_round() uses it to match the two partners of a
// split round. None stays None.
Cut opposite(Cut c) {
    switch (c) {
        case Cut::Left:
            return Cut::Right;
        case Cut::Right:
            return Cut::Left;
        case Cut::Top:
            return Cut::Bottom;
        case Cut::Bottom:
            return Cut::Top;
        default:
            return Cut::None;
    }
}

const std::set<std::string> kModules = {"normal", "night", "silhouette", "sameitems", "splititems"};

}  // namespace

// Works on the outline instead of the pixels: the corners of each row or column span go through
// the same steps as in draw_placed(), first shifted to the content's centre, then scaled and
// mirrored, then turned. The two must stay in step or boxes will not fit what is drawn. With a
// content 200 px high and h = 50, k is 0.25, so a point 40 px right of the centre lands at (10,
// 0), and at (0, 10) after a turn of 90 degrees. e.content.h must not be 0, which decode() ensures
// by refusing empty pictures.
Box measure(const SceneEmoji& e, double h, double rot, bool flip, Cut cut) {
    const double k = h / e.content.h;
    // The centre of the uncut content is the origin of the box and also the line of the cut, so
    // both halves of a picture are measured from the same point.
    const double ccx = e.content.x + e.content.w / 2.0, ccy = e.content.y + e.content.h / 2.0;
    const double a = rot * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    std::vector<std::pair<double, double>> pts;
    auto add = [&](double px, double py) {
        double x = (px - ccx) * k, y = (py - ccy) * k;
        // Mirroring comes after the cut, which is made in the picture's own pixels: a flipped
        // "left" half shows the picture's left part, now lying on the right.
        if (flip) x = -x;
        pts.push_back({x * ca - y * sa, x * sa + y * ca});
    };
    const int w = int(e.row_l.size() ? e.col_t.size() : 0), hh = int(e.row_l.size());
    // A cut down the middle shortens rows and a cut across it shortens columns, so each kind of
    // cut uses the spans it can trim directly. An uncut picture could use either and takes the
    // rows.
    if (cut == Cut::None || cut == Cut::Left || cut == Cut::Right) {
        for (int r = 0; r < hh; ++r) {
            // The stored index is that of the last solid pixel, so 1 is added to reach its far
            // edge: a row from 10 to 19 spans 10 to 20, ten pixels wide.
            double l = e.row_l[size_t(r)], rr = e.row_r[size_t(r)] + 1.0;
            if (e.row_l[size_t(r)] < 0) continue;
            if (cut == Cut::Left) rr = std::min(rr, ccx);
            if (cut == Cut::Right) l = std::max(l, ccx);
            // Drops a row that lies wholly in the other half. With the centre at 128, a row from
            // 140 to 200 cut to the left half gets rr = 128, which is below l = 140, and adds no
            // points.
            if (rr <= l) continue;
            add(l, r);
            add(l, r + 1);
            add(rr, r);
            add(rr, r + 1);
        }
    } else {
        for (int c = 0; c < w; ++c) {
            double t = e.col_t[size_t(c)], b = e.col_b[size_t(c)] + 1.0;
            if (e.col_t[size_t(c)] < 0) continue;
            if (cut == Cut::Top) b = std::min(b, ccy);
            if (cut == Cut::Bottom) t = std::max(t, ccy);
            if (b <= t) continue;
            add(c, t);
            add(c + 1, t);
            add(c, b);
            add(c + 1, b);
        }
    }
    Box box;
    // Nothing solid is left, so the box stays all zero; for an item, check_round() then refuses it
    // as too small.
    if (pts.empty()) return box;
    box.x0 = box.y0 = 1e9;
    box.x1 = box.y1 = -1e9;
    for (auto& [x, y] : pts) {
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    // The lowest slice of the outline is where the object touches the surface.
    const double foot_top = box.y1 - std::max(2.0, box.h() * 0.12);
    // The slice is 12 % of the height but at least 2 units, so that a low object still gets a
    // foot: 50 units tall gives 6, 10 units tall gives 2. The point at box.y1 itself always falls
    // inside it, so foot0 and foot1 do not keep their starting values.
    box.foot0 = 1e9;
    box.foot1 = -1e9;
    for (auto& [x, y] : pts)
        if (y >= foot_top) {
            box.foot0 = std::min(box.foot0, x);
            box.foot1 = std::max(box.foot1, x);
        }
    return box;
}

// The recipe and the runtime file both take the name from here, so a change reaches both at once.
// Item 4 of round 3 in scene "level2" is "level2_r3_item_4".
std::string item_picture(const Scene& s, const Round& r, size_t k) {
    return s.id + "_r" + std::to_string(r.number) + "_item_" + std::to_string(k);
}

// In a "sameitems" round the second half of the list repeats the first, so ten items need five
// pictures. The partners of a split round are different halves and keep one each.
size_t inv_count(const Round& r) { return r.module == "sameitems" ? r.items.size() / 2 : r.items.size(); }

// The remainder sends both partners of a "sameitems" round to one picture: with ten items, item 7
// uses number 2, as item 2 does. In other rounds k stays as it is. The round must not be empty, or
// the remainder would divide by zero; check_round() demands ten items.
std::string inv_picture(const Scene& s, const Round& r, size_t k) {
    return s.id + "_r" + std::to_string(r.number) + "_inv_" + std::to_string(k % inv_count(r));
}

// Decodes a picture on first use and hands out the stored one after that. Each entry lives in its
// own heap block, so the pointers kept in Placed::emoji stay valid while the map grows. The
// argument `where` serves only the error text.
const SceneEmoji& SceneLibrary::decode(const std::string& code, const std::string& where) {
    auto it = emoji_.find(code);
    if (it != emoji_.end()) return *it->second;
    // Some pictures carry the emoji presentation selector in their file name.
    std::string file;
    for (const std::string& f : {code, code + "-fe0f"})
        if (fs::exists(fs::path(emoji_dir_) / (f + ".webp"))) {
            file = f;
            break;
        }
    if (file.empty()) throw err(where, "no Fluent picture for code point \"" + code + "\" in " + emoji_dir_);
    auto e = std::make_unique<SceneEmoji>();
    e->file = file;
    e->surf = decode_webp((fs::path(emoji_dir_) / (file + ".webp")).string());
    e->content = alpha_bounds(e->surf.get(), 8);
    if (e->content.empty()) throw err(where, "Fluent picture " + file + " is empty");
    cairo_surface_t* s = e->surf.get();
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    // The value -1 marks a row or column without a solid pixel, and measure() skips those.
    e->row_l.assign(size_t(h), -1);
    e->row_r.assign(size_t(h), -1);
    e->col_t.assign(size_t(w), -1);
    e->col_b.assign(size_t(w), -1);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(px + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            // The top byte of an ARGB32 pixel is its alpha. The test leaves out 64 itself, so 65
            // is the lowest alpha that counts.
            if (int(row[x] >> 24) <= kSolid) continue;
            // The scan runs left to right and top to bottom, so the first hit fixes the left or
            // top end, while each later hit moves the right or bottom end along.
            if (e->row_l[size_t(y)] < 0) e->row_l[size_t(y)] = x;
            e->row_r[size_t(y)] = x;
            if (e->col_t[size_t(x)] < 0) e->col_t[size_t(x)] = y;
            e->col_b[size_t(x)] = y;
        }
    }
    e->mean = mean_lab(s);
    return *emoji_.emplace(code, std::move(e)).first->second;
}

// Looks up without decoding, so it finds only the codes that load() came across, under the
// spelling used there and without the "-fe0f" that the file name may carry.
const SceneEmoji& SceneLibrary::emoji(const std::string& code) const {
    auto it = emoji_.find(code);
    if (it == emoji_.end()) throw std::runtime_error("scene emoji \"" + code + "\" was not loaded");
    return *it->second;
}

// The reference points into scenes_, which grows while load() reads, so take it only after load()
// has returned.
const Scene& SceneLibrary::scene(const std::string& id) const {
    for (const Scene& s : scenes_)
        if (s.id == id) return s;
    throw std::runtime_error("no scene \"" + id + "\"");
}

// Builds the scene in a local variable and adds it to scenes_ as the very last step, so a manifest
// that fails a check leaves no half-read scene behind. The file name without its extension becomes
// the id, which must equal the level name in the game's rounds table.
void SceneLibrary::read_scene(const std::string& path) {
    nlohmann::json j = read_manifest(path);
    Scene s;
    s.source = path;
    s.id = fs::path(path).stem().string();
    if (!j.is_object()) throw err(path, "is not an object");
    s.title = str(j, "title", path);
    if (!j.contains("backdrop") || !j["backdrop"].is_object()) throw err(path, "wants an object \"backdrop\"");
    s.backdrop = j["backdrop"];
    s.painter = str(s.backdrop, "painter", path + ": backdrop");
    s.night = j.contains("night");
    if (s.night) {
        if (!j["night"].is_object()) throw err(path, "\"night\" is not an object");
        // The night settings are copied into the backdrop object, so that a painter handed the
        // backdrop finds them there too.
        s.backdrop["night"] = j["night"];
    }
    if (j.contains("light")) {
        const auto& l = j["light"];
        const std::string where = path + ": light";
        // The strength of each wash comes from its own alpha key, which falls back to 0: a "top"
        // colour without "top_alpha" has no visible effect.
        s.light.top = colour(l, "top", s.light.top, where).alpha(num_or(l, "top_alpha", 0, where));
        s.light.bottom = colour(l, "bottom", s.light.bottom, where).alpha(num_or(l, "bottom_alpha", 0, where));
        s.light.shadow = colour(l, "shadow", s.light.shadow, where);
        s.light.far = colour(l, "far", s.light.far, where).alpha(num_or(l, "far_alpha", 0, where));
        s.light.shadow_alpha = num_or(l, "shadow_alpha", s.light.shadow_alpha, where);
        s.light.cast_dx = num_or(l, "cast_dx", s.light.cast_dx, where);
        s.light.cast_dy = num_or(l, "cast_dy", s.light.cast_dy, where);
        // The hit test ignores pixels under 90/255; the shadow must stay below that.
        if (s.light.shadow_alpha <= 0 || s.light.shadow_alpha > 0.33)
            throw err(where, "\"shadow_alpha\" must be above 0 and at most 0.33");
    }
    if (!j.contains("decor") || !j["decor"].is_array()) throw err(path, "wants an array \"decor\"");
    for (size_t i = 0; i < j["decor"].size(); ++i) {
        const auto& d = j["decor"][i];
        const std::string where = path + ": decor " + std::to_string(i);
        Decor dc;
        dc.code = str(d, "emoji", where);
        dc.x = num(d, "x", where);
        dc.y = num(d, "y", where);
        dc.obj.h = num(d, "h", where);
        dc.obj.rot = num_or(d, "rot", 0, where);
        dc.obj.flip = d.value("flip", false);
        dc.layer = d.value("layer", std::string("mid"));
        dc.front = d.value("front", false);
        if (dc.layer != "far" && dc.layer != "mid" && dc.layer != "near")
            throw err(where, "layer \"" + dc.layer + "\" (want far, mid or near)");
        if (dc.obj.h < 4 || dc.obj.h > 400) throw err(where, "has a bad height");
        dc.obj.emoji = &decode(dc.code, where);
        // Decor is measured whole, since only items can be cut.
        dc.obj.box = measure(*dc.obj.emoji, dc.obj.h, dc.obj.rot, dc.obj.flip, Cut::None);
        s.decor.push_back(std::move(dc));
    }
    if (!j.contains("rounds") || !j["rounds"].is_array()) throw err(path, "wants an array \"rounds\"");
    for (const auto& rj : j["rounds"]) {
        Round r;
        r.number = int(num(rj, "round", path + ": a round"));
        const std::string rwhere = s.id + " round " + std::to_string(r.number);
        r.module = str(rj, "module", rwhere);
        if (!kModules.count(r.module)) throw err(rwhere, "has unknown module \"" + r.module + "\"");
        // The game's rounds table decides which scene and mode a round is; the manifest must agree.
        if (r.number < 1 || r.number > int(game::ROUNDS.size()))
            throw err(rwhere, "is not one of rounds 1 to " + std::to_string(game::ROUNDS.size()));
        // Round n sits at index n - 1. The range check above has to come first, or a wrong number
        // would read outside the table.
        if (const game::round_row& row = game::ROUNDS[size_t(r.number - 1)];
            s.id != row.level || r.module != row.module)
            throw err(rwhere, "is played on " + std::string(row.level) + " as \"" + row.module +
                                  "\" in the game's rounds table");
        if (!rj.contains("items") || !rj["items"].is_array()) throw err(rwhere, "wants an array \"items\"");
        for (size_t k = 0; k < rj["items"].size(); ++k) {
            const auto& ij = rj["items"][k];
            const std::string where = rwhere + " item " + std::to_string(k);
            Item it;
            it.label = str(ij, "label", where);
            it.code = str(ij, "emoji", where);
            it.x = num(ij, "x", where);
            it.y = num(ij, "y", where);
            it.obj.h = num(ij, "h", where);
            it.obj.rot = num_or(ij, "rot", 0, where);
            it.obj.flip = ij.value("flip", false);
            // Without a "half" the cut stays None. Whether the round's module allows or demands
            // one is left to check_round(), which sees the round as a whole.
            if (ij.contains("half")) it.obj.cut = parse_cut(str(ij, "half", where), where);
            // This is a coarse limit on the height before turning and cutting. The size the player
            // sees is tested in check_round() on the measured box.
            if (it.obj.h <= 0 || it.obj.h > 300) throw err(where, "(" + it.label + ") has a bad height");
            it.obj.emoji = &decode(it.code, where);
            // The box is that of the visible half if there is a cut, so the item's x and y mean
            // the centre of what is shown, not of the full picture.
            it.obj.box = measure(*it.obj.emoji, it.obj.h, it.obj.rot, it.obj.flip, it.obj.cut);
            r.items.push_back(std::move(it));
        }
        s.rounds.push_back(std::move(r));
    }
    // Runs once the whole scene is read, because the visibility check needs the scene's front
    // decor as well as the round's own items.
    for (const Round& r : s.rounds) check_round(s, r);
    // A decor piece that looks like an item would make the player click the wrong one; the
    // backdrop is the same in both rounds of a scene, so no round's items may have a twin there.
    for (const Round& r : s.rounds)
        for (size_t k = 0; k < r.items.size(); ++k)
            for (const Decor& d : s.decor)
                if (looks_alike(d.code, r.items[k].code))
                    throw err(s.id + " round " + std::to_string(r.number) + " item " + std::to_string(k) + " (" +
                                  r.items[k].label + ")",
                              "looks like the decor picture " + d.code + " at " + std::to_string(int(d.x)) + "," +
                                  std::to_string(int(d.y)) + "; the player would click the wrong one");
    scenes_.push_back(std::move(s));
}

// Throws at the first broken rule, with the cheap tests on boxes before the look at the pixels. In
// paired rounds items 0 to 4 are the kinds and items 5 to 9 their partners in the same order, so k
// and k + 5 belong together.
void SceneLibrary::check_round(const Scene& s, const Round& r) const {
    const std::string rwhere = s.id + " round " + std::to_string(r.number);
    // The count comes first because the pair checks below index up to item 9 without testing the
    // size again.
    if (r.items.size() != 10) throw err(rwhere, "has " + std::to_string(r.items.size()) + " items (want exactly 10)");
    auto where = [&](size_t k) { return rwhere + " item " + std::to_string(k) + " (" + r.items[k].label + ")"; };
    for (size_t k = 0; k < r.items.size(); ++k) {
        const Item& it = r.items[k];
        const Box& b = it.obj.box;
        // Both sides count, whichever way the item lies: 28 x 110 passes, 24 x 90 fails on its
        // short side and 40 x 120 on its long one.
        if (std::min(b.w(), b.h()) < kItemMinSide || std::max(b.w(), b.h()) > kItemMaxSide)
            throw err(where(k), "is " + std::to_string(int(b.w())) + " x " + std::to_string(int(b.h())) +
                                    " units (want " + std::to_string(int(kItemMinSide)) + " to " +
                                    std::to_string(int(kItemMaxSide)) + " on the long side, at least " +
                                    std::to_string(int(kItemMinSide)) + " on the short side)");
        // The item's position is the centre of its box, so each edge lies half a side away. The
        // box's own x0 and y0 cannot be used here, as they are relative to the centre of the
        // unturned picture.
        const double x0 = it.x - b.w() / 2, x1 = it.x + b.w() / 2, y0 = it.y - b.h() / 2, y1 = it.y + b.h() / 2;
        if (y0 < kItemTop || y1 > kItemBottom || x0 < kItemLeft || x1 > kItemRight)
            throw err(where(k), "reaches " + std::to_string(int(x0)) + ".." + std::to_string(int(x1)) + " x " +
                                    std::to_string(int(y0)) + ".." + std::to_string(int(y1)) +
                                    " (items stay inside x " + std::to_string(int(kItemLeft)) + ".." +
                                    std::to_string(int(kItemRight)) + " and y " + std::to_string(int(kItemTop)) + ".." +
                                    std::to_string(int(kItemBottom)) + ", clear of the bars)");
        // True when just one of the two holds, so a split round needs a half on each item and
        // other rounds must have none.
        if ((r.module == "splititems") != (it.obj.cut != Cut::None))
            throw err(where(k), r.module == "splititems" ? "wants a \"half\"" : "has a \"half\" outside a split round");
    }
    // Items are drawn in order; a later one may cover an earlier one only a little.
    for (size_t a = 0; a < r.items.size(); ++a)
        for (size_t b = a + 1; b < r.items.size(); ++b) {
            // Compares bounding boxes. An item of 60 x 60 at (300, 300) and one of 40 x 40 at
            // (340, 300) overlap by 10 x 40 = 400, more than 20 % of the smaller area (320), so
            // the later one is refused. At x = 342 the overlap is 8 x 40 = 320, which just passes.
            const Item &p = r.items[a], &q = r.items[b];
            double ox = std::min(p.x + p.obj.box.w() / 2, q.x + q.obj.box.w() / 2) -
                        std::max(p.x - p.obj.box.w() / 2, q.x - q.obj.box.w() / 2);
            double oy = std::min(p.y + p.obj.box.h() / 2, q.y + q.obj.box.h() / 2) -
                        std::max(p.y - p.obj.box.h() / 2, q.y - q.obj.box.h() / 2);
            // Zero or less means that the boxes only touch or lie apart. Without this test two
            // negative overlaps would multiply to a positive area.
            if (ox <= 0 || oy <= 0) continue;
            double smaller = std::min(p.obj.box.w() * p.obj.box.h(), q.obj.box.w() * q.obj.box.h());
            if (ox * oy > 0.2 * smaller) throw err(where(b), "covers too much of item " + std::to_string(a));
        }
    // The pair test above takes two boxes at a time; this one adds up what front decor and later
    // items hide together, so several small overlaps can still fail an item.
    for (size_t k = 0; k < r.items.size(); ++k)
        if (const double v = visible_share(s, r, k); v < kItemMinVisible)
            throw err(where(k), "shows " + std::to_string(int(std::lround(100 * v))) + " % of itself (want at least " +
                                    std::to_string(int(std::lround(100 * kItemMinVisible))) +
                                    " % left uncovered by front decor and later items)");
    // Two different items that read as one thing would leave the player guessing which is meant.
    for (size_t a = 0; a < r.items.size(); ++a)
        for (size_t b = a + 1; b < r.items.size(); ++b) {
            // Partners are meant to look alike, so the pair k and k + 5 is exempt; the other
            // combinations in these rounds are still compared.
            const bool pair = (r.module == "sameitems" || r.module == "splititems") && b == a + 5;
            if (!pair && looks_alike(r.items[a].code, r.items[b].code))
                throw err(where(b), "looks like item " + std::to_string(a) + " (" + r.items[a].label + ")");
        }
    if (r.module == "sameitems" || r.module == "splititems") {
        std::set<std::string> kinds;
        for (size_t k = 0; k < 5; ++k) {
            const Item &p = r.items[k], &q = r.items[k + 5];
            if (p.code != q.code) throw err(where(k + 5), "must be the same picture as item " + std::to_string(k));
            if (!kinds.insert(p.code).second) throw err(where(k), "repeats a kind of this round");
            // For a split pair the same picture is not enough: if item 2 is the left half, item 7
            // must be the right one, or the two would not make a whole.
            if (r.module == "splititems" && q.obj.cut != opposite(p.obj.cut))
                throw err(where(k + 5), std::string("must be the ") + cut_name(opposite(p.obj.cut)) +
                                            " half to match item " + std::to_string(k));
            // Measured between the centres, in stage units. Partners 120 apart in x and 160 in y
            // are exactly 200 apart, which is just enough.
            double d = std::hypot(p.x - q.x, p.y - q.y);
            if (d < 200) throw err(where(k + 5), "is too close to its partner, item " + std::to_string(k));
        }
    } else {
        std::set<std::string> seen;
        for (size_t k = 0; k < r.items.size(); ++k)
            if (!seen.insert(r.items[k].code).second) throw err(where(k), "repeats a picture of this round");
    }
}

// A missing folder is not an error: it returns false with no scenes read, and add_recipes() and
// write_runtime() do nothing while there are none. The picture folder is stored first because
// decode() reads it from the member.
bool SceneLibrary::load(const std::string& dir, const std::string& emoji_dir) {
    emoji_dir_ = emoji_dir;
    if (!fs::is_directory(dir)) return false;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string n = entry.path().filename().string();
        if (n.rfind("level", 0) == 0 && entry.path().extension() == ".json") files.push_back(entry.path().string());
    }
    // A directory is listed in no fixed order, so sorting keeps the order of scenes, recipes and
    // output the same from run to run. The order is that of text: "level10" comes before "level2".
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) read_scene(f);
    // The torch of the night rounds' pointer.
    if (!scenes_.empty()) decode("1f526", dir);
    // One set serves all scenes, since a round number stands for a single row in the game's rounds
    // table.
    std::set<int> numbers;
    for (const Scene& s : scenes_) {
        for (const Round& r : s.rounds)
            if (!numbers.insert(r.number).second)
                throw err(s.source, "round " + std::to_string(r.number) + " is also given by another scene");
        bool night_round = false;
        for (const Round& r : s.rounds) night_round = night_round || r.module == "night";
        if (night_round && !s.night) throw err(s.source, "has a night round but no \"night\" settings");
        // Both entries are made here, before any painter runs, so that later calls only look them
        // up and the maps no longer change. They sit behind pointers because neither a once_flag
        // nor an atomic can be copied or moved.
        cache_.emplace(s.id, std::make_unique<Cache>());
        props_.emplace(s.id, std::make_unique<std::atomic<int>>(0));
    }
    return true;
}

// A recipe names its scene, round and item by id and number instead of by pointer, so the painter
// looks them up again through the library. It does hold a pointer to art.palette, so `art` must
// stay where it is while the recipes are in use.
void SceneLibrary::add_recipes(ShellArt& art) const {
    auto add = [&](const std::string& name, const std::string& kind, double w, double h, Origin o,
                   nlohmann::json params) {
        Recipe s;
        s.name = name;
        s.kind = kind;
        s.w = w;
        s.h = h;
        s.origin = o;
        s.params = std::move(params);
        s.palette = &art.palette;
        art.pictures.push_back(std::move(s));
    };
    if (scenes_.empty()) return;
    // Listed biggest first so the long ones start early and the night pictures find their day done.
    add("flashlight_dark", "flashlight_dark", 218, 218, Origin::Centre, {});  // the hole with its rim
    for (const Scene& s : scenes_)
        add(s.id + "_bg", "scene_backdrop", kStageW, kStageH, Origin::TopLeft, {{"scene", s.id}});
    for (const Scene& s : scenes_)
        if (s.night) add(s.id + "_night", "scene_night", kStageW, kStageH, Origin::TopLeft, {{"scene", s.id}});
    for (const Scene& s : scenes_)
        for (const Round& r : s.rounds) {
            for (size_t k = 0; k < r.items.size(); ++k) {
                const Box& b = r.items[k].obj.box;
                // The size is that of the measured box alone; the margin that render_object() adds
                // for shadows is not part of it.
                add(item_picture(s, r, k), "scene_item", b.w(), b.h(), Origin::Centre,
                    {{"scene", s.id}, {"round", r.number}, {"item", k}});
            }
            // Runs over the distinct pictures only, so a "sameitems" round bakes five, matching
            // the names that inv_picture() gives to all ten items.
            for (size_t k = 0; k < inv_count(r); ++k)
                add(inv_picture(s, r, k), "scene_inv", 60, 60, Origin::Centre,
                    {{"scene", s.id}, {"round", r.number}, {"item", k}});
        }
    add("cursor_flashlight", "cursor_flashlight", 56, 56, Origin::Centre, {});
    // Acts on the recipe added last, so it has to follow the cursor's add() directly.
    art.pictures.back().trim = false;
}

// Uses ordered_json so that keys come out in the order they are set here, not sorted by name.
void SceneLibrary::write_runtime(const std::string& out) const {
    if (scenes_.empty()) return;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Scene& s : scenes_) {
        nlohmann::ordered_json sj;
        sj["title"] = s.title;
        sj["backdrop"] = s.id + "_bg";
        if (s.night) sj["night"] = s.id + "_night";
        nlohmann::ordered_json rounds = nlohmann::ordered_json::object();
        for (const Round& r : s.rounds) {
            nlohmann::ordered_json rj;
            rj["module"] = r.module;
            rj["items"] = nlohmann::ordered_json::array();
            for (size_t k = 0; k < r.items.size(); ++k) {
                const Item& it = r.items[k];
                nlohmann::ordered_json ij;
                ij["label"] = it.label;
                ij["picture"] = item_picture(s, r, k);
                ij["inv"] = inv_picture(s, r, k);
                // Positions and sizes are rounded to whole stage units for the game, while the
                // checks at load used the exact values.
                ij["x"] = std::lround(it.x);
                ij["y"] = std::lround(it.y);
                ij["w"] = std::lround(it.obj.box.w());
                ij["h"] = std::lround(it.obj.box.h());
                // The key is written for cut items only, so its absence means a whole picture.
                if (it.obj.cut != Cut::None) ij["half"] = cut_name(it.obj.cut);
                rj["items"].push_back(ij);
            }
            rounds[std::to_string(r.number)] = rj;
        }
        sj["rounds"] = rounds;
        j[s.id] = sj;
    }
    fs::create_directories(out);
    const std::string path = (fs::path(out) / "scenes.json").string();
    std::ofstream f(path);
    f << j.dump(1) << "\n";
    // One check after writing covers both cases: a file that could not be opened leaves the stream
    // in a failed state, and the write does not clear it.
    if (!f) throw std::runtime_error("cannot write " + path);
}

// The counter is atomic, so painters working at the same time lose no counts. A scene that load()
// did not register makes at() throw.
void SceneLibrary::count_props(const Scene& s, int n) const { *props_.at(s.id) += n; }

// Gives the tally so far, so read it after the scene has been painted; before that it is 0.
int SceneLibrary::painted_props(const Scene& s) const { return props_.at(s.id)->load(); }

// The first caller paints and others asking for the same scene wait for it, then share the result.
// Only that first `paint` is run; a function passed later is ignored. If it throws, the scene does
// not count as painted and the next caller tries again.
Surface SceneLibrary::day_backdrop(const Scene& s, BackdropFn paint) const {
    Cache& c = *cache_.at(s.id);
    std::call_once(c.once, [&] { c.surf = paint(*this, s); });
    // Each caller gets its own copy to finish and hand over.
    cairo_surface_t* src = c.surf.get();
    Surface copy = make_surface(cairo_image_surface_get_width(src), cairo_image_surface_get_height(src));
    cairo_t* cr = cairo_create(copy.get());
    // SOURCE replaces the pixels, alpha included, so the copy matches the cached picture instead
    // of being blended over what the new surface holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}

}  // namespace baker
