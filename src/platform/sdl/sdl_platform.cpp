// Implements engine::Platform with SDL2, SDL_image, SDL_ttf and SDL_mixer.
// - Windowed: a resizable window (full screen on the desktop's mode when asked), pointer events
//   from the left mouse button and from one finger, mapped to stage units through the letterbox;
//   the mouse events SDL synthesises from touch are dropped so a tap is one click. Keys come as
//   SDL key names, prefixed "Ctrl+", "Alt+" or "Gui+" while those are held (so the game can tell
//   Alt+Return from Return); held keys repeat; which keys mean what is the game's business.
// - Headless: SDL's dummy video driver and the software renderer on an offscreen surface, no
//   window, no cursor; audio on the dummy driver, or the disk driver recording to a file.
// Hints are set at override priority, so the environment cannot swap drivers, and SDL_Quit
// clears them: nothing is left behind for the next platform.
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "platform/sdl/sdl_image_io.h"
#include "platform/sdl/sdl_log.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace platform::sdl {

using engine::InputEvent;
using engine::STAGE_HEIGHT;
using engine::STAGE_WIDTH;

namespace {

std::atomic<bool> g_alive{false};

void hint(const char* name, const char* value) { SDL_SetHintWithPriority(name, value, SDL_HINT_OVERRIDE); }

// The initial window: the stage at the largest of a few scales that fits the desktop.
void initial_window_size(int& w, int& h) {
    w = STAGE_WIDTH;
    h = STAGE_HEIGHT;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    for (float k : {2.0f, 1.5f, 1.25f}) {
        int kw = int(float(STAGE_WIDTH) * k), kh = int(float(STAGE_HEIGHT) * k);
        if (kw <= usable.w - 32 && kh <= usable.h - 64) {  // room for the window's frame
            w = kw;
            h = kh;
            return;
        }
    }
}

bool is_modifier(SDL_Keycode k) {
    switch (k) {
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return true;
        default:
            return false;
    }
}

std::string key_name(const SDL_Keysym& key) {
    const char* n = SDL_GetKeyName(key.sym);
    if (!n || !*n) return {};
    std::string name;
    if (!is_modifier(key.sym)) {
        if (key.mod & KMOD_CTRL) name += "Ctrl+";
        if (key.mod & KMOD_ALT) name += "Alt+";
        if (key.mod & KMOD_GUI) name += "Gui+";
    }
    return name + n;
}

bool url_allowed(const std::string& url) {
    std::string lower;
    for (char c : url) {
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* scheme : {"https://", "http://", "mailto:"})
        if (lower.rfind(scheme, 0) == 0 && lower.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

}  // namespace

std::unique_ptr<engine::Platform> SdlPlatform::create(const PlatformOptions& options, std::string& error) {
    bool expected = false;
    if (!g_alive.compare_exchange_strong(expected, true)) {
        error = "another platform is running; SDL allows one at a time";
        return nullptr;
    }
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(options.headless));
    if (!p->start(options, error)) return nullptr;  // the destructor undoes what started
    return p;
}

namespace {

// The art's scale, for the window's drawable as it is now (a window made full screen or moved to
// a high-density screen asks again). Headless keeps 2 so that its frames and shots stay as they are.
int choose_art_scale(int asked, SDL_Window* window) {
    if (asked == 1 || asked == 2) return asked;
#ifdef __EMSCRIPTEN__
    return 1;  // pages come over the network: the small ones
#endif
    if (!window) return 2;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    // At or near the stage's size (up to 1.25 times in both sides) the 1x art looks the same.
    const bool near_stage = w > 0 && h > 0 && w * 4 <= STAGE_WIDTH * 5 && h * 4 <= STAGE_HEIGHT * 5;
    return near_stage ? 1 : 2;
}

}  // namespace

bool SdlPlatform::start(const PlatformOptions& options, std::string& error) {
    if (headless_) {
        hint(SDL_HINT_VIDEODRIVER, "dummy");
        hint(SDL_HINT_RENDER_DRIVER, "software");
        hint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        hint(SDL_HINT_AUDIODRIVER, options.audio_file.empty() ? "dummy" : "disk");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        SDL_Quit();  // clears the hints set above
        return false;
    }
    sdl_started_ = true;
    if (TTF_Init() != 0) {
        error = std::string("TTF_Init: ") + TTF_GetError();
        return false;
    }
    ttf_started_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("IMG_Init: ") + IMG_GetError();
        return false;
    }
    img_started_ = true;

