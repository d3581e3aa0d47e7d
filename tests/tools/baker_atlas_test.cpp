// The baker's packer and atlas writer: every picture inside its page and clear of its
// neighbours, and pictures.json pointing at the pixels that were packed.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "baker/atlas.h"
#include "baker/groups.h"
#include "baker/packer.h"
#include "platform/sdl/sdl_image_io.h"

namespace {

namespace fs = std::filesystem;
using baker::PixelRect;
using baker::Placement;

// The origins stay at zero because the checks here read just the width and height; positions come
// from the placements.
std::vector<PixelRect> sized(const std::vector<std::pair<int, int>>& wh) {
    std::vector<PixelRect> out;
    for (auto [w, h] : wh) out.push_back({0, 0, w, h});
    return out;
}

// Checked here on its own rather than through check_packing, which is under test as well.
::testing::AssertionResult well_packed(const std::vector<PixelRect>& sizes, const std::vector<Placement>& places,
                                       int page_w, int page_h, int pad) {
    // This comes first because the loops below use one index for both lists.
    if (places.size() != sizes.size())
        return ::testing::AssertionFailure() << places.size() << " placements for " << sizes.size() << " sizes";
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Placement& p = places[i];
        // Right and bottom edges are exclusive, so x + w may equal the page width. No padding is
        // asked for at the border.
        if (p.page < 0 || p.x < 0 || p.y < 0 || p.x + sizes[i].w > page_w || p.y + sizes[i].h > page_h)
            return ::testing::AssertionFailure()
                   << "rectangle " << i << " (" << sizes[i].w << "x" << sizes[i].h << ") at page " << p.page << " "
                   << p.x << "," << p.y << " leaves its page";
        // Looking back at earlier rectangles compares each pair once.
        for (size_t j = 0; j < i; ++j) {
            const Placement& q = places[j];
            if (q.page != p.page) continue;
            // The gap between the two along x and along y; one of them must be at least pad.
            int gap_x = std::max(q.x - (p.x + sizes[i].w), p.x - (q.x + sizes[j].w));
            int gap_y = std::max(q.y - (p.y + sizes[i].h), p.y - (q.y + sizes[j].h));
            // A negative gap means overlap along that axis. Two 10 px squares at x 0 and x 12 in
            // the same row have gap_x 2 and gap_y -10: with pad 2 they pass, because one axis is
            // enough to keep them apart.
            if (gap_x < pad && gap_y < pad)
                return ::testing::AssertionFailure()
                       << "rectangles " << j << " and " << i << " on page " << p.page << " are " << gap_x << ","
                       << gap_y << " px apart (pad " << pad << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Counts distinct page numbers. A hole in the numbering is recorded as a failure but does not stop
// the caller, which still gets the count.
int page_count(const std::vector<Placement>& places) {
    std::set<int> pages;
    for (const Placement& p : places) pages.insert(p.page);
    // Pages are numbered from 0 with none left empty.
    EXPECT_EQ(pages.empty() ? 0 : *pages.rbegin() + 1, int(pages.size()));
    return int(pages.size());
}

TEST(BakerPacker, RandomSizesStayOnTheirPagesAndApart) {
    // The fixed seed lets a failure be repeated. How the distribution maps the generator's numbers
    // is up to the standard library, so the sizes may differ between libraries.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 4; ++round) {
        // Even rounds pack 400 pictures with sides up to 700, odd rounds 2000 with sides up to
        // 120. The largest side is below the page height of 768, so no picture is refused.
        std::uniform_int_distribution<int> side(1, round % 2 ? 120 : 700), thin(1, 6);
        std::vector<PixelRect> sizes;
        for (int i = 0; i < (round % 2 ? 2000 : 400); ++i) {
            int w = side(rng), h = side(rng);
            // Both thin rules hit when i is a multiple of 99, starting with 0, which gives specks
            // a few pixels each way.
            if (i % 9 == 0) h = thin(rng);  // ribbons and lines
            if (i % 11 == 0) w = thin(rng);
            sizes.push_back({0, 0, w, h});
        }
        // Rounds 0 and 1 use padding and rounds 2 and 3 none, so both mixes of sizes are packed
        // both ways.
        const int pad = round < 2 ? 2 : 0;
        std::vector<Placement> places = baker::pack(sizes, 1024, 768, pad);
        EXPECT_TRUE(well_packed(sizes, places, 1024, 768, pad)) << "round " << round;
        // The packer's own checker has to agree with the independent one on a good layout.
        EXPECT_TRUE(baker::check_packing(sizes, places, 1024, 768, pad)) << "round " << round;
        // Pages are filled well before another is opened: all but the last hold most of the area.
        double area = 0;
        for (const PixelRect& s : sizes) area += double(s.w) * s.h;
        const int pages = page_count(places);
        // With a single page the bound below would be zero and prove nothing. With three pages it
        // asks for more than 0.85 * 2 * 786432, about 1.34 million square pixels of pictures.
        ASSERT_GT(pages, 1) << "round " << round;
        EXPECT_GT(area, 0.85 * (pages - 1) * 1024.0 * 768.0) << "round " << round;
    }
}

TEST(BakerPacker, EdgeCases) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> sizes;
        int page_w, page_h, pad, pages;
    };
    // The page counts follow from arithmetic. Ten squares of 98 with nine gaps of 2 take 998 px,
    // so the 101st square opens a second page. A 64 px page holds 13 * 16 = 208 of the tiny
    // pictures, and 3000 / 208 is 14.4, hence 15 pages.
    const Case cases[] = {
        {"one picture as large as the page", {{256, 128}}, 256, 128, 2, 1},
        {"a full page, then another", {{40, 40}, {256, 128}, {256, 128}}, 256, 128, 2, 3},
        // 10 x 10 squares of 98 + 2 fill a 1000 page exactly: the last pad runs off the edge.
        {"squares that tile the page", std::vector<std::pair<int, int>>(100, {98, 98}), 998, 998, 2, 1},
        {"one square too many", std::vector<std::pair<int, int>>(101, {98, 98}), 998, 998, 2, 2},
        // 13 x 16 of them, 5 x 4 with their padding, fill each page.
        {"many tiny pictures", std::vector<std::pair<int, int>>(3000, {3, 2}), 64, 64, 2, 15},
        {"a single pixel", {{1, 1}}, 1, 1, 2, 1},
        {"no pictures", {}, 64, 64, 2, 0},
    };
    for (const Case& c : cases) {
        std::vector<PixelRect> sizes = sized(c.sizes);
        std::vector<Placement> places = baker::pack(sizes, c.page_w, c.page_h, c.pad);
        EXPECT_TRUE(well_packed(sizes, places, c.page_w, c.page_h, c.pad)) << c.what;
        EXPECT_EQ(page_count(places), c.pages) << c.what;
    }
}

