/*
 * Offers to share an achievement and builds the address of the share dialog. The constructor parks
 * the popup off-stage, init copies the game's data from the root and connects bus and buttons, and
 * a FACEBOOK_SHARE event then opens or closes it. Both buttons close it by sending that same event
 * with showit false rather than by calling close, so other subscribers on the bus hear of it too.
 * The public string fields carry what init and the last offer stored to dialog_url.
 */
#include "game/ui/share_popup.h"

#include "engine/runtime.h"
#include "engine/url_query.h"
#include "game/art/shell_art.h"
#include "game/shell/deployment.h"
#include "game/shell/root_services.h"

namespace game {

namespace {
constexpr float TEXT_W = 380;
constexpr float TEXT_H = 92;
constexpr float TEXT_CY = -8;
constexpr float TEXT_SIZE = 19;
constexpr float BUTTONS_Y = 88;
constexpr float BUTTONS_DX = 96;
}  // namespace

// Position, alpha and scale form the closed state, the same one close returns to. Handlers wait
// for init, because shared_from_this does not work inside a constructor.
share_popup::share_popup() {
    name = "_popup_fb_share";
    x = PARKED_X;
    y = root_services::POPUP_Y;
    alpha = 0;
    scale_x = scale_y = 0;
    appId = deployment::share_app_id;
    redirectUrl = deployment::share_redirect;

    add_child(art::picture("share_panel", "panel"));
    auto brown = engine::Color::rgb(art::PANEL_TEXT);
    add_child(
        art::centred_text("title", "Tell your friends!", art::text_format(art::TITLE_FONT, 28, brown), TEXT_W, 0, -84));

    mess = engine::make<engine::TextField>("", art::text_format(art::UI_FONT, TEXT_SIZE, brown), TEXT_W, true);
    mess->name = "mess";
    add_child(mess);

    auto make_button = [this](const char* button_name, const char* face, const char* label, float bx) {
        auto b = engine::make<label_button>(button_name, face, label, 21, 0.85f);
        b->x = bx;
        b->y = BUTTONS_Y;
        // The glow stands behind the face and takes no pointer, so the button's area stays its face.
        auto halo = art::picture("share_button_glow", "glow");
        halo->alpha = glowOut;
        halo->ignore_pointer();
        // Index 0 puts the halo below the face and label already in the button.
        b->add_child_at(halo, 0);
        add_child(b);
        return b;
    };
    btn_fb_share = make_button("btn_fb_share", "button_medium_blue", "Share", -BUTTONS_DX);
    btn_skip = make_button("btn_skip", "button_medium_green", "Skip", BUTTONS_DX);
}

// Needs the popup to be owned by a shared_ptr. It may run again: the root's values are read anew,
// the bus subscription is made once, and the button listeners are replaced instead of doubled.
// With no root the three message fields keep what they had.
void share_popup::init() {
    if (auto* root = find_root(this)) {
        messageTitle = root->game_name;
        messageUrl = root->game_url;
        appThumb = root->game_image;
    }
    auto self = std::static_pointer_cast<share_popup>(shared_from_this());
    if (!listening_) {
        GlobalDispatcher::getInstance().subscribe(ScreenFacebookEvent::FACEBOOK_SHARE, self,
                                                  &share_popup::show_hide_popup);
        listening_ = true;
    }
    for (label_button* b : {btn_fb_share.get(), btn_skip.get()}) {
        b->off_all(engine::PointerType::Click);
        b->off_all(engine::PointerType::Over);
        b->off_all(engine::PointerType::Out);
        engine::listen(*b, engine::PointerType::Over, self, &share_popup::glow_in);
        engine::listen(*b, engine::PointerType::Out, self, &share_popup::glow_out);
    }
    engine::listen(*btn_fb_share, engine::PointerType::Click, self, &share_popup::share_it);
    engine::listen(*btn_skip, engine::PointerType::Click, self, &share_popup::skip_it);
}

void share_popup::set_message(const std::string& text) {
    auto f = mess->format();
    f.size = TEXT_SIZE;
    mess->set_format(f);
    mess->set_text(text);
    art::fit_text(*mess, TEXT_W, TEXT_H, 11);
    art::centre_text(*mess, 0, TEXT_CY);
}

void share_popup::show_hide_popup(const ScreenFacebookEvent& e) {
    const auto& p = e.parameter;
    // The order matters: operator[] on a const json object with a missing key is undefined, so
    // contains is asked first. Anything but a boolean true, such as the number 1, closes the
    // popup.
    const bool showit = p.is_object() && p.contains("showit") && p["showit"].is_boolean() && p["showit"].get<bool>();
    if (!showit) {
        close();
        return;
    }
    messageDescript = p.contains("mess") && p["mess"].is_string() ? p["mess"].get<std::string>() : "";
    std::string share_text;
    if (auto* root = find_root(this)) share_text = root->share_text;
    // The player sees the event's text plus the root's share text, while dialog_url sends the
    // event's text alone as the description.
    set_message(messageDescript + " " + share_text);
    // Position jumps at once while scale and alpha go to zero, so the popup grows in place and no
    // move from PARKED_X is seen.
    x = root_services::POPUP_X;
    y = root_services::POPUP_Y;
    alpha = 0;
    scale_x = scale_y = 0;
    engine::TweenPlan in;
    in.seconds = 1;
    in.targets = {engine::to_scale_x(1), engine::to_scale_y(1), engine::to_alpha(1)};
    engine::rt().tweens.tween(this, std::move(in));
}

void share_popup::close() {
    std::weak_ptr<Node> weak = weak_from_this();
    engine::TweenPlan out;
    out.seconds = 1;
    out.targets = {engine::to_scale_x(0), engine::to_scale_y(0), engine::to_alpha(0)};
    // Parking waits for the shrink to end; moving x earlier would take the popup off the stage
    // before the fade was seen.
    out.on_complete = [weak] {
        if (auto s = weak.lock()) s->x = PARKED_X;
    };
    engine::rt().tweens.tween(this, std::move(out));
}

std::string share_popup::dialog_url() const {
    return engine::with_query(std::string(deployment::share_dialog_site) + DIALOG_PATH,
                              {{"app_id", appId},
                               {"link", messageUrl},
                               {"picture", appThumb},
                               {"name", messageTitle},
                               {"description", messageDescript},
                               {"redirect_uri", redirectUrl}});
}

void share_popup::share_it(engine::PointerEvent&) {
    auto& rt = engine::rt();
    // The browser comes up behind a full-screen window.
    if (rt.fullscreen()) rt.set_fullscreen(false);
    URLString = dialog_url();
    if (!rt.open_url(URLString)) log_line(">> ERROR << the platform would not open the share dialog: " + URLString);
    std::weak_ptr<Node> weak = weak_from_this();
    // The closing event follows a second after the click whether or not the dialog opened. The
    // weak pointer drops it if the popup is gone by then.
    rt.clock.delay(CLOSE_AFTER_SHARE_MS, [weak] {
        if (weak.lock())
            GlobalDispatcher::getInstance().send(
                ScreenFacebookEvent(ScreenFacebookEvent::FACEBOOK_SHARE, {{"showit", false}}));
    });
}

void share_popup::skip_it(engine::PointerEvent&) {
    GlobalDispatcher::getInstance().send(ScreenFacebookEvent(ScreenFacebookEvent::FACEBOOK_SHARE, {{"showit", false}}));
}

// Serves both buttons: the one under the pointer is the event's current_target, and its halo is
// found by the name given in the constructor. Fading in takes 1 s, fading out 2 s.
void share_popup::glow(engine::PointerEvent& e, float strength, double seconds) {
    auto* button = e.current_target;
    if (!button) return;
    if (auto* halo = button->child("glow")) {
        engine::TweenPlan t;
        t.seconds = seconds;
        t.curve = engine::Ease::Linear;  // a glow that comes and goes evenly
        t.targets = {engine::to_alpha(strength)};
        engine::rt().tweens.tween(halo, std::move(t));
    }
}

}  // namespace game
