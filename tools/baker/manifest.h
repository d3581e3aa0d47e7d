#pragma once
// assets/shell_art.json: the palette and every picture and sequence to bake, each with the
// painter ("kind") that draws it, its size in stage units, its origin and its own settings.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "color.h"
#include "surface.h"

namespace baker {

class Palette {
public:
    void add(const std::string& name, Rgba c) { colours_[name] = c; }
    // A palette name or a "#rrggbb" literal.
    Rgba operator()(const std::string& name) const;
    std::string source;  // manifest path, for messages

private:
    std::map<std::string, Rgba> colours_;
};

struct Recipe {
    std::string name;
    std::string kind;
    double w = 0, h = 0;
    Origin origin = Origin::Centre;
    int scale = 2;
    int frames = 0;    // 0 for a single picture, else the length of a sequence
    bool trim = true;  // crop to the visible pixels
    nlohmann::json params;
    const Palette* palette = nullptr;

    // Settings of this picture; a missing or mistyped one throws a message naming it.
    std::string str(const std::string& key) const;
    double num(const std::string& key) const;
    double num(const std::string& key, double fallback) const;
    Rgba colour(const std::string& key) const;
};

// Recipes point at the palette, so the whole thing stays where it was loaded.
struct ShellArt {
    ShellArt() = default;
    ShellArt(const ShellArt&) = delete;
    ShellArt& operator=(const ShellArt&) = delete;
    Palette palette;
    std::vector<Recipe> pictures;  // singles and sequences, in manifest order
};

// A manifest file's JSON; throws naming the file when it is missing or not JSON.
nlohmann::json read_manifest(const std::string& path);
void load_shell_art(const std::string& path, ShellArt& art);
// More pictures from a manifest of one part of the game (assets/art/*.json), on the same palette.
void load_more_art(const std::string& path, ShellArt& art);

}  // namespace baker
