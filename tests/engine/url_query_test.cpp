// The query encoder: nothing outside the unreserved set survives unencoded, and what it writes
// reads back to the same bytes.
#include <gtest/gtest.h>

#include "engine/url_query.h"

namespace {

// Encoding works on bytes, not characters: the two bytes of é become %C3%A9, with upper-case hex
// digits.
TEST(UrlQuery, EncodesEveryByteOutsideTheUnreservedSet) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"rock&roll=1", "rock%26roll%3D1"},
        {"#top?x", "%23top%3Fx"},
        {"100%", "100%25"},
        {"1+1", "1%2B1"},
        {"\"hi\" 'yo'", "%22hi%22%20%27yo%27"},
        {"/:@!$()*,;", "%2F%3A%40%21%24%28%29%2A%2C%3B"},
        {"\xC3\xA9", "%C3%A9"},
        {"\n\t", "%0A%09"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::encode_query_component(c.text), c.encoded);
        // The decoder returns an optional, so a refused input would differ even from the empty
        // string in the last row.
        EXPECT_EQ(engine::decode_query_component(c.encoded), std::string(c.text));
    }
}

// A percent sign needs two hex digits after it. One bad escape refuses the whole input, so "x%2"
// gives no value rather than "x".
TEST(UrlQuery, MalformedEscapesAreRefused) {
    for (const char* bad : {"%", "%2", "a%G1", "%%", "x%2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::decode_query_component(bad).has_value());
    }
    EXPECT_EQ(engine::decode_query_component("a+b"), std::string("a+b")) << "a plus is not a space here";
}

// Since & and = inside values are encoded, the raw ones left in the URL can only separate pairs
// and keys. A key with an empty value reads back as "", while an absent key or a URL without a
// query gives no value.
TEST(UrlQuery, QueryValuesReadBackByKey) {
    const std::string url = engine::with_query("https://x.example/p", {{"a", "1 & 2"}, {"b", "#b=c"}, {"c", ""}});
    EXPECT_EQ(url, "https://x.example/p?a=1%20%26%202&b=%23b%3Dc&c=");
    EXPECT_EQ(engine::query_value(url, "a"), std::string("1 & 2"));
    EXPECT_EQ(engine::query_value(url, "b"), std::string("#b=c"));
    EXPECT_EQ(engine::query_value(url, "c"), std::string(""));
    EXPECT_FALSE(engine::query_value(url, "d").has_value());
    EXPECT_FALSE(engine::query_value("https://x.example/p", "a").has_value());
}

}  // namespace
