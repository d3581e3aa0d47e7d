// The script driver seen from outside: answers, errors, determinism, the command line and
// signals; and from inside, how its input meets the frames.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "automation/script_driver.h"
#include "e2e_session.h"
#include "e2e_support.h"
#include "engine/runtime.h"
#include "game/root/game.h"
#include "platform/platform_factory.h"

namespace {

using nlohmann::json;

// A file that cannot be opened reads as an empty string. Callers comparing two pictures therefore
// check the size as well, or two missing files would count as equal.
std::string file_bytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(Driver, BadLinesAreAnsweredAndTheScriptGoesOn) {
    auto r = e2e::run_script(
        "# a comment\n"
        "\n"
        "bogus 1 2\n"
        "wait x\n"
        "wait -5\n"
        "click 10\n"
        "drag 1 2 3\n"
        "node a b\n"
        "children no_such_node\n"
        "wait 100\n"
        "state\n");
    ASSERT_EQ(r.answers.size(), 9u) << "comments and blank lines get no answer";
    // The first seven answers belong to the seven bad lines, from "bogus" to "children". Eleven
    // lines less a comment and a blank one leave nine answers, so the good wait is answer 7 and
    // the state is answer 8.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(r.answers[i]["ok"], false) << r.raw[i];
        EXPECT_FALSE(r.answers[i]["error"].get<std::string>().empty());
    }
    EXPECT_EQ(r.answers[7]["ok"], true);
    EXPECT_EQ(r.answers[7]["t"], 100);
    EXPECT_EQ(r.answers[8]["screen"], "loader");
    EXPECT_EQ(r.status, 1) << "a failed command makes the run fail at the end";
}

TEST(Driver, WaitCountsGameTimeAndQuitEndsTheScript) {
    auto r = e2e::run_script("wait 250\nwait 10\nwait 0\nquit\nwait 1000\n");
    // Five lines give four answers: quit is answered itself, and the wait after it is not run.
    ASSERT_EQ(r.answers.size(), 4u);
    EXPECT_EQ(r.answers[0]["t"], 250);
    // The time answered is a running total and not the length of the last wait: 250 + 10 is 260,
    // and the wait of 0 leaves it there.
    EXPECT_EQ(r.answers[1]["t"], 260);
    EXPECT_EQ(r.answers[2]["t"], 260);
    EXPECT_EQ(r.status, 0);
}

TEST(Driver, NodeAnswerHasEveryField) {
    auto r = e2e::run_script("wait 3000\nnode btn_new_game\nnode no.such.node\n");
    ASSERT_EQ(r.answers.size(), 3u);
    auto& n = r.answers[1];
    for (const char* k :
         {"path",    "exists",        "class",   "x",        "y",       "cx",    "cy",    "w",     "h",
          "alpha",   "scale_x",       "scale_y", "rotation", "visible", "shown", "frame", "label", "text",
          "picture", "takes_pointer", "px",      "py"})
        EXPECT_TRUE(n.contains(k)) << k;
    EXPECT_EQ(n["exists"], true);
    EXPECT_EQ(n["shown"], true);
    EXPECT_EQ(n["takes_pointer"], true);
    // A path that leads nowhere still gets an answer, with exists false, whereas "children" on an
    // unknown node is refused in the bad-lines test.
    EXPECT_EQ(r.answers[2]["exists"], false);
}

