#pragma once
// Runs the real binary headless on a script and collects its answers.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace e2e {

struct Run {
    std::vector<nlohmann::json> answers;
    std::vector<std::string> raw;
    int status = -1;
};

inline std::string temp_path(const std::string& stem) {
    return "/tmp/velmora_e2e_" + std::to_string(getpid()) + "_" + stem;
}

inline Run run_script(const std::string& script, const std::string& extra_args = "--seed 7") {
    static int counter = 0;
    std::string file = temp_path("script" + std::to_string(counter++) + ".txt");
    std::ofstream(file) << script;
    std::string cmd = std::string(VELMORA_BIN) + " --headless " + extra_args + " --script " + file + " 2>/dev/null";
    Run r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string line;
    char buf[65536];
    while (fgets(buf, sizeof buf, p)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.raw.push_back(line);
            r.answers.push_back(nlohmann::json::parse(line, nullptr, false));
            line.clear();
        }
    }
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::remove(file.c_str());
    return r;
}

// A script built a command at a time; each answer is read back by the index add() gave.
struct Script {
    std::string text;
    int count = 0;
    int add(const std::string& line) {
        text += line + "\n";
        return count++;
    }
};

// "X Y" of the point where a `node` answer says a click reaches the node.
inline std::string at(const nlohmann::json& n) {
    return std::to_string(n["px"].get<double>()) + " " + std::to_string(n["py"].get<double>());
}

// Runs the script so far and hands back one answer per command, checking that none is missing.
inline std::vector<nlohmann::json> run(const Script& s) {
    auto r = run_script(s.text);
    EXPECT_EQ(int(r.answers.size()), s.count);
    r.answers.resize(size_t(s.count));
    return r.answers;
}

}  // namespace e2e
