#pragma once
// The guide who stands at the left of the stage beside story popups. It never takes the
// pointer, so whatever lies under it stays clickable.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class guide_character : public engine::Clip {
public:
    static constexpr float PARKED_X = -500;

    guide_character();

    std::shared_ptr<engine::Bitmap> cha;

    void pojavise();  // come in
    void trgnise();   // go out, then park
    void skrise();    // park: invisible, off to the left

    // Cut off at the bottom bar's top edge, or whole. Where the bar shows she stands behind it:
    // the inventory belongs to the scene, under her, so without the cut her feet would lie on it.
    void stand_behind_bar(bool behind);
    bool behind_bar() const { return has_mask; }

    const char* class_name() const override { return "guide_character"; }

private:
    std::string entrance() const;  // the root's character_type, "center" without a root
    bool bar_shows() const;        // the root's bottom bar is on the stage now
};

}  // namespace game
