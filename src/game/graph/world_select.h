#pragma once
// A world's island on the overview page; a click opens the world's page.
#include <string>

#include "game/graph/map_button.h"

namespace game {

class world_select : public map_button {
public:
    explicit world_select(const std::string& instance_name);

    std::string world_status;
    std::string& status() override { return world_status; }

    // Slides the overview out and the world's page in.
    void select_world();

    const char* class_name() const override { return "world_select"; }

protected:
    void open() override { select_world(); }
    void status_changed() override;
};

}  // namespace game
