#pragma once
// `--set NAME=VALUE`: the root's text and whole-number settings may be overridden at start-up.
#include <string>
#include <utility>
#include <vector>

namespace game {

struct root_state;

using SettingOverrides = std::vector<std::pair<std::string, std::string>>;

// False with a plain message for an unknown name or a value the setting cannot take.
bool check_setting(const std::string& name, const std::string& value, std::string& error);

// Applies pairs that passed check_setting; others are skipped.
void apply_settings(root_state& root, const SettingOverrides& overrides);

}  // namespace game