// The listing against node queries and real clicks: each entry is shown, reached where it says,
// and nothing hidden or behind a popup is listed.
TEST(Driver, ClickablesListWhatAClickReachesNow) {
    e2e::Session s;
    s.add("wait 3000");
    const auto listing = [&] {
        const json a = s.answers()[size_t(s.add("clickables"))];
        EXPECT_EQ(a["ok"], true) << a.dump().substr(0, 200);
        std::map<std::string, json> by_path;
        // The empty array as default turns an answer without a list into an empty map, so the
        // checks below fail with their messages where an exception would have hidden them.
        for (const json& c : a.value("clickables", json::array())) by_path[c["path"].get<std::string>()] = c;
        return by_path;
    };
    const auto title = listing();
    ASSERT_TRUE(title.count("btn_new_game")) << "the title's New game is not listed";
    EXPECT_FALSE(title.count("popup_name.btn_skip")) << "a closed popup's button is listed";
    for (const auto& [path, c] : title) {
        SCOPED_TRACE(path);
        for (const char* k : {"class", "picture", "x", "y", "w", "h", "px", "py"}) EXPECT_TRUE(c.contains(k)) << k;
        const double px = c["px"].get<double>(), py = c["py"].get<double>();
        // The point to aim at must lie within the entry's own box, edges included; the same is
        // checked for the vertical on the next line.
        EXPECT_TRUE(px >= c["x"].get<double>() && px <= c["x"].get<double>() + c["w"].get<double>());
        EXPECT_TRUE(py >= c["y"].get<double>() && py <= c["y"].get<double>() + c["h"].get<double>());
        const json n = s.answers()[size_t(s.add("node " + path))];
        EXPECT_EQ(n["shown"], true);
        EXPECT_EQ(n["takes_pointer"], true);
        // A move, which presses nothing, names the node the pointer is over.
        const json hit = s.answers()[size_t(s.add("move " + e2e::at(c)))]["hit"];
        ASSERT_TRUE(hit.is_string());
        const std::string h = hit.get<std::string>();
        // The pointer may land on the entry or on a node inside it. Adding the dot before
        // comparing the start of the path keeps a sibling such as "btn_new_game2" from passing for
        // "btn_new_game".
        EXPECT_TRUE(h == path || h.rfind(path + ".", 0) == 0) << "the pointer reached " << h;
    }
    // New game opens the name popup: its buttons are listed, the title's behind it are not.
    s.add("click " + e2e::at(title.at("btn_new_game")));
    // Gives the popup time to open, since the listing tells what can be reached at that moment.
    s.add("wait 2500");
    const auto named = listing();
    EXPECT_TRUE(named.count("popup_name.btn_skip"));
    EXPECT_FALSE(named.count("btn_new_game")) << "a button under the popup is listed";
    EXPECT_EQ(s.finish(), 0);
}

