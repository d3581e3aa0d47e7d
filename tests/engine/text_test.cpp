/*
 * Checks how a text field measures its text and how an input box edits, scrolls and takes focus,
 * with a Runtime that has no platform behind it. The tests either call insert_text and key on the
 * input directly or send events through rt.frame, which reach the input only while it has the
 * stage's focus. The case tables run in order on one input, so each expected text builds on the
 * rows before it.
 */
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

// The input takes at most 5 characters in a box 200 units wide. It has to hang on the stage for
// pointer presses to find it.
struct EngineTextInput : ::testing::Test {
    Runtime rt{nullptr};
    std::shared_ptr<TextInput> input = make<TextInput>(TextFormat{}, 200, 5);
    void SetUp() override { rt.stage.root().add_child(input); }
};

TEST_F(EngineTextInput, LengthLimitCountsCharactersNotBytes) {
    struct Case {
        std::string add;
        bool changed;
        std::string text;
    };
    const Case cases[] = {
        {"ab", true, "ab"},
        {"éü", true, "abéü"},      // two characters, four bytes
        {"日本", true, "abéü日"},  // only one fits
        {"x", false, "abéü日"},
    };
    // insert_text tells whether anything went in, not whether all of it did: with 4 of 5
    // characters used, two more add one and still return true, while the next call returns false.
    for (auto& c : cases) {
        EXPECT_EQ(input->insert_text(c.add), c.changed) << c.add;
        EXPECT_EQ(input->text(), c.text);
    }
    EXPECT_EQ(input->char_count(), 5u);
}

// Sixteen wide letters used to run past the name field's frame.
TEST(EngineTextInputScroll, LongTextKeepsItsEndAndCaretInsideTheBox) {
    Runtime rt{nullptr};
    auto input = make<TextInput>(TextFormat{}, 120, 16);
    rt.stage.root().add_child(input);
    ASSERT_TRUE(input->has_mask);
    EXPECT_FLOAT_EQ(input->mask.x, 0);
    EXPECT_FLOAT_EQ(input->mask.w, 120) << "drawing is clipped to the box";
    input->insert_text("Ada");
    EXPECT_FLOAT_EQ(input->scroll(), 0) << "text that fits is not moved";
    input->insert_text(std::string(13, 'W'));
    ASSERT_GT(input->text_size().x, 120);
    EXPECT_LT(input->scroll(), 0);
    // The scroll is a negative shift of the text: at a width of 150 it would be -33, which puts
    // the end at 117 and leaves 3 units for the caret.
    EXPECT_NEAR(input->text_size().x + input->scroll(), 120 - 3, 0.01) << "the end stays in view with the caret";
    input->key("Backspace");
    EXPECT_GT(input->scroll(), -input->text_size().x) << "the scroll follows the text back";
}

TEST_F(EngineTextInput, ControlCharactersAndBrokenBytesAreRefused) {
    struct Case {
        std::string add;
        bool changed;
        std::string text;
    };
    // The literal with \x01 is split because a hex escape takes every hex digit after it, and the
    // b would become part of the number.
    const Case cases[] = {
        {"\n", false, ""},
        {"\t", false, ""},
        {"\x7f", false, ""},
        {std::string("a\x01"
                     "b"),
         true, "ab"},           // the rest of the string still goes in
        {"\xC3", false, "ab"},  // a lone lead byte
        {" ", true, "ab "},     // space is the first printable
    };
    for (auto& c : cases) {
        EXPECT_EQ(input->insert_text(c.add), c.changed);
        EXPECT_EQ(input->text(), c.text);
    }
}

// The characters take one, three and two bytes, so dropping a single byte would leave a broken
// one. Both spellings of the key work, and on an empty text it reports no change.
TEST_F(EngineTextInput, BackspaceDeletesOneWholeCharacter) {
    input->insert_text("a€é");
    struct Case {
        const char* key;
        bool changed;
        std::string text;
    };
    const Case cases[] = {
        {"Backspace", true, "a€"}, {"BackSpace", true, "a"}, {"Return", false, "a"},
        {"Backspace", true, ""},   {"Backspace", false, ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(input->key(c.key), c.changed) << c.key;
        EXPECT_EQ(input->text(), c.text);
    }
}

TEST_F(EngineTextInput, OneFocusedInputTakesKeyboardInputThroughTheStage) {
    auto other = make<TextInput>(TextFormat{}, 200, 10);
    rt.stage.root().add_child(other);
    std::vector<std::string> keys;
    rt.stage.on_key([&](const std::string& k) { keys.push_back(k); });

    rt.frame({{InputEvent::Kind::Text, 0, 0, "", "zz"}});
    EXPECT_EQ(input->text(), "") << "no focus, no text";
    input->focus();
    EXPECT_TRUE(input->focused());
    other->focus();
    EXPECT_FALSE(input->focused());
    // Events of one frame are handled in order: "hi" goes in, Backspace leaves "h", and Return,
    // which the input does not use, goes on to the stage's handler.
    rt.frame({{InputEvent::Kind::Text, 0, 0, "", "hi"},
              {InputEvent::Kind::KeyDown, 0, 0, "Backspace", ""},
              {InputEvent::Kind::KeyDown, 0, 0, "Return", ""}});
    EXPECT_EQ(other->text(), "h");
    EXPECT_EQ(keys, (std::vector<std::string>{"Return"})) << "the input keeps the keys it uses";

    // A press elsewhere takes the focus away; a press on an input gives it.
    rt.stage.pointer_down({500, 500});
    EXPECT_EQ(rt.stage.focus(), nullptr);
    rt.stage.pointer_down({5, 5});
    EXPECT_EQ(rt.stage.focus(), other.get()) << "the top-most input under the pointer";
}

TEST(TextField, EstimatedSizeWithoutPlatformWrapsWords) {
    Runtime rt(nullptr);
    TextFormat f;
    f.size = 20;  // 11 units a character, 25 a line
    TextField one("hello world", f);
    EXPECT_FLOAT_EQ(one.text_size().x, 11 * 11);
    EXPECT_FLOAT_EQ(one.text_size().y, 25);
    // 70 / 11 leaves room for 6 whole characters, so each word gets its own line: two lines of 25,
    // the widest 5 characters or 55 units.
    TextField wrapped("hello world", f, 70, true);  // 6 characters a line
    EXPECT_FLOAT_EQ(wrapped.text_size().y, 50);
    EXPECT_FLOAT_EQ(wrapped.text_size().x, 5 * 11);
    // The newline breaks first, then "there world" wraps at its space, which makes three lines.
    wrapped.set_text("hello\nthere world");
    EXPECT_FLOAT_EQ(wrapped.text_size().y, 75);
    EXPECT_FLOAT_EQ(wrapped.content_bounds().w, 70) << "the box, not the text";
}

}  // namespace
