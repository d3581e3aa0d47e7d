#pragma once
// What the root's openers need of the popups and games they open. The score popup, the reward
// games and the bonus games implement these; the root finds them among its children by name.
#include <string>

namespace game {

class level_score_target {
public:
    virtual ~level_score_target() = default;
    virtual void init(const std::string& level, const std::string& module) = 0;
    virtual void start_count() = 0;
};

class surprise_target {
public:
    virtual ~surprise_target() = default;
    virtual void init(const std::string& level, const std::string& module) = 0;
};

// The slot wheel and the four bonus games.
class game_target {
public:
    virtual ~game_target() = default;
    virtual void init() = 0;
};

}  // namespace game
