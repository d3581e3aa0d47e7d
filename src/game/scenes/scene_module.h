#pragma once
// One play mode's layer of a scene: the ten items in the picture, the inventory in the bottom
// bar, the hint marker, the found effect and the mistakes panel beneath the items.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/scenes/bottom_gui.h"
#include "game/scenes/scene_manifest.h"

namespace game {

class effect_clip;
class mc_mistakes_panel;

// The bar's own measures (BAR_TOP, BAR_HEIGHT, INVENTORY_LEFT) come with the hint bar.
namespace scene_layout {
inline constexpr float STAGE_W = 874;
inline constexpr float PLAY_H = BAR_TOP;      // the picture above the bottom bar
inline constexpr float HIDDEN_X = 5000;       // a module clip that is not played
inline constexpr float ITEM_HIT_ALPHA = 100;  // above the items' soft shadows
inline constexpr float ITEM_HIT_PAD = 3;
}  // namespace scene_layout

class scene_module : public engine::Clip {
public:
    static constexpr unsigned ITEMS = 10;

    explicit scene_module(const std::string& module_name);

    // Starts painting the wooden tray every scene shows, off the game thread.
    static void prepare_art();

    // Builds the items and the inventory of a round; without a round the clip stays empty but
    // for its panel and effects.
    void build(const scene_round_entry* round);

    // Places the entries in the bar between INVENTORY_LEFT and `right` (stage units).
    void lay_out_inventory(float right);

    // Number of places in the inventory: ten for split items, otherwise five.
    unsigned places() const { return name == "splititems" ? 10 : 5; }
    // Number of entries: five for same items, otherwise ten.
    unsigned entries() const { return name == "sameitems" ? 5 : 10; }
    // Centre of inventory place j, stage units.
    engine::Vec2 place(unsigned j) const;
    float entry_size() const { return entry_size_; }

    // Item k, also after it has been taken out of the picture; null when it was never made.
    engine::Bitmap* item(unsigned k) const { return k < ITEMS ? items[k].get() : nullptr; }
    engine::Bitmap* inv(unsigned k) const { return k < inventory.size() ? inventory[k].get() : nullptr; }

    std::array<std::shared_ptr<engine::Bitmap>, ITEMS> items{};
    std::vector<std::shared_ptr<engine::Bitmap>> inventory;
    std::array<std::shared_ptr<engine::TextField>, 5> counters{};  // same items only
    std::array<std::shared_ptr<engine::Bitmap>, 5> counter_badges{};
    std::shared_ptr<effect_clip> _hint;
    std::shared_ptr<effect_clip> mc_found_animation;
    std::shared_ptr<mc_mistakes_panel> block_panel;
    std::shared_ptr<engine::Bitmap> tray;
    std::vector<std::shared_ptr<engine::Bitmap>> seats;

    const char* class_name() const override { return "scene_module"; }

protected:
    // Where the mode's own layers go: above the panel (night's picture) or above the items.
    virtual void add_backdrop_layers() {}
    virtual void add_top_layers() {}

private:
    float right_ = scene_layout::STAGE_W;
    float entry_size_ = 58;
    unsigned columns_ = 5, rows_ = 1;
    std::vector<engine::Vec2> raw_sizes_;  // of the entries' pictures
    void fit_entry(engine::Bitmap& entry) const;
    void add_counter(unsigned k);
};

}  // namespace game
