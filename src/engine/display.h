#pragma once
// The kinds of display node: pictures, clips with frames, vector shapes, text.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/picture.h"

namespace engine {

// Draws one picture. Hit test: alpha of the picture above `hit_alpha`, widened by `hit_pad` units.
class Bitmap : public Node {
public:
    Bitmap() = default;
    explicit Bitmap(PictureRef pic) : picture(std::move(pic)) {}
    PictureRef picture;
    uint8_t hit_alpha = 8;
    float hit_pad = 0;
    // When not empty, only these rectangles of the picture (local units) are drawn; hits and
    // bounds still take the whole picture.
    std::vector<Rect> shown_parts;
    Rect content_bounds() const override;
    bool hit_content(Vec2 local) const override;
    void draw_content(RenderContext& ctx) const override;
    const char* class_name() const override { return "Bitmap"; }
};

// A node with numbered frames (from 1), labels, play/stop, frame scripts and frame pictures.
// A playing clip moves on one frame per display frame and loops to frame 1 after the last.
class Clip : public Node {
public:
    explicit Clip(int total_frames = 1);

    int total_frames() const { return total_; }
    void set_total_frames(int n);
    int current_frame() const { return frame_; }
    std::string current_label() const;  // label of the current frame, or ""
    bool playing() const { return playing_; }

    void add_label(int frame, const std::string& label);
    int frame_of(const std::string& label) const;  // 0 when unknown

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    void goto_and_stop(int frame);
    void goto_and_stop(const std::string& label);
    void goto_and_play(int frame);
    void goto_and_play(const std::string& label);
    void next_frame();
    void prev_frame();

    // Code run each time the clip arrives on `frame` (by playing or by a goto).
    void add_frame_script(int frame, std::function<void()> fn);

    // A picture drawn on `frame` (a pre-rendered video is one picture per frame).
    void set_frame_picture(int frame, PictureRef pic);
    // Children that exist only on a span of frames: made afresh by `factory` each time the clip
    // enters the span, taken off when it leaves. Kept in the order of `depth` among themselves.
    void add_frame_child(int first, int last, int depth, std::function<std::shared_ptr<Node>()> factory);

    void enter_frame() override;
    Rect content_bounds() const override;
    bool hit_content(Vec2 local) const override;
    void draw_content(RenderContext& ctx) const override;
    const char* class_name() const override { return "Clip"; }

protected:
    virtual void arrived(int frame);  // runs the frame's children and script

private:
    int total_;
    int frame_ = 1;
    bool playing_ = true;
    bool started_ = false;
    std::map<int, std::string> labels_;
    std::map<int, std::vector<std::function<void()>>> scripts_;
    std::map<int, PictureRef> pictures_;
    struct Span {
        int first, last, depth;
        std::function<std::shared_ptr<Node>()> factory;
        std::weak_ptr<Node> instance;
        bool inside = false;  // the clip's frame is in the span
    };
    std::vector<Span> spans_;
    void update_spans();
};

// Vector drawing, tessellated into triangles at run time: filled rectangles, rounded
// rectangles, circles, polygons, quadratic curves and hairline strokes; solid or picture fills.
// Solid rectangles stay rectangles, which an upright transform draws as rectangle fills.
class Shape : public Node {
public:
    void clear();
    void fill_rect(Rect r, Color c);
    void fill_round_rect(Rect r, float radius, Color c);
    void fill_circle(Vec2 centre, float radius, Color c);
    void fill_polygon(const std::vector<Vec2>& points, Color c);          // simple polygon
    void fill_polygon(const std::vector<Vec2>& points, PictureRef fill);  // picture fill, picture's own space
    void stroke(const std::vector<Vec2>& points, float width, Color c, bool closed = false);
    // Points along a quadratic curve, for building paths.
    static void quad_to(std::vector<Vec2>& path, Vec2 control, Vec2 end, int segments = 12);

    Rect content_bounds() const override;
    bool hit_content(Vec2 local) const override;
    void draw_content(RenderContext& ctx) const override;
    const char* class_name() const override { return "Shape"; }

private:
    struct Batch {
        PictureRef picture;  // null: solid
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Rect> rects;  // solid rectangles of `rect_color`, when there are no vertices
        Color rect_color;
    };
    std::vector<Batch> batches_;
    Rect bounds_;
};

struct TextFormat {
    std::string font = "Quicksand-Bold.ttf";  // a font file name known to the assets
    float size = 18;
    Color color = Color::rgb(0x4a3222);
    TextAlign align = TextAlign::Left;
    bool shadow = false;  // a soft dark copy under the text
    Color shadow_color = Color::rgb(0x000000, 110);
};

// Static text, one line or wrapped. Registration point: top-left of the text box, whose width
// is `box_width` (0: the text's own width). The text is rendered once per change.
class TextField : public Node {
public:
    TextField() = default;
    TextField(std::string t, TextFormat f, float box_width = 0, bool multiline = false)
        : text_(std::move(t)), format_(std::move(f)), box_width_(box_width), multiline_(multiline) {}
    ~TextField() override;  // gives its rendered pictures back to the assets
    const std::string& text() const { return text_; }
    void set_text(const std::string& t);
    const TextFormat& format() const { return format_; }
    void set_format(const TextFormat& f);
    float box_width() const { return box_width_; }
    void set_box_width(float w);
    bool multiline() const { return multiline_; }
    void set_multiline(bool m);
    Vec2 text_size() const;  // stage units of the rendered text; measured, not rendered

    Rect content_bounds() const override;
    bool hit_content(Vec2 local) const override;
    void draw_content(RenderContext& ctx) const override;
    const char* class_name() const override { return "TextField"; }

protected:
    std::string text_;
    TextFormat format_;
    float box_width_ = 0;
    bool multiline_ = false;
    mutable bool dirty_ = true;      // size_ is out of date
    mutable bool unpainted_ = true;  // the pictures are out of date
    mutable PictureRef rendered_, rendered_shadow_;
    mutable Vec2 size_;
    void measure() const;
    void ensure_rendered() const;
    void changed();                     // the text or its look changed: the old pictures go at once
    void give_back() const;             // frees the pictures
    float align_offset(float w) const;  // where a line of width `w` starts inside the box
};

// One-line text input with keyboard focus and a length limit (in characters, not bytes).
// Characters below U+0020 and U+007F are refused.
class TextInput : public TextField {
public:
    TextInput(TextFormat f, float box_width, size_t max_chars);
    size_t max_chars = 16;
    bool focused() const;
    void focus();  // takes the stage's keyboard focus
    void blur();
    // Input from the stage while focused. Returns true when it changed the text.
    bool insert_text(const std::string& utf8);
    bool key(const std::string& key_name);  // "Backspace"/"BackSpace" deletes the last character
    size_t char_count() const;
    // How far the text is moved left so that its end, where the caret is, stays inside the box;
    // 0 while it fits. What is moved out of the box is clipped.
    float scroll() const;
    void draw_content(RenderContext& ctx) const override;
    const char* class_name() const override { return "TextInput"; }
};

}  // namespace engine