    if (headless_) {
        renderer_ = SdlRenderer::create_offscreen(2, error);
    } else {
        int w = 0, h = 0;
        initial_window_size(w, h);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, STAGE_WIDTH / 2, STAGE_HEIGHT / 2);
        // Should the software renderer be the one, it draws straight into the X server's pixels;
        // SDL would otherwise copy each frame through a GL texture, which doubles its cost. A
        // GL renderer never reads this. The environment may still say otherwise.
        if (const char* video = SDL_GetCurrentVideoDriver(); video && std::strcmp(video, "x11") == 0)
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_NORMAL);
        renderer_ = SdlRenderer::create_for_window(window_, error);
    }
    if (!renderer_) return false;
    art_asked_ = options.art_scale;
    art_scale_ = choose_art_scale(art_asked_, window_);
    log_line(std::string("video ") + SDL_GetCurrentVideoDriver() + ", renderer " + renderer_->name() + ", art " +
             std::to_string(art_scale_) + "x");

    text_ = std::make_unique<SdlText>([this](const std::string& path) { return file_ready(path); });
    audio_ = std::make_unique<SdlAudio>(headless_ ? options.audio_file : std::string());
    if (audio_->open()) log_line(std::string("audio ") + SDL_GetCurrentAudioDriver());
    fullscreen_ = options.fullscreen;
    // SDL starts with text input on; it stays off until a field takes the keyboard.
    SDL_StopTextInput();
    return true;
}

SdlPlatform::~SdlPlatform() {
    audio_.reset();
    text_.reset();
    renderer_.reset();
    for (SDL_Cursor* c : {custom_, hand_, arrow_})
        if (c) SDL_FreeCursor(c);
    if (window_) SDL_DestroyWindow(window_);
    if (img_started_) IMG_Quit();
    if (ttf_started_) TTF_Quit();
    Mix_Quit();
    if (sdl_started_) SDL_Quit();
    g_alive = false;
}

bool SdlPlatform::load_image(const std::string& path, engine::Image& out, std::string& error) {
    bool ok = load_png(path, out, error);
    // SDL keeps its error text per thread and frees it only for threads it made itself; a worker
    // of ours gives it back here.
    if (std::this_thread::get_id() != game_thread_) SDL_TLSCleanup();
    return ok;
}

bool SdlPlatform::load_page_into(const std::string& path, uint8_t* pixels, int width, int height, std::string& error) {
    // No SDL call: a worker may run it without giving anything back.
    return sdl::load_page_into(path, pixels, width, height, error);
}

bool SdlPlatform::save_png(const std::string& path, const engine::Image& image, std::string& error) {
    return sdl::save_png(path, image, error);
}

std::string SdlPlatform::base_path() {
    char* p = SDL_GetBasePath();
    if (!p) return "./";
    std::string s = p;
    SDL_free(p);
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

engine::Vec2 SdlPlatform::window_to_stage(float wx, float wy) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    StageFit fit = renderer_->current_fit();
    if (!window_) return output_to_stage(fit, wx, wy);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(SDL_GetRenderer(window_), &ow, &oh) != 0 || ww <= 0 || wh <= 0)
        return output_to_stage(fit, wx, wy);
    // Window points to output pixels (they differ on high-density displays).
    return output_to_stage(fit, wx * float(ow) / float(ww), wy * float(oh) / float(wh));
}

engine::Vec2 SdlPlatform::normalized_to_stage(float nx, float ny) const {
    int ww = 0, wh = 0;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    return window_to_stage(nx * float(ww), ny * float(wh));
}

