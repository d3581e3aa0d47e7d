#include "game/chain/static_vars.h"

#include <cassert>

namespace game::chain {

const char* staticVars::strip_of(int index) {
    static constexpr const char* STRIPS[COLOURS] = {RedBall, BlueBall, GreenBall, PurpleBall, WhiteBall, YellowBall};
    return index >= 0 && index < COLOURS ? STRIPS[index] : nullptr;
}

uint32_t staticVars::color_of(std::string_view strip) {
    if (strip == RedBall) return RED;
    if (strip == BlueBall) return BLUE;
    if (strip == PurpleBall) return PURPLE;
    if (strip == GreenBall) return GREEN;
    if (strip == WhiteBall) return WHITE;
    if (strip == YellowBall) return YELLOW;
    return 0;
}

const path_entry& staticVars::entry(uint64_t p) const {
    assert(!MapData.empty());
    return MapData[p < MapData.size() ? p : MapData.size() - 1];
}

}  // namespace game::chain
