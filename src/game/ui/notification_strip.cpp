/*
 * Shows a short message on a strip that slides down, holds and slides back up by itself. show sets
 * the text and starts the slide-in, whose completion starts the delayed slide-out. slide_out_
 * keeps that second tween's id so that a newer message can cancel it.
 */
#include "game/ui/notification_strip.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"

namespace game {

namespace {
// The ribbon's flat face, below its top centre.
constexpr float TEXT_W = 500;
constexpr float TEXT_H = 48;
constexpr float TEXT_CY = 39;
constexpr float TEXT_SIZE = 19;
}  // namespace

notification_strip::notification_strip() {
    name = "popup_show_notifications";
    x = art::STAGE_W / 2;
    y = PARKED_Y;
    ignore_pointer();
    add_child(art::picture("notification_strip", "strip"));
    mess = engine::make<engine::TextField>(
        "", art::text_format(art::UI_FONT, TEXT_SIZE, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true),
        TEXT_W, true);
    mess->name = "mess";
    mess->x = -TEXT_W / 2;
    add_child(mess);
}

void notification_strip::set_message(const std::string& text) {
    // The size goes back to 19 first, because fitting a longer message may have left it smaller.
    auto f = mess->format();
    f.size = TEXT_SIZE;
    mess->set_format(f);
    mess->set_text(text);
    art::fit_text(*mess, TEXT_W, TEXT_H, 11);
    art::centre_text(*mess, 0, TEXT_CY);
}

void notification_strip::show(const std::string& text) {
    set_message(text);
    auto& tw = engine::rt().tweens;
    // A slide-out still waiting out its hold would take over from the new slide-in when it began.
    if (slide_out_) tw.kill(slide_out_);
    slide_out_ = 0;
    // The callbacks hold the strip weakly, so they do not keep it alive themselves and do nothing
    // once it is gone.
    std::weak_ptr<Node> weak = weak_from_this();
    engine::TweenPlan in;
    in.seconds = 1;
    in.targets = {engine::to_y(SHOWN_Y)};
    in.on_complete = [weak] {
        auto self = std::static_pointer_cast<notification_strip>(weak.lock());
        if (!self) return;
        engine::TweenPlan out;
        out.seconds = 1;
        // Counted from the end of the slide-in: down at 1 s, still until 5 s, back up at 6 s.
        out.delay = HOLD_SECONDS;
        out.targets = {engine::to_y(PARKED_Y)};
        // Zero means no slide-out is pending, so the next show has nothing to kill.
        out.on_complete = [weak] {
            if (auto s = std::static_pointer_cast<notification_strip>(weak.lock())) s->slide_out_ = 0;
        };
        self->slide_out_ = engine::rt().tweens.tween(self, std::move(out));
    };
    tw.tween(this, std::move(in));
}

}  // namespace game
