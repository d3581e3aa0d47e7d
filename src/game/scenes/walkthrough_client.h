#pragma once
// What the root needs of the scene that runs the hint walkthrough (`level1`): when the player
// has gone through the four steps, the root calls after_walkthrough on its child "level1",
// which makes the round's first items clickable and starts the level timer.
namespace game {

class walkthrough_client {
public:
    virtual ~walkthrough_client() = default;
    virtual void after_walkthrough() = 0;
};

}  // namespace game
