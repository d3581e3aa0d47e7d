#pragma once
// The game's face towards main and the script driver.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace game {

class game_root;

using SettingOverrides = std::vector<std::pair<std::string, std::string>>;

// Checks `--set NAME=VALUE` pairs before anything starts: an unknown name or a value of the
// wrong kind gives false and a plain message.
bool check_overrides(const SettingOverrides& overrides, std::string& error);

// Builds the root, puts it on the runtime's stage and enters the loader (frame 1). The overrides
// are applied right after the loader sets the settings.
std::shared_ptr<game_root> create_game(const SettingOverrides& overrides);

// The root as a display node (paths of the script driver start here).
engine::Node& root_node(game_root& root);

// {"screen": frame label ("loader" on frame 1), then every state field and setting by name}.
nlohmann::json game_state(const game_root& root);

// True when the loader stopped on missing or damaged files: the run must end with a failure.
bool load_failed(const game_root& root);

// True when the player asked to leave (nothing does yet in a desktop build; kept for the loop).
bool wants_quit(const game_root& root);

}  // namespace game
