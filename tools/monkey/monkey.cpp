// The monkey: random presses, releases, moves, drags, keys and text at random times, through the
// script driver alone, biased toward what is shown and clickable. It checks the game's books after
// every few events and that every command is answered in time.
//
//   velmora_monkey BINARY EVENTS SEED [START...]
//
// START is "title" (a new run from the loader) or a testing start (world2, world3, final, end);
// the events are spread evenly over the starts given. Exit status 0 when every check held.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

constexpr int ANSWER_TIMEOUT_MS = 60000;  // wall time one answer may take, under the sanitizers too

class game_process {
public:
    game_process(const std::string& bin, const std::string& seed, const std::string& start) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
            std::vector<const char*> argv{bin.c_str(), "--headless", "--seed", seed.c_str(), "--script", "-"};
            if (start != "title") argv.insert(argv.end(), {"--start-at", start.c_str()});
            argv.push_back(nullptr);
            execv(bin.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~game_process() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // The answer, or a null json when none came in time or the process is gone.
    json cmd(const std::string& line) {
        const std::string text = line + "\n";
        for (size_t done = 0; done < text.size();) {
            ssize_t n = write(to_, text.data() + done, text.size() - done);
            if (n <= 0) return json();
            done += size_t(n);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_TIMEOUT_MS);
        for (;;) {
            if (auto nl = pending_.find('\n'); nl != std::string::npos) {
                json j = json::parse(pending_.substr(0, nl), nullptr, false);
                pending_.erase(0, nl + 1);
                return j.is_discarded() ? json() : j;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return json();
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            char buf[1 << 16];
            ssize_t n = read(from_, buf, sizeof buf);
            if (n <= 0) return json();
            pending_.append(buf, size_t(n));
        }
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string pending_;
};

struct monkey {
    game_process& g;
    std::mt19937_64 rng;
    std::string where;
    std::vector<json> targets;  // shown nodes a click reaches, from the last look around
    int failures = 0;

    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    int below(int n) { return int(rng() % uint64_t(n)); }
    static std::string num(double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f", v);
        return b;
    }

    void fail(const std::string& why) {
        ++failures;
        std::cerr << "monkey [" << where << "]: " << why << "\n";
    }

    // A command; a refusal of what the monkey means as valid is a fault, as is silence.
    json ask(const std::string& line) {
        json j = g.cmd(line);
        if (j.is_null()) throw std::runtime_error("no answer to \"" + line + "\"");
        if (!j.value("ok", false)) fail("refused \"" + line + "\": " + j.dump());
        return j;
    }

    // Breadth first from the root, a bounded number of nodes: the ones a click reaches now.
    void look_around() {
        targets.clear();
        std::deque<std::string> todo{""};
        int asked = 0;
        while (!todo.empty() && asked < 50) {
            const std::string path = todo.front();
            todo.pop_front();
            const json kids = ask(path.empty() ? "children" : "children " + path);
            ++asked;
            if (!kids.contains("children")) continue;
            for (const auto& k : kids["children"]) {
                const std::string child = path.empty() ? k.get<std::string>() : path + "." + k.get<std::string>();
                const json n = ask("node " + child);
                ++asked;
                if (!n.value("shown", false)) continue;
                if (n.contains("px") && !n["px"].is_null()) targets.push_back(n);
                if (std::count(child.begin(), child.end(), '.') < 3) todo.push_back(child);
            }
        }
    }

    std::string point() { return num(uniform(-20, 894)) + " " + num(uniform(-20, 596)); }

    void one_event() {
        static const char* keys[] = {"Return", "Escape", "Backspace", "Space", "A", "z", "F11", "Tab", "Left", "Up"};
        static const char* texts[] = {"Ana", "  ", "\xe2\x80\x8b", "名前", "שלום", "😀", "x y"};
        const int roll = below(100);
        if (roll < 55 && !targets.empty()) {
            const json& t = targets[size_t(below(int(targets.size())))];
            ask("click " + num(t["px"].get<double>()) + " " + num(t["py"].get<double>()));
        } else if (roll < 65) {
            ask("click " + point());
        } else if (roll < 75) {
            ask("move " + point());
        } else if (roll < 80) {
            ask(std::string(below(2) ? "down " : "up ") + point());
        } else if (roll < 88) {
            ask("drag " + point() + " " + point() + " " + std::to_string(below(300)));
        } else if (roll < 95) {
            ask(std::string("key ") + keys[below(10)]);
        } else {
            // Refused when no field has the focus, which is most of the time: only the answer counts.
            if (g.cmd(std::string("type ") + texts[below(7)]).is_null()) throw std::runtime_error("no answer to type");
        }
        // Mostly quick, now and then long enough for a popup or a round's end to play out.
        if (below(5) == 0) ask("wait " + std::to_string(below(20) ? below(400) : 3000));
    }

    // The books the state keeps: never-negative money and hint stocks, stars the sum of the rounds,
    // keys the world bonuses won (spent all at once on the final bonus).
    void check_books() {
        const json st = ask("state");
        if (!st.contains("money")) return fail("no money in the state");
        const double money = st["money"].get<double>();
        if (!std::isfinite(money) || money < 0) fail("money " + st["money"].dump());
        for (const auto& h : st["hints"])
            if (h.get<double>() < 0) fail("hint stocks " + st["hints"].dump());
        double stars = 0;
        for (const auto& r : st["_rounds_levels"]) stars += r["stars"].get<double>();
        if (st["total_stars"].get<double>() != stars)
            fail("total_stars " + st["total_stars"].dump() + " but the rounds hold " + num(stars));
        int won = 0;
        for (int b = 1; b <= 3; ++b) won += st["_bonuses_completed"][size_t(b)].get<bool>();
        const double keys = st["keys"].get<double>();
        if (keys != won && keys != 0)
            fail("keys " + st["keys"].dump() + " for " + std::to_string(won) + " bonuses won");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: velmora_monkey BINARY EVENTS SEED [title|world2|world3|final|end ...]\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    const std::string bin = argv[1];
    const long events = std::atol(argv[2]);
    const std::string seed = argv[3];
    std::vector<std::string> starts;
    for (int i = 4; i < argc; ++i) starts.push_back(argv[i]);
    if (starts.empty()) starts = {"title", "world2", "world3", "final", "end"};
    if (events <= 0) {
        std::cerr << "velmora_monkey: EVENTS wants a whole number above 0\n";
        return 2;
    }
    int failures = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t s = 0; s < starts.size(); ++s) {
        const long share = events / long(starts.size()) + (long(s) < events % long(starts.size()) ? 1 : 0);
        game_process g(bin, seed, starts[s]);
        monkey m{g, std::mt19937_64(std::stoull(seed) * 1000003ULL + s), starts[s], {}, 0};
        std::vector<std::string> screens;
        try {
            if (starts[s] == "title") m.ask("wait 3000");
            for (long e = 0; e < share; ++e) {
                if (e % 80 == 0) {
                    m.look_around();
                    m.check_books();
                    const std::string screen = m.ask("state")["screen"].get<std::string>();
                    if (std::find(screens.begin(), screens.end(), screen) == screens.end()) screens.push_back(screen);
                }
                m.one_event();
            }
            m.check_books();
        } catch (const std::exception& e) {
            m.fail(e.what());
        }
        std::cerr << "monkey [" << starts[s] << "]: " << share << " events, screens seen:";
        for (auto& sc : screens) std::cerr << " \"" << sc << "\"";
        std::cerr << "\n";
        failures += m.failures;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cerr << "monkey: " << events << " events, seed " << seed << ", " << failures << " faults, " << secs << " s\n";
    return failures ? 1 : 0;
}