TEST(Driver, SameScriptAndSeedGiveSameAnswersAndPictures) {
    std::string a = e2e::temp_path("det_a.png"), b = e2e::temp_path("det_b.png");
    // The shot's file name is added last, so the two scripts are identical up to it and the final
    // answer is the one that may differ.
    const std::string script = "wait 3000\nnode btn_new_game\nclick 437 400\nwait 2500\nstate\nnode popup_name\nshot ";
    auto r1 = e2e::run_script(script + a + "\n", "--seed 42");
    auto r2 = e2e::run_script(script + b + "\n", "--seed 42");
    ASSERT_FALSE(r1.raw.empty());
    // The answers name their own shot file; compare the rest.
    ASSERT_EQ(r1.raw.size(), r2.raw.size());
    for (size_t i = 0; i + 1 < r1.raw.size(); ++i) EXPECT_EQ(r1.raw[i], r2.raw[i]);
    std::string pa = file_bytes(a), pb = file_bytes(b);
    // Rules out missing or empty shots, which would otherwise compare as equal.
    EXPECT_GT(pa.size(), 1000u);
    EXPECT_EQ(pa, pb);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

// Headless runs draw only for a shot. Drawing after every frame must change no answer and no
// picture: nothing the game does may hang on being drawn (text laid out, pictures baked or freed).
TEST(Driver, DrawingEveryFrameChangesNeitherAnswersNorPictures) {
    // The position in this list is the argument of shot below, and the same names find the files
    // again for the comparison, so the order must follow the play.
    const std::vector<std::string> stems = {"title", "typed", "named"};
    // The title, a name typed into its popup, and the intro after OK; clicks where the game says.
    auto play = [&](const std::string& run, const std::string& args) {
        e2e::Session s(args);
        auto shot = [&](size_t i) { s.add("shot " + e2e::temp_path(run + "_" + stems[i] + ".png")); };
        s.add("wait 3000");
        shot(0);
        s.add("click " + e2e::at(s.answers()[size_t(s.add("node btn_new_game"))]));
        s.add("wait 2500");
        s.add("type Ada");
        s.add("wait 400");
        shot(1);
        s.add("click " + e2e::at(s.answers()[size_t(s.add("node popup_name.btn_okay"))]));
        s.add("wait 1500");
        shot(2);
        s.add("state");
        EXPECT_EQ(s.finish(), 0) << run;
        return s.raw();
    };
    auto lazy = play("lazy", "--seed 11");
    auto eager = play("eager", "--seed 11 --draw-every-frame");
    ASSERT_EQ(eager.size(), lazy.size());
    for (size_t i = 0; i < lazy.size(); ++i) {
        if (lazy[i].find("\"file\"") != std::string::npos) continue;  // each names its own file
        EXPECT_EQ(lazy[i], eager[i]) << "answer " << i;
    }
    // Equal runs could both have gone wrong in the same way. The name in the last answer proves
    // that the typing and the click on OK took effect.
    EXPECT_NE(lazy.back().find("\"user_name\":\"Ada\""), std::string::npos) << "the name was taken";
    for (const auto& stem : stems) {
        const std::string a = e2e::temp_path("lazy_" + stem + ".png"), b = e2e::temp_path("eager_" + stem + ".png");
        std::string pa = file_bytes(a), pb = file_bytes(b);
        EXPECT_GT(pa.size(), 1000u) << stem;
        // The comparison sits inside EXPECT_TRUE so that a failure prints the short message and
        // not the bytes of two pictures.
        EXPECT_TRUE(pa == pb) << stem << ": the pictures differ";
        std::remove(a.c_str());
        std::remove(b.c_str());
    }
}

TEST(Driver, RefusedLinesSayWhyAndTheScriptGoesOn) {
    struct Case {
        // A piece of text that the error must contain, not the whole of it.
        std::string line, says;
    };
    // A word of 1,048,576 letters checks that the length of a line does not carry over into the
    // error, which quotes its first 80 characters and three dots.
    const std::string long_word(1 << 20, 'x');
    // Byte positions count from one: in "type caf\xe9" eight good bytes come before the bad one,
    // so it is byte 9. The line with a zero byte is built with its length, 12, because a plain
    // literal would end at the zero.
    const std::vector<Case> cases = {
        {"quit now", "quit takes no argument"},
        {"state x", "state takes no argument"},
        {"urls all", "urls takes no argument"},
        {"frames 3", "frames takes no argument"},
        {"clickables btn_new_game", "clickables takes no argument"},
        {"node a b", "node takes one dotted path"},
        {"shot", "shot takes a file name"},
        {"key", "key takes a key name"},
        {"key NoSuchKey", "no key is called \"NoSuchKey\""},
        {"key \xff\xfe", "not UTF-8 at byte 5"},
        {"key \xc0\xaf", "not UTF-8"},            // an overlong "/"
        {"type \xed\xa0\x80", "not UTF-8"},       // a surrogate
        {"type caf\xe9", "not UTF-8 at byte 9"},  // Latin-1
        {std::string("click 10\0 10", 12), "control character (0x00) at byte 9"},
        {"wait 1\r0", "control character (0x0D)"},
        {"wait 10\x7f", "control character (0x7F)"},
        {"wait 0x10", "wait takes one number"},
        {"wait 1e3", "wait takes one number"},
        {"wait .5", "wait takes one number"},
        {"wait 5.", "wait takes one number"},
        {"wait +5", "wait takes one number"},
        {"wait -5", "wait takes one number"},
        {"wait inf", "wait takes one number"},
        {"wait nan", "wait takes one number"},
        {"wait 10 20", "wait takes one number"},
        {"wait 600000.5", "limited to 600000 ms"},
        {"drag 0 0 10 10 600001", "limited to 600000 ms"},
        {"drag 0 0 10 10 -1", "drag takes"},
        {"move 1e308 1e308", "move takes two numbers"},
        {"move 100000.5 0", "move takes two numbers"},
        {"click 0 -100001", "click takes two numbers"},
        {"down 1 2 3", "down takes two numbers"},
        {"Wait 10", "unknown command: Wait"},
        {long_word, "unknown command: " + long_word.substr(0, 80) + "..."},
    };
    std::string script;
    // One line per case in list order makes answer i belong to case i. The newline is added here,
    // so a case must not contain one of its own.
    for (auto& c : cases) script += c.line + "\n";
    script += "wait 100\n";
    auto r = e2e::run_script(script);
    ASSERT_EQ(r.answers.size(), cases.size() + 1);
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string shown = cases[i].line.substr(0, 40);
        // Stops on an answer that is not an object, because value() below would throw on it.
        ASSERT_TRUE(r.answers[i].is_object()) << shown << " -> " << r.raw[i].substr(0, 200);
        EXPECT_EQ(r.answers[i]["ok"], false) << shown;
        const std::string error = r.answers[i].value("error", "");
        EXPECT_NE(error.find(cases[i].says), std::string::npos) << shown << " -> " << error.substr(0, 200);
        // The longest line's expected text is 17 characters of "unknown command: ", 80 quoted and
        // 3 dots, 100 in all, well inside the limit.
        EXPECT_LT(error.size(), 200u) << shown << ": an error quotes no more than the start of a line";
    }
    EXPECT_EQ(r.answers.back()["t"], 100) << "refused lines take no game time";
    EXPECT_EQ(r.status, 1);
}

