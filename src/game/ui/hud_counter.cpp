/*
 * Builds the HUD counters around the centre of their slot and keeps each text fitted and centred
 * there. hud_text remembers the last text it laid out in laid_out_; set_text and the per-frame
 * check both compare against it, so a change is laid out and popped once whichever way it was
 * written. The pop animates only pop_scale_, and place() turns that into scale and position. The
 * counter classes at the end choose names, icon, slot width and effects.
 */
#include "game/ui/hud_counter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/runtime.h"
#include "game/art/shell_art.h"

namespace game {

namespace {
// The text sits between the icon at the slot's left end and the slot's rounded right end.
constexpr float ICON_INSET = 22;  // icon centre from the slot's left edge
constexpr float TEXT_LEFT = 44;   // from the slot's left edge
constexpr float TEXT_RIGHT = 10;  // from the slot's right edge
constexpr float TEXT_PAD_H = 8;
constexpr float POP_FROM = 1.12f;
constexpr double POP_SECONDS = 0.8;
// Warm cream over the dark wells of the slots.
constexpr uint32_t TEXT_COLOUR = 0xfff1d2;

std::shared_ptr<effect_clip> counter_effect(const char* sequence, const char* name) {
    // Over the counter only: never in the way of the pointer.
    auto fx = engine::make<effect_clip>(effect_config{sequence, true, false, true, ""});
    fx->name = name;
    return fx;
}
}  // namespace

std::string plain_number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also -0
    char buf[400];               // the longest fixed form of a double fits
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end of the text must come from r.ptr.
    return std::string(buf, r.ptr);
#else
    // A standard library without floating-point to_chars (emscripten's): the fewest decimals
    // that read back as the same double.
    for (int decimals = 0;; ++decimals) {
        // For 12.5, no decimals reads back as a different number and one decimal matches, so the
        // loop stops there. The limit of 340 guarantees an end and keeps the text of tiny values
        // inside buf.
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        if (std::strtod(buf, nullptr) == value || decimals >= 340) return buf;
    }
#endif
}

// ------------------------------------------------------------------ hud_text

hud_text::hud_text(const std::string& text_name, float cx, float cy, float w, float h)
    : engine::TextField(
          "", art::text_format(art::UI_FONT, SIZE, engine::Color::rgb(TEXT_COLOUR), engine::TextAlign::Left, true)),
      centre_x(cx),
      centre_y(cy),
      max_w(w),
      max_h(h) {
    name = text_name;
    place();
}

void hud_text::set_text(const std::string& t) {
    // Copied before layout() overwrites laid_out_. A first text, or one that follows an empty
    // text, appears without a pop; "10" to "15" pops and "10" to "10" does not.
    const std::string shown = laid_out_;
    engine::TextField::set_text(t);
    layout();
    if (!shown.empty() && shown != t) pop();
}

void hud_text::enter_frame() {
    // set_text has already updated laid_out_, so its changes stop here and do not pop a second
    // time.
    if (text_ == laid_out_) return;
    const std::string shown = laid_out_;
    layout();
    if (!shown.empty()) pop();
}

void hud_text::layout() {
    auto f = format();
    // Fitting starts again from the full size; otherwise a short text after a long one would keep
    // the shrunken font.
    f.size = SIZE;
    set_format(f);
    art::fit_text(*this, max_w, max_h, MIN_SIZE);
    laid_out_ = text_;
    place();
}

// Scaling works from the text's origin, so the origin moves as the text grows. A text 40 wide
// centred on 100 starts at 80, and at scale 1.12 at 100 - 22.4 = 77.6.
void hud_text::place() {
    engine::Vec2 size = text_size();
    scale_x = scale_y = pop_scale_;
    x = centre_x - size.x * pop_scale_ / 2;
    y = centre_y - size.y * pop_scale_ / 2;
}

void hud_text::pop() {
    // Without a runtime there is nothing to run the tween, so the scale stays as it is and the
    // text is merely laid out.
    if (!engine::Runtime::exists()) return;
    std::weak_ptr<engine::Node> weak = weak_from_this();
    // Both accessors hold the text weakly, so the tween may outlive it; the getter then reports
    // the end value 1 and the setter does nothing.
    auto get = [weak]() -> double {
        auto n = std::static_pointer_cast<hud_text>(weak.lock());
        return n ? n->pop_scale_ : 1.0;
    };
    auto set = [weak](double v) {
        if (auto n = std::static_pointer_cast<hud_text>(weak.lock())) {
            n->pop_scale_ = float(v);
            n->place();
        }
    };
    // The enlarged scale is set before the tween is started, so that it runs from 1.12 to its
    // target of 1.
    pop_scale_ = POP_FROM;
    place();
    engine::TweenPlan s;
    s.seconds = POP_SECONDS;
    s.curve = engine::Ease::ElasticOut;
    s.targets = {engine::custom("pop", get, set, 1)};
    engine::rt().tweens.tween(this, std::move(s));
}

// ------------------------------------------------------------------ hud_counter

hud_counter::hud_counter(const std::string& counter_name, const std::string& text_name, const std::string& icon_picture,
                         bool wide, bool with_counting, bool with_falling)
    : slot_width(wide ? WIDE_SLOT_W : SLOT_W) {
    name = counter_name;
    ignore_pointer();  // a display only: clicks go to what lies beneath
    const float left = -slot_width / 2;
    slot = art::picture(wide ? "hud_slot_wide" : "hud_slot", "slot");
    add_child(slot);
    if (with_counting) {
        counting = counter_effect("fx_counting", "counting");
        add_child(counting);
    }
    icon = art::picture(icon_picture, "icon", left + ICON_INSET, 0);
    add_child(icon);
    // In the 140 slot the text runs from -26 to 60, 86 wide; in the 200 slot from -56 to 90, 146
    // wide. Both are centred on x 17, right of the middle, to leave room for the icon.
    const float text_l = left + TEXT_LEFT, text_r = slot_width / 2 - TEXT_RIGHT;
    counter = engine::make<hud_text>(text_name, (text_l + text_r) / 2, 0, text_r - text_l, SLOT_H - TEXT_PAD_H);
    add_child(counter);
    if (with_falling) {
        falling = counter_effect("fx_falling", "falling");
        // Falling plays over the icon, at x -48 in the 140 slot, whereas counting stays at the
        // slot's centre.
        falling->x = icon->x;
        add_child(falling);
    }
}

// Calling this while the effect is still playing sends it back to frame 2.
void hud_counter::play_counting() {
    if (counting) counting->start();
}

void hud_counter::play_falling() {
    if (falling) falling->start();
}

// The three flags are wide, with_counting and with_falling, in that order: keys get falling alone,
// and rank and timer have no effects.
hud_money_counter::hud_money_counter()
    : hud_counter("mc_money", "counter_money", "hud_icon_money", false, true, true) {}
hud_stars_counter::hud_stars_counter() : hud_counter("mc_stars", "counter_stars", "hud_icon_star", false, true, true) {}
hud_keys_counter::hud_keys_counter() : hud_counter("mc_keys", "counter_keys", "hud_icon_key", false, false, true) {}
hud_rank_counter::hud_rank_counter() : hud_counter("mc_rank", "counter_rank", "hud_icon_rank", true, false, false) {}
hud_timer_counter::hud_timer_counter()
    : hud_counter("mc_timer", "counter_timer", "hud_icon_timer", false, false, false) {}

}  // namespace game
