#pragma once
// The real binary run headless on a script read from a pipe, one command written and its answer
// read before the next: the one harness of the end-to-end tests, the player bot and the monkey.
// It knows nothing of any test framework; a game that does not answer in time is killed rather
// than left to block its caller.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

class piped_game {
public:
    // `args` go after the binary ("--headless", "--seed", "7", "--script", "-", ...); the game's
    // standard error goes to the file `log`.
    piped_game(const std::string& bin, const std::vector<std::string>& args, const std::string& log = "/dev/null") {
        signal(SIGPIPE, SIG_IGN);  // a game that died is a missing answer, not a dead caller
        int in[2], out[2];
        if (pipe(in) != 0) return;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return;
        }
        std::vector<const char*> argv{bin.c_str()};
        for (const auto& a : args) argv.push_back(a.c_str());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) dup2(err, 2);
            execv(bin.c_str(), const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
        if (pid_ < 0) finish();
    }
    // The end of input ends a game that still answers; one that stopped answering was killed.
    ~piped_game() { finish(); }
    piped_game(const piped_game&) = delete;
    piped_game& operator=(const piped_game&) = delete;

    bool running() const { return pid_ > 0 && to_ >= 0 && !gone_; }

    // Writes `line` and reads one answer line into `answer`; false when the game is gone or said
    // nothing within `timeout_ms` of wall time (it is then killed, and every later call fails).
    bool exchange(const std::string& line, std::string& answer, int timeout_ms) {
        answer.clear();
        if (!running()) return false;
        const std::string text = line + "\n";
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(to_, text.data() + done, text.size() - done);
            if (n <= 0) return lose();
            done += size_t(n);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            if (auto nl = pending_.find('\n'); nl != std::string::npos) {
                answer = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return lose();
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            char buf[1 << 16];
            const ssize_t n = read(from_, buf, sizeof buf);
            if (n <= 0) return lose();
            pending_.append(buf, size_t(n));
        }
    }

    // Ends the script (end of input) and gives the exit status, -1 when the game was killed or
    // died of a signal; later calls give it again.
    int finish() {
        if (to_ >= 0) {
            close(to_);
            to_ = -1;
        }
        if (from_ >= 0) {
            close(from_);
            from_ = -1;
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
    int to_ = -1, from_ = -1;
    int status_ = -1;
    bool gone_ = false;
    std::string pending_;

    bool lose() {
        if (pid_ > 0 && !gone_) kill(pid_, SIGKILL);
        gone_ = true;
        return false;
    }
};

}  // namespace e2e
