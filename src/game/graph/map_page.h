#pragma once
// A page of the world map: the overview (`page_world`: three islands and the final gate) or a
// world's page (`page1` to `page3`: four level stops on a trail and the world's bonus stop).
// Pages stay on the root for the whole run; they are on stage at x 0 and parked at x 874 or -874.
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ui/effect_clip.h"

namespace game {

class level_select;
class world_select;
class bonus_select;

class map_page : public engine::Node {
public:
    static constexpr float ON_STAGE = 0;
    static constexpr float PARKED_RIGHT = 874;
    static constexpr float PARKED_LEFT = -874;
    static constexpr double SLIDE_SECONDS = 1;

    // `world` 0 makes the overview, 1 to 3 that world's page.
    explicit map_page(int world);

    const int world;
    std::shared_ptr<effect_clip> world_animation;  // the unlock burst, played on a button

    // The page's buttons by number (nullptr where the page has none).
    level_select* level(unsigned round) const;     // btn_level<round>
    world_select* world_button(unsigned n) const;  // btn_world<n>, overview only
    bonus_select* bonus() const;                   // btn_bonus_world<world>, or btn_bonus_end

    // A page put somewhere at once; any slide it was making is dropped.
    static void place(engine::Node& page, float x);
    static void slide(engine::Node& page, float x);

    const char* class_name() const override { return "map_page"; }

private:
    void build_overview();
    void build_world();
};

}  // namespace game
