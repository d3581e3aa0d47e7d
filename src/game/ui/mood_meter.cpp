/*
 * Shows the current mood as one of three faces and as a label that stays invisible until the
 * pointer is over the face. The constructor builds the parts, attach_pointer connects the face to
 * the fades, and set_mood changes label and face. The mood names come from the root, so the face
 * can follow a mood only while a root can be found.
 */
#include "game/ui/mood_meter.h"

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
constexpr float FACE_SCALE = 0.56f;  // the 96-unit faces inside the 64-unit frame
constexpr float LABEL_W = 110;
constexpr float LABEL_H = 30;
// Below the face, pulled left so that it stays on the stage at the HUD's right edge.
constexpr float LABEL_X = -21;
constexpr float LABEL_Y = 51;
constexpr float LABEL_TEXT_SIZE = 15;
const char* const FACES[3] = {"mood_sad", "mood_proud", "mood_happy"};
}  // namespace

mood_meter::mood_meter() {
    name = "prog";
    frame = art::picture("mood_frame", "frame");
    frame->ignore_pointer();
    add_child(frame);

    md = engine::make<engine::Clip>(3);
    md->name = "md";
    md->scale_x = md->scale_y = FACE_SCALE;
    // Clip frames count from 1 and FACES from 0. With no runtime there are no assets to ask, so
    // the frames are left without pictures.
    for (int f = 1; f <= 3; ++f)
        if (engine::Runtime::exists()) md->set_frame_picture(f, engine::rt().assets.picture(FACES[f - 1]));
    // Frame 2 is mood_proud, the face shown until set_mood finds a match.
    md->goto_and_stop(2);
    add_child(md);

    mood_label = engine::make<engine::Clip>(1);
    mood_label->name = "mood_label";
    mood_label->x = LABEL_X;
    mood_label->y = LABEL_Y;
    mood_label->alpha = 0;
    mood_label->ignore_pointer();  // a shown label must not take the pointer off the face
    mood_label->add_child(art::picture("mood_label_bg", "bg"));
    lbl = art::centred_text("lbl", "",
                            art::text_format(art::UI_FONT, LABEL_TEXT_SIZE, engine::Color::rgb(art::PANEL_TEXT)),
                            LABEL_W - 12, 0, 0);
    mood_label->add_child(lbl);
    add_child(mood_label);
}

void mood_meter::attach_pointer() {
    // A second call would add a second pair of listeners, and each crossing would start two fades.
    if (attached_) return;
    attached_ = true;
    auto self = std::static_pointer_cast<mood_meter>(shared_from_this());
    engine::listen(*md, engine::PointerType::Over, self, &mood_meter::on_face_over);
    engine::listen(*md, engine::PointerType::Out, self, &mood_meter::on_face_out);
}

void mood_meter::set_mood(const std::string& mood) {
    log_line("mood_meter: set_mood " + mood);
    auto f = lbl->format();
    f.size = LABEL_TEXT_SIZE;
    lbl->set_format(f);
    lbl->set_text(mood);
    art::fit_text(*lbl, LABEL_W - 12, LABEL_H - 4, 9);
    art::centre_text(*lbl, 0, 0);
    // The label is already changed here: with no root, or a mood not in its list, only the face
    // stays as it was. A match at moods[2] shows frame 3.
    const root_services* root = find_root(this);
    if (!root) return;
    for (int i = 0; i < 3; ++i)
        if (mood == root->moods[size_t(i)]) {
            md->goto_and_stop(i + 1);
            return;
        }
}

void mood_meter::on_face_over(engine::PointerEvent&) { fade_label(1); }

void mood_meter::on_face_out(engine::PointerEvent&) { fade_label(0); }

void mood_meter::fade_label(double to) {
    engine::TweenPlan s;
    s.seconds = LABEL_FADE_SECONDS;
    s.targets = {engine::to_alpha(to)};
    engine::rt().tweens.tween(mood_label, std::move(s));
}

}  // namespace game
