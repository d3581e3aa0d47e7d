#pragma once
// UTF-8 split into characters: the one decoder the engine, the platforms and the game share.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct U8Char {
    std::string bytes;
    int32_t cp;  // -1 for a malformed byte, which stands alone
};
std::vector<U8Char> utf8_chars(const std::string& s);

}  // namespace engine
