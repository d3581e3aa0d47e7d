/*
 * Keeps one ordered list of handlers per event type and calls them directly from send.
 * Subscribing, unsubscribing and sending each sweep expired owners out of the list they touch, so
 * there is no separate clean-up step.
 */
#include "game/events/global_dispatcher.h"

#include <algorithm>
#include <stdexcept>

namespace game {

GlobalDispatcher& GlobalDispatcher::getInstance() {
    // The passkey type is private, so outside code cannot pick this constructor and gets the
    // throwing one.
    static GlobalDispatcher instance{passkey{}};
    return instance;
}

GlobalDispatcher::GlobalDispatcher() {
    (void)getInstance();
    throw std::logic_error("GlobalDispatcher... use getInstance()");
}

void GlobalDispatcher::add(const std::string& type, Entry entry) {
    auto& list = handlers_[type];
    // Dead entries go first: a new object at a dead one's address must not look subscribed.
    std::erase_if(list, [](const Entry& e) { return e.alive.expired(); });
    bool already = std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.key == entry.key; });
    // A repeated key keeps the first handler and its place in the order; the new callable is
    // discarded.
    if (!already) list.push_back(std::move(entry));
}

void GlobalDispatcher::remove(const std::string& type, const HandlerKey& key) {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    std::erase_if(it->second, [&](const Entry& e) { return e.alive.expired() || e.key == key; });
}

void GlobalDispatcher::subscribe(const std::string& type, const bus_listener& owner, const std::string& name,
                                 Handler fn) {
    // The prefix sets chosen names apart from keys built from a member pointer's type and bytes.
    add(type, {{&owner, "name:" + name}, owner.bus_token(), std::move(fn)});
}

void GlobalDispatcher::unsubscribe(const std::string& type, const bus_listener& owner, const std::string& name) {
    remove(type, {&owner, "name:" + name});
}

void GlobalDispatcher::send(const Event& event) {
    auto it = handlers_.find(event.type);
    if (it == handlers_.end()) return;
    std::erase_if(it->second, [](const Entry& e) { return e.alive.expired(); });
    // Copied because a handler may subscribe or unsubscribe while it runs, which would invalidate
    // iterators into the live list.
    const std::vector<Entry> snapshot = it->second;
    for (const Entry& entry : snapshot) {
        // Held for the call, so a shared owner cannot vanish under its own handler.
        auto keep = entry.alive.lock();
        if (keep && entry.fn) entry.fn(event);
    }
}

size_t GlobalDispatcher::handler_count(const std::string& type) const {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return 0;
    // Counts around the expired entries, since a const method cannot sweep them out.
    return size_t(
        std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.alive.expired(); }));
}

void GlobalDispatcher::reset_for_tests() { handlers_.clear(); }

}  // namespace game