// The last page is packed again into the smallest page that holds it; the pages before it stay
// as they were, and no picture moves to another page.
TEST(BakerPacker, TheLastPageIsPackedIntoTheSmallestPageThatHoldsIt) {
    // The area is measured from the page's corner at 0,0, so empty space left of or above the
    // pictures counts too. A page without pictures gives 0.
    auto bounds = [](const std::vector<PixelRect>& sizes, const std::vector<Placement>& places, int page) {
        long w = 0, h = 0;
        for (size_t i = 0; i < sizes.size(); ++i)
            if (places[i].page == page) {
                w = std::max(w, long(places[i].x + sizes[i].w));
                h = std::max(h, long(places[i].y + sizes[i].h));
            }
        return w * h;
    };
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> side(8, 600);
    // The cups set must stay first, because the last check of this test reads sets[0]. That check
    // looks at page 0, which can shrink only while it is also the set's last page.
    std::vector<std::vector<PixelRect>> sets = {
        // The cups game's pictures, which the best-fit rule spread over a whole page.
        sized({{128, 132},
               {100, 106},
               {128, 132},
               {100, 106},
               {874, 680},
               {306, 126},
               {280, 94},
               {300, 106},
               {230, 322},
               {78, 198},
               {244, 264},
               {720, 188},
               {720, 188},
               {1204, 872}}),
        sized({{2048, 2048}, {300, 200}}),  // a full page, then a little
        sized({{64, 64}}),
    };
    // Three more sets of 60, 100 and 140 pictures. A braced list is evaluated from left to right,
    // so each width is drawn before its height and the sequence is well defined.
    for (int round = 0; round < 3; ++round) {
        std::vector<PixelRect> random;
        for (int i = 0; i < 60 + 40 * round; ++i) random.push_back({0, 0, side(rng), side(rng)});
        sets.push_back(random);
    }
    for (size_t k = 0; k < sets.size(); ++k) {
        const auto& sizes = sets[k];
        // The plain packing is the reference: the tight one has to keep its page numbers and may
        // improve just the last page.
        const std::vector<Placement> plain = baker::pack(sizes, 2048, 2048, 2);
        const std::vector<Placement> tight = baker::pack_tight(sizes, 2048, 2048, 2);
        EXPECT_TRUE(well_packed(sizes, tight, 2048, 2048, 2)) << "set " << k;
        const int pages = page_count(plain);
        ASSERT_EQ(page_count(tight), pages) << "set " << k;
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(tight[i].page, plain[i].page) << "set " << k << ", picture " << i;
            // On the last page the page number alone has to match, since its pictures are the ones
            // laid out again.
            if (plain[i].page < pages - 1) {
                EXPECT_EQ(tight[i].x, plain[i].x) << "set " << k << ", picture " << i;
            }
        }
        // Equal is allowed, because a page may already be as small as it can get: the single 64 x
        // 64 picture gives 4096 at best.
        EXPECT_LE(bounds(sizes, tight, pages - 1), bounds(sizes, plain, pages - 1)) << "set " << k;
    }
    EXPECT_LT(bounds(sets[0], baker::pack_tight(sets[0], 2048, 2048, 2), 0),
              bounds(sets[0], baker::pack(sets[0], 2048, 2048, 2), 0) * 3 / 4)
        << "the spread-out page comes in a quarter smaller at least";
}