TEST(Driver, EdgesOfWhatIsTaken) {
    auto r = e2e::run_script(
        "wait 0.5\r\n"  // a script saved with CR LF
        "move\t-100000\t100000\n"
        "move 0.25 575.75\n"
        "drag 0 0 100000 100000 0\n"
        "key Keypad Enter\n"
        "key escape\n"
        "key Ctrl+s\n"
        "wait 600000\n"
        "# a comment: caf\xc3\xa9\n"
        "node\n");
    // Ten lines, one of them a comment, give nine answers. The accented letter in that comment is
    // valid UTF-8 and must not cause a refusal.
    ASSERT_EQ(r.answers.size(), 9u);
    for (size_t i = 0; i < r.answers.size(); ++i) EXPECT_EQ(r.answers[i]["ok"], true) << r.raw[i].substr(0, 200);
    EXPECT_EQ(r.answers[0]["t"], 0.5);
    // The first wait gives 0.5 and this one adds 600000. The moves, keys and the drag of 0 ms in
    // between add nothing to the script's time.
    EXPECT_EQ(r.answers[7]["t"], 600000.5);
    EXPECT_EQ(r.status, 0);
}

TEST(Driver, KeyNamesReachTheGameAsTheWindowSpellsThem) {
    // "return" in any case is the window's "Return", which the name popup takes as its OK.
    e2e::Script s;
    s.add("wait 3000");
    int btn = s.add("node btn_new_game");
    // This first run only finds out where the button is. The click and what follows are appended
    // afterwards, so the index that add returned for the node stays valid in the later answers.
    auto a = e2e::run(s);
    ASSERT_FALSE(a[size_t(btn)]["px"].is_null());
    int click = s.add("click " + e2e::at(a[size_t(btn)]));
    s.add("wait 2500");
    int popup = s.add("node popup_name");
    s.add("type Ada");
    s.add("key return");
    s.add("wait 1500");
    int st = s.add("state");
    a = e2e::run(s);
    // Checks the click and the popup before the name, so that a missed button is not taken for a
    // key that did not work.
    ASSERT_EQ(a[size_t(click)]["hit"], "btn_new_game");
    ASSERT_EQ(a[size_t(popup)]["shown"], true);
    EXPECT_EQ(a[size_t(st)]["user_name"], "Ada");
    EXPECT_EQ(a[size_t(st)]["screen"], "level select");
}

// The binary with a command line of its own: what it says on standard error, and its status.
struct Refusal {
    std::string err;
    // Stays -1 when the process could not be started or did not end by a normal exit.
    int status = -1;
};

Refusal run_args(const std::string& args) {
    std::string out = e2e::temp_path("args.out");
    // The order of the redirections matters: standard error is first joined to the pipe, and only
    // then is standard output sent to the file. Turned round, both would end up in the file. The
    // empty input keeps a run that was not refused from waiting on a terminal.
    std::string cmd = std::string(VELMORA_BIN) + " " + args + " 2>&1 >" + out + " </dev/null";
    Refusal r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.err.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    EXPECT_EQ(file_bytes(out), "") << args << ": nothing on standard output";
    std::remove(out.c_str());
    return r;
}

