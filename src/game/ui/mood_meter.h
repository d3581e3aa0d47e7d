#pragma once
// The mood meter of the top HUD: a face in a round frame, one picture per mood, with a label
// that fades in while the pointer is over the face.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class mood_meter : public engine::Node {
public:
    static constexpr double LABEL_FADE_SECONDS = 1;

    // Registration point: the centre of the face.
    mood_meter();

    std::shared_ptr<engine::Bitmap> frame;  // decoration behind the face
    std::shared_ptr<engine::Clip> md;       // frames 1 to 3: the root's moods 0 to 2
    std::shared_ptr<engine::Clip> mood_label;
    std::shared_ptr<engine::TextField> lbl;

    // Label text = mood; the face changes only for one of the root's three moods.
    void set_mood(const std::string& mood);

    void on_face_over(engine::PointerEvent& e);
    void on_face_out(engine::PointerEvent& e);

    // The pointer handlers hold the meter weakly, so they are attached once it is shared.
    void attach_pointer();

    const char* class_name() const override { return "mood_meter"; }

private:
    bool attached_ = false;
    void fade_label(double to);
};

}  // namespace game
