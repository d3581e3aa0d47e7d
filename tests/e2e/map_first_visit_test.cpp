// The map on a newcomer's first visit, played through the driver: only World 1 and its first
// level are open, a locked level says why, and level 1 leads into its scene.
#include <gtest/gtest.h>

#include "e2e_session.h"

namespace {

using nlohmann::json;

using e2e::at;
using e2e::run;
using e2e::Session;

// Asks "node PATH" and, once the answer shows where it can be clicked, "click" there.
void click_node(Session& s, const std::string& path, const std::string& wait_after) {
    int n = s.add("node " + path);
    // Copies the answers gathered so far; nothing is replayed. The index from add() stays valid in
    // each later copy because answers are only ever appended.
    auto a = run(s);
    // ASSERT needs a function returning void, and it leaves before at() would try to convert a
    // null px to a number.
    ASSERT_FALSE(a[size_t(n)]["px"].is_null()) << path << " cannot be clicked: " << a[size_t(n)].dump();
    s.add("click " + at(a[size_t(n)]));
    s.add("wait " + wait_after);
}

TEST(MapFirstVisit, OnlyTheFirstWorldAndLevelOpenAndLevelOneLeadsIn) {
    Session s;
    s.add("wait 3000");
    click_node(s, "btn_new_game", "2500");
    click_node(s, "popup_name.btn_skip", "1200");
    click_node(s, "popup_intro.btn_continue", "1200");
    click_node(s, "popup_mood.btn_ok", "2800");  // the pass runs 1.5 s after OK, then the overview slides in

    int overview = s.add("node page_world");
    // Pairs a button with whether its `.locker` child should be showing; both the worlds and the
    // levels table use it.
    struct Locker {
        const char* button;
        bool locked;
    };
    const Locker worlds[] = {
        {"btn_world1", false}, {"btn_world2", true}, {"btn_world3", true}, {"btn_bonus_end", true}};
    std::vector<int> world_lockers;
    // Filled in table order, so world_lockers[i] is the answer index for worlds[i] in the checks
    // below.
    for (auto& w : worlds) world_lockers.push_back(s.add(std::string("node page_world.") + w.button + ".locker"));
    auto a = run(s);
    // The overview slides in, so x = 0 shows that it has arrived, which "shown" alone would not
    // tell.
    EXPECT_DOUBLE_EQ(a[size_t(overview)]["x"].get<double>(), 0);
    EXPECT_EQ(a[size_t(overview)]["shown"], true);
    for (size_t i = 0; i < std::size(worlds); ++i) {
        SCOPED_TRACE(worlds[i].button);
        // Checked apart from "shown": for btn_world1 the locker must be there yet hidden, and a
        // wrong path should not pass for that.
        EXPECT_EQ(a[size_t(world_lockers[i])]["exists"], true);
        EXPECT_EQ(a[size_t(world_lockers[i])]["shown"], worlds[i].locked);
    }

    click_node(s, "page_world.btn_world1", "1200");
    int page1 = s.add("node page1");
    int back = s.add("node btn_back");
    // The bonus is listed with the levels because it too must start locked.
    const Locker levels[] = {{"btn_level1", false},
                             {"btn_level2", true},
                             {"btn_level3", true},
                             {"btn_level4", true},
                             {"btn_bonus_world1", true}};
    std::vector<int> level_lockers;
    for (auto& l : levels) level_lockers.push_back(s.add(std::string("node page1.") + l.button + ".locker"));
    // `a` has to be taken again: the earlier copy ends before the level answers, and indexing past
    // its end would be undefined.
    a = run(s);
    EXPECT_DOUBLE_EQ(a[size_t(page1)]["x"].get<double>(), 0);
    EXPECT_EQ(a[size_t(page1)]["shown"], true);
    EXPECT_EQ(a[size_t(back)]["shown"], true);
    for (size_t i = 0; i < std::size(levels); ++i) {
        SCOPED_TRACE(levels[i].button);
        EXPECT_EQ(a[size_t(level_lockers[i])]["shown"], levels[i].locked);
    }

    // Level 3 is two steps ahead, yet the message must name Level 1, the first one still to be
    // completed, not Level 2 just before it.
    click_node(s, "page1.btn_level3", "1100");
    int mess = s.add("node popup_show_notifications.mess");
    int st_locked = s.add("state");
    a = run(s);
    EXPECT_EQ(a[size_t(mess)]["text"], "You must first complete Level 1.");
    EXPECT_EQ(a[size_t(mess)]["shown"], true);
    EXPECT_EQ(a[size_t(st_locked)]["screen"], "level select") << "a locked level opens nothing";
    // Still 0 after the click on a locked level; the same field must turn to 1 once level 1 is
    // opened below.
    EXPECT_EQ(a[size_t(st_locked)]["level_to_play"], 0);

    click_node(s, "page1.btn_level1", "1200");
    int st_scene = s.add("state");
    int page1_after = s.add("node page1");
    // Ends the game before the last answers are checked; they are kept in the Session, so run(s)
    // still returns them.
    EXPECT_EQ(s.finish(), 0);
    a = run(s);
    EXPECT_EQ(a[size_t(st_scene)]["screen"], "level1");
    EXPECT_EQ(a[size_t(st_scene)]["level_to_play"], 1);
    EXPECT_EQ(a[size_t(page1_after)]["shown"], false) << "the map waits off stage during the scene";
}

}  // namespace