TEST(Driver, CommandLineRefusalsExitTwoWithAReason) {
    // The seed cases get a valid script, so that the seed is the one thing to refuse. Were a bad
    // seed accepted, the script would quit at once with status 0 and the check for 2 would fail.
    std::string script = e2e::temp_path("quit.txt");
    std::ofstream(script) << "quit\n";
    // The largest seed is 2^64 - 1, so 18446744073709551616 is the first whole number above the
    // range; the loop at the end of the test takes the number just below it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--seed -1", "--seed wants a whole number from 0 to 18446744073709551615"},
        {"--seed 99999999999999999999999", "--seed wants a whole number"},
        {"--seed 18446744073709551616", "--seed wants a whole number"},
        {"--seed 1.5", "--seed wants a whole number"},
        {"--seed 0x10", "--seed wants a whole number"},
        {"--seed ''", "--seed wants a whole number"},
        {"--script /tmp", "is a folder"},
        {"--script ''", "--script wants a file name"},
        {"--script /no/such/script", "cannot read the script"},
        {"--no-such-option", "--no-such-option"},
        {"--start-at world4 --script /dev/null", "--start-at wants world2, world3, final or end"},
        {"--start-at '' --script /dev/null", "--start-at wants"},
        {"--art 3x --script /dev/null", "--art wants 1x, 2x or auto, got \"3x\""},
        {"--art 1X --script /dev/null", "--art wants 1x, 2x or auto"},
        {"--art '' --script /dev/null", "--art wants"},
    };
    for (auto& [args, says] : cases) {
        auto r = run_args("--headless " + args + (args.rfind("--seed", 0) == 0 ? " --script " + script : ""));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(says), std::string::npos) << args << " -> " << r.err;
    }
    std::remove(script.c_str());
    // Both ends of the seed's range are taken, and every art choice.
    for (const char* seed : {"--seed 0", "--seed 18446744073709551615", "--art 1x", "--art 2x", "--art auto"}) {
        auto r = e2e::run_script("state\n", seed);
        ASSERT_EQ(r.answers.size(), 1u) << seed;
        EXPECT_EQ(r.answers[0]["ok"], true) << seed;
        EXPECT_EQ(r.status, 0) << seed;
    }
}

