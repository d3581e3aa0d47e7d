/*
 * Builds one mode's clip for a round and arranges its inventory in the bottom bar. build creates
 * the children from back to front and ends with lay_out_inventory, which chooses rows, columns and
 * entry size and then positions seats, entries and counters through place and fit_entry. The
 * clip's name selects the mode: places() and entries() read it, so it has to be right before build
 * runs. lay_out_inventory can be called again when the bar's right limit changes.
 */
#include "game/scenes/scene_module.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "game/art/hint_art.h"
#include "game/art/shell_art.h"
#include "game/scenes/mc_mistakes_panel.h"
#include "game/ui/effect_clip.h"

namespace game {

namespace {
constexpr float MAX_ENTRY = 58;
constexpr float MIN_PITCH_ONE_ROW = 52;  // below this a ten-place inventory takes two rows
constexpr float BAND_MARGIN = 10;
constexpr float BAR_CONTENT_TOP = BAR_TOP + 6;  // below the tray's gold trim
constexpr float COUNTER_BADGE = 20;

// Null for an empty name, without a Runtime, or when the assets lack the picture; the Bitmap is
// then made with no picture and fit_entry leaves it alone.
engine::PictureRef picture_named(const std::string& name) {
    if (name.empty() || !engine::Runtime::exists()) return nullptr;
    auto& assets = engine::rt().assets;
    return assets.has_picture(name) ? assets.picture(name) : nullptr;
}
}  // namespace

scene_module::scene_module(const std::string& module_name) : engine::Clip(1) {
    name = module_name;
    stop();
    // Parks the new clip far to the right of the 874-wide stage until it is moved into play.
    x = scene_layout::HIDDEN_X;
}

// The measures must stay the same as those build passes for the tray, or a different strip is
// painted ahead from the one shown.
void scene_module::prepare_art() { paint::ahead(hint_art::tray(scene_layout::STAGE_W - INVENTORY_LEFT, BAR_HEIGHT)); }

// Call it once, on a fully constructed object: the two layer hooks are virtual, and a second call
// would append to inventory and seats again. The order of the add_child calls is the stacking
// order, so the panel has to come before the items to get only the clicks they miss.
void scene_module::build(const scene_round_entry* round) {
    using namespace scene_layout;
    add_backdrop_layers();

    block_panel = engine::make<mc_mistakes_panel>();
    block_panel->name = "block_panel";
    block_panel->set_size(STAGE_W, PLAY_H);
    add_child(block_panel);

    // The wooden strip runs under the shell's controls too, so the bar reads as one piece.
    if (engine::Runtime::exists()) {
        tray = engine::make<engine::Bitmap>(paint::picture(hint_art::tray(STAGE_W - INVENTORY_LEFT, BAR_HEIGHT)));
        tray->name = "tray";
        tray->x = INVENTORY_LEFT;
        tray->y = BAR_TOP;
        add_child(tray);
    }

    if (round) {
        for (unsigned k = 0; k < ITEMS && k < round->items.size(); ++k) {
            const auto& e = round->items[k];
            auto item = engine::make<engine::Bitmap>(picture_named(e.picture));
            item->name = "item_" + std::to_string(k);
            item->x = e.x;
            item->y = e.y;
            item->hit_alpha = uint8_t(ITEM_HIT_ALPHA);
            item->hit_pad = ITEM_HIT_PAD;
            items[k] = item;
            add_child(item);
        }
        // Entries are only created here; they join the clip after the seats. A round with fewer
        // items gets fewer entries.
        for (unsigned k = 0; k < entries() && k < round->items.size(); ++k) {
            auto entry = engine::make<engine::Bitmap>(picture_named(round->items[k].inv));
            entry->name = "inv_" + std::to_string(k);
            entry->button_mode = true;
            entry->hit_pad = 2;
            inventory.push_back(entry);
        }
        // Seats first, so that every entry lies over every seat.
        for (unsigned j = 0; j < places(); ++j) {
            auto seat = engine::make<engine::Bitmap>();
            seat->name = "seat_" + std::to_string(j);
            seat->ignore_pointer();
            seats.push_back(seat);
            add_child(seat);
        }
        for (auto& entry : inventory) add_child(entry);
        if (name == "sameitems")
            for (unsigned k = 0; k < inventory.size(); ++k) add_counter(k);
    }

    add_top_layers();

    _hint = make_hint_glow();
    _hint->name = "_hint";
    add_child(_hint);
    mc_found_animation = make_found_effect();
    mc_found_animation->name = "mc_found_animation";
    add_child(mc_found_animation);

    lay_out_inventory(right_);
}

// k must be below 5, the size of both arrays, which holds because same items has five entries. The
// badge is added before the number so that the number lies on top; lay_out_inventory positions
// both.
void scene_module::add_counter(unsigned k) {
    auto badge = engine::make<engine::Bitmap>(engine::Runtime::exists() ? paint::picture(hint_art::badge(COUNTER_BADGE))
                                                                        : nullptr);
    badge->name = "badge_inv_" + std::to_string(k);
    badge->ignore_pointer();
    counter_badges[k] = badge;
    add_child(badge);
    auto fmt = art::text_format(art::UI_FONT, 13, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true);
    auto counter = engine::make<engine::TextField>("2", fmt, COUNTER_BADGE);
    counter->name = "counter_inv_" + std::to_string(k);
    counter->ignore_pointer();
    counters[k] = counter;
    add_child(counter);
}

// Splits the band into equal cells and returns the centre of cell j, filled row by row. With five
// columns, j = 7 is column 2 of row 1; at a pitch of 100 it lies 250 from the band's left edge. It
// reads right_, columns_ and rows_, so earlier results are stale after a new layout.
engine::Vec2 scene_module::place(unsigned j) const {
    using namespace scene_layout;
    const float left = INVENTORY_LEFT + BAND_MARGIN;
    const float width = std::max(0.f, right_ - BAND_MARGIN - left);
    const float pitch = width / float(columns_);
    const float row_h = (BAR_TOP + BAR_HEIGHT - BAR_CONTENT_TOP) / float(rows_);
    const unsigned col = j % columns_, row = j / columns_;
    return {left + pitch * (float(col) + 0.5f), BAR_CONTENT_TOP + row_h * (float(row) + 0.5f)};
}

void scene_module::fit_entry(engine::Bitmap& entry) const {
    if (!entry.picture) return;
    const float side = std::max(entry.picture->width(), entry.picture->height());
    // Scales by the longer side and keeps the proportions: a 116x58 picture at entry size 58 gets
    // 0.5 and shows as 58x29. The scale is assigned, not multiplied, so repeated layouts do not
    // add up.
    const float s = side > 0 ? entry_size_ / side : 1;
    entry.scale_x = entry.scale_y = s;
}

void scene_module::lay_out_inventory(float right) {
    using namespace scene_layout;
    // The lower limit leaves at least 40 units between the margins, however small the given right
    // is.
    right_ = std::clamp(right, INVENTORY_LEFT + 2 * BAND_MARGIN + 40, STAGE_W);
    const unsigned n = places();
    const float width = right_ - 2 * BAND_MARGIN - INVENTORY_LEFT;
    // Ten places in a width of 480 would have a pitch of 48, below 52, so they take two rows of
    // five at 96 each; a width of 600 gives 60 and stays in one row.
    rows_ = (n > 5 && width / float(n) < MIN_PITCH_ONE_ROW) ? 2 : 1;
    // Rounds up, so an odd number of places would still fit in two rows.
    columns_ = (n + rows_ - 1) / rows_;
    const float pitch = width / float(columns_);
    const float row_h = (BAR_TOP + BAR_HEIGHT - BAR_CONTENT_TOP) / float(rows_);
    // The smallest of the three limits wins: a pitch of 60 allows at most 50. Seats are 6 larger
    // than entries, which leaves at least 4 units between neighbours.
    entry_size_ = std::floor(std::min({MAX_ENTRY, pitch - 10, row_h - 10}));

    if (!seats.empty() && engine::Runtime::exists()) {
        auto seat_picture = paint::picture(hint_art::seat(entry_size_ + 6));
        for (unsigned j = 0; j < seats.size(); ++j) {
            seats[j]->picture = seat_picture;
            engine::Vec2 p = place(j);
            seats[j]->x = p.x;
            seats[j]->y = p.y;
        }
    }
    // Reserve entries of the five-place modes wait, unseen, on the place they will not keep.
    for (unsigned k = 0; k < inventory.size(); ++k) {
        auto& entry = *inventory[k];
        // With five places, entry 7 waits on place 2. Every call puts all entries back on these
        // places and hides those from n upwards, whatever was done to them since the last layout.
        engine::Vec2 p = place(k % n);
        entry.x = p.x;
        entry.y = p.y;
        fit_entry(entry);
        if (k >= n) entry.alpha = 0;
    }
    for (unsigned k = 0; k < counters.size(); ++k) {
        if (!counters[k]) continue;
        engine::Vec2 p = place(k);
        // Sets the badge near the entry's lower right corner: at size 58 it is 25 right of the
        // centre and 23 below it.
        const float cx = p.x + entry_size_ / 2 - 4, cy = p.y + entry_size_ / 2 - 6;
        counter_badges[k]->x = cx;
        counter_badges[k]->y = cy;
        art::centre_text(*counters[k], cx, cy);
    }
}

}  // namespace game
