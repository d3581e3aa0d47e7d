/*
 * Tells the story on one timeline of LAST_FRAME frames, where pictures, captions and the skip
 * button each exist for a span of frames. Frame 1 waits until the clip is told to play. The first
 * frame of each scene stops the clip, and a clock delay sets it going again. Skip jumps to the
 * closing part, and the last frame fades to black and asks the root for the splash screen. The
 * tweens and delays need a running engine runtime.
 */
#include "game/ui/intro_clip.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"
#include "game/ui/label_button.h"

namespace game {

namespace {

// There is no end frame, because a scene stays until LAST_FRAME and the next one fades in over it.
// Each first frame is also a frame where the story pauses.
struct scene_span {
    int first;
    const char* picture;
};
constexpr scene_span SCENES[] = {{2, "intro_scene_1"}, {12, "intro_scene_2"}, {24, "intro_scene_3"}};

// Both ends are inclusive. The spans must not overlap, since all captions share depth 11.
struct caption_span {
    int first, last;
    const char* text;
};
constexpr caption_span CAPTIONS[] = {
    {2, 11, "Far beyond the misty hills lies the kingdom of Velmora."},
    {12, 23, "Its three magic keys were scattered across the land."},
    {24, intro_clip::END_FRAME - 1, "Only a keen eye can find them and open the great gate once more."},
    {intro_clip::END_FRAME, intro_clip::LAST_FRAME, "Your adventure begins..."},
};

// Alpha is set to 0 at once, so the node is not seen at full strength before the tween begins.
void fade_in(const std::shared_ptr<engine::Node>& n, double seconds) {
    n->alpha = 0;
    engine::TweenPlan s;
    s.seconds = seconds;
    s.curve = engine::Ease::QuadOut;
    s.targets = {engine::to_alpha(1)};
    engine::rt().tweens.tween(n, std::move(s));
}

// A scene picture that fades in and slowly zooms about the stage centre.
std::shared_ptr<engine::Node> make_scene(const char* picture, int index) {
    auto holder = engine::make<engine::Node>();
    holder->name = "scene_" + std::to_string(index);
    holder->x = art::STAGE_W / 2;
    holder->y = art::STAGE_H / 2;
    // The holder's origin is the stage centre and the picture is shifted back by half a stage, so
    // it fills the stage at scale 1 and grows evenly in all directions. Placed directly, it would
    // grow away from its corner.
    holder->add_child(art::picture(picture, "picture", -art::STAGE_W / 2, -art::STAGE_H / 2));
    fade_in(holder, 1.0);
    engine::TweenPlan zoom;
    zoom.seconds = 6;
    zoom.curve = engine::Ease::Linear;
    zoom.targets = {engine::to_scale_x(1.07), engine::to_scale_y(1.07)};
    engine::rt().tweens.tween(holder, std::move(zoom));
    return holder;
}

std::shared_ptr<engine::Node> make_caption(const char* text) {
    auto t = engine::make<engine::TextField>(
        text, art::text_format(art::CAPTION_FONT, 28, engine::Color::rgb(0xfff4dc), engine::TextAlign::Center, true),
        720, true);
    t->name = "caption";
    // Fitting comes before centring, because centring depends on the final text size. The caption
    // band spans y 466 to 542, so its middle is 504, and a height of 62 leaves 7 above and below.
    art::fit_text(*t, 720, 62, 14);
    art::centre_text(*t, art::STAGE_W / 2, 504);
    t->ignore_pointer();
    fade_in(t, 0.6);
    return t;
}

}  // namespace

intro_clip::intro_clip() : engine::Clip(LAST_FRAME) {
    name = "introto";
    add_label(END_FRAME, "enddd");
    stop();

    // Scenes take depths 1 to 3, below the band at 10, the captions at 11 and the skip button at
    // 20. Further scenes must stay below 10.
    int depth = 1;
    for (auto& s : SCENES) {
        int index = depth;
        add_frame_child(s.first, LAST_FRAME, depth++, [s, index] { return make_scene(s.picture, index); });
    }
    add_frame_child(2, LAST_FRAME, 10, [] {
        auto band = engine::make<engine::Shape>();
        band->name = "caption_band";
        band->fill_round_rect({47, 466, 780, 76}, 18, engine::Color::rgb(0x1c1020, 150));
        band->ignore_pointer();
        fade_in(band, 0.8);
        return band;
    });
    for (auto& c : CAPTIONS) add_frame_child(c.first, c.last, 11, [c] { return make_caption(c.text); });
    add_frame_child(2, END_FRAME - 1, 20, [] {
        auto skip = engine::make<label_button>("btn_skip", "button_medium_blue", "Skip");
        skip->x = art::STAGE_W - 110;
        skip->y = 46;
        return skip;
    });

    add_frame_script(1, [this] { stop(); });
    add_frame_script(2, [this] {
        // The button exists only from frame 2 to END_FRAME - 1, so it is looked up when frame 2
        // runs and not in the constructor.
        if (auto* skip = child("btn_skip")) {
            std::weak_ptr<Node> weak = weak_from_this();
            // Clears earlier click handlers, so that entering frame 2 again does not make one
            // click call on_skip twice.
            skip->off_all(engine::PointerType::Click);
            skip->on(engine::PointerType::Click, [weak](engine::PointerEvent& e) {
                if (auto self = std::static_pointer_cast<intro_clip>(weak.lock())) self->on_skip(e);
            });
            if (auto* root = find_root(this)) root->add_roll_over(*skip);
        }
        hold_here();
    });
    // Frame 2 is left out because its own script already calls hold_here(); a second call would
    // start a second delay.
    for (auto& s : SCENES)
        if (s.first != 2) add_frame_script(s.first, [this] { hold_here(); });
    add_frame_script(LAST_FRAME, [this] { finish(); });
}

// Each pause lasts HOLD_MS, so the three scenes add 3 * 2600 ms = 7.8 s to the running time of the
// frames. The delay holds the clip weakly and does nothing once it is gone.
void intro_clip::hold_here() {
    stop();
    int held = current_frame();
    std::weak_ptr<Node> weak = weak_from_this();
    engine::rt().clock.delay(HOLD_MS, [weak, held] {
        auto self = std::static_pointer_cast<intro_clip>(weak.lock());
        // Skip may have moved the story on meanwhile; then this pause has nothing left to end.
        if (self && self->current_frame() == held && !self->playing()) self->play();
    });
}

void intro_clip::on_skip(engine::PointerEvent&) {
    // A click that arrives once the closing part has begun is ignored; otherwise it would start
    // that part again.
    if (current_frame() >= END_FRAME) return;
    log_line("intro: skipped");
    goto_and_play("enddd");
}

void intro_clip::finish() {
    // Stops first, so the timeline does not run on from the last frame while the fade is under
    // way. Without a root the clip simply stays here.
    stop();
    auto* root = find_root(this);
    if (!root) return;
    // The root is reached as root_services, but the weak pointer comes from its Node side, so the
    // root must be both. The callback casts back the other way and does nothing if the root has
    // gone during the fade.
    std::weak_ptr<Node> weak = dynamic_cast<Node&>(*root).weak_from_this();
    root->fade_to_black([weak] {
        if (auto r = weak.lock())
            if (auto* services = dynamic_cast<root_services*>(r.get())) services->goto_screen("splash");
    });
}

}  // namespace game
