#pragma once
// One run of the real binary, headless, fed a command at a time through a pipe: a test can read
// an answer (where a button is) before it writes the next command (the click there), without
// starting the game again and replaying everything before it.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"

namespace e2e {

class Session {
public:
    explicit Session(const std::string& extra_args = "--seed 7") {
        std::signal(SIGPIPE, SIG_IGN);  // a game that died is a failed answer, not a dead test
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        std::string cmd = std::string(VELMORA_BIN) + " --headless " + extra_args + " --script - 2>/dev/null";
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = fdopen(out[0], "r");
        if (pid_ < 0) finish();
    }
    ~Session() { finish(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sends one command and reads its answer; gives the answer's index, as Script::add does.
    int add(const std::string& line) {
        EXPECT_NE(line.find_first_not_of(" \t"), std::string::npos) << "a blank line has no answer";
        answers_.push_back(exchange(line));
        return int(answers_.size()) - 1;
    }
    // Every answer so far, one a command.
    const std::vector<nlohmann::json>& answers() const { return answers_; }
    const std::vector<std::string>& raw() const { return raw_; }

    // Ends the script (end of input) and gives the exit status; later calls give it again.
    int finish() {
        if (to_ >= 0) {
            close(to_);
            to_ = -1;
        }
        if (from_) {
            fclose(from_);
            from_ = nullptr;
        }
        if (pid_ > 0) {
            int st = 0;
            if (waitpid(pid_, &st, 0) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            pid_ = -1;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    FILE* from_ = nullptr;
    int status_ = -1;
    std::vector<nlohmann::json> answers_;
    std::vector<std::string> raw_;

    nlohmann::json exchange(const std::string& line) {
        std::string text = line + "\n", answer;
        bool sent = to_ >= 0;
        for (size_t at = 0; sent && at < text.size();) {
            ssize_t n = write(to_, text.data() + at, text.size() - at);
            if (n <= 0) sent = false;
            at += size_t(n > 0 ? n : 0);
        }
        char buf[65536];
        bool whole = false;
        while (sent && from_ && !whole && fgets(buf, sizeof buf, from_)) {
            answer += buf;
            whole = !answer.empty() && answer.back() == '\n';
        }
        raw_.push_back(whole ? answer.substr(0, answer.size() - 1) : std::string());
        EXPECT_TRUE(whole) << "no answer to: " << line;
        return whole ? nlohmann::json::parse(raw_.back(), nullptr, false) : nlohmann::json();
    }
};

// The answers so far, for tests written against Script's run().
inline std::vector<nlohmann::json> run(const Session& s) { return s.answers(); }

}  // namespace e2e
