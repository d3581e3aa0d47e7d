// World 1 played through the driver from a new game: rounds 1 to 4, each with its reward (the
// cups game after rounds 1, 3 and 4, the slot wheel after round 2), back on the map each time,
// until the world's bonus game opens. The driver is talked to one command at a time, as the
// items' places are only known once a round is on the stage.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class session {
public:
    session() {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::freopen("/dev/null", "w", stderr);
            execl(VELMORA_BIN, VELMORA_BIN, "--headless", "--seed", "1", "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~session() {
        if (to_) {
            std::fputs("quit\n", to_);
            std::fclose(to_);
        }
        if (from_) std::fclose(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool ok() const { return to_ && from_; }

    json cmd(const std::string& line) {
        std::fputs((line + "\n").c_str(), to_);
        std::fflush(to_);
        std::string answer;
        char buf[1 << 16];
        while (std::fgets(buf, sizeof buf, from_)) {
            answer += buf;
            if (!answer.empty() && answer.back() == '\n') break;
        }
        json j = json::parse(answer, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line << " -> " << answer;
        EXPECT_TRUE(j.value("ok", false)) << line << " -> " << answer;
        return j;
    }
    void wait(int ms) { cmd("wait " + std::to_string(ms)); }
    json node(const std::string& path) { return cmd("node " + path); }
    bool clickable(const std::string& path) {
        json n = node(path);
        return n.value("shown", false) && !n["px"].is_null();
    }
    void click(const std::string& path, int wait_after) {
        json n = node(path);
        ASSERT_FALSE(n["px"].is_null()) << path << " cannot be clicked: " << n.dump();
        cmd("click " + std::to_string(n["px"].get<double>()) + " " + std::to_string(n["py"].get<double>()));
        if (wait_after) wait(wait_after);
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

struct round_plan {
    int round;
    const char* scene;
    const char* module;
    bool cups;
};

// Through the round's popups to the level score's Continue.
void play_round(session& s, const round_plan& r) {
    s.wait(1200);
    for (const char* p : {"popup1.btn_continue", "popup2.btn_continue"})
        if (s.clickable(std::string(r.scene) + "." + p)) s.click(std::string(r.scene) + "." + p, 1200);
    for (const char* p : {"popup_hint_normal.btn_ok", "popup_hint_flashlight.btn_ok", "popup_hint_selected.btn_ok",
                          "popup_buy_hint.btn_ok"})
        if (s.clickable(p)) s.click(p, 1200);
    const std::string layer = std::string(r.scene) + "." + r.module;
    for (int pass = 0; pass < 6 && !s.node("_level_score").value("shown", false); ++pass) {
        const json listing = s.cmd("children " + layer);
        for (const auto& child : listing["children"]) {
            const std::string name = child.get<std::string>();
            if (name.rfind("item_", 0) != 0) continue;
            json n = s.node(layer + "." + name);
            if (!n.value("shown", false) || n["px"].is_null()) continue;
            s.cmd("click " + std::to_string(n["px"].get<double>()) + " " + std::to_string(n["py"].get<double>()));
            s.wait(700);  // slower than the too-fast block's limit
        }
        s.wait(1500);
    }
    ASSERT_TRUE(s.node("_level_score").value("shown", false)) << "round " << r.round << " never ended";
    s.wait(5500);  // stars, the bonus money and Continue
}

TEST(RewardsFlow, WorldOneWithItsRewardsOpensTheBonusGame) {
    session s;
    ASSERT_TRUE(s.ok());
    s.wait(3000);
    s.click("btn_new_game", 2500);
    s.click("popup_name.btn_skip", 1200);
    s.click("popup_intro.btn_continue", 1200);
    s.click("popup_mood.btn_ok", 2800);
    s.click("page_world.btn_world1", 1200);

    const round_plan plan[] = {{1, "level1", "normal", true},
                               {2, "level2", "silhouette", false},
                               {3, "level3", "normal", true},
                               {4, "level4", "sameitems", true}};
    double spent = 0, won = 0;
    std::array<double, 3> hints{3, 1, 1};
    for (const auto& r : plan) {
        SCOPED_TRACE("round " + std::to_string(r.round));
        s.click("page1.btn_level" + std::to_string(r.round), 2500);
        ASSERT_EQ(s.cmd("state")["screen"], r.scene);
        play_round(s, r);
        if (HasFatalFailure()) return;
        s.click("_level_score.btn_continue", 2200);
        if (r.cups) {
            spent += 50;  // the opening stake, left as it is
            s.click("_surprise.mc_question.btn_play", 1000);
            s.wait(7000);  // the reveal and at most 12 swaps
            s.click("_surprise.cup2", 2600);
            EXPECT_TRUE(s.node("_surprise.mc_correct").value("alpha", 0.0) > 0.99);
            won += 500;
            s.click("_surprise.btn_continue", 2500);
        } else {
            s.wait(1000);
            s.click("_wheel.popup.btn_continue", 1200);
            s.click("_wheel.spin_btn", 8500);
            const std::string present = s.node("_wheel.popup2._counter")["text"];
            if (present == "Normal Hint")
                hints[0] += 1;
            else if (present == "Flashlight Hint")
                hints[1] += 1;
            else if (present == "Special item Hint")
                hints[2] += 1;
            else
                won += std::stod(present.substr(1));
            s.wait(1000);
            s.click("_wheel.popup2.btn_continue", 2600);
        }
        json st = s.cmd("state");
        EXPECT_EQ(st["screen"], "level select");
    }
    s.wait(1500);
    json st = s.cmd("state");
    double earned = 0, stars = 0;
    for (int i = 0; i < 4; ++i) {
        earned += st["_rounds_levels"][size_t(i)]["money"].get<double>();
        stars += st["_rounds_levels"][size_t(i)]["stars"].get<double>();
        EXPECT_EQ(st["_rounds_levels"][size_t(i)]["statuss"], "completed");
    }
    EXPECT_EQ(st["money"].get<double>(), earned - spent + won);
    EXPECT_EQ(st["total_stars"].get<double>(), stars);
    EXPECT_EQ(st["hints"], json(hints));
    EXPECT_EQ(s.node("popup_show_notifications.mess")["text"], "Wohoo! You have unlocked a bonus game for World 1.");
    EXPECT_TRUE(s.node("popup_show_notifications.mess").value("shown", false));
    EXPECT_DOUBLE_EQ(s.node("page1")["x"].get<double>(), 0);
    EXPECT_TRUE(s.node("page1").value("shown", false));
    EXPECT_FALSE(s.node("page1.btn_bonus_world1.locker").value("shown", true));
}

}  // namespace
