#pragma once
// Percent-encoding of one query component of a web address. Every byte outside the unreserved
// set (A-Z a-z 0-9 - . _ ~) becomes %XX, so no text can add keys, end the query or change the
// address's structure.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

std::string encode_query_component(std::string_view text);

// The reverse; nullopt for a malformed escape. A '+' stays a '+' (we never write one for a space).
std::optional<std::string> decode_query_component(std::string_view text);

// base + "?" + key=value pairs joined with "&", every key and value encoded.
std::string with_query(std::string_view base, const std::vector<std::pair<std::string, std::string>>& pairs);

// The decoded value of `key` in an address's query, or nullopt when the key is absent or malformed.
std::optional<std::string> query_value(std::string_view url, std::string_view key);

}  // namespace engine
