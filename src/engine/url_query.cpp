/*
 * Writes and reads the query part of a web address with percent-encoding. with_query() encodes
 * each key and value before joining them, and query_value() splits at the raw separators first and
 * decodes afterwards, so an encoded & or = inside a value cannot be taken for a separator.
 * Decoding reports a bad escape as nullopt instead of guessing.
 */
#include "engine/url_query.h"

namespace engine {

namespace {
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string encode_query_component(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Three bytes out for each byte in is the worst case.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 and not a negative
        // one. The two bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> decode_query_component(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%41" passes, "%4" fails.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// The base is copied as it is and the first pair brings the '?', so it must have no query or
// fragment yet. Without pairs it comes back unchanged.
std::string with_query(std::string_view base, const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::string out(base);
    char sep = '?';
    for (const auto& [key, value] : pairs) {
        out += sep;
        out += encode_query_component(key);
        out += '=';
        out += encode_query_component(value);
        sep = '&';
    }
    return out;
}

std::optional<std::string> query_value(std::string_view url, std::string_view key) {
    const size_t q = url.find('?');
    if (q == std::string_view::npos) return std::nullopt;
    std::string_view rest = url.substr(q + 1);
    // The fragment is not part of the query.
    if (const size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        const size_t eq = pair.find('=');
        auto name = decode_query_component(pair.substr(0, eq));
        // The first match decides, even if its value is malformed and gives nullopt. A malformed
        // name is passed over, and a key without '=' has an empty value.
        if (name && *name == key)
            return eq == std::string_view::npos ? std::optional<std::string>("")
                                                : decode_query_component(pair.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return std::nullopt;
}

}  // namespace engine
