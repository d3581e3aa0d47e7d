#pragma once
// Short pre-rendered effect animations. One class, configured per use: an effect idles on its
// first frame until its owner starts it (goto_and_play(2) through start()), plays its video
// once with an optional sound, and comes back to frame 1.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

struct effect_config {
    std::string sequence;  // baked frames of the video; "" for no video
    bool idles = true;     // stops on frame 1; otherwise loops from the start
    bool parks = false;    // moves itself to x = PARKED_X on frame 1
    bool ignores_pointer = false;
    std::string sound;           // a sound-table name played on frame 2, or ""
    int frames_per_picture = 2;  // the videos are drawn for 30 pictures a second
};

class effect_clip : public engine::Clip {
public:
    static constexpr float PARKED_X = -500;

    explicit effect_clip(effect_config config);

    const effect_config config;
    std::shared_ptr<engine::Clip> vid;  // null for the decoration without video

    void start() { goto_and_play(2); }

    const char* class_name() const override { return "effect_clip"; }

private:
    void show_picture_of(int frame);
};

// The members, by what they are used for.
std::shared_ptr<effect_clip> make_plain_effect(const std::string& sequence);
std::shared_ptr<effect_clip> make_star_effect();
std::shared_ptr<effect_clip> make_hint_glow();
std::shared_ptr<effect_clip> make_money_effect();
std::shared_ptr<effect_clip> make_found_effect();
std::shared_ptr<effect_clip> make_looping_animation(const std::string& sequence = "fx_twinkle");
std::shared_ptr<effect_clip> make_looping_animation_pointer_transparent(const std::string& sequence = "fx_twinkle");
std::shared_ptr<effect_clip> make_decoration();

}  // namespace game