// The binary reading its script from a pipe the test holds open.
class PipedRun {
public:
    // Two pipes join the processes: in carries script lines to the child's standard input, out
    // brings its answers back. After an early return pid_ is still -1, which started() reports.
    PipedRun() {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            // The originals must be closed once copied. If the child kept in[1], it would hold the
            // writing end of its own input, and that input could not reach its end when the test
            // closes to_.
            for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
            execl(VELMORA_BIN, VELMORA_BIN, "--headless", "--seed", "1", "--script", "-", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and buffered output
            // that the child inherited from the test program.
            _exit(127);
        }
        // The parent gives up the child's ends. Keeping out[1] open would stop a read on from_
        // from seeing the end of output after the child has gone.
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~PipedRun() {
        // A child already reaped must not be signalled, since the system may have given its number
        // to another process. One still running is killed and reaped, so a failed test leaves
        // nothing behind.
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
    }
    bool started() const { return pid_ > 0; }
    // A failed assertion here returns from send, not from the test that called it. The lines sent
    // are short, at most 240 bytes for twenty waits, so they fit in the pipe without the child
    // reading.
    void send(const std::string& lines) { ASSERT_EQ(write(to_, lines.data(), lines.size()), ssize_t(lines.size())); }
    // One answer line, or empty when none comes within `ms`.
    std::string answer(int ms) {
        std::string line;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (char c; std::chrono::steady_clock::now() < until;) {
            // Polling in slices of 50 ms lets the loop look at the deadline again while no output
            // comes. Taking one byte at a time leaves whatever follows the newline in the pipe for
            // the next call.
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            // The end of the output also gives an empty string, and an unfinished line is dropped.
            if (read(from_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return "";
    }
    // The raw wait status once the process has ended, or -1 when it is still running after `ms`.
    int ended_within(int ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            int st = 0;
            // WNOHANG makes this return at once while the child runs, so the deadline holds. A
            // successful call reaps the child, which is why ended_ is set for the destructor.
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                ended_ = true;
                return st;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void signal(int sig) { kill(pid_, sig); }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    bool ended_ = false;
};

TEST(Driver, StopSignalsEndTheRunAtOnceWhateverItIsDoing) {
    std::signal(SIGPIPE, SIG_IGN);  // a run that died early fails the test, not the test program
    for (int sig : {SIGTERM, SIGINT}) {
        for (bool waiting : {false, true}) {
            const std::string what =
                std::string(sig == SIGTERM ? "SIGTERM" : "SIGINT") + (waiting ? " in a long wait" : " idle on input");
            PipedRun run;
            ASSERT_TRUE(run.started());
            run.send("state\n");
            // The first answer proves that the process is up and reading commands, so the signal
            // does not arrive during its start. The 30 seconds are an upper limit and not a fixed
            // delay.
            ASSERT_NE(run.answer(30000), "") << what << ": the driver never answered";
            // Twenty waits of ten minutes are hours of game time, far more than the signal's delay.
            if (waiting)
                for (int i = 0; i < 20; ++i) run.send("wait 600000\n");
            // Gives the run time to get into the first long wait, or back to waiting for input.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            run.signal(sig);
            int st = run.ended_within(2000);
            ASSERT_NE(st, -1) << what << ": still running 2 s after the signal";
            // Two endings are accepted: death by the signal itself, or a normal exit with 128 plus
            // its number, which is 143 for SIGTERM and 130 for SIGINT.
            const bool by_signal = WIFSIGNALED(st) && WTERMSIG(st) == sig;
            const bool by_status = WIFEXITED(st) && WEXITSTATUS(st) == 128 + sig;
            EXPECT_TRUE(by_signal || by_status) << what << ": wait status " << st;
            if (waiting) {
                // The process has ended, so this counts the answers left in the pipe until it runs
                // dry. Twenty would mean that the waits had all finished before the signal took
                // effect.
                int answered = 0;
                while (!run.answer(50).empty()) ++answered;
                EXPECT_LT(answered, 20) << what << ": the signal came after the waits, not during them";
            }
        }
    }
}

// In-process: the driver over a headless game, its frames counted on the game clock.
class DriverFrames : public ::testing::Test {
protected:
    // The runtime is built on a bare pointer to this platform, so the platform must outlive it.
    std::unique_ptr<engine::Platform> pf;
    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<game::game_root> root;

    void SetUp() override {
        std::string error;
        platform::PlatformOptions options;
        options.headless = true;
        pf = platform::make_platform(options, error);
        ASSERT_TRUE(pf) << error;
        rt = std::make_unique<engine::Runtime>(pf.get());
        rt->random.reseed(7);
        ASSERT_TRUE(rt->assets.open(VELMORA_ASSETS_DIR, pf.get(), error)) << error;
        root = game::create_game({});
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the game first, then the runtime, and last the
        // platform the runtime points to.
        root.reset();
        rt.reset();
        pf.reset();
    }
    // Turns game time into a number of frames. Rounding is needed because a frame is not a whole
    // number of milliseconds: 250 ms make 15 frames, so one lasts about 16.67 ms.
    long frames() const { return std::lround(rt->clock.now_ms() * engine::Clock::FPS / 1000.0); }
    // Runs one line without a script file and drops the quit flag, so it suits commands other than
    // quit.
    static json run(automation::ScriptDriver& d, const std::string& line) {
        bool quit = false;
        return d.execute(line, quit);
    }
};

TEST_F(DriverFrames, EachInputIsOneFrameAndWaitsKeepGameTimeWithTheScript) {
    automation::ScriptDriver d(*rt, *root);
    ASSERT_EQ(run(d, "wait 250")["ok"], true);
    EXPECT_EQ(frames(), 15);
    for (const char* line : {"move 5 5", "down 5 5", "up 5 5", "click 5 5", "key Escape"}) {
        long before = frames();
        EXPECT_EQ(run(d, line)["ok"], true) << line;
        EXPECT_EQ(frames(), before + 1) << line << " is handed to one frame";
    }
    EXPECT_EQ(run(d, "key NoSuchKey")["ok"], false);
    EXPECT_EQ(run(d, "move 1e308 0")["ok"], false);
    // 15 frames from the wait and one for each of the five inputs make 20.
    EXPECT_EQ(frames(), 20) << "a refused line runs no frame";
    // The frames input took are part of the next wait, as frames in a window come anyway.
    EXPECT_EQ(run(d, "wait 250")["t"], 500);
    // The script stands at 500 ms, which is 30 frames. Five were already spent on input, so this
    // wait ran ten and not fifteen.
    EXPECT_EQ(frames(), 30);
    // A drag: its press, then one move a frame for 100 ms, the release riding the last.
    EXPECT_EQ(run(d, "drag 1 1 50 50 100")["ok"], true);
    // The press takes one frame and 100 ms of moves take six, so 30 + 7 is 37.
    EXPECT_EQ(frames(), 37);
    EXPECT_EQ(run(d, "wait 200")["t"], 800);
    // The script's time is 500 + 100 + 200 = 800 ms, or 48 frames. The wait ran 11 frames and not
    // 12, because the press had already used one.
    EXPECT_EQ(frames(), 48);
    // Short waits add up instead of each taking a whole frame.
    for (int i = 0; i < 10; ++i) run(d, "wait 5");
    // Ten waits of 5 ms bring the script to 850 ms, which is 51 frames. A whole frame for each
    // would have given 58.
    EXPECT_EQ(frames(), 51);
}

TEST_F(DriverFrames, AnswersNameWhatTheDriversOwnInputReachedAmongTheWindows) {
    // A window whose own pointer moves come before and after the driver's in every frame, and
    // whose frames fall due every third pass.
    struct Window : automation::FrameLoop {
        engine::Runtime& rt;
        std::vector<engine::InputEvent> pending;
        int passes = 0, frames_run = 0;
        explicit Window(engine::Runtime& r) : rt(r) {}
        void own_move() {
            engine::InputEvent e;
            e.x = e.y = 2;
            pending.push_back(e);
        }
        size_t queue(const std::vector<engine::InputEvent>& events) override {
            // The number of events already queued is where the driver's own begin, so it must be
            // taken before they are appended. The driver needs it to pick its own result out of
            // the frame's.
            size_t ahead = pending.size();
            pending.insert(pending.end(), events.begin(), events.end());
            return ahead;
        }
        bool pump() override {
            // Adds a move of the window's behind whatever the driver has queued, so the driver's
            // input is not the last in the frame.
            own_move();
            // Two passes in three run no frame and return false. The events stay in pending until
            // the third pass hands them over together.
            if (++passes % 3 != 0) return false;
            rt.frame(pending);
            // Without this the next frame would be given the same events a second time.
            pending.clear();
            ++frames_run;
            return true;
        }
    } window(*rt);
    // Both drivers share the runtime and the game, so this one brings the title up and finds the
    // button, and the windowed one carries on from there.
    automation::ScriptDriver headless(*rt, *root);
    run(headless, "wait 3000");
    json btn = run(headless, "node btn_new_game");
    ASSERT_FALSE(btn["px"].is_null());
    const std::string at = e2e::at(btn);
    // The window's moves at 2, 2 must reach something other than the button; otherwise an answer
    // taken from the wrong event would look right.
    ASSERT_TRUE(run(headless, "move 2 2")["hit"] != "btn_new_game") << "the window's point is elsewhere";

    automation::ScriptDriver windowed(*rt, *root, &window);
    // Puts one window move ahead of the driver's, so the right result is the second in that frame
    // and taking the first would give the wrong name.
    window.own_move();
    EXPECT_EQ(run(windowed, "move " + at)["hit"], "btn_new_game");
    // Three passes make one frame, so a count of 1 shows that the driver kept pumping through two
    // passes without a frame before it answered. The click below takes three more.
    EXPECT_EQ(window.frames_run, 1) << "the answer waits for the frame that took the input";
    EXPECT_EQ(run(windowed, "click " + at)["hit"], "btn_new_game");
    EXPECT_EQ(window.frames_run, 2);
}

}  // namespace
