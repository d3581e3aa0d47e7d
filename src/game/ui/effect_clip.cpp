/*
 * Plays a pre-rendered picture sequence on a clip's own timeline, with an optional sound, pointer
 * setting and parking. The constructor turns the configuration into a frame count and per-frame
 * scripts, and from then on the timeline alone drives show_picture_of, which picks the picture for
 * each frame. An idling effect rests on frame 1 until start() sends it to frame 2, while the
 * others loop from construction. The make_ functions differ only in the configuration they pass.
 */
#include "game/ui/effect_clip.h"

#include <algorithm>

#include "engine/runtime.h"
#include "game/shell/root_services.h"

namespace game {

// cfg is moved into config before the body runs, so the body must read config and not cfg.
effect_clip::effect_clip(effect_config cfg) : engine::Clip(1), config(std::move(cfg)) {
    std::vector<engine::PictureRef> pictures;
    if (!config.sequence.empty() && engine::Runtime::exists()) pictures = engine::rt().assets.sequence(config.sequence);
    const int per = std::max(1, config.frames_per_picture);
    const int count = int(pictures.size());
    if (!config.sequence.empty()) {
        vid = engine::make<engine::Clip>(std::max(1, count));
        vid->name = "vid";
        vid->stop();
        for (int i = 0; i < count; ++i) vid->set_frame_picture(i + 1, pictures[size_t(i)]);
        vid->goto_and_stop(1);
        add_child(vid);
    }
    // An idling effect keeps frame 1 empty as its rest; its video starts on frame 2.
    const int lead = config.idles ? 1 : 0;
    // Ten pictures at two frames each give 1 + 20 = 21 frames when idling and 20 when looping.
    // With no pictures the count is taken as 1, so at the default rate frame 2 still exists for
    // start() and the sound.
    set_total_frames(lead + std::max(1, count) * per);
    if (config.ignores_pointer) ignore_pointer();

    add_frame_script(1, [this] {
        if (config.idles) stop();
        if (config.parks) x = PARKED_X;
    });
    if (!config.sound.empty())
        add_frame_script(2, [this] {
            // The root is looked up when the frame runs, because the clip has no parent during
            // construction. Without a root the effect plays silently.
            if (auto* root = find_root(this)) root->play_sound(config.sound);
        });
    for (int f = 1; f <= total_frames(); ++f) add_frame_script(f, [this, f] { show_picture_of(f); });
    if (config.idles)
        goto_and_stop(1);
    else
        goto_and_play(1);
}

void effect_clip::show_picture_of(int frame) {
    if (!vid) return;
    const int lead = config.idles ? 1 : 0;
    if (frame <= lead) {
        vid->visible = false;
        return;
    }
    vid->visible = true;
    // With an idle frame and two frames per picture, frames 2 and 3 give picture 1 and frame 4
    // gives (4 - 1 - 1) / 2 + 1 = 2.
    vid->goto_and_stop((frame - lead - 1) / std::max(1, config.frames_per_picture) + 1);
}

std::shared_ptr<effect_clip> make_plain_effect(const std::string& sequence) {
    return engine::make<effect_clip>(effect_config{sequence, true, false, false, ""});
}

std::shared_ptr<effect_clip> make_star_effect() {
    return engine::make<effect_clip>(effect_config{"fx_star", true, false, false, "_sound_star_appears"});
}

// This one parks: on coming back to frame 1 it sets its own x to PARKED_X, so its owner has to
// place it again before the next start().
std::shared_ptr<effect_clip> make_hint_glow() {
    return engine::make<effect_clip>(effect_config{"fx_glow", true, true, true, "_sound_hint"});
}

std::shared_ptr<effect_clip> make_money_effect() {
    return engine::make<effect_clip>(effect_config{"fx_money", true, false, false, "_sound_money_earned"});
}

std::shared_ptr<effect_clip> make_found_effect() {
    return engine::make<effect_clip>(effect_config{"fx_found", true, false, true, "_sound_item_found"});
}

std::shared_ptr<effect_clip> make_looping_animation(const std::string& sequence) {
    return engine::make<effect_clip>(effect_config{sequence, false, false, false, ""});
}

std::shared_ptr<effect_clip> make_looping_animation_pointer_transparent(const std::string& sequence) {
    return engine::make<effect_clip>(effect_config{sequence, false, false, true, ""});
}

// With an empty sequence vid stays null and show_picture_of returns at once; the clip just loops
// over two empty frames.
std::shared_ptr<effect_clip> make_decoration() {
    return engine::make<effect_clip>(effect_config{"", false, false, true, ""});
}

}  // namespace game
