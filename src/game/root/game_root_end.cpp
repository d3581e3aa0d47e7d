// The last two screens: the final score ("levels end") with its four values, the share offer
// and the next-game popup, then "more games" with its three links.
#include <cmath>

#include "engine/runtime.h"
#include "game/art/shell_art.h"
#include "game/events/screen_facebook_event.h"
#include "game/root/game_root.h"
#include "game/ui/effect_clip.h"
#include "game/ui/hud_counter.h"
#include "game/ui/label_button.h"

namespace game {

namespace {
constexpr float CENTRE_X = art::STAGE_W / 2;
constexpr float PPO_Y = 290;
constexpr float PANELS_Y = 206;
constexpr float RANK_Y = 362;

// A row of VALUE_PANELS. name is both the node's name and the key panel_child looks it up by, and
// "rank_big" also makes value_panel build badges instead of a text. width is the room for text
// before a margin of 24 is taken off.
struct value_panel_look {
    const char* name;
    const char* picture;
    const char* caption;
    float x, y, width;
};
// The row order is a contract: index i also picks the star effect and the sound, and sets the
// second at which the panel appears. enter_levels_end writes money to 0, stars to 1, rank to 2 and
// time to 3, so moving a row means changing those indices too.
constexpr value_panel_look VALUE_PANELS[] = {
    {"total_score_big", "end_panel_money", "Money", 207, PANELS_Y, 190},
    {"total_stars_big", "end_panel_stars", "Stars", 412, PANELS_Y, 190},
    {"rank_big", "end_panel_rank", "Your rank", CENTRE_X, RANK_Y, 470},
    {"total_time_big", "end_panel_time", "Your journey", 647, PANELS_Y, 250},
};
// Node names, one for the panel of the same index. enter_levels_end finds the effects by them.
constexpr const char* STAR_EFFECTS[] = {"s1_a", "s2_a", "s3_a", "s4_a"};
constexpr const char* PANEL_SOUNDS[] = {"_sound_star_appears", "_sound_star_appears_2", "_sound_star_appears_3",
                                        "_sound_star_appears_3"};
// Badges left to right, lowest rank first; the names follow the ranks' own.
constexpr const char* BADGES[] = {"Rookie", "Apprentice", "Collector", "Observer", "Expert"};
constexpr float BADGE_STEP = 88;

constexpr int CONFETTI_PIECES = 34;
constexpr const char* CONFETTI_PICTURES[] = {"end_confetti_1", "end_confetti_2", "end_confetti_3", "end_confetti_4"};

// Works on its own copy of the string. The cast matters because tolower is undefined for a
// negative char other than EOF.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Builds a panel around its own origin in one of two shapes. The rank panel gets five badge clips
// and no "val" child; the others get an empty "val" field that set_value fills when the screen is
// entered.
std::shared_ptr<engine::Node> value_panel(const value_panel_look& look) {
    auto panel = engine::make<engine::Node>();
    panel->name = look.name;
    panel->x = look.x;
    panel->y = look.y;
    panel->add_child(art::picture(look.picture, "face"));
    // The rank panel also holds badges at y 4 and their names at y 50, so its caption sits higher.
    const float top = std::string(look.name) == "rank_big" ? -56.f : -34.f;
    panel->add_child(art::centred_text(
        "caption", look.caption,
        art::text_format(art::CAPTION_FONT, 19, engine::Color::rgb(0xfff4d8), engine::TextAlign::Center, true),
        look.width - 24, 0, top));
    if (std::string(look.name) == "rank_big") {
        for (int i = 0; i < 5; ++i) {
            auto badge = engine::make<engine::Clip>(2);
            // enter_levels_end finds the badge by this name and compares the bare part with
            // get_rank(), so the spelling and capitals in BADGES must match the rank. The pictures
            // use lower case: "Rookie" takes rank_badge_rookie and rank_badge_rookie_lit.
            badge->name = std::string("mc_") + BADGES[i];
            const std::string pic = "rank_badge_" + lower(BADGES[i]);
            badge->set_frame_picture(1, engine::rt().assets.picture(pic));
            badge->set_frame_picture(2, engine::rt().assets.picture(pic + "_lit"));
            badge->goto_and_stop(1);
            // Taking 2 off centres the five badges on the panel: i = 0 gives -176, i = 2 gives 0
            // and i = 4 gives 176.
            badge->x = float(i - 2) * BADGE_STEP;
            badge->y = 4;
            panel->add_child(badge);
            panel->add_child(art::centred_text(
                std::string("name_") + BADGES[i], BADGES[i],
                art::text_format(art::UI_FONT, 12, engine::Color::rgb(0xfff4d8), engine::TextAlign::Center, true), 84,
                badge->x, 50));
        }
    } else {
        auto val = engine::make<engine::TextField>(
            "", art::text_format(art::UI_FONT, 28, engine::Color::rgb(0xffffff), engine::TextAlign::Center, true),
            look.width - 24);
        val->name = "val";
        panel->add_child(val);
    }
    return panel;
}

// A missing panel, or one without a "val" field such as the rank panel, is passed over silently.
// The order counts: the text is set before it is fitted, and centred only when its size is final.
void set_value(engine::Node* panel, const std::string& text, float width) {
    if (!panel) return;
    auto* val = dynamic_cast<engine::TextField*>(panel->child("val"));
    if (!val) return;
    auto f = val->format();
    // Each call fits from the same starting size, whatever an earlier call left in the format.
    f.size = 28;
    val->set_format(f);
    val->set_text(text);
    art::fit_text(*val, width - 24, 40, 12);
    art::centre_text(*val, 0, 12);
}

// Confetti drifting down over the final score, each piece turning as it falls and starting
// again above the stage when it leaves it.
std::shared_ptr<engine::Node> confetti() {
    // The layer owns the pieces as children, while the frame callback holds only weak references
    // to them, so the callback never keeps the confetti alive after the screen has dropped it.
    auto layer = engine::make<engine::Node>();
    layer->name = "confetti";
    layer->ignore_pointer();
    auto& rnd = engine::rt().random;
    // Scales a random number to a range: 0.5 between -4 and 4 gives 0. Capturing by reference is
    // fine because the lambda is used only inside this function.
    auto between = [&rnd](double lo, double hi) { return float(lo + (hi - lo) * rnd.next()); };
    // Motion of one piece. fall and spin are added once a frame, so the speed follows the frame
    // rate and not the clock. phase is in radians.
    struct piece {
        std::weak_ptr<engine::Node> node;
        float fall, sway, spin, phase;
    };
    auto pieces = std::make_shared<std::vector<piece>>();
    for (int i = 0; i < CONFETTI_PIECES; ++i) {
        // Starting heights are spread over two stage heights, from one above the stage to its
        // bottom edge, so pieces keep drifting in rather than falling as one sheet.
        auto p = art::picture(CONFETTI_PICTURES[i % 4], "piece" + std::to_string(i), between(0, art::STAGE_W),
                              between(-art::STAGE_H, art::STAGE_H));
        p->rotation = between(0, 360);
        p->ignore_pointer();
        layer->add_child(p);
        // A start phase of up to 6.28, about a full turn, keeps the pieces from swaying in step.
        pieces->push_back({p, between(0.6, 1.5), between(0.2, 0.7), between(-4, 4), between(0, 6.28)});
    }
    std::weak_ptr<engine::Node> weak = layer;
    // The callback needs its own id to cancel itself, but the id is known only once every_frame
    // returns. The shared box is captured first and filled afterwards.
    auto id = std::make_shared<engine::CallId>(0);
    *id = engine::rt().clock.every_frame([weak, pieces, id] {
        // Once the layer is gone the callback takes itself off the clock; otherwise it would run
        // on every frame for nothing.
        if (!weak.lock()) {
            engine::rt().clock.cancel(*id);
            return;
        }
        for (auto& p : *pieces) {
            auto n = p.node.lock();
            if (!n) continue;
            p.phase += 0.05f;
            n->y += p.fall;
            // Adding a sine each frame swings the piece about a middle line instead of carrying it
            // away. A cycle takes about 126 frames (6.28 / 0.05), and a sway of 0.7 reaches about
            // 14 to either side.
            n->x += std::sin(p.phase) * p.sway;
            n->rotation += p.spin;
            if (n->y > art::STAGE_H + 20) n->y = -20;
        }
    });
    return layer;
}

// The effect waits at PARKED_X until its panel appears; enter_levels_end then moves it onto the
// panel and starts it.
std::shared_ptr<engine::Clip> star_effect(const char* name) {
    // The panels play their own sounds; the stars only sparkle.
    auto s = engine::make<effect_clip>(effect_config{"fx_star", true, false, true, ""});
    s->name = name;
    s->x = effect_clip::PARKED_X;
    return s;
}

engine::Node* panel_child(engine::Node& root, int i) { return root.child(VALUE_PANELS[i].name); }
}  // namespace

// Only the parts are made here, each by a factory. The player's name, the four values, the zero
// scales of the score panels and the click handlers come later, from enter_levels_end, after_score
// and enter_more_games, which find the parts by the names given here.
void game_root::build_end() {
    add_frame_child(LEVELS_END, LEVELS_END, 1, [] { return art::picture("end_backdrop", "bg_final"); });
    add_frame_child(LEVELS_END, LEVELS_END, 2, [] { return confetti(); });
    add_frame_child(LEVELS_END, LEVELS_END, 3, [] {
        auto ppo = engine::make<engine::Node>();
        ppo->name = "_ppo";
        ppo->x = CENTRE_X;
        ppo->y = PPO_Y;
        ppo->add_child(art::picture("end_celebration", "panel"));
        ppo->add_child(art::centred_text(
            "user_name", "", art::text_format(art::TITLE_FONT, 34, engine::Color::rgb(art::PANEL_TEXT)), 560, 0, -172));
        auto b = engine::make<label_button>("btn_continue", "button_medium_green", "Continue", 22);
        b->y = 196;
        ppo->add_child(b);
        return ppo;
    });
    // Panels take places 4 to 7 and the star effects 8 to 11, so the two loops must not overlap if
    // a panel is added. i is captured by value because a factory may run after the loop has ended.
    for (int i = 0; i < 4; ++i)
        add_frame_child(LEVELS_END, LEVELS_END, 4 + i, [i] { return value_panel(VALUE_PANELS[i]); });
    for (int i = 0; i < 4; ++i)
        add_frame_child(LEVELS_END, LEVELS_END, 8 + i, [i] { return star_effect(STAR_EFFECTS[i]); });
    add_frame_child(LEVELS_END, LEVELS_END, 12, [] {
        auto popup = engine::make<engine::Node>();
        popup->name = "_next_game";
        // Parked and at scale zero until after_score brings it to POPUP_X.
        popup->x = effect_clip::PARKED_X;
        popup->y = POPUP_Y;
        popup->scale_x = popup->scale_y = 0;
        popup->add_child(art::picture("next_game_panel", "panel"));
        auto brown = engine::Color::rgb(art::PANEL_TEXT);
        popup->add_child(art::centred_text("title", "Our next adventure", art::text_format(art::TITLE_FONT, 30, brown),
                                           380, 0, -104));
        auto text = art::centred_text("text", "Would you like to try our next game?",
                                      art::text_format(art::UI_FONT, 19, brown), 230, 60, -12, true);
        popup->add_child(text);
        auto yes = engine::make<label_button>("btn_yes", "button_medium_green", "Yes", 22, 0.8f);
        yes->x = -10;
        yes->y = 96;
        popup->add_child(yes);
        auto no = engine::make<label_button>("btn_no", "button_medium_orange", "No", 22, 0.8f);
        no->x = 130;
        no->y = 96;
        popup->add_child(no);
        return popup;
    });

    add_frame_child(MORE_GAMES, MORE_GAMES, 1, [] { return art::picture("more_games_backdrop", "bg_more_games"); });
    add_frame_child(MORE_GAMES, MORE_GAMES, 2, [] {
        return art::centred_text(
            "title", "More games to play",
            art::text_format(art::TITLE_FONT, 40, engine::Color::rgb(0xfff4d8), engine::TextAlign::Center, true), 600,
            CENTRE_X, 70);
    });
    struct card {
        const char* name;
        const char* picture;
        const char* title;
        const char* tagline;
        float x;
    };
    // Static, so the factories can use the table without capturing it and it outlives this call.
    // The names must match those in enter_more_games, which gives each card its link.
    static constexpr card CARDS[] = {
        {"b11", "more_games_card_1", "Lantern Bay", "Secrets wash ashore with every tide.", 172},
        {"b2", "more_games_card_2", "Clockwork Manor", "Every room keeps time, and a secret.", CENTRE_X},
        {"b3", "more_games_card_3", "Emberwood Trail", "Follow the embers deep into the wood.", 702}};
    for (int i = 0; i < 3; ++i)
        add_frame_child(MORE_GAMES, MORE_GAMES, 3 + i, [i] {
            const card& c = CARDS[i];
            auto b = engine::make<engine::Node>();
            b->name = c.name;
            b->x = c.x;
            b->y = 300;
            // The pointer then meets the card as a whole and not its picture or texts; the
            // handlers are put on the card itself.
            b->mouse_children = false;
            b->add_child(art::picture(c.picture, "face"));
            b->add_child(art::centred_text(
                "label", c.title,
                art::text_format(art::TITLE_FONT, 24, engine::Color::rgb(0xfff4d8), engine::TextAlign::Center, true),
                210, 0, 60));
            b->add_child(art::centred_text("tagline", c.tagline,
                                           art::text_format(art::BODY_FONT, 14, engine::Color::rgb(art::PANEL_TEXT)),
                                           190, 0, 100, true));
            b->add_child(art::centred_text(
                "play", "Play now",
                art::text_format(art::UI_FONT, 15, engine::Color::rgb(0x5a3b24), engine::TextAlign::Center), 120, 0,
                140));
            return b;
        });
}

// Sets the screen to its hidden starting state, fills in the values, then lets timed steps reveal
// it: a panel at each of 1, 2, 3 and 4 seconds, the continue button at 1 and the share offer at
// 4.5. The steps look their nodes up again and test them, as the screen may have changed by then.
void game_root::enter_levels_end() {
    keep_only({"end"});  // the chain's and the map's pages go
    stop();
    fade_from_black(1);
    auto* ppo = child("_ppo");
    auto* cont = ppo ? ppo->child("btn_continue") : nullptr;
    // Invisible and deaf at first; the one-second step below shows it and gives it its handler.
    if (cont) {
        cont->alpha = 0;
        cont->mouse_enabled = false;
    }
    for (const char* s : STAR_EFFECTS)
        if (auto* e = child_as<engine::Clip>(s)) e->goto_and_stop(1);
    if (ppo) {
        ppo->scale_x = ppo->scale_y = 0;
        if (auto* t = dynamic_cast<engine::TextField*>(ppo->child("user_name"))) {
            t->set_text("Congratulation, " + user_name + "!");
            // Names differ in length, so the line is fitted to the width it was built with and
            // then centred again at its old height.
            art::fit_text(*t, 560, 48, 16);
            art::centre_text(*t, 0, -172);
        }
    }
    for (int i = 0; i < 4; ++i)
        if (auto* p = panel_child(*this, i)) p->scale_x = p->scale_y = 0;
    set_value(panel_child(*this, 0), "$" + plain_number(money), VALUE_PANELS[0].width);
    set_value(panel_child(*this, 1), plain_number(total_stars) + "/" + plain_number(all_stars), VALUE_PANELS[1].width);
    // Comes before total_time is read, here and in the share text 4.5 seconds later, so both tell
    // the same time.
    stop_total_timer();
    set_value(panel_child(*this, 3), "Total time: " + convert_total_time(total_time), VALUE_PANELS[3].width);
    const std::string rank = get_rank();
    if (auto* r = panel_child(*this, 2))
        for (const char* b : BADGES)
            if (auto* badge = dynamic_cast<engine::Clip*>(r->child(std::string("mc_") + b))) {
                // rank is a std::string, so this compares the text and not pointers. A rank that
                // is not in BADGES lights none, and all five stay at half strength.
                const bool lit = rank == b;
                badge->goto_and_stop(lit ? 2 : 1);
                badge->alpha = lit ? 1.f : 0.5f;
            }
    if (ppo) engine::rt().tweens.scale_to(ppo, 1, 1, engine::Ease::ElasticOut);
    play_sound("_sound_popup_text");

    auto& clock = engine::rt().clock;
    // i = 0 fires at 1000 ms and i = 3 at 4000 ms. The star effect is laid on the panel's own
    // position, so moving a panel in VALUE_PANELS moves its sparkle too.
    for (int i = 0; i < 4; ++i)
        clock.delay(1000.0 * (i + 1), guarded([i](game_root& r) {
                        auto* p = panel_child(r, i);
                        if (!p) return;
                        engine::rt().tweens.scale_to(p, 1, 1, engine::Ease::ElasticOut);
                        r.play_sound(PANEL_SOUNDS[i]);
                        if (auto* s = r.child_as<effect_clip>(STAR_EFFECTS[i])) {
                            s->x = p->x;
                            s->y = p->y;
                            s->start();
                        }
                    }));
    clock.delay(1000, guarded([](game_root& r) {
                    auto* ppo = r.child("_ppo");
                    auto* b = ppo ? ppo->child("btn_continue") : nullptr;
                    if (!b) return;
                    engine::TweenPlan t;
                    t.seconds = 1;
                    t.targets = {engine::to_alpha(1)};
                    engine::rt().tweens.tween(b, std::move(t));
                    b->mouse_enabled = true;
                    r.on_click(*b, &game_root::after_score);
                    r.add_roll_over(*b);
                }));
    // Half a second after the last panel begins to grow. The rank is asked for again here rather
    // than kept from above.
    clock.delay(4500, guarded([](game_root& r) {
                    r._dispatcher.send(
                        ScreenFacebookEvent(ScreenFacebookEvent::FACEBOOK_SHARE,
                                            {{"showit", true},
                                             {"mess", "Wohoo! I just finished the game as " + r.get_rank() +
                                                          " for total time " + convert_total_time(r.total_time)}}));
                }));
}

// Clears the score away and prepares the next-game popup, which grows one second later, when the
// fade of the celebration panel is over.
void game_root::after_score(engine::PointerEvent&) {
    play_sound("_sound_button");
    auto& tw = engine::rt().tweens;
    if (auto* ppo = child("_ppo")) {
        engine::TweenPlan t;
        t.seconds = 1;
        t.targets = {engine::to_alpha(0)};
        tw.tween(ppo, std::move(t));
        if (auto* b = ppo->child("btn_continue")) {
            // The button stays on the stage while it fades, and a second press would otherwise run
            // all this again.
            b->off_all(engine::PointerType::Click);
            remove_roll_over(*b);
            b->button_mode = false;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (auto* p = panel_child(*this, i)) tw.scale_to(p, 0, 0.5);
    auto* popup = child("_next_game");
    if (!popup) return;
    // Moved into place while its scale is zero, so nothing shows until the delayed step grows it.
    popup->x = POPUP_X;
    popup->y = POPUP_Y;
    popup->scale_x = popup->scale_y = 0;
    engine::rt().clock.delay(1000, guarded([](game_root& r) {
                                 if (auto* p = r.child("_next_game"))
                                     engine::rt().tweens.scale_to(p, 1, 1, engine::Ease::ElasticOut);
                             }));
    if (auto* yes = popup->child("btn_yes")) {
        on_click(*yes, &game_root::on_yes);
        add_roll_over(*yes);
    }
    if (auto* no = popup->child("btn_no")) {
        on_click(*no, &game_root::on_no);
        add_roll_over(*no);
    }
}

// The popup and its handlers stay as they are, so the player can still answer No afterwards and go
// on to the next screen.
void game_root::on_yes(engine::PointerEvent&) {
    play_sound("_sound_button");
    engine::rt().open_url(next_game);
}

void game_root::on_no(engine::PointerEvent&) {
    play_sound("_sound_button");
    auto* popup = child("_next_game");
    if (!popup) return;
    // One press is enough: a second would queue another fade and frame change.
    if (auto* no = popup->child("btn_no")) no->off_all(engine::PointerType::Click);
    engine::rt().tweens.scale_to(popup, 0, 1);
    engine::rt().clock.delay(1000, guarded([](game_root& r) {
                                 // The frame change is handed to the fade as its callback instead
                                 // of being made at once, so the cut is hidden behind black.
                                 r.fade_to_black(r.guarded([](game_root& s) { s.go_to_frame(MORE_GAMES); }));
                             }));
}

void game_root::enter_more_games() {
    stop();
    fade_from_black(1);
    // Pairs a card's node name with the member function that opens its link, so one loop can wire
    // all three.
    struct link {
        const char* button;
        void (game_root::*open)(engine::PointerEvent&);
    };
    for (const link& l : {link{"b11", &game_root::on_more_game_1}, link{"b2", &game_root::on_more_game_2},
                          link{"b3", &game_root::on_more_game_3}})
        if (auto* b = child(l.button)) {
            on_click(*b, l.open);
            add_roll_over(*b);
        }
}

// The address is read at the press, not when the card is wired.
void game_root::on_more_game_1(engine::PointerEvent&) { engine::rt().open_url(end_screen_game_1); }
void game_root::on_more_game_2(engine::PointerEvent&) { engine::rt().open_url(end_screen_game_2); }
void game_root::on_more_game_3(engine::PointerEvent&) { engine::rt().open_url(end_screen_game_3); }

}  // namespace game
