#pragma once
// The strip that slides down from the top edge with a short message.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class notification_strip : public engine::Node {
public:
    static constexpr float PARKED_Y = -130;
    static constexpr float SHOWN_Y = 0;
    static constexpr double HOLD_SECONDS = 4;

    notification_strip();

    std::shared_ptr<engine::TextField> mess;

    // Slides in with `text`. A message that arrives while one is showing replaces it at once
    // and the hold starts again from its arrival, so the newest text is always read in full.
    void show(const std::string& text);

    const char* class_name() const override { return "notification_strip"; }

private:
    uint64_t slide_out_ = 0;
    void set_message(const std::string& text);
};

}  // namespace game