TEST(BakerPacker, KeepsPaddingBetweenNeighboursButNotAtThePageEdge) {
    // Two 49 px pictures and a 2 px gap fill a 100 px row exactly.
    std::vector<PixelRect> fit = sized({{49, 10}, {49, 10}});
    // The page is exactly as high as the pictures, so they cannot be stacked and the width alone
    // decides.
    std::vector<Placement> p = baker::pack(fit, 100, 10, 2);
    ASSERT_EQ(p[0].page, p[1].page);
    // The packer may put either picture first, so the smaller and larger x are checked rather than
    // those of a given index. The second starts at 49 + 2 = 51.
    EXPECT_EQ(std::min(p[0].x, p[1].x), 0);
    EXPECT_EQ(std::max(p[0].x, p[1].x), 51);

    // One pixel wider each and the gap no longer fits: the second needs a page of its own.
    std::vector<PixelRect> wide = sized({{50, 10}, {50, 10}});
    // 50 + 2 + 50 is 102, two more than the row holds.
    p = baker::pack(wide, 100, 10, 2);
    EXPECT_NE(p[0].page, p[1].page);

    // Without padding they touch.
    p = baker::pack(wide, 100, 10, 0);
    ASSERT_EQ(p[0].page, p[1].page);
    EXPECT_EQ(std::max(p[0].x, p[1].x), 50);
}

TEST(BakerPacker, RefusesAPictureLargerThanAPage) {
    // One picture is a pixel too wide, the other a pixel too high. Turned on its side, the 10 x
    // 129 one would fit the 256 x 128 page, so the throw also shows that pictures are not rotated.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{257, 10}, {10, 129}}) {
        std::vector<PixelRect> sizes = sized({{20, 20}, {w, h}});
        EXPECT_THROW(baker::pack(sizes, 256, 128, 2), std::runtime_error) << w << "x" << h;
    }
}

