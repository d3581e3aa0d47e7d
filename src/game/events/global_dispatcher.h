#pragma once
// The one process-wide event bus. Delivery is synchronous, in subscription order.
//
// A handler is known by its key: the object it belongs to plus which of its methods (or a name
// the owner picks for a lambda). Subscribing the same key twice to one type keeps one entry, so
// screens can subscribe again on every entry.
//
// The bus never keeps a subscriber alive and never calls a dead one: every entry holds a weak
// reference (the owner's shared_ptr, or the token of a `bus_listener`) and is skipped and
// dropped once that has expired.
//
// A send walks a snapshot of the list taken when it starts: a handler subscribed during a send
// first hears the next one; a handler unsubscribed during a send still hears the current one,
// unless its owner has died meanwhile.
#include <concepts>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/events/bus_listener.h"
#include "game/events/event.h"

namespace game {

class GlobalDispatcher {
public:
    using Handler = std::function<void(const Event&)>;

    struct HandlerKey {
        const void* owner = nullptr;
        std::string method;  // the member pointer's bytes and type, or the owner's chosen name
        bool operator==(const HandlerKey&) const = default;
    };

    static GlobalDispatcher& getInstance();

    // There is only ever the one bus: a direct construction makes sure it exists, then throws
    // std::logic_error("GlobalDispatcher... use getInstance()").
    GlobalDispatcher();
    GlobalDispatcher(const GlobalDispatcher&) = delete;
    GlobalDispatcher& operator=(const GlobalDispatcher&) = delete;

    // dispatcher.subscribe(ScreenEvent::CHANGE_MONEY, this, &top_gui::on_change_money)
    // The method may take the Event base or the concrete class it listens for.
    template <class T, class C, class E>
    requires std::derived_from<T, C> && std::derived_from<T, bus_listener> && std::derived_from<E, Event>
    void subscribe(const std::string& type, T* owner, void (C::*method)(const E&)) {
        add(type, {key_of(owner, method), owner->bus_token(), bind(static_cast<C*>(owner), method)});
    }
    // The same for an owner held by shared_ptr: the bus keeps a weak_ptr to it.
    template <class T, class C, class E>
    requires std::derived_from<T, C> && std::derived_from<E, Event>
    void subscribe(const std::string& type, const std::shared_ptr<T>& owner, void (C::*method)(const E&)) {
        add(type, {key_of(owner.get(), method), std::weak_ptr<const void>(owner),
                   bind(static_cast<C*>(owner.get()), method)});
    }
    // A lambda or other callable, known by (owner, name); it runs only while the owner lives.
    void subscribe(const std::string& type, const bus_listener& owner, const std::string& name, Handler fn);

    template <class T, class C, class E>
    requires std::derived_from<T, C> && std::derived_from<E, Event>
    void unsubscribe(const std::string& type, T* owner, void (C::*method)(const E&)) {
        remove(type, key_of(owner, method));
    }
    template <class T, class C, class E>
    requires std::derived_from<T, C> && std::derived_from<E, Event>
    void unsubscribe(const std::string& type, const std::shared_ptr<T>& owner, void (C::*method)(const E&)) {
        remove(type, key_of(owner.get(), method));
    }
    void unsubscribe(const std::string& type, const bus_listener& owner, const std::string& name);

    // Calls every live handler of event.type in subscription order; no subscriber, no effect.
    void send(const Event& event);

    // Live handlers of a type.
    size_t handler_count(const std::string& type) const;

    // Tests start each case from an empty bus; the instance stays the same object.
    void reset_for_tests();

private:
    struct passkey {};
    explicit GlobalDispatcher(passkey) {}

    struct Entry {
        HandlerKey key;
        std::weak_ptr<const void> alive;
        Handler fn;
    };

    template <class T>
    static const void* identity_of(const T* owner) {
        // The most derived address, so a base pointer and a derived pointer name one owner.
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const void*>(owner);
        else
            return static_cast<const void*>(owner);
    }

    template <class T, class M>
    static HandlerKey key_of(const T* owner, M method) {
        std::string bytes(sizeof method, '\0');
        std::memcpy(bytes.data(), &method, sizeof method);
        return {identity_of(owner), std::string(typeid(M).name()) + ':' + bytes};
    }

    template <class C, class E>
    static Handler bind(C* owner, void (C::*method)(const E&)) {
        return [owner, method](const Event& event) {
            if constexpr (std::is_same_v<E, Event>) {
                (owner->*method)(event);
            } else if (auto* typed = dynamic_cast<const E*>(&event)) {
                (owner->*method)(*typed);
            }
        };
    }

    void add(const std::string& type, Entry entry);
    void remove(const std::string& type, const HandlerKey& key);

    std::map<std::string, std::vector<Entry>> handlers_;
};

}  // namespace game