void SdlPlatform::poll_events(std::vector<InputEvent>& out) {
    SDL_Event e;
    auto pointer = [&](InputEvent::Kind kind, engine::Vec2 p) {
        InputEvent ev;
        ev.kind = kind;
        ev.x = p.x;
        ev.y = p.y;
        out.push_back(ev);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: {
                InputEvent ev;
                ev.kind = InputEvent::Kind::Quit;
                out.push_back(ev);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer(InputEvent::Kind::PointerMove, window_to_stage(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                        window_to_stage(float(e.button.x), float(e.button.y)));
                break;
            case SDL_FINGERDOWN:
                if (finger_down_) break;
                finger_down_ = true;
                finger_ = e.tfinger.fingerId;
                // A finger arrives without hovering first; the move lets over and out happen before the press.
                pointer(InputEvent::Kind::PointerMove, normalized_to_stage(e.tfinger.x, e.tfinger.y));
                pointer(InputEvent::Kind::PointerDown, normalized_to_stage(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (!finger_down_ || e.tfinger.fingerId != finger_) break;
                pointer(InputEvent::Kind::PointerMove, normalized_to_stage(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (!finger_down_ || e.tfinger.fingerId != finger_) break;
                finger_down_ = false;
                pointer(InputEvent::Kind::PointerUp, normalized_to_stage(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_KEYDOWN: {
                std::string name = key_name(e.key.keysym);
                if (name.empty()) break;
                InputEvent ev;
                ev.kind = InputEvent::Kind::KeyDown;
                ev.key = std::move(name);
                out.push_back(std::move(ev));
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent ev;
                ev.kind = InputEvent::Kind::Text;
                ev.text = e.text.text;
                out.push_back(std::move(ev));
                break;
            }
            case SDL_WINDOWEVENT: {
                if (!window_) break;  // headless: nothing to lose focus
                InputEvent ev;
                const auto w = e.window.event;
                if (w == SDL_WINDOWEVENT_EXPOSED || w == SDL_WINDOWEVENT_SHOWN || w == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    w == SDL_WINDOWEVENT_RESIZED || w == SDL_WINDOWEVENT_MAXIMIZED || w == SDL_WINDOWEVENT_RESTORED)
                    renderer_->touch();
                if (w == SDL_WINDOWEVENT_SIZE_CHANGED || w == SDL_WINDOWEVENT_DISPLAY_CHANGED) follow_drawable();
                if (w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_MINIMIZED)
                    ev.kind = InputEvent::Kind::FocusLost;
                else if (w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_RESTORED)
                    ev.kind = InputEvent::Kind::FocusGained;
                else
                    break;
                out.push_back(std::move(ev));
                break;
            }
            default:
                break;
        }
    }
}

void SdlPlatform::follow_drawable() {
    const int scale = choose_art_scale(art_asked_, window_);
    if (scale == art_scale_) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    art_scale_ = scale;
    log_line("art " + std::to_string(scale) + "x for a drawable of " + std::to_string(w) + "x" + std::to_string(h));
}

void SdlPlatform::apply_cursor() {
    if (!window_) return;
    SDL_Cursor* c = nullptr;
    if (cursor_ == engine::CursorKind::Custom && custom_) {
        c = custom_;
    } else if (cursor_ == engine::CursorKind::Hand) {
        if (!hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        c = hand_;
    }
    if (!c) {
        if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        c = arrow_;
    }
    if (c) SDL_SetCursor(c);
}

void SdlPlatform::set_cursor(engine::CursorKind kind) {
    if (kind == cursor_) return;
    cursor_ = kind;
    apply_cursor();
}

bool SdlPlatform::set_custom_cursor(const engine::Image& image, int hot_x, int hot_y) {
    if (!window_) return false;
    SDL_Surface* s = image_surface(image);
    if (!s) return false;
    SDL_Cursor* c =
        SDL_CreateColorCursor(s, std::clamp(hot_x, 0, image.width - 1), std::clamp(hot_y, 0, image.height - 1));
    SDL_FreeSurface(s);
    if (!c) {
        log_line(std::string("no custom pointer: ") + SDL_GetError());
        return false;
    }
    SDL_Cursor* old = custom_;
    custom_ = c;
    if (cursor_ == engine::CursorKind::Custom) apply_cursor();
    if (old) SDL_FreeCursor(old);
    return true;
}

void SdlPlatform::set_fullscreen(bool on) {
    fullscreen_ = on;
    if (!window_) return;
#ifdef __EMSCRIPTEN__
    // SDL would defer the request to the next input event; the browser grants it now, this soon after the click.
    platform::web::set_fullscreen(on);
    return;
#endif
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_line(std::string("cannot change full screen: ") + SDL_GetError());
}

bool SdlPlatform::fullscreen() const {
    if (!window_) return fullscreen_;
#ifdef __EMSCRIPTEN__
    return platform::web::fullscreen();
#endif
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlPlatform::open_url(const std::string& url) {
    if (!url_allowed(url)) {
        log_line("open_url: refused " + url + " (only http, https and mailto addresses open)");
        return false;
    }
    if (headless_) {
        log_line("open_url (headless, not opened): " + url);
        opened_urls_.push_back(url);
        return true;
    }
    // SDL starts the desktop's opener directly with the address as one argument, no shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_line("open_url " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlPlatform::canonical_key(const std::string& name) {
    // Through the keycode and back, so the name is spelt as a key press in the window spells it.
    SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    if (k == SDLK_UNKNOWN) return {};
    const char* n = SDL_GetKeyName(k);
    return n ? n : "";
}

void SdlPlatform::start_text_input() {
    if (!headless_) SDL_StartTextInput();
}

void SdlPlatform::stop_text_input() {
    if (!headless_) SDL_StopTextInput();
}

bool SdlPlatform::file_ready(const std::string& path) {
#ifdef __EMSCRIPTEN__
    return platform::web::file_ready(path);
#else
    (void)path;
    return true;
#endif
}

uint64_t SdlPlatform::wall_ms() { return SDL_GetTicks64(); }

void SdlPlatform::sleep_ms(int ms) {
    if (ms > 0) SDL_Delay(Uint32(ms));
}

void SdlPlatform::wait_input(int ms) {
#ifdef __EMSCRIPTEN__
    // A page must not block: the browser calls the loop again at its next display refresh.
    (void)ms;
    return;
#endif
    if (ms <= 0) return;
    if (headless_) {
        SDL_Delay(Uint32(ms));
        return;
    }
    SDL_WaitEventTimeout(nullptr, ms);  // leaves the event queued for poll_events
}

}  // namespace platform::sdl
