#pragma once
// The offer to post an achievement: the text, a share button that opens the feed dialog in the
// browser, and a skip button. It stands off-stage until a FACEBOOK_SHARE with showit true comes.
// Registration point: its centre.
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/events/bus_listener.h"
#include "game/events/screen_facebook_event.h"
#include "game/ui/label_button.h"

namespace game {

class share_popup : public engine::Node, public bus_listener {
public:
    static constexpr float PARKED_X = 2000;
    static constexpr double CLOSE_AFTER_SHARE_MS = 1000;
    static constexpr const char* DIALOG_PATH = "/dialog/feed";

    share_popup();

    std::string appId;
    std::string messageTitle;
    std::string messageUrl;
    std::string appThumb;
    std::string messageDescript;
    std::string redirectUrl;
    std::string URLString;
    // The buttons' glow, as its strength: full under the pointer, none otherwise.
    float glowIn = 1, glowOut = 0;

    std::shared_ptr<label_button> btn_fb_share;
    std::shared_ptr<label_button> btn_skip;
    std::shared_ptr<engine::TextField> mess;

    // Called by the root 500 ms after the title screen: takes the game's title, page and picture
    // from the root (they are set on the title screen), then listens for offers.
    void init();
    void show_hide_popup(const ScreenFacebookEvent& e);
    void share_it(engine::PointerEvent& e);
    void skip_it(engine::PointerEvent& e);

    // The feed dialog's address for the fields as they stand: six keys in a fixed order, every
    // value percent-encoded.
    std::string dialog_url() const;

    const char* class_name() const override { return "share_popup"; }

private:
    bool listening_ = false;
    void close();
    void set_message(const std::string& text);
    void glow(engine::PointerEvent& e, float strength, double seconds);
    void glow_in(engine::PointerEvent& e) { glow(e, glowIn, 1); }
    void glow_out(engine::PointerEvent& e) { glow(e, glowOut, 2); }
};

}  // namespace game
