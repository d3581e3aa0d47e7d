#include "engine/display.h"
#include "engine/render_context.h"
#include "engine/runtime.h"

namespace engine {

Clip::Clip(int total_frames) : total_(std::max(1, total_frames)) {}

void Clip::set_total_frames(int n) {
    total_ = std::max(1, n);
    frame_ = std::min(frame_, total_);
}

std::string Clip::current_label() const {
    auto it = labels_.find(frame_);
    return it == labels_.end() ? std::string() : it->second;
}

void Clip::add_label(int frame, const std::string& label) { labels_[frame] = label; }

int Clip::frame_of(const std::string& label) const {
    for (auto& [f, l] : labels_)
        if (l == label) return f;
    return 0;
}

// A goto is an arrival like any other, even on the current frame. The first goto counts as the
// first arrival: frame 1's script does not run before it.
void Clip::goto_and_stop(int frame) {
    playing_ = false;
    started_ = true;
    frame_ = std::clamp(frame, 1, total_);
    arrived(frame_);
}

void Clip::goto_and_play(int frame) {
    playing_ = true;
    started_ = true;
    frame_ = std::clamp(frame, 1, total_);
    arrived(frame_);
}

void Clip::goto_and_stop(const std::string& label) {
    int f = frame_of(label);
    if (f == 0) {
        Runtime::log("clip " + path() + ": no label '" + label + "'");
        return;
    }
    goto_and_stop(f);
}

void Clip::goto_and_play(const std::string& label) {
    int f = frame_of(label);
    if (f == 0) {
        Runtime::log("clip " + path() + ": no label '" + label + "'");
        return;
    }
    goto_and_play(f);
}

void Clip::next_frame() {
    if (frame_ < total_)
        goto_and_stop(frame_ + 1);
    else
        playing_ = false;
}

void Clip::prev_frame() {
    if (frame_ > 1)
        goto_and_stop(frame_ - 1);
    else
        playing_ = false;
}

void Clip::add_frame_script(int frame, std::function<void()> fn) { scripts_[frame].push_back(std::move(fn)); }

void Clip::set_frame_picture(int frame, PictureRef pic) {
    if (pic)
        pictures_[frame] = std::move(pic);
    else
        pictures_.erase(frame);
}

void Clip::add_frame_child(int first, int last, int depth, std::function<std::shared_ptr<Node>()> factory) {
    spans_.push_back({first, last, depth, std::move(factory), {}, false});
    if (started_) update_spans();
}

void Clip::enter_frame() {
    if (!started_) {
        started_ = true;
        arrived(frame_);
        return;
    }
    if (!playing_ || total_ == 1) return;
    frame_ = frame_ % total_ + 1;
    arrived(frame_);
}

void Clip::arrived(int frame) {
    auto keep = weak_from_this().lock();  // a script may take the clip off its last owner
    update_spans();
    auto it = scripts_.find(frame);
    if (it == scripts_.end()) return;
    auto snapshot = it->second;
    for (auto& fn : snapshot) {
        if (fn) fn();
        if (frame_ != frame) break;  // a script jumped elsewhere; that frame's arrival has run
    }
}

// Span children sit at the bottom of the clip's children, in depth order among themselves, so
// children added by code stay on top of the timeline's.
void Clip::update_spans() {
    for (size_t i = 0; i < spans_.size(); ++i) {
        Span& s = spans_[i];
        bool in = frame_ >= s.first && frame_ <= s.last;
        if (in == s.inside) continue;
        s.inside = in;
        if (!in) {
            auto inst = s.instance.lock();
            s.instance.reset();
            if (inst && inst->parent() == this) remove_child(inst.get());
            continue;
        }
        if (!s.factory) continue;
        auto made = s.factory();
        if (!made) continue;
        size_t pos = 0;
        bool after_found = false;
        size_t first_deeper = children().size();
        for (size_t j = 0; j < spans_.size(); ++j) {
            if (j == i) continue;
            auto other = spans_[j].instance.lock();
            if (!other || other->parent() != this) continue;
            size_t idx = child_index(other.get());
            if (spans_[j].depth <= s.depth) {
                pos = std::max(pos, idx + 1);
                after_found = true;
            } else {
                first_deeper = std::min(first_deeper, idx);
            }
        }
        if (!after_found) pos = first_deeper == children().size() ? 0 : first_deeper;
        // Spans may be entered in any order; a span is done when made, so later ones see it.
        s.instance = made;
        add_child_at(made, pos);
    }
}

static const PictureRef* frame_picture(const std::map<int, PictureRef>& pics, int frame) {
    auto it = pics.upper_bound(frame);
    if (it == pics.begin()) return nullptr;
    --it;
    return &it->second;
}

Rect Clip::content_bounds() const {
    auto p = frame_picture(pictures_, frame_);
    return p ? (*p)->local_rect() : Rect{};
}

bool Clip::hit_content(Vec2 local) const {
    auto p = frame_picture(pictures_, frame_);
    return p && (*p)->hit(local, 8);
}

void Clip::draw_content(RenderContext& ctx) const {
    if (auto p = frame_picture(pictures_, frame_)) ctx.draw_picture_colored(*p);
}

}  // namespace engine
