#pragma once
// The panel that covers the scene while too many quick misses are being punished.
#include <memory>

#include "engine/display.h"

namespace game {

class too_fast_block : public engine::Node {
public:
    static constexpr float PARKED_X = 2000;
    static constexpr float SHOWN_X = 437;

    too_fast_block();

    std::shared_ptr<engine::Shape> catcher;  // invisible; takes the clicks meant for the scene
    std::shared_ptr<engine::Bitmap> hourglass;
    std::shared_ptr<engine::TextField> text;

    // Turns the hourglass while the block is on stage; stops by itself once it is parked.
    void spin();

    const char* class_name() const override { return "too_fast_block"; }

private:
    bool spinning_ = false;
};

}  // namespace game
