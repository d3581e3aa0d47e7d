#pragma once
// Base of every object that subscribes its own methods to the bus by `this`. The bus holds only
// a weak reference to the token, so a destroyed listener is never called and never kept alive.
#include <memory>

namespace game {

class bus_listener {
public:
    bus_listener() = default;
    // A copy is a different listener: it gets a token of its own and no subscriptions.
    bus_listener(const bus_listener&) : bus_listener() {}
    bus_listener& operator=(const bus_listener&) { return *this; }
    virtual ~bus_listener() = default;

    std::weak_ptr<const void> bus_token() const { return token_; }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace game
