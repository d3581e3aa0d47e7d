/*
 * Runs the engine's frames: input goes to the stage, then clock, tweens and stage advance, and the
 * node tree is walked into a draw list that is replayed on the platform's renderer. frame() moves
 * the state on; render() and present() each record a fresh list, and present() skips drawing when
 * nothing differs from what was last shown. A runtime becomes the current one when it is made, and
 * its destructor puts the previous one back. The platform may be null, except in record(), whose
 * callers check first.
 */
#include "engine/runtime.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render_context.h"

namespace engine {

namespace {
Runtime* current = nullptr;

// Draws a node's content before its children, in list order, so later ones land on top. Each child
// gets this node's combined transform, colour, blend and clip as its parent values.
void draw_node(RenderContext& ctx, Node& n, const Affine& parent_m, const ColorTransform& parent_ct,
               BlendMode parent_blend, const Rect* clip) {
    if (!n.visible || n.alpha <= 0) return;
    ColorTransform own = n.color;
    own.am *= n.alpha;
    ColorTransform ct = parent_ct * own;
    // The offset counts as well, since it can give alpha to content whose factor is 0. Returning
    // here skips the whole subtree.
    if (ct.am <= 0 && ct.ao <= 0) return;
    Affine m = parent_m * n.local_transform();
    Rect clip_rect;
    const Rect* my_clip = clip;
    if (n.has_mask) {
        clip_rect = m.apply(n.mask);
        if (clip) {
            // set_clip takes a single rectangle, so nested masks are intersected here: 0 to 100
            // and 60 to 150 leave 60 to 100.
            float l = std::max(clip_rect.x, clip->x), t = std::max(clip_rect.y, clip->y);
            float r = std::min(clip_rect.right(), clip->right()), b = std::min(clip_rect.bottom(), clip->bottom());
            clip_rect = {l, t, r - l, b - t};
        }
        if (clip_rect.empty()) return;
        my_clip = &clip_rect;
        ctx.renderer.set_clip(my_clip);
    }
    // One context serves the whole walk and children overwrite it, so it is filled right before
    // draw_content, and the children are given the locals m, ct and blend instead of its fields.
    ctx.transform = m;
    ctx.color = ct;
    ctx.blend = n.blend != BlendMode::Normal ? n.blend : parent_blend;
    BlendMode blend = ctx.blend;
    n.draw_content(ctx);
    auto& kids = n.children();
    // The size is read anew each round, so the index stays in range if the list shrinks during
    // drawing.
    for (size_t i = 0; i < kids.size(); ++i) {
        auto child = kids[i];  // held: a node's drawing never should, but could, change the tree
        draw_node(ctx, *child, m, ct, blend, my_clip);
    }
    // Gives the following siblings the parent's clip again, or none when it is null. The early
    // returns all come before set_clip, so they have nothing to put back.
    if (n.has_mask) ctx.renderer.set_clip(clip);
}
}  // namespace

Runtime::Runtime(Platform* platform) : platform_(platform) {
    previous_ = current;
    current = this;
    sounds.attach(platform ? &platform->audio() : nullptr);
    assets.attach(platform);
    // Without a platform there is no clock to read, and random keeps the seed it has.
    if (platform) random.reseed(platform->wall_ms());
}

Runtime::~Runtime() {
    shutdown();
    life_.reset();  // what the members' destructors free must not reach back into them
    if (current == this) current = previous_;
}

Runtime& Runtime::get() {
    // There is no way to recover here; code that may run without a runtime has to ask exists()
    // first.
    if (!current) {
        log("engine: no runtime exists");
        std::abort();
    }
    return *current;
}

bool Runtime::exists() { return current != nullptr; }

void Runtime::frame(const std::vector<InputEvent>& input) {
    // Events are handled while paused too; otherwise FocusGained could never lift the pause.
    for (auto& e : input) {
        Node* taker = nullptr;
        switch (e.kind) {
            case InputEvent::Kind::PointerMove:
                taker = stage.pointer_move({e.x, e.y});
                break;
            case InputEvent::Kind::PointerDown:
                taker = stage.pointer_down({e.x, e.y});
                break;
            case InputEvent::Kind::PointerUp:
                taker = stage.pointer_up({e.x, e.y});
                break;
            case InputEvent::Kind::KeyDown:
                stage.key_down(e.key);
                break;
            case InputEvent::Kind::Text:
                stage.text_input(e.text);
                break;
            case InputEvent::Kind::Quit:
                break;  // the loop's business
            case InputEvent::Kind::FocusLost:
                set_paused(true);
                break;
            case InputEvent::Kind::FocusGained:
                set_paused(false);
                break;
        }
        // Told after the stage has handled the event; taker stays null for all but pointer events.
        if (on_input) on_input(e, taker);
    }
    // Read after the input, so a focus change counts in this same frame. enter_frame comes last
    // and runs with the clock and tweens already moved on.
    if (!paused_) {
        clock.tick();
        tweens.step();
        stage.enter_frame();
    }
    // Here as well as before drawing: a headless run may draw no frame at all.
    assets.collect();
    // Left until the end, as both input and enter_frame may change the cursor the stage wants.
    apply_cursor();
}

void Runtime::set_paused(bool paused) {
    if (paused == paused_) return;  // a minimised window also loses focus: one pause for both
    paused_ = paused;
    if (paused)
        sounds.pause_all();
    else
        sounds.resume_all();
}

void Runtime::record() {
    assets.collect();
    // Must come before the walk, because drawing may make textures through the list.
    list_.pass_textures_to(&platform_->renderer());
    list_.begin_frame(Color::rgb(0x101014));
    RenderContext ctx(list_, &assets);
    ctx.view = {0, 0, float(STAGE_WIDTH), float(STAGE_HEIGHT)};
    draw_node(ctx, stage.root(), Affine{}, ColorTransform{}, BlendMode::Normal, nullptr);
    list_.drop_hidden();
}

// Draws each time, without comparing, and does not call end_frame, so the frame can still be read
// afterwards.
void Runtime::render() {
    if (!platform_) return;
    record();
    Renderer& r = platform_->renderer();
    r.begin_frame(list_.clear_color);
    r.set_clip(nullptr);
    list_.replay(r);
    r.set_clip(nullptr);
}

bool Runtime::present() {
    if (!platform_) return false;
    record();
    Renderer& r = platform_->renderer();
    // Read after the walk: drawing may make textures (tinted copies, text).
    const uint64_t changes = r.changes();
    // presented_valid_ keeps the first call from matching a list that was never shown. The change
    // count catches what equal lists cannot tell, such as a texture with new pixels.
    if (presented_valid_ && changes == presented_changes_ && list_ == presented_) return false;
    r.begin_frame(list_.clear_color);
    r.set_clip(nullptr);
    list_.replay(r);
    r.set_clip(nullptr);
    r.end_frame();
    // Keeps the list just shown for the next comparison and hands the older one back for
    // recording, without a copy.
    std::swap(presented_, list_);
    presented_valid_ = true;
    presented_changes_ = r.changes();  // begin_frame takes in a new size
    return true;
}

Image Runtime::read_frame() { return platform_ ? platform_->renderer().read_frame() : Image{}; }

bool Runtime::open_url(const std::string& url) {
    log("open url: " + url);
    // Without a platform nothing is opened and the answer is still true; false means the platform
    // refused.
    if (platform_ && !platform_->open_url(url)) {
        log("open url failed: " + url);
        return false;
    }
    return true;
}

void Runtime::set_fullscreen(bool on) {
    // Remembered for runs without a platform; with one, fullscreen() reports the platform's own
    // answer.
    fullscreen_ = on;
    if (platform_) platform_->set_fullscreen(on);
}

bool Runtime::fullscreen() const { return platform_ ? platform_->fullscreen() : fullscreen_; }

void Runtime::log(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    // Flushed at once so that the line is out before get() aborts.
    std::fflush(stderr);
}

void Runtime::apply_cursor() {
    CursorKind k = stage.wanted_cursor();
    if (k == cursor_) return;
    cursor_ = k;
    if (platform_) platform_->set_cursor(k);
}

bool Runtime::set_custom_cursor(const Image& image, int hot_x, int hot_y) {
    bool ok = platform_ && platform_->set_custom_cursor(image, hot_x, hot_y);
    // The stage has to know the outcome before apply_cursor asks it which cursor it wants.
    stage.set_custom_cursor_active(ok);
    apply_cursor();
    return ok;
}

void Runtime::shutdown() {
    // Twice: destructors run by the first pass may schedule calls or tweens of their own.
    for (int pass = 0; pass < 2; ++pass) {
        tweens.clear();
        clock.clear();
        // Comes last in a pass, so what the nodes' destructors schedule is left for the second
        // pass to clear.
        stage.clear();
    }
}

}  // namespace engine