TEST(BakerPacker, CheckPackingCatchesBadLayouts) {
    const std::vector<PixelRect> sizes = sized({{10, 10}, {10, 10}});
    struct Case {
        const char* what;
        std::vector<Placement> places;
        bool ok;
    };
    // A placement is page, x, y. On a 32 px page a 10 px square may start at 22 at most, so 23 is
    // the first value past the edge. With pad 2, a second square at 12 is just far enough from one
    // at 0, and at 11 it is a pixel too near.
    const Case cases[] = {
        {"side by side, pad apart", {{0, 0, 0}, {0, 12, 0}}, true},
        {"one above the other, pad apart", {{0, 0, 0}, {0, 0, 12}}, true},
        {"touching the far edges", {{0, 0, 0}, {0, 22, 22}}, true},
        {"on different pages at one spot", {{0, 5, 5}, {1, 5, 5}}, true},
        {"closer than the pad", {{0, 0, 0}, {0, 11, 0}}, false},
        {"overlapping", {{0, 0, 0}, {0, 5, 5}}, false},
        {"past the right edge", {{0, 0, 0}, {0, 23, 0}}, false},
        {"past the bottom edge", {{0, 0, 0}, {0, 0, 23}}, false},
        {"left of the page", {{0, -1, 0}, {0, 20, 0}}, false},
        {"on no page", {{0, 0, 0}, {-1, 20, 0}}, false},
        {"a placement missing", {{0, 0, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(baker::check_packing(sizes, c.places, 32, 32, 2), c.ok) << c.what;
}

// --- writing the atlas ---

// An opaque picture whose every pixel tells which picture and which pixel it is.
baker::Baked pattern(const std::string& name, int w, int h, int seed, double scale = 2) {
    baker::Baked b;
    b.name = name;
    b.scale = scale;
    // The origin is in units rather than pixels: half the width and the full height, divided by
    // the scale. A 90 x 40 picture at 1.5 gets ox 30 and oy about 26.67, so fractions pass through
    // the manifest as well.
    b.ox = w / (2 * scale);
    b.oy = h / scale;
    b.surf = baker::make_surface(w, h);
    // Cairo asks for a flush before its memory is touched directly and for mark_dirty afterwards;
    // otherwise it may work from stale pixels.
    cairo_surface_flush(b.surf.get());
    unsigned char* data = cairo_image_surface_get_data(b.surf.get());
    // The stride is in bytes and may exceed four times the width, so rows are stepped on the byte
    // pointer before the cast to 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(b.surf.get());
    // With alpha at 255, premultiplied and straight colour are the same, which lets page pixels be
    // compared directly. Red tells the pictures apart: seeds 1 to 6 give 40 to 240. Green and blue
    // follow x and y.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(data + y * stride)[x] =
                0xff000000u | uint32_t((seed * 40) & 255) << 16 | uint32_t(x & 255) << 8 | uint32_t(y & 255);
    cairo_surface_mark_dirty(b.surf.get());
    return b;
}

// The row offset is in bytes while x counts whole 32-bit pixels, so the cast comes between the two
// steps.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
}

// An opaque page pixel as cairo holds it, to compare with the drawn pictures.
uint32_t pixel(const engine::Image& img, int x, int y) {
    // The image stores bytes as R, G, B, A; the result is the word 0xAARRGGBB. Bytes 10 a0 f0 ff
    // become 0xff10a0f0. Nothing is premultiplied here, so the comparison holds for opaque pixels.
    const uint8_t* p = img.pixel(x, y);
    return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
}

class BakerAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("velmora_baker_atlas_" + std::to_string(::getpid()));
        // A run that was killed never reached TearDown(), and its process id can come round again,
        // so leftovers are cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Call it after write_atlases(). A missing or malformed file makes the parser throw, which
    // fails the test.
    nlohmann::json read_manifest() const {
        std::ifstream in(dir / "pictures.json");
        return nlohmann::json::parse(in);
    }

    fs::path dir;
};

TEST_F(BakerAtlas, ManifestAndPagesHoldThePackedPixels) {
    std::vector<baker::Baked> pics;
    pics.push_back(pattern("backdrop", baker::kAtlasPage, 1200, 1));  // fills the width: a second page follows
    pics.push_back(pattern("button", 90, 40, 2, 1.5));
    pics.push_back(pattern("star_01", 17, 19, 3));
    pics.push_back(pattern("star_02", 17, 19, 4));
    pics.push_back(pattern("panel", 900, 1000, 5, 1));
    // A stale page from an earlier bake with more pages must not survive.
    std::ofstream(dir / "atlas_7.png") << "old";
    // Stale files are planted in both formats, since the bake has to clear out old pages of either
    // kind.
    std::ofstream(dir / "atlas_8.lz4") << "old";

    std::vector<PixelRect> pages = baker::write_atlases(pics, {{"star", {"star_01", "star_02"}}}, dir.string(), 2);

    EXPECT_FALSE(fs::exists(dir / "atlas_7.png"));
    EXPECT_FALSE(fs::exists(dir / "atlas_8.lz4"));
    // No temporary manifest may be left beside the real one after a bake.
    EXPECT_FALSE(fs::exists(dir / "pictures.json.tmp"));
    nlohmann::json j = read_manifest();
    ASSERT_EQ(j["atlases"].size(), pages.size());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(j["sequences"], nlohmann::json::parse(R"({"star": ["star_01", "star_02"]})"));
    ASSERT_EQ(j["pictures"].size(), pics.size());

    // Read back by the game's own decoder.
    std::vector<engine::Image> atlas;
    // Pages are loaded in manifest order, so a picture's "atlas" number indexes this list
    // directly. A page that fails to load ends the test before its pixels are read.
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(j["atlases"][p], "atlas_" + std::to_string(p) + ".lz4");
        std::string error;
        atlas.emplace_back();
        ASSERT_TRUE(platform::sdl::load_page((dir / j["atlases"][p].get<std::string>()).string(), atlas.back(), error))
            << error;
        EXPECT_EQ(atlas.back().width, pages[p].w);
        EXPECT_EQ(atlas.back().height, pages[p].h);
    }

    std::vector<PixelRect> sizes;
    std::vector<Placement> places;
    // For each page, the furthest right and bottom edge reached by a picture. The loop below grows
    // it, and the end of the test compares it with the page's trimmed size.
    std::vector<PixelRect> used(pages.size(), PixelRect{0, 0, 0, 0});
    for (const baker::Baked& b : pics) {
        SCOPED_TRACE(b.name);
        const nlohmann::json& e = j["pictures"][b.name];
        const int w = cairo_image_surface_get_width(b.surf.get()), h = cairo_image_surface_get_height(b.surf.get());
        ASSERT_EQ(e["w"], w);
        ASSERT_EQ(e["h"], h);
        EXPECT_DOUBLE_EQ(e["ox"].get<double>(), b.ox);
        EXPECT_DOUBLE_EQ(e["oy"].get<double>(), b.oy);
        EXPECT_DOUBLE_EQ(e["scale"].get<double>(), b.scale);
        // Whole scales must be written as integers and 1.5 as a fraction, so the JSON type is
        // checked as well as the value.
        EXPECT_EQ(e["scale"].is_number_integer(), b.scale == 2 || b.scale == 1);
        Placement p{e["atlas"].get<int>(), e["x"].get<int>(), e["y"].get<int>()};
        // These are fatal checks because the numbers go on to index the page list and to address
        // pixels.
        ASSERT_GE(p.page, 0);
        ASSERT_LT(p.page, int(pages.size()));
        ASSERT_GE(p.x, 0);
        ASSERT_GE(p.y, 0);
        sizes.push_back({0, 0, w, h});
        places.push_back(p);
        PixelRect& u = used[size_t(p.page)];
        u.w = std::max(u.w, p.x + w);
        u.h = std::max(u.h, p.y + h);
        ASSERT_LE(p.x + w, pages[size_t(p.page)].w);
        ASSERT_LE(p.y + h, pages[size_t(p.page)].h);
        // Corners and the middle are enough: each pixel value is unique to its picture and spot.
        const engine::Image& page = atlas[size_t(p.page)];
        for (auto [x, y] :
             std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}})
            EXPECT_EQ(pixel(page, p.x + x, p.y + y), pixel(b.surf.get(), x, y)) << x << "," << y;
    }
    // The positions read back from the manifest are judged against the full page limits and
    // padding, so a mistake made while writing them is caught as well as one in packing.
    EXPECT_TRUE(well_packed(sizes, places, baker::kAtlasPage, baker::kAtlasPage, baker::kAtlasPad));
    // Each page is trimmed to what it holds.
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].w, used[p].w) << p;
        EXPECT_EQ(pages[p].h, used[p].h) << p;
    }
}

