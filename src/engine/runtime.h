#pragma once
// The runtime: one clock, one random generator, one stage, tweens, sounds and assets, over a
// platform. `frame(input)` is the one entry point per logical frame, for every kind of loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/clock.h"
#include "engine/draw_list.h"
#include "engine/random.h"
#include "engine/sound.h"
#include "engine/stage.h"
#include "engine/tween.h"

namespace engine {

class Runtime {
public:
    // `platform` may be null (logic tests): nothing is drawn, no sound is played.
    explicit Runtime(Platform* platform);
    ~Runtime();
    static Runtime& get();  // the current runtime; there is one at a time
    static bool exists();

    Platform* platform() { return platform_; }
    Clock clock;
    Random random;
    Tweens tweens{clock};
    SoundLibrary sounds;
    Assets assets;
    Stage stage;

    // Apply the input, then one tick: clock (timers, delayed calls, per-frame callbacks),
    // tweens, clips' frames. Input events reach the stage in order. While the window is away
    // (FocusLost until FocusGained) the game is paused: no tick, and every sound held.
    void frame(const std::vector<InputEvent>& input);
    bool paused() const { return paused_; }
    // When set, told of each input event of a frame as it has reached the stage, with the node
    // that took it (pointer events; otherwise null), before the tick can change the tree.
    std::function<void(const InputEvent& event, Node* taker)> on_input;
    // Draw the stage with the platform's renderer (no present).
    void render();
    // Draws and presents the stage, unless it would look just as the frame presented last; true
    // when it did. The windowed loop's way: an idle screen costs no drawing.
    bool present();
    Image read_frame();  // what render() drew, 874 x 576

    // Opening a web address; the game's state never depends on the answer.
    bool open_url(const std::string& url);  // false when the platform refuses
    void set_fullscreen(bool on);
    bool fullscreen() const;

    // Developer log lines, to standard error.
    static void log(const std::string& line);

    // Called by the stage when the wanted pointer image changes.
    void apply_cursor();
    // A pointer image of the game's own; false when the platform cannot show one.
    bool set_custom_cursor(const Image& image, int hot_x, int hot_y);

    // Ends every tween, call and subscription holder the runtime owns, and empties the stage.
    void shutdown();

    // Held weakly by owners (engine/owned.h); expires before the clock and tweens are destroyed.
    std::weak_ptr<void> life() const { return life_; }

private:
    std::shared_ptr<void> life_ = std::make_shared<char>(0);
    Platform* platform_;
    Runtime* previous_ = nullptr;
    CursorKind cursor_ = CursorKind::Arrow;
    bool fullscreen_ = false;
    bool paused_ = false;
    void set_paused(bool paused);
    DrawList list_, presented_;
    bool presented_valid_ = false;
    uint64_t presented_changes_ = 0;
    void record();
};

inline Runtime& rt() { return Runtime::get(); }

}  // namespace engine
