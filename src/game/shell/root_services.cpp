/*
 * Climbs parent links from a node and returns the first one that implements root_services.
 */
#include "game/shell/root_services.h"

#include "engine/node.h"

namespace game {

root_services* find_root(const engine::Node* node) {
    for (auto* n = node; n; n = n->parent())
        if (auto* r = dynamic_cast<const root_services*>(n)) return const_cast<root_services*>(r);
    return nullptr;
}

}  // namespace game