// Cairo holds premultiplied colour; a page holds it straight, rounded as the PNG writer did.
TEST_F(BakerAtlas, PageHoldsStraightColourAndRefusesDamage) {
    struct Case {
        uint32_t premultiplied;
        uint8_t rgba[4];
    };
    // Straight colour is the premultiplied value * 255 / alpha, rounded. In 0x40203010 alpha is
    // 64: red 32 gives 127.5 and so 0x80, green 48 gives 191.25 and so 0xbf, blue 16 gives 63.75
    // and so 0x40. A wholly clear pixel stays zero, as there is no alpha to divide by.
    const Case cases[] = {
        {0x00000000u, {0, 0, 0, 0}},
        {0xff10a0f0u, {0x10, 0xa0, 0xf0, 0xff}},
        {0x80400080u, {0x80, 0x00, 0xff, 0x80}},
        {0x01010000u, {0xff, 0x00, 0x00, 0x01}},
        {0x40203010u, {0x80, 0xbf, 0x40, 0x40}},
    };
    const int n = int(std::size(cases));
    baker::Surface s = baker::make_surface(n, 1);
    cairo_surface_flush(s.get());
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s.get()));
    // The surface is one row high, so the words can be written without regard to the stride.
    for (int i = 0; i < n; ++i) row[i] = cases[i].premultiplied;
    cairo_surface_mark_dirty(s.get());
    const std::string bytes = baker::encode_page(s.get());
    const fs::path whole = dir / "whole.lz4", cut = dir / "cut.lz4";
    std::ofstream(whole, std::ios::binary) << bytes;
    // Losing a single byte at the very end is the smallest truncation the loader has to notice.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 1);

    // The loader hands over the buffers of earlier pages: whatever a buffer held, the page replaces it.
    auto filled = [](int w, int h) {
        // 0x5a occurs in none of the expected bytes, so a byte left over from the old buffer would
        // show up in the comparison.
        engine::Image b(w, h);
        std::fill(b.rgba.begin(), b.rgba.end(), uint8_t(0x5a));
        return b;
    };
    // The buffers start out empty, equal, larger and smaller than the 5 x 1 page, so the loader
    // has to both grow and shrink what it is given.
    const std::pair<const char*, engine::Image> buffers[] = {{"empty", engine::Image()},
                                                             {"same size", filled(n, 1)},
                                                             {"larger", filled(n + 3, 2)},
                                                             {"smaller", filled(2, 1)}};
    engine::Image img;
    std::string error;
    for (const auto& [what, buffer] : buffers) {
        SCOPED_TRACE(what);
        // A fresh copy for each case, since loading overwrites the image.
        img = buffer;
        ASSERT_TRUE(platform::sdl::load_page(whole.string(), img, error)) << error;
        ASSERT_EQ(img.width, n);
        ASSERT_EQ(img.height, 1);
        ASSERT_EQ(img.rgba.size(), size_t(n) * 4);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(img.pixel(i, 0)[c], cases[i].rgba[c]) << "pixel " << i << " byte " << c;
    }
    // The image still holds the last good page here, so finding it empty afterwards proves that
    // the failed load cleared it.
    EXPECT_FALSE(platform::sdl::load_page(cut.string(), img, error));
    EXPECT_TRUE(img.empty());
    EXPECT_NE(error.find("cut.lz4"), std::string::npos) << error;
}

