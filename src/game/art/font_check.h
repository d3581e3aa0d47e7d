#pragma once
// The interface fonts, looked over at load: a missing or cut-short font file would leave every
// label blank.
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace game::art {

// One line per font that is missing or whose table directory reaches past the end of the file.
std::vector<std::string> check_fonts(const engine::Assets& assets);

}  // namespace game::art
