/*
 * Shows a world's island on the overview and, on a click while unlocked, changes from the overview
 * to that world's page. select_world slides the overview out to the left and parks the three world
 * pages on the right before it asks the root to show the one named after this button. The island's
 * picture number comes from the trailing digits of the instance name: btn_world2 uses
 * world_island_2.
 */
#include "game/graph/world_select.h"

#include "engine/runtime.h"
#include "game/graph/map_page.h"
#include "game/shell/root_services.h"

namespace game {

world_select::world_select(const std::string& instance_name)
    : map_button(instance_name,
                 "world_island_" + instance_name.substr(instance_name.find_last_not_of("0123456789") + 1)) {
    // The lock sits on the island's crown, clear of its ribbon.
    locker->y = -22;
    locker->scale_x = locker->scale_y = 1.25f;
    add_child(locker);
    completed->x = 88;
    completed->y = -62;
    add_child(completed);
}

void world_select::status_changed() { show_locked_face(world_status == "locked"); }

void world_select::select_world() {
    auto* r = root();
    if (!r) return;
    r->play_sound("_sound_level_unlocked");
    if (auto* overview = r->root_node("page_world")) map_page::slide(*overview, map_page::PARKED_LEFT);
    // Placing a page also stops its slide, so whichever page opens next starts from the right,
    // wherever it was left.
    for (const char* page : {"page1", "page2", "page3"})
        if (auto* p = r->root_node(page)) map_page::place(*p, map_page::PARKED_RIGHT);
    r->show_page("open_" + name);
}

}  // namespace game