// A picture of one straight colour with alpha falling off from its middle: soft edges to halve.
baker::Baked soft(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    baker::Baked out;
    out.name = name;
    out.surf = baker::make_surface(w, h);
    cairo_surface_flush(out.surf.get());
    unsigned char* data = cairo_image_surface_get_data(out.surf.get());
    const int stride = cairo_image_surface_get_stride(out.surf.get());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance is taken from pixel centres and scaled to reach 1 at the middle of each
            // side, whatever the picture's shape. Alpha is full up to 0.2 and falls to zero at
            // 1.2, so the sides stay faintly visible and the corners fade furthest.
            const double d = std::hypot((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5) * 2;
            const uint32_t a = uint32_t(std::lround(std::clamp(1.2 - d, 0.0, 1.0) * 255));
            // Cairo wants each channel multiplied by alpha: 230 at alpha 51 is stored as 230 * 51
            // / 255 = 46.
            auto pre = [a](uint8_t c) { return uint32_t(std::lround(c * a / 255.0)); };
            reinterpret_cast<uint32_t*>(data + y * stride)[x] = a << 24 | pre(r) << 16 | pre(g) << 8 | pre(b);
        }
    cairo_surface_mark_dirty(out.surf.get());
    return out;
}

// Beside each page, the same page at half size for windows at the stage's size: each picture
// on an even pixel, so its rect there is its rect halved, and each pixel the alpha-weighted
// mean of the 2 x 2 it covers, so soft edges keep their colour and no neighbour bleeds in.
TEST_F(BakerAtlas, HalfSizePagesHoldThePicturesAtTheirRectsHalved) {
    struct Colour {
        uint8_t rgb[3];
    };
    // These repeat the colours given to soft() below and are found by picture name, so the two
    // lists must be changed together.
    const std::pair<const char*, Colour> colours[] = {
        {"red_disc", {{230, 20, 10}}}, {"blue_bar", {{10, 60, 240}}}, {"green_dot", {{20, 200, 40}}}};
    std::vector<baker::Baked> pics;
    pics.push_back(soft("red_disc", 17, 13, 230, 20, 10));  // odd both ways
    pics.push_back(soft("blue_bar", 30, 5, 10, 60, 240));
    pics.push_back(soft("green_dot", 3, 3, 20, 200, 40));
    pics.push_back(pattern("tile", 7, 6, 1));  // opaque: the half is the plain mean
    // At a pixel per unit, halving would lose detail: such pictures keep a page of their own in both sets.
    pics.push_back(pattern("pointer", 31, 31, 2, 1));
    const std::vector<PixelRect> pages = baker::write_atlases(pics, {}, dir.string(), 2);
    const nlohmann::json j = read_manifest();
    ASSERT_EQ(j["atlases_1x"].size(), pages.size());
    ASSERT_EQ(pages.size(), 2u);
    // Which page the pointer lands on is the writer's choice, so the number is read back rather
    // than assumed.
    const int whole_page = j["pictures"]["pointer"]["atlas"];
    // Both sets name the same file for this page, and no half-size copy of it is written.
    EXPECT_EQ(j["atlases_1x"][whole_page], j["atlases"][whole_page]);
    EXPECT_FALSE(fs::exists(dir / ("atlas_" + std::to_string(whole_page) + "_1x.lz4")));
    // The pointer has no half-size version to compare, so it leaves the list before the pixel
    // checks.
    pics.pop_back();

    std::vector<engine::Image> full, half;
    for (size_t p = 0; p < pages.size(); ++p) {
        if (int(p) == whole_page) {
            // Empty images hold the skipped page's place, so both lists can still be indexed by
            // page number.
            full.emplace_back();
            half.emplace_back();
            continue;
        }
        EXPECT_EQ(j["atlases_1x"][p], "atlas_" + std::to_string(p) + "_1x.lz4");
        std::string error;
        full.emplace_back();
        half.emplace_back();
        ASSERT_TRUE(platform::sdl::load_page((dir / j["atlases"][p].get<std::string>()).string(), full.back(), error))
            << error;
        ASSERT_TRUE(
            platform::sdl::load_page((dir / j["atlases_1x"][p].get<std::string>()).string(), half.back(), error))
            << error;
        // An odd side rounds up: a page 17 px wide is halved to 9, not 8.
        EXPECT_EQ(half.back().width, (full.back().width + 1) / 2);
        EXPECT_EQ(half.back().height, (full.back().height + 1) / 2);
    }
    // Because odd page sides round up, the last 2 x 2 block can hang over the right or bottom
    // edge. What lies outside counts as clear.
    auto alpha2 = [&](const engine::Image& page, int x, int y) {
        return x < page.width && y < page.height ? int(page.pixel(x, y)[3]) : 0;
    };
    for (const baker::Baked& b : pics) {
        SCOPED_TRACE(b.name);
        const nlohmann::json& e = j["pictures"][b.name];
        const int x = e["x"], y = e["y"], w = e["w"], h = e["h"];
        ASSERT_NE(e["atlas"].get<int>(), whole_page);
        // From an odd start, the 2 x 2 blocks would straddle the picture's edge and the halved
        // rectangle would not land on whole pixels.
        ASSERT_EQ(x % 2, 0);
        ASSERT_EQ(y % 2, 0);
        const engine::Image &page = full[size_t(e["atlas"].get<int>())], &small = half[size_t(e["atlas"].get<int>())];
        const Colour* colour = nullptr;
        // The tile has no entry among the colours, so its pointer stays null and the check against
        // one flat colour is skipped for it.
        for (auto& [name, c] : colours)
            if (b.name == name) colour = &c;
        // The rect halved, an odd side rounded up into the clear pad.
        for (int hy = y / 2; hy < (y + h + 1) / 2; ++hy)
            for (int hx = x / 2; hx < (x + w + 1) / 2; ++hx) {
                // For a picture 17 px wide at x 0, hx runs from 0 to 8, and column 8 covers page
                // columns 16 and 17, the latter being padding.
                int sum_a = 0;
                double sum_c[3] = {0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const int a = alpha2(page, 2 * hx + dx, 2 * hy + dy);
                        sum_a += a;
                        // Weighting by alpha keeps the meaningless colour of clear pixels out of
                        // the mean. The a > 0 condition also keeps this from reading pixels
                        // outside the page, for which alpha2() gave zero.
                        for (int c = 0; c < 3 && a > 0; ++c) sum_c[c] += page.pixel(2 * hx + dx, 2 * hy + dy)[c] * a;
                    }
                const uint8_t* q = small.pixel(hx, hy);
                // Alpha is divided by four even where some of the pixels are clear. The tolerance
                // accepts a half rounded either way: alphas 255, 255, 0 and 0 average 127.5, so
                // 127 and 128 both pass.
                ASSERT_NEAR(q[3], sum_a / 4.0, 0.51) << hx << "," << hy;
                if (q[3] < 64) continue;  // too faint for its colour to be exact
                for (int c = 0; c < 3; ++c) {
                    // The division cannot be by zero: a halved alpha of 64 or more, within the
                    // tolerance checked above, needs a sum of at least 254.
                    EXPECT_NEAR(q[c], sum_c[c] / sum_a, 3) << hx << "," << hy << " channel " << c;
                    if (colour) {
                        EXPECT_NEAR(q[c], colour->rgb[c], 3) << "a soft edge keeps its colour, " << hx << "," << hy;
                    }
                }
            }
    }
}

