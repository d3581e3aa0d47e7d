#pragma once
// What every event on the bus carries: a type name and a free-form payload.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace game {

class Event {
public:
    explicit Event(std::string type, nlohmann::json parameter = nullptr)
        : type(std::move(type)), parameter(std::move(parameter)) {}
    virtual ~Event() = default;

    std::string type;
    // An object of named values, or null when the event has no payload. Keys a sender leaves
    // out are simply absent: listeners test with parameter.contains(key).
    nlohmann::json parameter;

    // Our events never travel up the display tree and cannot be cancelled.
    static constexpr bool bubbles = false;
    static constexpr bool cancelable = false;
};

}  // namespace game
