#pragma once
// The slot wheel (the root's `_wheel`), a free reward after some rounds: one spin of a strip of
// ten prize cells seen through a window one cell high; it pays money or one hint, then leads
// back to the map.
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/picture.h"
#include "game/events/global_dispatcher.h"
#include "game/rewards/slot_popup.h"
#include "game/rewards/slot_prizes.h"
#include "game/rewards/strip_view.h"
#include "game/shell/opener_targets.h"
#include "game/ui/label_button.h"

namespace game {

class root_services;

class slot_wheel : public engine::Node, public game_target {
public:
    static constexpr float PARKED_Y = -2000;
    static constexpr float POPUP_X = 648;
    static constexpr float POPUP_Y = 576;
    static constexpr float SPIN_Y = 199.55f;  // the strip's y as a spin begins, and at rest
    static constexpr float STRIP_W = 190;
    static constexpr float STRIP_X = POPUP_X - STRIP_W / 2;  // under the popups, which stand at POPUP_X
    static constexpr double SPIN_SECONDS = 8;
    static constexpr double SPIN_BASE = 2160;  // twelve cells, then one more per drawn step

    slot_wheel();

    double marked = 0;
    std::string present;
    GlobalDispatcher& _dispatcher;

    std::shared_ptr<slot_popup> popup, popup2;
    std::shared_ptr<label_button> spin_btn;
    std::shared_ptr<engine::Node> strip1;      // the strip; its y decides the prize
    std::shared_ptr<strip_view> strip_window;  // what the player sees of it

    void init() override;
    void after_popup();
    void spin();
    // The strip's run for a drawn step k, 0 to 9: down by 2160 + 180 k over 8 s.
    void roll(int k);
    static int randomNumber(int low, int high);
    void showBtn();
    void finish();
    void on_continue();
    void after_on_continue();
    void gotoo();
    void hide_wheel();

    // The picture a prize shows on the strip and in the result popup.
    static engine::PictureRef prize_picture(const slot_prize& prize);
    // Starts painting the hint prizes' faces on a worker, ahead of the wheel.
    static void prepare_art();

    const char* class_name() const override { return "slot_wheel"; }

private:
    bool intro_closed_ = false;
    bool spun_ = false;
    bool leaving_ = false;
    root_services* root() const;
    std::function<void()> guarded(void (slot_wheel::*method)());
    void arm(label_button& button, void (slot_wheel::*method)());
    void disarm(label_button& button);
    void grow_popup(slot_popup& p);
};

}  // namespace game