TEST_F(BakerAtlas, RefusesAPictureTooLargeForAPageByName) {
    std::vector<baker::Baked> pics;
    pics.push_back(pattern("small", 10, 10, 1));
    // A single pixel over the limit, with a picture that does fit ahead of it.
    pics.push_back(pattern("huge_backdrop", baker::kAtlasPage + 1, 20, 2));
    try {
        baker::write_atlases(pics, {}, dir.string(), 1);
        // FAIL() returns from the test at once, so the check after the catch block runs just when
        // the exception was thrown.
        FAIL() << "a picture wider than a page was packed";
    } catch (const std::runtime_error& e) {
        // The message has to give the quoted name, since a size alone would not tell whoever runs
        // the bake which picture to change.
        EXPECT_NE(std::string(e.what()).find("\"huge_backdrop\""), std::string::npos) << e.what();
    }
    // A refused bake must not leave a manifest that points at pages it never finished.
    EXPECT_FALSE(fs::exists(dir / "pictures.json"));
}

}  // namespace

namespace {

// Two small pictures of different groups would share a page if packed together by size.
TEST_F(BakerAtlas, EachGroupHasPagesOfItsOwnInTheGivenOrder) {
    std::vector<baker::Baked> pics;
    pics.push_back(pattern("scene_a", 40, 30, 1));
    pics.push_back(pattern("title_a", 50, 20, 2));
    pics.push_back(pattern("scene_b", baker::kAtlasPage, 1500, 3));  // the scene takes two pages
    pics.push_back(pattern("scene_c", baker::kAtlasPage, 1500, 6));
    pics.push_back(pattern("title_b", 10, 10, 4));
    pics.push_back(pattern("other", 12, 12, 5));
    baker::PageGroups groups;
    // The group is the part of the name before the first underscore, except for "other", whose
    // group "late" is missing from the order below.
    groups.of = [](const std::string& n) { return n == "other" ? std::string("late") : n.substr(0, n.find('_')); };
    // "unused" matches no picture, which tests that a listed group without pictures gets neither a
    // page nor a place among the first groups.
    groups.order = {"title", "scene", "unused"};
    groups.first = {"title", "unused"};
    const auto pages = baker::write_atlases(pics, {}, dir.string(), 2, groups);

    const nlohmann::json j = read_manifest();
    // One page for title, two for scene and one for late.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(j["page_groups"], nlohmann::json::parse(R"(["title", "scene", "scene", "late"])"))
        << "in the order given, a group met later after them, none for an empty group";
    EXPECT_EQ(j["first_groups"], nlohmann::json::parse(R"(["title"])")) << "only groups that have pages";
    for (const baker::Baked& b : pics) {
        SCOPED_TRACE(b.name);
        // The check goes from picture to page to group, which would catch a picture placed on
        // another group's page even if the list of groups were right.
        const size_t page = j["pictures"][b.name]["atlas"].get<size_t>();
        ASSERT_LT(page, j["page_groups"].size());
        EXPECT_EQ(j["page_groups"][page], groups.of(b.name));
    }
}

TEST_F(BakerAtlas, WithoutGroupsEveryPageIsTheFirstGroups) {
    std::vector<baker::Baked> pics;
    pics.push_back(pattern("a", 20, 20, 1));
    // The groups argument is left out, so its default puts all pictures in one group named "all",
    // which is also the first group.
    baker::write_atlases(pics, {}, dir.string(), 1);
    const nlohmann::json j = read_manifest();
    EXPECT_EQ(j["page_groups"], nlohmann::json::parse(R"(["all"])"));
    EXPECT_EQ(j["first_groups"], nlohmann::json::parse(R"(["all"])"));
}

TEST(BakerGroups, PicturesGoToTheScreensThatShowThem) {
    // The leading word alone does not settle the group: button_large_green belongs to title,
    // button_large_orange to shared, button_medium_green to shell and button_medium_orange to end.
    const std::pair<const char*, const char*> cases[] = {
        {"bg_loader", "loader"},         {"loader_bar_fill", "loader"},
        {"title_logo", "title"},         {"bg_title", "title"},
        {"button_large_green", "title"}, {"custom_cursor_normal", "shared"},
        {"icon_mute_off", "shared"},     {"button_large_orange", "shared"},
        {"fx_star_03", "shell"},         {"fx_unlock_02", "map"},
        {"hud_icon_star", "shell"},      {"button_medium_green", "shell"},
        {"flashlight_dark", "shell"},    {"level3_r8_item_4", "level3"},
        {"level6_bg", "level6"},         {"cup", "cups"},
        {"cup_shadow", "cups"},          {"slot_prize_100", "slot"},
        {"bet_panel", "cups"},           {"puzzle_image", "jigsaw"},
        {"memory_face_2", "memory"},     {"maze_piece_9", "maze"},
        {"chain_ball_red_04", "chain"},  {"rank_badge_expert_lit", "end"},
        {"button_medium_orange", "end"}, {"intro_scene_2", "intro"},
    };
    for (const auto& [picture, group] : cases) EXPECT_EQ(baker::picture_group(picture), group) << picture;
    EXPECT_THROW(baker::picture_group("cupboard"), std::runtime_error) << "a prefix rule needs its '_'";
    // An unknown name throws instead of falling into a default group, so a new picture needs a
    // rule before it can be baked.
    EXPECT_THROW(baker::picture_group("a_new_picture"), std::runtime_error);
    // A group to be loaded first must also have a place in the page order, or the two lists have
    // drifted apart.
    for (const std::string& g : baker::first_page_groups())
        EXPECT_NE(std::find(baker::page_group_order().begin(), baker::page_group_order().end(), g),
                  baker::page_group_order().end());
}

// The real bake: no page mixes groups, and every group the game asks for has pages.
TEST(BakerGroups, TheBakedPagesFollowTheGroups) {
    std::ifstream in(std::string(VELMORA_ASSETS_DIR) + "/pictures.json");
    // Stops with a plain failure when the assets have not been baked, before the parser throws on
    // an empty stream.
    ASSERT_TRUE(in);
    const auto j = nlohmann::json::parse(in);
    // The two lists run in parallel, so a page number taken from a picture is good for both.
    ASSERT_EQ(j["page_groups"].size(), j["atlases"].size());
    for (auto& [name, p] : j["pictures"].items())
        EXPECT_EQ(j["page_groups"][p["atlas"].get<size_t>()], baker::picture_group(name)) << name;
    // A group may own several pages and so appear several times in the list; the set reduces that
    // to whether it is there at all.
    std::set<std::string> present(j["page_groups"].begin(), j["page_groups"].end());
    for (const char* g : {"loader", "title", "shell", "map", "level1", "level2", "level3", "level4", "level5", "level6",
                          "cups", "slot", "jigsaw", "memory", "maze", "chain", "end", "shared"})
        EXPECT_TRUE(present.count(g)) << g;
}

}  // namespace
