#pragma once
// One run of the real binary, headless, fed a command at a time through a pipe: a test can read
// an answer (where a button is) before it writes the next command (the click there), without
// starting the game again and replaying everything before it.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e_support.h"
#include "piped_game.h"

namespace e2e {

class Session {
public:
    // How long one answer may take in wall time before the game counts as hung.
    static constexpr int ANSWER_TIMEOUT_MS = 120000;

    // `extra_args`: more options, separated by spaces.
    explicit Session(const std::string& extra_args = "--seed 7") : game_(VELMORA_BIN, args(extra_args)) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sends one command and reads its answer; gives the answer's index, as Script::add does.
    int add(const std::string& line) {
        EXPECT_NE(line.find_first_not_of(" \t"), std::string::npos) << "a blank line has no answer";
        std::string answer;
        const bool whole = game_.exchange(line, answer, ANSWER_TIMEOUT_MS);
        EXPECT_TRUE(whole) << "no answer to: " << line;
        raw_.push_back(answer);
        answers_.push_back(whole ? nlohmann::json::parse(answer, nullptr, false) : nlohmann::json());
        return int(answers_.size()) - 1;
    }
    // Every answer so far, one a command.
    const std::vector<nlohmann::json>& answers() const { return answers_; }
    const std::vector<std::string>& raw() const { return raw_; }

    // Ends the script (end of input) and gives the exit status; later calls give it again.
    int finish() { return game_.finish(); }

private:
    piped_game game_;
    std::vector<nlohmann::json> answers_;
    std::vector<std::string> raw_;

    static std::vector<std::string> args(const std::string& extra) {
        std::vector<std::string> a{"--headless"};
        std::istringstream words(extra);
        for (std::string w; words >> w;) a.push_back(w);
        a.insert(a.end(), {"--script", "-"});
        return a;
    }
};

// The answers so far, for tests written against Script's run().
inline std::vector<nlohmann::json> run(const Session& s) { return s.answers(); }

}  // namespace e2e
