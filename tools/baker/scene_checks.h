#pragma once
// The fairness checks of a hidden-object round beyond its layout: how much of each item is left
// to see under what covers it, which pictures read as the same thing, how alike in colour an
// item is to what lies near it, and the figures the bake reports for every round.
#include <cstdio>
#include <string>
#include <vector>

#include "scene_library.h"

namespace baker {

// A listed item is this big, in stage units, on its long and its short side.
inline constexpr double kItemMinSide = 28, kItemMaxSide = 110;
// The share of an item's own pixels that must stay uncovered.
inline constexpr double kItemMinVisible = 0.6;
// Two colours closer than this (CIE76 delta E) read as the same colour at a glance.
inline constexpr double kLikeColour = 20;
// A scene holds at least this many objects, its painted props counted.
inline constexpr int kSceneMinObjects = 100;

// Mean colour of a picture's solid pixels in CIE L*a*b*.
Lab mean_lab(cairo_surface_t* s);
double delta_e(const Lab& a, const Lab& b);

// True when two pictures would be taken for one another: the same picture, a variant of it, or
// one of a small family of near twins (a fish and a fishing rod with a fish on it).
bool looks_alike(const std::string& a, const std::string& b);

// Where draw_placed's origin lands on the stage for a decor piece and for an item.
struct StagePoint {
    double x = 0, y = 0;
};
StagePoint origin_of(const Decor& d);
StagePoint origin_of(const Item& it);

// The front decor pieces whose bounds meet the item's: they are drawn over it.
std::vector<const Decor*> covers_of(const Scene& s, const Item& it);

// The share of item k's solid pixels left uncovered by the scene's front decor and by the items
// laid after it in its round.
double visible_share(const Scene& s, const Round& r, size_t k);

// The nearest object (decor or another item of the round) whose mean colour is within
// kLikeColour of the item's: how far its centre is, which picture, and how close the colours are.
struct ColourMate {
    bool found = false;
    double distance = 0, delta = 0;
    std::string code;
};
ColourMate colour_mate(const Scene& s, const Round& r, size_t k);

// Each scene's count of objects and each round's item figures, one line per item.
void print_scene_report(const SceneLibrary& lib, std::FILE* out);

}  // namespace baker
