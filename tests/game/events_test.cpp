/*
 * Exercises the event bus with listeners that write into a shared log: a probe appends a short
 * text for every call it gets, and the delivery tests compare the whole log, so a missing call, an
 * extra call and a wrong order fail alike. The bus is one instance for the whole process, so the
 * fixture empties it around each test and the tests subscribe their handlers afresh. A test
 * usually subscribes, sends and then compares. The type constants are checked first, without the
 * fixture, because the expected log texts are built on their spelling.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"
#include "game/events/screen_facebook_event.h"

namespace game {
namespace {

using Log = std::vector<std::string>;

// Keeps a reference to the log, so the log has to outlive the probe. The name tells which object
// was called, and the text after it tells which method: "a:X" comes from on_event, "a other:X"
// from on_other.
struct probe : bus_listener {
    probe(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void on_event(const Event& e) { log.push_back(name + ":" + e.type); }
    void on_other(const Event& e) { log.push_back(name + " other:" + e.type); }
    // Takes the derived event class, which makes it the handler for the typed delivery test. A
    // payload object without "mess" logs an empty text after the colon instead of throwing.
    void on_share(const ScreenFacebookEvent& e) { log.push_back(name + " share:" + e.parameter.value("mess", "")); }
    Log& log;
    std::string name;
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override { bus.reset_for_tests(); }
    // The probes of a test body are locals and are gone by now, so this clears whatever entries
    // they left before another test uses the bus.
    void TearDown() override { bus.reset_for_tests(); }
    void send(const char* type) { bus.send(ScreenEvent(type)); }
    GlobalDispatcher& bus = GlobalDispatcher::getInstance();
    Log log;
};

TEST(EventCatalogue, EveryTypeValueIsItsOwnName) {
// The # operator turns the identifier into text, so CHANGE_MONEY must hold exactly "CHANGE_MONEY".
// Renaming a constant without its value, or the reverse, fails here.
#define VELMORA_TYPE(cls, name) EXPECT_STREQ(cls::name, #name)
    VELMORA_TYPE(ScreenEvent, CHANGE_MONEY);
    VELMORA_TYPE(ScreenEvent, SHOW_SURPRISE);
    VELMORA_TYPE(ScreenEvent, SHOW_LEVEL_SCORE);
    VELMORA_TYPE(ScreenEvent, SHOW_SLOT);
    VELMORA_TYPE(ScreenEvent, SHOW_BONUS1);
    VELMORA_TYPE(ScreenEvent, SHOW_BONUS2);
    VELMORA_TYPE(ScreenEvent, SHOW_BONUS3);
    VELMORA_TYPE(ScreenEvent, SHOW_BONUS4);
    VELMORA_TYPE(ScreenEvent, BONUS1_PIECE_COMPLETED);
    VELMORA_TYPE(ScreenEvent, END_BONUS1);
    VELMORA_TYPE(ScreenEvent, START_LEVEL_TIMER);
    VELMORA_TYPE(ScreenEvent, RESTART_LEVEL_TIMER);
    VELMORA_TYPE(ScreenEvent, SET_STARS_AND_SCORE);
    VELMORA_TYPE(ScreenEvent, FIRE_HINT);
    VELMORA_TYPE(ScreenEvent, TOO_FAST_SCREEN);
    VELMORA_TYPE(ScreenEvent, TOO_FAST_SCREEN_TIMER);
    VELMORA_TYPE(ScreenEvent, DISPLAY_LEVEL_TIMER);
    VELMORA_TYPE(ScreenEvent, RESET_LEVEL_GOODS);
    VELMORA_TYPE(ScreenEvent, SET_LEVEL_STATUS);
    VELMORA_TYPE(ScreenEvent, UPDATE_STARS);
    VELMORA_TYPE(ScreenEvent, UPDATE_RANK);
    VELMORA_TYPE(ScreenEvent, SET_LEVEL_ACCURACY);
    VELMORA_TYPE(ScreenEvent, UPDATE_KEYS);
    VELMORA_TYPE(ScreenEvent, UPDATE_HINTS);
    VELMORA_TYPE(ScreenEvent, SET_BONUS_STATUS);
    VELMORA_TYPE(ScreenEvent, SHOW_NOTIFICATION);
    VELMORA_TYPE(ScreenFacebookEvent, FACEBOOK_SHARE);
#undef VELMORA_TYPE
}

TEST_F(EventsTest, DirectConstructionFailsWithItsMessageAndTheInstanceStays) {
    GlobalDispatcher* first = &GlobalDispatcher::getInstance();
    try {
        GlobalDispatcher second;
        // Reached only when the constructor returns normally. FAIL leaves the test at once, so the
        // address check below runs only after the expected exception.
        FAIL() << "a second bus was built";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "GlobalDispatcher... use getInstance()");
    }
    EXPECT_EQ(first, &GlobalDispatcher::getInstance());
}

TEST_F(EventsTest, SameHandlerTwiceIsCalledOncePerEvent) {
    probe a(log, "a");
    bus.subscribe(ScreenEvent::CHANGE_MONEY, &a, &probe::on_event);
    bus.subscribe(ScreenEvent::CHANGE_MONEY, &a, &probe::on_event);
    // One entry after two identical subscriptions. The two sends then give two log lines; a stored
    // duplicate would give four.
    EXPECT_EQ(bus.handler_count(ScreenEvent::CHANGE_MONEY), 1u);
    send(ScreenEvent::CHANGE_MONEY);
    send(ScreenEvent::CHANGE_MONEY);
    EXPECT_EQ(log, (Log{"a:CHANGE_MONEY", "a:CHANGE_MONEY"}));
}

// probe is not the first base, so a probe* and a mixed* to one object differ in address.
struct other_base {
    // Gives this base storage of its own ahead of the probe part, which is what makes the two
    // addresses differ.
    virtual ~other_base() = default;
    int padding = 0;
};
struct mixed : other_base, probe {
    using probe::probe;
};

TEST_F(EventsTest, IdentityIsOwnerAndMethod) {
    probe a(log, "a");
    mixed b(log, "b");
    bus.subscribe(ScreenEvent::SHOW_SLOT, &a, &probe::on_event);
    bus.subscribe(ScreenEvent::SHOW_SLOT, &a, &probe::on_other);  // same owner, other method
    bus.subscribe(ScreenEvent::SHOW_SLOT, &b, &probe::on_event);  // other owner, same method
    // Guards the premise of the next step. The casts to void* compare raw addresses; comparing the
    // typed pointers would convert one to the other and find them equal.
    ASSERT_NE(static_cast<void*>(&b), static_cast<void*>(static_cast<probe*>(&b)));
    // Must count as the subscription already made through the mixed pointer. If identity were the
    // raw address passed in, the log would end with a second "b:SHOW_SLOT".
    bus.subscribe(ScreenEvent::SHOW_SLOT, static_cast<probe*>(&b), &probe::on_event);  // b again
    send(ScreenEvent::SHOW_SLOT);
    EXPECT_EQ(log, (Log{"a:SHOW_SLOT", "a other:SHOW_SLOT", "b:SHOW_SLOT"}));
}

TEST_F(EventsTest, DeliveryFollowsSubscriptionOrderAndTypes) {
    probe a(log, "a"), b(log, "b"), c(log, "c");
    // c goes first, so the expected order matches neither the names nor the order of declaration.
    bus.subscribe(ScreenEvent::UPDATE_KEYS, &c, &probe::on_event);
    bus.subscribe(ScreenEvent::UPDATE_KEYS, &a, &probe::on_event);
    bus.subscribe(ScreenEvent::UPDATE_STARS, &b, &probe::on_event);
    bus.subscribe(ScreenEvent::UPDATE_KEYS, &b, &probe::on_event);
    send(ScreenEvent::UPDATE_KEYS);
    send(ScreenEvent::UPDATE_RANK);  // nobody listens: dropped
    EXPECT_EQ(log, (Log{"c:UPDATE_KEYS", "a:UPDATE_KEYS", "b:UPDATE_KEYS"}));
}

TEST_F(EventsTest, UnsubscribeRemovesOnlyThatHandlerAndTypeAndMovesResubscriptionToTheEnd) {
    probe a(log, "a"), b(log, "b");
    bus.subscribe(ScreenEvent::FIRE_HINT, &a, &probe::on_event);
    bus.subscribe(ScreenEvent::FIRE_HINT, &b, &probe::on_event);
    bus.subscribe(ScreenEvent::SHOW_SLOT, &a, &probe::on_event);
    bus.unsubscribe(ScreenEvent::FIRE_HINT, &a, &probe::on_other);  // never subscribed: no effect
    bus.unsubscribe(ScreenEvent::FIRE_HINT, &a, &probe::on_event);
    send(ScreenEvent::FIRE_HINT);
    send(ScreenEvent::SHOW_SLOT);
    // The list was a, b; after the removal it is b alone, so subscribing a again gives b, a. The
    // last two log entries show that order.
    bus.subscribe(ScreenEvent::FIRE_HINT, &a, &probe::on_event);
    send(ScreenEvent::FIRE_HINT);
    EXPECT_EQ(log, (Log{"b:FIRE_HINT", "a:SHOW_SLOT", "b:FIRE_HINT", "a:FIRE_HINT"}));
}

// A handler that changes the list while it is being delivered.
struct meddler : bus_listener {
    std::function<void()> act;
    // Must be set before the first event arrives, since on_event uses it unconditionally. act, in
    // contrast, may stay empty.
    Log* log = nullptr;
    void on_event(const Event& e) {
        // Logged before act runs, so entries caused by a nested send come after this one.
        log->push_back("m:" + e.type);
        if (act) act();
    }
};

TEST_F(EventsTest, ChangesDuringASendTakeEffectFromTheNextSend) {
    probe late(log, "late"), gone(log, "gone");
    meddler m;
    m.log = &log;
    m.act = [&] {
        bus.subscribe(ScreenEvent::FIRE_HINT, &late, &probe::on_event);
        bus.unsubscribe(ScreenEvent::FIRE_HINT, &gone, &probe::on_event);
    };
    bus.subscribe(ScreenEvent::FIRE_HINT, &m, &meddler::on_event);
    bus.subscribe(ScreenEvent::FIRE_HINT, &gone, &probe::on_event);
    // This send works on the list as it stood at its start: gone is still called although m has
    // just unsubscribed it, and late is not called yet.
    send(ScreenEvent::FIRE_HINT);
    // With no action left, the second send shows the changed list alone: m, then late.
    m.act = nullptr;
    send(ScreenEvent::FIRE_HINT);
    EXPECT_EQ(log, (Log{"m:FIRE_HINT", "gone:FIRE_HINT", "m:FIRE_HINT", "late:FIRE_HINT"}));
}

TEST_F(EventsTest, ASendFromAHandlerIsHandledBeforeTheOuterSendGoesOn) {
    probe after(log, "after"), inner(log, "inner");
    meddler m;
    m.log = &log;
    // Runs inside the outer send, between the calls to m and after. A bus that queued nested
    // events would log "inner" last.
    m.act = [&] { send(ScreenEvent::UPDATE_STARS); };
    bus.subscribe(ScreenEvent::RESET_LEVEL_GOODS, &m, &meddler::on_event);
    bus.subscribe(ScreenEvent::RESET_LEVEL_GOODS, &after, &probe::on_event);
    bus.subscribe(ScreenEvent::UPDATE_STARS, &inner, &probe::on_event);
    send(ScreenEvent::RESET_LEVEL_GOODS);
    EXPECT_EQ(log, (Log{"m:RESET_LEVEL_GOODS", "inner:UPDATE_STARS", "after:RESET_LEVEL_GOODS"}));
}

TEST_F(EventsTest, DeadSubscribersAreNeverCalledNorKeptAlive) {
    auto owned = std::make_unique<probe>(log, "owned");
    auto shared = std::make_shared<probe>(log, "shared");
    std::weak_ptr<probe> watch = shared;
    bus.subscribe(ScreenEvent::UPDATE_HINTS, owned.get(), &probe::on_event);
    bus.subscribe(ScreenEvent::UPDATE_HINTS, shared, &probe::on_event);
    // This lambda captures the log and not its owner, so it could still run after the owner's
    // death. An empty log therefore shows that the bus checks the owner first.
    bus.subscribe(ScreenEvent::UPDATE_HINTS, *owned, "lambda", [&log = log](const Event&) { log.push_back("lambda"); });
    owned.reset();
    shared.reset();
    // Checked before any send: the bus holds no strong reference, even when it is handed a
    // shared_ptr.
    EXPECT_TRUE(watch.expired());
    send(ScreenEvent::UPDATE_HINTS);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.handler_count(ScreenEvent::UPDATE_HINTS), 0u);
}

TEST_F(EventsTest, ASubscriberKilledMidSendIsSkipped) {
    auto victim = std::make_unique<probe>(log, "victim");
    meddler killer;
    killer.log = &log;
    killer.act = [&] { victim.reset(); };
    // The killer subscribes first so that the victim dies before its turn. Unlike an unsubscribe
    // during a send, which waits for the next one, a death counts at once.
    bus.subscribe(ScreenEvent::SHOW_BONUS2, &killer, &meddler::on_event);
    bus.subscribe(ScreenEvent::SHOW_BONUS2, victim.get(), &probe::on_event);
    send(ScreenEvent::SHOW_BONUS2);
    EXPECT_EQ(log, (Log{"m:SHOW_BONUS2"}));
}

TEST_F(EventsTest, ANewObjectAtADeadOnesAddressCanSubscribe) {
    // An optional builds its value in place, so the second probe gets the very address of the
    // first.
    std::optional<probe> slot;
    slot.emplace(log, "first");
    bus.subscribe(ScreenEvent::SHOW_BONUS1, &*slot, &probe::on_event);
    slot.reset();
    slot.emplace(log, "second");
    // Going by address and method alone, this would look like a duplicate and be ignored. The
    // single "second" entry shows that the dead entry neither blocks the new one nor fires.
    bus.subscribe(ScreenEvent::SHOW_BONUS1, &*slot, &probe::on_event);
    send(ScreenEvent::SHOW_BONUS1);
    EXPECT_EQ(log, (Log{"second:SHOW_BONUS1"}));
}

TEST_F(EventsTest, NamedHandlersAreKnownByOwnerAndName) {
    probe owner(log, "o");
    // Each handler keeps its own copy of the text, so the log tells x1 from x2 although both use
    // the name "x".
    auto note = [&log = log](std::string s) { return [&log, s](const Event&) { log.push_back(s); }; };
    bus.subscribe(ScreenEvent::TOO_FAST_SCREEN, owner, "x", note("x1"));
    bus.subscribe(ScreenEvent::TOO_FAST_SCREEN, owner, "x", note("x2"));  // same key: ignored
    bus.subscribe(ScreenEvent::TOO_FAST_SCREEN, owner, "y", note("y"));
    send(ScreenEvent::TOO_FAST_SCREEN);
    bus.unsubscribe(ScreenEvent::TOO_FAST_SCREEN, owner, "x");
    send(ScreenEvent::TOO_FAST_SCREEN);
    EXPECT_EQ(log, (Log{"x1", "y", "y"}));
}

TEST_F(EventsTest, TypedHandlersReceiveTheirOwnClassWithItsPayload) {
    probe a(log, "a");
    bus.subscribe(ScreenFacebookEvent::FACEBOOK_SHARE, &a, &probe::on_share);
    bus.send(ScreenFacebookEvent(ScreenFacebookEvent::FACEBOOK_SHARE, {{"showit", true}, {"mess", "hi"}}));
    // The type string matches but the object is a plain ScreenEvent, so on_share is not called and
    // its text stays out of the log.
    bus.send(ScreenEvent(ScreenFacebookEvent::FACEBOOK_SHARE, {{"mess", "wrong class"}}));
    EXPECT_EQ(log, (Log{"a share:hi"}));
}

TEST_F(EventsTest, ResetForTestsEmptiesTheSameBus) {
    probe a(log, "a");
    bus.subscribe(ScreenEvent::SHOW_SLOT, &a, &probe::on_event);
    GlobalDispatcher::getInstance().reset_for_tests();
    send(ScreenEvent::SHOW_SLOT);
    EXPECT_TRUE(log.empty());
    // The reset empties the bus in place, so references taken earlier, like the fixture's, stay
    // valid.
    EXPECT_EQ(&bus, &GlobalDispatcher::getInstance());
}

}  // namespace
}  // namespace game
