/*
 * Supplies the groove's control points, the two lookups between draw index, strip name and colour,
 * and bounded reads of the path table. The lookups work without an instance; entry needs MapData
 * filled first.
 */
#include "game/chain/static_vars.h"

#include <cassert>

namespace game::chain {

const std::vector<path_point>& staticVars::default_map() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const std::vector<path_point> MAP = {
        {18.45, 540.35}, {183.5, 534.4},  {346.35, 534.45}, {548.35, 539.4},  {710.35, 534.35}, {818.35, 497.35},
        {835.35, 401.4}, {733.35, 398.8}, {593.5, 467.3},   {393.5, 480.35},  {214.5, 472.35},  {68.5, 442.95},
        {24.5, 370.5},   {99.5, 321.95},  {198.35, 384.35}, {343.35, 410.35}, {554.35, 396.8},  {746.35, 280.5},
        {815.35, 167.5}, {767.4, 84.5},   {672.35, 76.5},   {559.35, 89.5},   {548.35, 150.5},  {571.35, 258.5},
        {489.5, 336.5},  {346.35, 344.5}, {236.5, 271.5},   {265.5, 150.5},   {260.5, 86.5},    {166.5, 72.5},
        {56.5, 87.5},    {39.5, 163.5},   {88.5, 232.5},
    };
    return MAP;
}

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
    // No strip's colour is 0, so the result cannot be mistaken for a real one.
    return 0;
}

const path_entry& staticVars::entry(uint64_t p) const {
    assert(!MapData.empty());
    // With 500 entries, p = 500 or more gives entry 499. On an empty table size() - 1 would wrap
    // round.
    return MapData[p < MapData.size() ? p : MapData.size() - 1];
}

}  // namespace game::chain
