/*
 * Turns the JSON manifests into a ShellArt: a palette plus a flat list of recipes that the baker
 * draws from. load_shell_art runs first and fills the palette; load_more_art then appends recipes
 * that share it. Structure, size, origin, scale and frame count are checked on loading, while a
 * painter's own settings stay as raw JSON in the recipe and are checked when the painter asks for
 * them. Errors are thrown, not returned.
 */
#include "manifest.h"

#include <fstream>
#include <stdexcept>

namespace baker {

namespace {
std::runtime_error err(const std::string& where, const std::string& what) {
    return std::runtime_error(where + ": " + what);
}
}  // namespace

// A leading # selects a literal, which skips the map; other text has to be a name added by
// load_shell_art. An error from parse_hex is thrown again with the manifest path in front.
Rgba Palette::operator()(const std::string& name) const {
    if (!name.empty() && name[0] == '#') {
        try {
            return parse_hex(name);
        } catch (const std::exception& e) {
            throw err(source, e.what());
        }
    }
    auto it = colours_.find(name);
    if (it == colours_.end()) throw err(source, "no palette colour \"" + name + "\"");
    return it->second;
}

std::string Recipe::str(const std::string& key) const {
    // contains() has to come first: on a const nlohmann::json, operator[] with a missing key is
    // undefined behaviour, not an exception or a null.
    if (!params.contains(key) || !params[key].is_string())
        throw err(palette->source, "picture \"" + name + "\" wants a string \"" + key + "\"");
    return params[key].get<std::string>();
}

double Recipe::num(const std::string& key) const {
    if (!params.contains(key) || !params[key].is_number())
        throw err(palette->source, "picture \"" + name + "\" wants a number \"" + key + "\"");
    return params[key].get<double>();
}

// The fallback covers a missing key alone. A key that is present with the wrong type, such as
// "glow": "big", goes through the strict num() and throws.
double Recipe::num(const std::string& key, double fallback) const {
    if (!params.contains(key)) return fallback;
    return num(key);
}

Rgba Recipe::colour(const std::string& key) const { return (*palette)(str(key)); }

namespace {

// Validates one entry and copies its whole object into params, so painters can read keys not known
// here. `palette` is left null for read_pictures to set, and `frames` stays 0 unless the entry
// comes from "sequences".
Recipe read_recipe(const std::string& path, const std::string& name, const nlohmann::json& v, bool sequence) {
    const std::string what = "picture \"" + name + "\"";
    if (!v.is_object()) throw err(path, what + " is not an object");
    Recipe s;
    s.name = name;
    s.params = v;
    if (!v.contains("kind") || !v["kind"].is_string()) throw err(path, what + " wants a string \"kind\"");
    s.kind = v["kind"].get<std::string>();
    if (!v.contains("size") || !v["size"].is_array() || v["size"].size() != 2 || !v["size"][0].is_number() ||
        !v["size"][1].is_number())
        throw err(path, what + " wants \"size\": [width, height] in stage units");
    s.w = v["size"][0].get<double>();
    s.h = v["size"][1].get<double>();
    if (s.w <= 0 || s.h <= 0 || s.w > 2000 || s.h > 2000) throw err(path, what + " has a bad size");
    std::string o = v.value("origin", std::string("c"));
    if (o == "c")
        s.origin = Origin::Centre;
    else if (o == "tl")
        s.origin = Origin::TopLeft;
    else if (o == "tc")
        s.origin = Origin::TopCentre;
    else
        throw err(path, what + " has origin \"" + o + "\" (want c, tl or tc)");
    if (v.contains("scale")) {
        if (!v["scale"].is_number_integer() || v["scale"].get<int>() < 1 || v["scale"].get<int>() > 4)
            throw err(path, what + " wants an integer \"scale\" from 1 to 4");
        s.scale = v["scale"].get<int>();
    }
    if (v.contains("trim")) {
        if (!v["trim"].is_boolean()) throw err(path, what + " wants true or false for \"trim\"");
        s.trim = v["trim"].get<bool>();
    }
    if (sequence) {
        // The upper limit of 99 fits the two-digit frame numbers that main builds; a sequence of
        // one frame is refused.
        if (!v.contains("frames") || !v["frames"].is_number_integer() || v["frames"].get<int>() < 2 ||
            v["frames"].get<int>() > 99)
            throw err(path, "sequence \"" + name + "\" wants an integer \"frames\" from 2 to 99");
        s.frames = v["frames"].get<int>();
    }
    return s;
}

}  // namespace

namespace {

void read_pictures(const std::string& path, const nlohmann::json& j, ShellArt& art) {
    for (const char* group : {"pictures", "sequences"}) {
        if (!j.contains(group)) continue;
        if (!j[group].is_object()) throw err(path, std::string("\"") + group + "\" is not an object");
        // nlohmann::json keeps object keys sorted, so within a group the recipes arrive in
        // alphabetical order rather than in the order of the file.
        for (auto& [name, v] : j[group].items()) {
            // Equal keys inside one object are already merged by the parser, so this catches a
            // name used in both groups or in two manifests.
            for (const Recipe& known : art.pictures)
                if (known.name == name) throw err(path, "picture \"" + name + "\" is named twice");
            art.pictures.push_back(read_recipe(path, name, v, std::string(group) == "sequences"));
            art.pictures.back().palette = &art.palette;
        }
    }
}

}  // namespace

nlohmann::json read_manifest(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing manifest " + path);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw err(path, e.what());
    }
    return j;
}

void load_shell_art(const std::string& path, ShellArt& art) {
    const nlohmann::json j = read_manifest(path);
    art.palette.source = path;
    if (!j.is_object() || !j.contains("palette") || !j.at("palette").is_object())
        throw err(path, "wants an object \"palette\" of name -> \"#rrggbb\"");
    for (auto& [name, v] : j.at("palette").items()) {
        if (!v.is_string()) throw err(path, "palette colour \"" + name + "\" is not a string");
        try {
            art.palette.add(name, parse_hex(v.get<std::string>()));
        } catch (const std::exception& e) {
            throw err(path, "palette colour \"" + name + "\": " + e.what());
        }
    }
    read_pictures(path, j, art);
    if (art.pictures.empty()) throw err(path, "names no pictures");
}

void load_more_art(const std::string& path, ShellArt& art) {
    const nlohmann::json j = read_manifest(path);
    if (!j.is_object()) throw err(path, "wants an object with \"pictures\" and/or \"sequences\"");
    if (j.contains("palette")) throw err(path, "has a palette of its own; colours live in shell_art.json");
    // `art` already holds earlier pictures, so an empty() test like the one in load_shell_art
    // would not notice a manifest that adds nothing; comparing the counts does.
    const size_t before = art.pictures.size();
    read_pictures(path, j, art);
    if (art.pictures.size() == before) throw err(path, "names no pictures");
}

}  // namespace baker
