/*
 * Gives cross-screen messages one shared class and a fixed set of type strings, which the bus uses
 * to look up its handlers.
 */
#pragma once
// The event class of almost all cross-screen traffic. Each type's value is its own name.
#include "game/events/event.h"

namespace game {

// Adds no data of its own: the inherited constructor takes the type and an optional JSON payload.
// The separate class still matters, because a handler bound to const ScreenEvent& is skipped by
// the bus when an event of another class arrives.
class ScreenEvent : public Event {
public:
    using Event::Event;

    // These are char pointers: compare one with event.type, which is a std::string, as == between
    // two pointers compares addresses.
    static constexpr const char* CHANGE_MONEY = "CHANGE_MONEY";
    static constexpr const char* SHOW_SURPRISE = "SHOW_SURPRISE";
    static constexpr const char* SHOW_LEVEL_SCORE = "SHOW_LEVEL_SCORE";
    static constexpr const char* SHOW_SLOT = "SHOW_SLOT";
    // bonus_select builds the first three of these by appending the world number to "SHOW_BONUS",
    // so their values must keep that form.
    static constexpr const char* SHOW_BONUS1 = "SHOW_BONUS1";
    static constexpr const char* SHOW_BONUS2 = "SHOW_BONUS2";
    static constexpr const char* SHOW_BONUS3 = "SHOW_BONUS3";
    static constexpr const char* SHOW_BONUS4 = "SHOW_BONUS4";
    static constexpr const char* BONUS1_PIECE_COMPLETED = "BONUS1_PIECE_COMPLETED";
    static constexpr const char* END_BONUS1 = "END_BONUS1";
    static constexpr const char* START_LEVEL_TIMER = "START_LEVEL_TIMER";
    static constexpr const char* RESTART_LEVEL_TIMER = "RESTART_LEVEL_TIMER";
    static constexpr const char* SET_STARS_AND_SCORE = "SET_STARS_AND_SCORE";
    static constexpr const char* FIRE_HINT = "FIRE_HINT";
    static constexpr const char* TOO_FAST_SCREEN = "TOO_FAST_SCREEN";
    static constexpr const char* TOO_FAST_SCREEN_TIMER = "TOO_FAST_SCREEN_TIMER";
    static constexpr const char* DISPLAY_LEVEL_TIMER = "DISPLAY_LEVEL_TIMER";
    static constexpr const char* RESET_LEVEL_GOODS = "RESET_LEVEL_GOODS";
    static constexpr const char* SET_LEVEL_STATUS = "SET_LEVEL_STATUS";
    static constexpr const char* UPDATE_STARS = "UPDATE_STARS";
    static constexpr const char* UPDATE_RANK = "UPDATE_RANK";
    static constexpr const char* SET_LEVEL_ACCURACY = "SET_LEVEL_ACCURACY";
    static constexpr const char* UPDATE_KEYS = "UPDATE_KEYS";
    static constexpr const char* UPDATE_HINTS = "UPDATE_HINTS";
    static constexpr const char* SET_BONUS_STATUS = "SET_BONUS_STATUS";
    static constexpr const char* SHOW_NOTIFICATION = "SHOW_NOTIFICATION";
};

}  // namespace game
