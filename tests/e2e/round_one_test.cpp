// Round 1 from a new game, played through the driver as a player would: the map, the intro
// popup, the hint walkthrough, ten finds while the inventory refills, one hint and one miss, then
// the level score popup, what it books and where Continue leads.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "e2e_session.h"

namespace {

using nlohmann::json;

using e2e::at;
using e2e::run;
using e2e::Session;

// Asks "node PATH" and, once the answer shows where it can be clicked, clicks there; hands back
// the answers up to the node's and the index of the click's answer.
std::vector<json> click_node(Session& s, const std::string& path, int wait_after, int* click = nullptr) {
    int n = s.add("node " + path);
    auto a = run(s);
    EXPECT_FALSE(a[size_t(n)]["px"].is_null()) << path << " cannot be clicked: " << a[size_t(n)].dump();
    if (a[size_t(n)]["px"].is_null()) return a;
    int c = s.add("click " + at(a[size_t(n)]));
    if (click) *click = c;
    s.add("wait " + std::to_string(wait_after));
    return a;
}

std::string mm_ss(int seconds) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60 % 60, seconds % 60);
    return buf;
}

const json& round_record(const json& state, int round) {
    for (const auto& r : state["_rounds_levels"])
        if (r["_round"] == round) return r;
    static const json none;
    return none;
}

