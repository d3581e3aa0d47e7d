/*
 * Shows and hides the guide by tweening the child picture cha, while the clip itself keeps its
 * place on the stage. pojavise brings the picture in, and trgnise takes it out and then calls
 * skrise to return it to the parked state. The root's character_type decides whether it only fades
 * or also slides, and its bottom bar decides whether it is cut off, so both are read anew when
 * needed.
 */
#include "game/ui/guide_character.h"

#include "engine/runtime.h"
#include "game/art/bar_geometry.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

guide_character::guide_character() : engine::Clip(1) {
    name = "character";
    // Standing on the bottom edge, clear of popups placed at x 620.
    x = 24;
    y = 236;
    ignore_pointer();
    stop();
    cha = art::picture("guide_cha", "cha");
    add_child(cha);
    skrise();
}

std::string guide_character::entrance() const {
    auto* root = find_root(this);
    return root ? root->character_type : std::string("center");
}

bool guide_character::bar_shows() const {
    auto* root = find_root(this);
    auto* bar = root ? root->root_node("gui_bottom") : nullptr;
    return bar && bar->shown_in_tree();
}

void guide_character::stand_behind_bar(bool behind) {
    has_mask = behind;
    // Local units; wide and tall enough for every place her picture slides through.
    const float reach = 2 * art::STAGE_W;
    // The rectangle's bottom edge comes out at BOTTOM_BAR_TOP - y in local units. As y is read
    // here, a later move of the clip needs another call.
    mask = {-reach, -reach, 2 * reach, reach + art::BOTTOM_BAR_TOP - y};
}

void guide_character::pojavise() {
    stand_behind_bar(bar_shows());  // on a scene's screen, and on the games opened over one
    engine::TweenPlan s;
    s.seconds = 2;
    cha->alpha = 0;
    cha->y = 0;
    // skrise leaves the picture at PARKED_X, so the fade-only entrance must put x back to 0 or it
    // would fade in off the stage.
    if (entrance() == "center") {
        cha->x = 0;
        s.targets = {engine::to_alpha(1)};
    } else {
        cha->x = PARKED_X;
        s.targets = {engine::to_alpha(1), engine::to_x(0)};
    }
    engine::rt().tweens.tween(cha, std::move(s));
}

void guide_character::trgnise() {
    engine::TweenPlan s;
    if (entrance() == "center") {
        s.seconds = 1;
        s.targets = {engine::to_alpha(0)};
    } else {
        s.seconds = 2;
        s.targets = {engine::to_alpha(0), engine::to_x(PARKED_X)};
    }
    // The callback holds only a weak pointer, so a running tween does not keep a removed guide
    // alive, and parking is skipped if it is gone.
    std::weak_ptr<Node> weak = weak_from_this();
    s.on_complete = [weak] {
        if (auto self = std::static_pointer_cast<guide_character>(weak.lock())) self->skrise();
    };
    engine::rt().tweens.tween(cha, std::move(s));
}

void guide_character::skrise() {
    cha->alpha = 0;
    cha->x = PARKED_X;
    cha->y = 0;
}

}  // namespace game
