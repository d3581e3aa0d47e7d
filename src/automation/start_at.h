#pragma once
// Testing starts: a run that begins further on, with everything before it played through the
// driver exactly as a scripted player does it (the same clicks, drags and waits), so the state,
// records, keys and map pages are the ones a real run leaves.
#include <string>

namespace automation {

class ScriptDriver;

// "world2", "world3", "final" (the overview with the final bonus offered) and "end" (the levels
// end screen, the final bonus left by its Skip).
bool known_start(const std::string& point);

// Plays from the loader to `point` in game time. False, with the step that failed in `error`,
// when the game did not get there.
bool play_to_start(ScriptDriver& driver, const std::string& point, std::string& error);

}  // namespace automation