TEST(RoundOne, PlayedFromTheMapToTheScoreAndOn) {
    Session s;
    s.add("wait 3000");
    click_node(s, "btn_new_game", 2500);
    click_node(s, "popup_name.btn_skip", 1200);
    click_node(s, "popup_intro.btn_continue", 1200);
    click_node(s, "popup_mood.btn_ok", 2800);
    click_node(s, "page_world.btn_world1", 1200);
    click_node(s, "page1.btn_level1", 2000);  // the module comes 10 ms in; the popup grows for 1 s
    // The bar's controls stay where they are; where they can be clicked is read once.
    int controls = s.add("node gui_bottom.mc_hint_normal");
    s.add("node gui_bottom.mc_hint_specific");
    s.add("node gui_bottom.buy_flashlight");
    auto a = click_node(s, "level1.popup1.btn_continue", 1200);
    const json hint_normal = a[size_t(controls)], hint_specific = a[size_t(controls + 1)],
               buy_flashlight = a[size_t(controls + 2)];
    for (const json* c : {&hint_normal, &hint_specific, &buy_flashlight})
        ASSERT_FALSE((*c)["px"].is_null()) << c->dump();

    // The walkthrough: steps 1, 3 and 4 passed by the control they point at, step 2 by its OK.
    int st_step1 = s.add("state");
    int bubble1 = s.add("node popup_hint_normal");
    int step1 = s.add("click " + at(hint_normal));
    s.add("wait 1200");
    a = click_node(s, "popup_hint_flashlight.btn_ok", 1200);
    EXPECT_EQ(a[size_t(st_step1)]["is_in_walkthrough"], true);
    EXPECT_EQ(a[size_t(st_step1)]["walkthrough_index"], 1);
    EXPECT_EQ(a[size_t(st_step1)]["timer_lvl"]["running"], false) << "no level time while the hints are taught";
    EXPECT_EQ(a[size_t(bubble1)]["shown"], true);
    int st_step3 = s.add("state");
    int step3 = s.add("click " + at(hint_specific));
    s.add("wait 1200");
    int st_step4 = s.add("state");
    int bubble4 = s.add("node popup_buy_hint");
    int step4 = s.add("click " + at(buy_flashlight));  // the level timer starts with this click
    s.add("wait 1200");
    int level_ms = 1200;  // of the level timer, from the click that ended the walkthrough

    int st_played = s.add("state");
    int note = s.add("node popup_show_notifications.mess");
    std::vector<int> bubbles;
    for (const char* b : {"popup_hint_normal", "popup_hint_flashlight", "popup_hint_selected", "popup_buy_hint"})
        bubbles.push_back(s.add(std::string("node ") + b));
    std::vector<int> item_at, inv_at;
    for (int k = 0; k < 10; ++k) item_at.push_back(s.add("node level1.normal.item_" + std::to_string(k)));
    for (int k = 0; k < 10; ++k) inv_at.push_back(s.add("node level1.normal.inv_" + std::to_string(k)));
    int panel = s.add("node level1.normal.block_panel");
    a = run(s);
    EXPECT_EQ(a[size_t(step1)]["hit"], "gui_bottom.mc_hint_normal");
    EXPECT_EQ(a[size_t(step3)]["hit"], "gui_bottom.mc_hint_specific");
    EXPECT_EQ(a[size_t(step4)]["hit"], "gui_bottom.buy_flashlight");
    EXPECT_EQ(a[size_t(st_step3)]["walkthrough_index"], 3);
    EXPECT_EQ(a[size_t(st_step4)]["walkthrough_index"], 4);
    EXPECT_EQ(a[size_t(st_step4)]["walkthrough_end"], true);
    EXPECT_EQ(a[size_t(bubble4)]["shown"], true);
    {
        const json& st = a[size_t(st_played)];
        EXPECT_EQ(st["is_in_walkthrough"], false);
        EXPECT_EQ(st["timer_lvl"]["running"], true);
        EXPECT_EQ(st["hints"], json::parse("[3,1,1]")) << "the walkthrough spends no hint";
        EXPECT_EQ(st["money"], 0);
        EXPECT_EQ(st["hints_used_per_level"], 0);
        EXPECT_NE(a[size_t(note)]["text"], "You have no enough money...") << "the buy control bought nothing";
        for (int b : bubbles) EXPECT_EQ(a[size_t(b)]["shown"], false) << a[size_t(b)]["path"];
        for (int k = 0; k < 10; ++k) {
            ASSERT_FALSE(a[size_t(item_at[size_t(k)])]["px"].is_null()) << "item " << k;
            EXPECT_EQ(a[size_t(inv_at[size_t(k)])]["shown"], k < 5) << "entry " << k;
        }
        ASSERT_FALSE(a[size_t(panel)]["px"].is_null());
    }
    const std::vector<json> items(a.begin() + item_at[0], a.begin() + item_at[0] + 10);
    const std::vector<json> entries(a.begin() + inv_at[0], a.begin() + inv_at[0] + 10);
    auto wait = [&](int ms) {
        s.add("wait " + std::to_string(ms));
        level_ms += ms;
    };

    // A reserve item does not answer yet; a normal hint shows the first item; one miss.
    int reserve = s.add("click " + at(items[9]));
    wait(300);
    int st_reserve = s.add("state");
    int item9 = s.add("node level1.normal.item_9");
    s.add("click " + at(hint_normal));
    wait(300);
    int marker = s.add("node level1.normal._hint");
    int miss = s.add("click " + at(a[size_t(panel)]));
    wait(300);
    int st_miss = s.add("state");
    wait(60000);  // a long look round the attic: past one minute, into the four-star row

    // Each item is clicked while its entry is in view: 0 releases 5, 5 releases 6 into the same
    // place, then 1 releases 7, 6 releases 8, 2 releases 9; after that no reserve is left.
    const int order[] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9};
    std::vector<int> entry_before, find_click;
    std::vector<int> inventory_after_five;
    int last_click_ms = 0;
    for (int i = 0; i < 10; ++i) {
        const int k = order[i];
        entry_before.push_back(s.add("node level1.normal.inv_" + std::to_string(k)));
        last_click_ms = level_ms;
        find_click.push_back(s.add("click " + at(items[size_t(k)])));
        wait(400);
        if (i == 4) {
            wait(1100);  // the last reserve entry has faded in
            for (int e = 0; e < 10; ++e)
                inventory_after_five.push_back(s.add("node level1.normal.inv_" + std::to_string(e)));
        }
    }
    // The last item fades for 2 s; the popup counts 1.5 s after it opens; texts 300 ms later.
    const int count_ms = last_click_ms + 2000 + 1500;
    wait(count_ms + 400 - level_ms);
    int texts[4];
    int t = 0;
    for (const char* f : {"counter_timer", "counter_hints", "counter_moneys", "counter_accuracy"})
        texts[t++] = s.add(std::string("node _level_score.") + f);
    int st_counted = s.add("state");
    int rank_counting = s.add("node _level_score.counter_rank");
    wait(count_ms + 2600 - level_ms);  // the reward step of four stars comes 2.5 s after the count
    int st_booked = s.add("state");
    std::vector<int> stars;
    for (int j = 1; j <= 5; ++j) stars.push_back(s.add("node _level_score.s" + std::to_string(j)));
    int rank = s.add("node _level_score.counter_rank");
    wait(1000);  // the money follows the stars by 1 s; Continue has faded in
    int st_paid = s.add("state");
    int cont = s.add("node _level_score.btn_continue");
    int hud_money = s.add("node _gui_top.mc_money.counter_money");
    int hud_stars = s.add("node _gui_top.mc_stars.counter_stars");
    int hud_rank = s.add("node _gui_top.mc_rank.counter_rank");
    a = run(s);

    EXPECT_EQ(a[size_t(reserve)]["hit"], "level1.normal.item_9");
    EXPECT_EQ(a[size_t(st_reserve)]["clicks_per_level"], 0) << "a reserve item is no miss";
    EXPECT_EQ(a[size_t(item9)]["alpha"], 1) << "nor a find: it does not fade";
    EXPECT_EQ(a[size_t(marker)]["x"], items[0]["x"]);
    EXPECT_EQ(a[size_t(marker)]["y"], items[0]["y"]);
    EXPECT_EQ(a[size_t(miss)]["hit"], "level1.normal.block_panel");
    EXPECT_EQ(a[size_t(st_miss)]["clicks_per_level"], 1);
    EXPECT_EQ(a[size_t(st_miss)]["hints"], json::parse("[2,1,1]"));
    for (int i = 0; i < 10; ++i) {
        const int k = order[i];
        SCOPED_TRACE("item " + std::to_string(k));
        EXPECT_EQ(a[size_t(entry_before[size_t(i)])]["shown"], true) << "clicked while its entry is in view";
        EXPECT_EQ(a[size_t(find_click[size_t(i)])]["hit"], "level1.normal.item_" + std::to_string(k));
    }
    // After five finds: the five entries left, the reserve ones in the places they were given.
    std::set<int> full;
    for (int e = 0; e < 10; ++e)
        if (a[size_t(inventory_after_five[size_t(e)])]["alpha"] == 1) full.insert(e);
    EXPECT_EQ(full, (std::set<int>{3, 4, 7, 8, 9}));
    const auto place_of = [&](int e) { return a[size_t(inventory_after_five[size_t(e)])]["x"]; };
    EXPECT_EQ(place_of(7), entries[1]["x"]);
    EXPECT_EQ(place_of(8), entries[0]["x"]) << "6 took 5's place, which was 0's";
    EXPECT_EQ(place_of(9), entries[2]["x"]);

    // 70 s when the count starts: four stars and $1500; one miss in ten finds: 1000 / 11 = 91%.
    const int level_s = count_ms / 1000;
    ASSERT_GT(level_s, 60);
    ASSERT_LE(level_s, 80);
    EXPECT_EQ(a[size_t(texts[0])]["text"], "Level time: " + mm_ss(level_s));
    EXPECT_EQ(a[size_t(texts[1])]["text"], "Hint used: 1");
    EXPECT_EQ(a[size_t(texts[2])]["text"], "Bonus money: $1500");
    EXPECT_EQ(a[size_t(texts[3])]["text"], "Accuracy: 91%");
    for (int f : texts) EXPECT_EQ(a[size_t(f)]["shown"], true) << a[size_t(f)]["path"];
    EXPECT_EQ(a[size_t(rank_counting)]["text"], "...");
    EXPECT_EQ(a[size_t(st_counted)]["clicks_per_level"], 0) << "taken with the accuracy";
    EXPECT_EQ(round_record(a[size_t(st_counted)], 1)["accuracy"], 91);

    const json& booked = a[size_t(st_booked)];
    for (int j = 0; j < 5; ++j) EXPECT_EQ(a[size_t(stars[size_t(j)])]["scale_x"], j < 4 ? 1 : 0) << "star " << j + 1;
    EXPECT_EQ(a[size_t(rank)]["text"], "Observer") << "an average of four stars over one round";
    EXPECT_EQ(booked["total_stars"], 4);
    EXPECT_EQ(booked["money"], 0) << "the money comes a second after the stars";
    EXPECT_EQ(booked["time_lvl"], 0);
    EXPECT_EQ(booked["timer_lvl"]["running"], false);
    EXPECT_EQ(booked["_levels_completed"][1], true);
    const json& record = round_record(booked, 1);
    EXPECT_EQ(record["statuss"], "completed");
    EXPECT_EQ(record["stars"], 4);
    EXPECT_EQ(record["money"], 1500);
    EXPECT_EQ(record["accuracy"], 91);
    EXPECT_EQ(record["timee"], mm_ss((count_ms + 2500) / 1000)) << "the timer as it stood at the reward step";
    EXPECT_EQ(a[size_t(st_paid)]["money"], 1500);
    EXPECT_EQ(a[size_t(hud_money)]["text"], "$1500");
    EXPECT_EQ(a[size_t(hud_stars)]["text"], "4/60");
    EXPECT_EQ(a[size_t(hud_rank)]["text"], "Observer");
    EXPECT_EQ(a[size_t(cont)]["alpha"], 1);
    ASSERT_FALSE(a[size_t(cont)]["px"].is_null());

    // Round 1 goes on to the cups game, whether or not it is there yet (its stake may take some
    // of the money); never to the map or the slot wheel.
    s.add("click " + at(a[size_t(cont)]));
    s.add("wait 1500");
    int st_after = s.add("state");
    int popup = s.add("node _level_score");
    int cups = s.add("node _surprise");
    int wheel = s.add("node _wheel");
    const int status = s.finish();
    a = run(s);
    EXPECT_EQ(a[size_t(st_after)]["screen"], "level1");
    EXPECT_EQ(a[size_t(st_after)]["total_stars"], 4);
    EXPECT_EQ(round_record(a[size_t(st_after)], 1)["money"], 1500);
    EXPECT_EQ(a[size_t(popup)]["shown"], false) << "the score popup has shrunk away";
    if (a[size_t(cups)]["exists"] == true) {
        EXPECT_EQ(a[size_t(cups)]["shown"], true);
    }
    if (a[size_t(wheel)]["exists"] == true) {
        EXPECT_EQ(a[size_t(wheel)]["shown"], false);
    }
    EXPECT_EQ(status, 0) << "every command was done";
}

}  // namespace
