#pragma once
// The controller of one illustrated scene, on which two rounds are played, each in its own mode.
// The root creates it afresh on each entry of the scene's screen and sets its `module` 10 ms
// later; the scene then shows that mode's layer and the round's intro popup, starts the mode and
// the level timer, answers hints while the round runs and reports the end of the round.
//
// The modes live in hidden_object_scene_<mode>.cpp; the hints in hidden_object_scene_hints.cpp.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "game/events/bus_listener.h"
#include "game/events/global_dispatcher.h"
#include "game/events/screen_event.h"
#include "game/scenes/scene_manifest.h"
#include "game/scenes/walkthrough_client.h"

namespace game {

class root_services;
class night_layer;
class scene_intro_popup;
class scene_module;

// Which rounds a scene plays, and where the root's all_text says whether each has a popup.
struct scene_rounds {
    const char* name;
    unsigned first_round;
    const char* first_module;
    unsigned first_text;
    unsigned second_round;
    const char* second_module;
    unsigned second_text;
    bool walkthrough;  // round 1 teaches the hints before its items answer
};

// The six scenes; null for another name.
const scene_rounds* scene_table(const std::string& scene_name);

// What the six scenes miss in the scene manifest and the loaded pictures, one line each naming
// the scene, round and item: checked once at start-up so that a gap shows before anyone plays.
std::vector<std::string> check_scenes(const engine::Assets& assets);

class hidden_object_scene : public engine::Clip, public bus_listener, public walkthrough_client {
public:
    static constexpr unsigned ITEMS = 10;
    static constexpr float POPUP_Y = 277;

    // Reads the manifest from the assets folder.
    static std::shared_ptr<hidden_object_scene> create(const std::string& scene_name);
    hidden_object_scene(const std::string& scene_name, std::shared_ptr<const scene_manifest> manifest);

    // --- the scene's rounds (from the table) ---
    const unsigned first_round, second_round;
    const unsigned first_text, second_text;  // positions in the root's all_text
    const bool has_walkthrough;

    GlobalDispatcher& _dispatcher;
    std::string current_module;

    std::array<bool, ITEMS> normal_items_found{}, night_items_found{}, silhouette_items_found{};
    std::array<bool, ITEMS> normal_items_shown = initially_shown(), night_items_shown = initially_shown(),
                            silhouette_items_shown = initially_shown();
    unsigned normal_items = ITEMS, night_items = ITEMS, silhouette_items = ITEMS;
    unsigned normal_items_counter = 0, night_items_counter = 0, silhouette_items_counter = 0;

    std::array<bool, ITEMS> sameitems_items_found{};
    unsigned sameitems_items = ITEMS;
    unsigned sameitems_items_counter = 0;
    unsigned sameitems_items_counter_inv_0 = 2, sameitems_items_counter_inv_1 = 2, sameitems_items_counter_inv_2 = 2,
             sameitems_items_counter_inv_3 = 2, sameitems_items_counter_inv_4 = 2;

    std::array<bool, ITEMS> splititems_items_found{};
    unsigned splititems_items = ITEMS;
    unsigned splititems_items_counter = 0;

    // --- children ---
    std::shared_ptr<engine::Bitmap> backdrop;
    std::shared_ptr<scene_module> normal, silhouette, sameitems, splititems;
    std::shared_ptr<night_layer> night;
    std::shared_ptr<scene_intro_popup> popup1, popup2;
    std::shared_ptr<engine::TextField> scene_errors;  // a red line per missing thing; null when none
    std::vector<std::string> errors;

    // --- the round ---
    // The write-only `module`: starts the round's set-up.
    void set_module(const std::string& module);
    void after_popup1(engine::PointerEvent* e = nullptr);
    void after_popup2(engine::PointerEvent* e = nullptr);
    void after_walkthrough() override;

    // --- normal, night, silhouette (hidden_object_scene_normal.cpp and the mode files) ---
    void normal_init();
    void normal_item_clicked(engine::PointerEvent& e);
    void normal_show_next_item(float x, float y);
    void normal_set_inventory(unsigned k);
    void normal_remove_item(engine::Node& item);
    void normal_hint(const ScreenEvent& e);

