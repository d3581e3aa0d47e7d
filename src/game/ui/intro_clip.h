#pragma once
// The story shown after loading when the game is set to have an intro: three scenes with
// captions, then a closing part (from the label "enddd" to the last frame) that fades to the
// title screen. Skip jumps to the closing part.
#include <memory>

#include "engine/display.h"

namespace game {

class intro_clip : public engine::Clip {
public:
    static constexpr int LAST_FRAME = 43;
    static constexpr int END_FRAME = 36;  // "enddd"
    static constexpr double HOLD_MS = 2600;

    intro_clip();

    const char* class_name() const override { return "intro_clip"; }

private:
    void hold_here();  // stop, and play on after a while unless something moved the clip meanwhile
    void on_skip(engine::PointerEvent& e);
    void finish();
};

}  // namespace game
