#pragma once
// Share requests travel in a class of their own, so the share popup hears nothing else.
#include "game/events/event.h"

namespace game {

class ScreenFacebookEvent : public Event {
public:
    using Event::Event;

    static constexpr const char* FACEBOOK_SHARE = "FACEBOOK_SHARE";
};

}  // namespace game