    void night_init();
    void night_item_clicked(engine::PointerEvent& e);
    void night_show_next_item(float x, float y);
    void night_set_inventory(unsigned k);
    void night_remove_item(engine::Node& item);
    void night_hint(const ScreenEvent& e);

    void silhouette_init();
    void silhouette_item_clicked(engine::PointerEvent& e);
    void silhouette_show_next_item(float x, float y);
    void silhouette_set_inventory(unsigned k);
    void silhouette_remove_item(engine::Node& item);
    void silhouette_hint(const ScreenEvent& e);
    void silhouette_mode_add_silhouettes();

    // --- same items, split items ---
    void sameitems_init();
    void sameitems_item_clicked(engine::PointerEvent& e);
    void sameitems_set_inventory(unsigned pair);
    void sameitems_remove_item(engine::Node& item);
    void sameitems_hint(const ScreenEvent& e);
    unsigned& sameitems_counter(unsigned pair);  // sameitems_items_counter_inv_<pair>

    void splititems_init();
    void splititems_item_clicked(engine::PointerEvent& e);
    void splititems_set_inventory(unsigned piece);
    void splititems_remove_item(engine::Node& item);
    void splititems_hint(const ScreenEvent& e);

    // --- hints (hidden_object_scene_hints.cpp) ---
    void hint_specific_item(engine::PointerEvent& e);

    // The clip of a mode, or null for a text that is not one.
    scene_module* module_clip(const std::string& module) const;
    // True from the start of the mode to the end of the round.
    bool round_running() const { return registered_hint_ != nullptr; }

    const char* class_name() const override { return "hidden_object_scene"; }

private:
    using click_method = void (hidden_object_scene::*)(engine::PointerEvent&);
    using hint_method = void (hidden_object_scene::*)(const ScreenEvent&);
    using remove_method = void (hidden_object_scene::*)(engine::Node&);

    // The fields and operations of one of the modes that refill their inventory.
    struct refill_mode {
        const char* name;
        scene_module* clip;
        std::array<bool, ITEMS>* found;
        std::array<bool, ITEMS>* shown;
        unsigned* items;
        unsigned* counter;
        click_method clicked;
        remove_method remove;
        void (hidden_object_scene::*show_next)(float, float);
        void (hidden_object_scene::*set_inventory)(unsigned);
    };
    refill_mode normal_mode();
    refill_mode night_mode();
    refill_mode silhouette_mode();

    static std::array<bool, ITEMS> initially_shown();

    root_services* owner_root() const;
    std::shared_ptr<hidden_object_scene> self();
    unsigned index_of(const engine::Node& node) const;
    void report_errors();
    float inventory_right() const;

    void show_intro_popup(scene_intro_popup& popup, bool first);
    void after_popup(scene_intro_popup* popup);
    void start_module();
    hint_method hint_handler(const std::string& module) const;

    // Shared steps of the modes.
    void attach_item(scene_module* clip, unsigned k, click_method method);
    void activate_items(scene_module* clip, unsigned first, unsigned last, click_method method);
    void send_start_timer();
    // The guard of every item click: false when the click must be ignored; otherwise the hit
    // becomes the root's last clicked item and `k` the item's number.
    bool take_click(engine::PointerEvent& e, const std::array<bool, ITEMS>& found, unsigned& k);
    void fade_out_item(engine::Node& item, remove_method remove);
    void play_found(scene_module* clip, const engine::Node& item);
    void fade_entry(engine::Node* entry, double alpha, double seconds);
    void remove_found_item(scene_module* clip, engine::Node& item, unsigned& counter, unsigned items,
                           const std::string& module);
    void end_round(const std::string& module);
    void play_marker(scene_module* clip, unsigned k);
    void normal_hint_of(const char* module, const std::array<bool, ITEMS>& found, scene_module* clip,
                        const ScreenEvent& e);

    void refill_init(const refill_mode& m);
    void refill_item_clicked(const refill_mode& m, engine::PointerEvent& e);
    void refill_show_next_item(const refill_mode& m, float x, float y);
    void refill_set_inventory(const refill_mode& m, unsigned k);
    void refill_remove_item(const refill_mode& m, engine::Node& item);

    std::shared_ptr<const scene_manifest> manifest_;
    bool module_started_ = false;
    bool walkthrough_done_ = false;
    hint_method registered_hint_ = nullptr;
};

}  // namespace game
