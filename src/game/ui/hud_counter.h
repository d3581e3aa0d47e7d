#pragma once
// The counters of the top HUD: a slot picture with an icon, a text that keeps itself inside
// the slot, and the optional `counting` and `falling` effects. One small class per kind so
// that each exposes its text under the game's own name (`mc_rank->counter_rank`).
#include <memory>
#include <string>

#include "engine/display.h"
#include "game/ui/effect_clip.h"

namespace game {

// A number as the HUD writes it: plain decimal, whole amounts without a fraction (-3000, 12.5).
std::string plain_number(double value);

// A text that fits and centres itself on a point whenever it changes, shrinking its font for
// long texts. Writes through the engine's TextField base are caught on the next display frame.
class hud_text : public engine::TextField {
public:
    static constexpr float SIZE = 18;
    static constexpr float MIN_SIZE = 9;

    hud_text(const std::string& name, float centre_x, float centre_y, float max_w, float max_h);

    void set_text(const std::string& t);  // fits, centres; pops when a shown text changes
    void pop();                           // a short, subtle grow-and-settle of the text

    const float centre_x, centre_y, max_w, max_h;

    void enter_frame() override;
    const char* class_name() const override { return "hud_text"; }

private:
    float pop_scale_ = 1;
    std::string laid_out_;
    void layout();
    void place();  // origin so that the scaled text stays centred
};

class hud_counter : public engine::Node {
public:
    static constexpr float SLOT_W = 140;
    static constexpr float WIDE_SLOT_W = 200;
    static constexpr float SLOT_H = 40;

    // Registration point: the centre of the slot.
    hud_counter(const std::string& name, const std::string& text_name, const std::string& icon_picture, bool wide,
                bool with_counting, bool with_falling);

    const float slot_width;
    std::shared_ptr<engine::Bitmap> slot;
    std::shared_ptr<engine::Bitmap> icon;
    std::shared_ptr<hud_text> counter;
    std::shared_ptr<effect_clip> counting;  // null where the kind has none
    std::shared_ptr<effect_clip> falling;

    // Plays the effects the kind has; the ones asked for and absent are skipped.
    void play_counting();
    void play_falling();

    const char* class_name() const override { return "hud_counter"; }
};

class hud_money_counter : public hud_counter {
public:
    hud_money_counter();
    std::shared_ptr<hud_text>& counter_money = counter;
};

class hud_stars_counter : public hud_counter {
public:
    hud_stars_counter();
    std::shared_ptr<hud_text>& counter_stars = counter;
};

class hud_keys_counter : public hud_counter {
public:
    hud_keys_counter();
    std::shared_ptr<hud_text>& counter_keys = counter;
};

class hud_rank_counter : public hud_counter {
public:
    hud_rank_counter();
    std::shared_ptr<hud_text>& counter_rank = counter;
};

class hud_timer_counter : public hud_counter {
public:
    hud_timer_counter();
    std::shared_ptr<hud_text>& counter_timer = counter;
};

}  // namespace game
