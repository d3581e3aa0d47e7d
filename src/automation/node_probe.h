#pragma once
// Reading a node as the driver reports it: where it is, whether it is shown, where a click reaches it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/geom.h"

namespace engine {
class Node;
class Stage;
}  // namespace engine

namespace automation {

// Dotted path of `n` below `root` ("" for the root itself).
std::string path_from(const engine::Node* root, const engine::Node* n);
bool is_inside(const engine::Node* root, const engine::Node* n);

// A stage point where the pointer now reaches `n` or one of its children: an opaque pixel,
// as near the centre of its visible bounds as can be found.
// `max_points` bounds the grid tried; the default finds parts a few pixels across.
std::optional<engine::Vec2> click_point(const engine::Stage& stage, const engine::Node& n, float max_points = 40000);

nlohmann::json describe_node(const engine::Stage& stage, const engine::Node& n);

// Every shown node below `root` with pointer handlers of its own that a click now reaches, in
// display order: its path, class, picture, stage rectangle and a point to click. One walk of the
// tree, so a caller needs no query a node to find what can be pressed.
nlohmann::json clickables(const engine::Stage& stage, const engine::Node& root);

}  // namespace automation
