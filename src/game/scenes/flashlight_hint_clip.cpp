/*
 * Plays the flashlight hint as a clip driven by its frame number. The constructor makes a dark
 * sheet with a soft hole and a warm glow, and subscribes to FIRE_HINT; a flashlight hint then
 * starts playback at frame 2. On each later frame arrived() has place_beam() work out the fade and
 * the position of both pictures from the frame alone, so no state is carried from one frame to the
 * next. Arriving at frame 1 stops and hides the clip.
 */
#include "game/scenes/flashlight_hint_clip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/runtime.h"
#include "game/art/canvas.h"
#include "game/art/shell_art.h"
#include "game/events/global_dispatcher.h"
#include "game/scenes/bottom_gui.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
constexpr float HOLE = 120;      // radius of full light
constexpr float SOFT_EDGE = 90;  // from light to full dark
constexpr float GLOW_R = 150;
// The beam's path over the play area, between the top HUD and the bar.
constexpr float PATH_LEFT = 110, PATH_RIGHT = 770, PATH_MID_Y = 275, PATH_SWING = 95;

// Twice the stage in each direction, so the hole can go anywhere; a soft picture needs few
// pixels: a quarter of the art's.
constexpr float DARK_W = 2 * art::STAGE_W, DARK_H = 2 * art::STAGE_H;

paint::canvas paint_darkness(float scale) {
    const float cx = DARK_W / 2, cy = DARK_H / 2;
    paint::canvas cv(DARK_W, DARK_H, scale / 4);
    // The edge lies at 120 + 90 / 2 = 165, and the soft edge spreads 45 to each side of it: full
    // light up to radius 120, full dark from 210.
    const float mid = HOLE + SOFT_EDGE / 2;
    cv.shape(
        {0, 0, DARK_W, DARK_H}, [=](float x, float y) { return mid - std::hypot(x - cx, y - cy); },
        paint::solid(paint::hex(0x0b0816)), SOFT_EDGE);
    return cv;
}

paint::recipe darkness_art() { return {"flashlight_darkness", "", DARK_W / 2, DARK_H / 2, paint_darkness}; }

engine::PictureRef glow_picture() {
    auto painting = [](float scale) {
        paint::canvas cv(2 * GLOW_R, 2 * GLOW_R, scale / 2);
        cv.circle(
            GLOW_R, GLOW_R, GLOW_R,
            paint::radial(
                GLOW_R, GLOW_R, GLOW_R,
                {{0, paint::hex(0xfff0c0, 0.45f)}, {0.5f, paint::hex(0xffd985, 0.2f)}, {1, paint::hex(0xffd985, 0)}}));
        return cv;
    };
    return paint::picture({"flashlight_glow", "", GLOW_R, GLOW_R, painting});
}

// Eases 0..1 with a slow start and end: 0.25 gives 0.16, 0.5 stays 0.5. Inputs outside 0..1 are
// not clamped here.
float smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

void flashlight_hint_clip::prepare_art() { paint::ahead(darkness_art()); }

flashlight_hint_clip::flashlight_hint_clip() : engine::Clip(1 + FRAMES) {
    name = "flashlight_hint_clip";
    ignore_pointer();  // the scene beneath stays clickable while the beam plays
    visible = false;
    darkness = engine::make<engine::Bitmap>(paint::picture(darkness_art()));
    darkness->name = "darkness";
    add_child(darkness);
    glow = engine::make<engine::Bitmap>(glow_picture());
    glow->name = "glow";
    glow->blend = engine::BlendMode::Additive;
    add_child(glow);
    goto_and_stop(1);
    GlobalDispatcher::getInstance().subscribe(ScreenEvent::FIRE_HINT, this, &flashlight_hint_clip::flashlight_hint);
}

void flashlight_hint_clip::flashlight_hint(const ScreenEvent& e) {
    // The event carries hints of every type, so the shape of the parameter is checked before its
    // type is read.
    if (!e.parameter.is_object()) return;
    auto type = e.parameter.find("hint_type");
    if (type == e.parameter.end() || !type->is_string() || type->get<std::string>() != "flashlight") return;
    log_line("flashlight_hint");
    // A hint fired while the beam is still moving starts the sweep over and is counted again.
    goto_and_play(2);
    if (auto* root = find_root(this)) root->hints_used_per_level += 1;
}

void flashlight_hint_clip::arrived(int frame) {
    engine::Clip::arrived(frame);
    if (frame == 1) {
        stop();
        visible = false;
        return;
    }
    if (frame == 2)
        if (auto* root = find_root(this)) root->play_sound("_sound_hint_flashlight");
    visible = true;
    place_beam(frame);
}

void flashlight_hint_clip::place_beam(int frame) {
    // Frame 2 gives 0 and the last frame, 151, gives 149 / 149 = 1.
    const float t = float(frame - 2) / float(FRAMES - 1);
    // Dark comes in quickly, and lifts at the end.
    const float in = std::clamp(t / 0.12f, 0.f, 1.f), out = std::clamp((1 - t) / 0.16f, 0.f, 1.f);
    // The smaller ramp wins: at t = 0.06 the dark is half in, and from t = 0.84 it begins to lift.
    alpha = smooth(std::min(in, out));
    darkness->alpha = DARKNESS;
    const float s = smooth(t);
    const float bx = PATH_LEFT + (PATH_RIGHT - PATH_LEFT) * s;
    const float by = PATH_MID_Y + PATH_SWING * std::sin(s * 2 * std::numbers::pi_v<float>);
    darkness->x = glow->x = bx;
    // The cap keeps the centre of the light at least 120 / 2 = 60 units above the bar. The dark
    // and the glow share one position, so the glow stays in the hole.
    darkness->y = glow->y = std::min(by, BAR_TOP - HOLE / 2);
}

}  // namespace game
