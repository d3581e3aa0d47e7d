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
std::optional<engine::Vec2> click_point(const engine::Stage& stage, const engine::Node& n);

nlohmann::json describe_node(const engine::Stage& stage, const engine::Node& n);

}  // namespace automation
