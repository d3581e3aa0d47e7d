/*
 * Runs a hidden object scene through its two rounds. The constructor looks up the scene's rounds,
 * fills the module clips those rounds need and reports missing art. set_module() then brings one
 * clip on stage and either shows an intro popup or goes straight on; both ways end in
 * after_popup(), which starts the mode once. The shared steps for finding an item are
 * take_click(), which filters the click, fade_out_item(), which calls a remover when the fade
 * ends, and remove_found_item(), which counts and ends the round at the last item.
 */
#include "game/scenes/hidden_object_scene.h"

#include <algorithm>
#include <cctype>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/scenes/flashlight_layer.h"
#include "game/scenes/hidden_object_scene_popup.h"
#include "game/scenes/scene_module.h"
#include "game/shell/root_services.h"
#include "game/shell/rounds_table.h"
#include "game/ui/effect_clip.h"

namespace game {

namespace {
constexpr const char* SCENE_NAMES[] = {"level1", "level2", "level3", "level4", "level5", "level6"};

// Each scene's two rounds, from the rounds table; a round's intro text is its index there.
constexpr scene_rounds rounds_for(const char* scene) {
    // Rounds count from 1 and the table from 0: round 1 is ROUNDS[0], with intro text 0. Being
    // round 1 is also what gives a scene the walkthrough.
    const unsigned first = round_of_scene(scene, 0), second = round_of_scene(scene, 1);
    return {scene,      first,     ROUNDS[first - 1].module, first - 1, second, ROUNDS[second - 1].module,
            second - 1, first == 1};
}
constexpr scene_rounds SCENES[] = {rounds_for(SCENE_NAMES[0]), rounds_for(SCENE_NAMES[1]), rounds_for(SCENE_NAMES[2]),
                                   rounds_for(SCENE_NAMES[3]), rounds_for(SCENE_NAMES[4]), rounds_for(SCENE_NAMES[5])};
// A scene of another name plays nothing.
constexpr scene_rounds NO_SCENE = {"", 0, "", 0, 0, "", 0, false};

// Lets the constructor fill its const fields even for an unknown name. The fallback's rounds are
// 0, which set_module() never matches to a popup.
const scene_rounds& rounds_of(const std::string& name) {
    const scene_rounds* r = scene_table(name);
    return r ? *r : NO_SCENE;
}

constexpr float ERRORS_W = 820;
constexpr float GAP_BEFORE_CONTROLS = 6;
}  // namespace

const scene_rounds* scene_table(const std::string& scene_name) {
    for (auto& s : SCENES)
        if (scene_name == s.name) return &s;
    return nullptr;
}

// Makes the same manifest check that the constructor makes for its own scene, but over the whole
// table, and joins the results instead of stopping at the first problem.
std::vector<std::string> check_scenes(const engine::Assets& assets) {
    auto manifest = scene_manifest::load(assets.folder());
    std::vector<std::string> all;
    for (const auto& t : SCENES) {
        auto p =
            manifest->problems(t.name, {{t.first_round, t.first_module}, {t.second_round, t.second_module}}, assets);
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

std::array<bool, hidden_object_scene::ITEMS> hidden_object_scene::initially_shown() {
    // The braces set every entry to false, so only items 0 to 4 start in view.
    std::array<bool, ITEMS> shown{};
    for (unsigned k = 0; k < 5; ++k) shown[k] = true;
    return shown;
}

std::shared_ptr<hidden_object_scene> hidden_object_scene::create(const std::string& scene_name) {
    return engine::make<hidden_object_scene>(scene_name, scene_manifest::load(engine::rt().assets.folder()));
}

hidden_object_scene::hidden_object_scene(const std::string& scene_name, std::shared_ptr<const scene_manifest> manifest)
    : engine::Clip(1),
      first_round(rounds_of(scene_name).first_round),
      second_round(rounds_of(scene_name).second_round),
      first_text(rounds_of(scene_name).first_text),
      second_text(rounds_of(scene_name).second_text),
      has_walkthrough(rounds_of(scene_name).walkthrough),
      _dispatcher(GlobalDispatcher::getInstance()),
      manifest_(std::move(manifest)) {
    name = scene_name;
    stop();
    const scene_rounds& table = rounds_of(scene_name);
    // The entry may be null from here on. The scene is still built, without picture or title, and
    // the reason is put into errors at the end.
    const scene_entry* entry = manifest_ ? manifest_->scene(scene_name) : nullptr;

    backdrop = engine::make<engine::Bitmap>();
    backdrop->name = "backdrop";
    if (entry && engine::rt().assets.has_picture(entry->backdrop))
        backdrop->picture = engine::rt().assets.picture(entry->backdrop);
    add_child(backdrop);

    normal = engine::make<scene_module>("normal");
    night = engine::make<night_layer>(entry ? entry->night : "", manifest_ ? manifest_->flashlight_dark : "",
                                      manifest_ ? manifest_->flashlight_cursor : "");
    silhouette = engine::make<scene_module>("silhouette");
    sameitems = engine::make<scene_module>("sameitems");
    splititems = engine::make<scene_module>("splititems");
    // Only the clips of the scene's own two rounds are filled; the others stay empty.
    for (auto [round, module] :
         {std::pair{table.first_round, table.first_module}, std::pair{table.second_round, table.second_module}}) {
        scene_module* clip = module_clip(module);
        if (!clip) continue;
        // Stays null when the manifest has no such round; the clip is built all the same.
        const scene_round_entry* r = nullptr;
        if (entry)
            if (auto it = entry->rounds.find(round); it != entry->rounds.end()) r = &it->second;
        clip->build(r);
    }
    // The cast gives the list a single element type, since night is a night_layer. The clips go in
    // above the backdrop and below the popups.
    for (scene_module* clip :
         {normal.get(), static_cast<scene_module*>(night.get()), silhouette.get(), sameitems.get(), splititems.get()})
        add_child(clip->shared_from_this());

    const std::string title = entry ? entry->title : "";
    popup1 = engine::make<scene_intro_popup>("popup1", title, table.first_module);
    popup2 = engine::make<scene_intro_popup>("popup2", title, table.second_module);
    for (auto* p : {popup1.get(), popup2.get()}) {
        p->x = root_services::POPUP_X;
        p->y = POPUP_Y;
        // At scale 0 a popup is in the tree but not seen, until show_intro_popup() grows it.
        p->scale_x = p->scale_y = 0;
        add_child(p->shared_from_this());
    }

    // The order matters: the manifest is known to exist before problems() is called on it.
    if (!scene_table(scene_name))
        errors.push_back(scene_name + ": not one of the six scenes");
    else if (!manifest_)
        errors.push_back(scene_name + ": no scene manifest");
    else
        errors = manifest_->problems(
            scene_name, {{table.first_round, table.first_module}, {table.second_round, table.second_module}},
            engine::rt().assets);
    // Comes last, so the messages lie above the clips and popups.
    report_errors();
}

// Missing art is said plainly, in the log and on the scene itself, never left as a silent hole.
void hidden_object_scene::report_errors() {
    if (errors.empty()) return;
    std::string text;
    for (auto& e : errors) {
        log_line("scene error: " + e);
        text += (text.empty() ? "" : "\n") + e;
    }
    auto fmt = art::text_format(art::UI_FONT, 14, engine::Color::rgb(0xff3b30), engine::TextAlign::Left, true);
    scene_errors = engine::make<engine::TextField>(text, fmt, ERRORS_W, true);
    scene_errors->name = "scene_errors";
    scene_errors->x = (scene_layout::STAGE_W - ERRORS_W) / 2;
    scene_errors->y = 84;
    art::fit_text(*scene_errors, ERRORS_W, 380, 9);
    // The messages may lie over items, which must still take clicks.
    scene_errors->ignore_pointer();
    add_child(scene_errors);
}

root_services* hidden_object_scene::owner_root() const { return find_root(this); }

// Needs a scene already held by a shared_ptr, so it cannot be used from the constructor.
std::shared_ptr<hidden_object_scene> hidden_object_scene::self() {
    return std::static_pointer_cast<hidden_object_scene>(shared_from_this());
}

unsigned hidden_object_scene::index_of(const engine::Node& node) const {
    if (auto* root = owner_root()) return root->get_item_index(node.name);
    // With no root the index is the number at the end of the name: "item12" gives 12, and a name
    // without final digits gives 0.
    size_t end = node.name.size(), start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(node.name[start - 1]))) --start;
    return start == end ? 0 : unsigned(std::stoul(node.name.substr(start)));
}

// An unknown module name gives null, which callers have to check.
scene_module* hidden_object_scene::module_clip(const std::string& module) const {
    if (module == "normal") return normal.get();
    if (module == "night") return night.get();
    if (module == "silhouette") return silhouette.get();
    if (module == "sameitems") return sameitems.get();
    if (module == "splititems") return splititems.get();
    return nullptr;
}

// The inventory keeps clear of the shell's controls where they sit in the bar.
float hidden_object_scene::inventory_right() const {
    float right = scene_layout::STAGE_W;
    auto* root = owner_root();
    if (!root) return right;
    for (const char* control : {"btn_link1", "btn_twitter", "btn_facebook", "btn_mute_unmute", "btn_fullscreen"}) {
        engine::Node* n = root->root_node(control);
        if (!n || !n->shown_in_tree()) continue;
        engine::Rect b = n->stage_bounds();
        // A control counts only where it overlaps the inventory's part of the bar. One that starts
        // at x = 700 limits the inventory to 700 - 6 = 694, and the leftmost control decides.
        if (b.bottom() <= BAR_TOP || b.y >= BAR_TOP + BAR_HEIGHT || b.right() <= INVENTORY_LEFT ||
            b.x >= scene_layout::STAGE_W)
            continue;
        right = std::min(right, b.x - GAP_BEFORE_CONTROLS);
    }
    return right;
}

// ------------------------------------------------------------------ the round's set-up

void hidden_object_scene::set_module(const std::string& module) {
    log_line(name + ": module " + module);
    current_module = module;
    // Everything is put away first, popups shrunk and all five clips moved off, so that just the
    // chosen clip is on stage afterwards.
    for (auto* p : {popup1.get(), popup2.get()}) p->scale_x = p->scale_y = 0;
    for (scene_module* clip :
         {normal.get(), static_cast<scene_module*>(night.get()), silhouette.get(), sameitems.get(), splititems.get()})
        clip->x = scene_layout::HIDDEN_X;

    auto* root = owner_root();
    if (root) {
        root->hints_used_per_level = 0;
        // Sends the root's current stock of all three hint types, so listeners can show it from
        // the start of the round.
        _dispatcher.send(ScreenEvent(ScreenEvent::UPDATE_HINTS, {{"normal_hints", root->hints[0]},
                                                                 {"flashlight_hints", root->hints[1]},
                                                                 {"specific_hints", root->hints[2]}}));
    }

    scene_module* clip = module_clip(module);
    if (clip) {
        clip->x = 0;
        clip->lay_out_inventory(inventory_right());
        // The clip must already be at x 0, because the light is placed in the clip's own
        // coordinates and would be off by the clip's shift.
        if (module == "night") night->flashlight_on();
        if (module == "silhouette") silhouette_mode_add_silhouettes();
        for (unsigned k = 0; k < ITEMS; ++k) {
            engine::Bitmap* entry = clip->inv(k);
            // An entry that already has a click handler is skipped, so choosing the module again
            // does not make one click ask for two hints.
            if (!entry || entry->has_handler(engine::PointerType::Click)) continue;
            engine::listen(*entry, engine::PointerType::Click, self(), &hidden_object_scene::hint_specific_item);
        }
    }

    // Without a root the round is 0, neither branch below is taken and the mode does not start
    // from here.
    const unsigned round = root ? root->level_to_play : 0;
    // A position past the end of the root's list counts as "do not show", and so does a missing
    // root.
    const auto shows = [root](unsigned position) {
        return root && position < root->all_text.size() && root->all_text[position];
    };
    if (round != 0 && round == first_round) {
        if (shows(first_text))
            show_intro_popup(*popup1, true);
        else
            after_popup1();
    } else if (round != 0 && round == second_round) {
        if (shows(second_text))
            show_intro_popup(*popup2, false);
        else
            after_popup2();
    }
}

void hidden_object_scene::show_intro_popup(scene_intro_popup& popup, bool first) {
    auto* root = owner_root();
    const bool beside = root && root->has_character == "yes";
    if (beside) root->pojavise();
    popup.scale_x = popup.scale_y = 0;
    popup.x = beside ? root_services::POPUP_X_BESIDE_CHARACTER : root_services::POPUP_X;
    popup.y = POPUP_Y;
    engine::TweenPlan s;
    s.seconds = 1;
    s.curve = engine::Ease::ElasticOut;
    s.targets = {engine::to_scale_x(1), engine::to_scale_y(1)};
    engine::rt().tweens.tween(&popup, std::move(s));
    if (root) root->play_sound("_sound_popup_text");

    auto& button = *popup.btn_continue;
    // Removes the handler left by an earlier showing, so one click continues once.
    button.off_all(engine::PointerType::Click);
    // The button belongs to a popup this scene owns; a strong pointer in its handler would form a
    // cycle and keep the scene alive.
    std::weak_ptr<hidden_object_scene> weak = self();
    button.on(engine::PointerType::Click, [weak, first](engine::PointerEvent& e) {
        auto s = weak.lock();
        if (!s) return;
        if (first)
            s->after_popup1(&e);
        else
            s->after_popup2(&e);
    });
    if (root) root->add_roll_over(button);
}

void hidden_object_scene::after_popup1(engine::PointerEvent*) { after_popup(popup1.get()); }
void hidden_object_scene::after_popup2(engine::PointerEvent*) { after_popup(popup2.get()); }

void hidden_object_scene::after_popup(scene_intro_popup* popup) {
    // Continue may be clicked again while the popup shrinks; the round starts once.
    if (module_started_) return;
    module_started_ = true;
    auto* root = owner_root();
    if (root) root->trgnise();
    if (root) root->play_sound("_sound_button");
    // A popup that was skipped is already at scale 0, so this tween changes nothing for it.
    if (popup) {
        engine::TweenPlan s;
        s.seconds = 1;
        s.targets = {engine::to_scale_x(0), engine::to_scale_y(0)};
        engine::rt().tweens.tween(popup, std::move(s));
    }
    // The round begins while the popup is still shrinking; nothing waits for the tween to end.
    start_module();
}

hidden_object_scene::hint_method hidden_object_scene::hint_handler(const std::string& module) const {
    if (module == "normal") return &hidden_object_scene::normal_hint;
    if (module == "night") return &hidden_object_scene::night_hint;
    if (module == "silhouette") return &hidden_object_scene::silhouette_hint;
    if (module == "sameitems") return &hidden_object_scene::sameitems_hint;
    if (module == "splititems") return &hidden_object_scene::splititems_hint;
    return nullptr;
}

void hidden_object_scene::start_module() {
    // Looked up before any set-up, so an unknown module neither prepares items nor subscribes to
    // hints. It also means the last else below can only be "splititems".
    const hint_method handler = hint_handler(current_module);
    if (!handler) {
        log_line(name + ": \"" + current_module + "\" is not a mode; nothing starts");
        return;
    }
    if (current_module == "normal")
        normal_init();
    else if (current_module == "night")
        night_init();
    else if (current_module == "silhouette")
        silhouette_init();
    else if (current_module == "sameitems")
        sameitems_init();
    else
        splititems_init();
    _dispatcher.subscribe(ScreenEvent::FIRE_HINT, this, handler);
    // end_round() needs this same method to unsubscribe.
    registered_hint_ = handler;
}

// Acts once, and only in the scene that has the walkthrough: it makes the five items shown at the
// start clickable and starts the timer.
void hidden_object_scene::after_walkthrough() {
    if (walkthrough_done_ || !has_walkthrough) return;
    walkthrough_done_ = true;
    activate_items(normal.get(), 0, 4, &hidden_object_scene::normal_item_clicked);
    send_start_timer();
}

// ------------------------------------------------------------------ steps shared by the modes

void hidden_object_scene::attach_item(scene_module* clip, unsigned k, click_method method) {
    engine::Bitmap* item = clip ? clip->item(k) : nullptr;
    // Skips an item that is missing, already taken out of the clip or already clickable, so
    // attaching a range again adds no second handler.
    if (!item || item->parent() != clip || item->has_handler(engine::PointerType::Click)) return;
    engine::listen(*item, engine::PointerType::Click, self(), method);
}

// Both ends are included: 0 and 4 attach five items.
void hidden_object_scene::activate_items(scene_module* clip, unsigned first, unsigned last, click_method method) {
    for (unsigned k = first; k <= last; ++k) attach_item(clip, k, method);
}

void hidden_object_scene::send_start_timer() { _dispatcher.send(ScreenEvent(ScreenEvent::START_LEVEL_TIMER)); }

// Returns true only for a click that counts. k is set as soon as the item's index is known, so it
// means something to the caller only when the result is true.
bool hidden_object_scene::take_click(engine::PointerEvent& e, const std::array<bool, ITEMS>& found, unsigned& k) {
    engine::Node* item = e.current_target;
    engine::Node* hit = e.target ? e.target : item;
    if (!item || !hit) return false;
    auto* root = owner_root();
    // A repeated click on the node that was hit last is dropped before its index is looked up.
    if (root && root->last_clicked_item.lock().get() == hit) return false;
    k = index_of(*item);
    if (k >= ITEMS || found[k]) return false;
    // Recorded only for an accepted click, and held weakly, so the root does not keep a removed
    // item alive.
    if (root) root->last_clicked_item = hit->weak_from_this();
    return true;
}

// The item stays in the clip for the two seconds of the fade; the caller's remover runs only after
// that.
void hidden_object_scene::fade_out_item(engine::Node& item, remove_method remove) {
    std::weak_ptr<hidden_object_scene> weak = self();
    std::weak_ptr<engine::Node> weak_item = item.weak_from_this();
    engine::TweenPlan s;
    s.seconds = 2;
    s.targets = {engine::to_alpha(0)};
    s.on_complete = [weak, weak_item, remove] {
        // Scene or item may be gone when the fade ends, and then nothing is removed. The locks
        // hold both through the call, in which the item leaves its parent.
        auto scene = weak.lock();
        auto it = weak_item.lock();
        if (scene && it) ((*scene).*remove)(*it);
    };
    engine::rt().tweens.tween(&item, std::move(s));
}

// The clip has one such animation, so a second find while it plays moves it and starts it again at
// the new item.
void hidden_object_scene::play_found(scene_module* clip, const engine::Node& item) {
    if (!clip || !clip->mc_found_animation) return;
    clip->mc_found_animation->x = item.x;
    clip->mc_found_animation->y = item.y;
    clip->mc_found_animation->goto_and_play(2);
}

// A null entry is accepted, so callers may pass the result of a lookup straight in.
void hidden_object_scene::fade_entry(engine::Node* entry, double alpha, double seconds) {
    if (!entry) return;
    engine::TweenPlan s;
    s.seconds = seconds;
    s.targets = {engine::to_alpha(alpha)};
    engine::rt().tweens.tween(entry, std::move(s));
}

void hidden_object_scene::remove_found_item(scene_module* clip, engine::Node& item, unsigned& counter, unsigned items,
                                            const std::string& module) {
    // Each item is taken out, and counted, once.
    if (!clip || item.parent() != clip) return;
    clip->remove_child(&item);
    counter += 1;
    // The counter grows by one at a time, so it meets the total exactly once: with 3 items the
    // third removal ends the round.
    if (counter == items) end_round(module);
}

void hidden_object_scene::end_round(const std::string& module) {
    log_line("end:" + name + " | module:" + module);
    if (module == "night") night->flashlight_off();
    // Hints are cut off before the score is announced, so one fired from then on no longer reaches
    // this scene's handler. Clearing the field keeps a second call from unsubscribing again.
    if (registered_hint_) _dispatcher.unsubscribe(ScreenEvent::FIRE_HINT, this, registered_hint_);
    registered_hint_ = nullptr;
    // A finished round counts nothing more: a click that falls through the closing score popup
    // must find neither an item nor the mistakes panel.
    ignore_pointer();
    _dispatcher.send(ScreenEvent(ScreenEvent::SHOW_LEVEL_SCORE, {{"level", name}, {"module", current_module}}));
}

// Places the clip's one hint marker on item k and plays it from frame 2; a missing item or marker
// leaves everything as it was.
void hidden_object_scene::play_marker(scene_module* clip, unsigned k) {
    engine::Bitmap* item = clip ? clip->item(k) : nullptr;
    if (!item || !clip->_hint) return;
    clip->_hint->x = item->x;
    clip->_hint->y = item->y;
    clip->_hint->goto_and_play(2);
}

void hidden_object_scene::normal_hint_of(const char* module, const std::array<bool, ITEMS>& found, scene_module* clip,
                                         const ScreenEvent& e) {
    log_line(std::string(module) + "_hint fired!");
    // Hints of other types come through the same event and are left alone. A parameter without a
    // hint_type is ignored too.
    if (!e.parameter.is_object() || e.parameter.value("hint_type", "") != "normal") return;
    // Points at the lowest item not yet found: with items 0 and 1 found, the marker goes to item
    // 2. When all are found, no marker plays.
    auto first = std::find(found.begin(), found.end(), false);
    if (first != found.end()) play_marker(clip, unsigned(first - found.begin()));
    if (auto* root = owner_root()) root->hints_used_per_level += 1;
}

}  // namespace game
