// The baked pieces of the split and silhouette rounds: a half ends in one straight cut, and a
// silhouette's picture keeps the lines between the parts of the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/image.h"
#include "platform/platform_factory.h"

namespace {

constexpr int kOpaque = 200;  // above the soft shadows, which are capped far lower

// The baked pictures by name, cut out of their decoded pages.
class BakedPictures {
public:
    BakedPictures() {
        const std::string folder = VELMORA_ASSETS_DIR;
        platform::PlatformOptions o;
        o.headless = true;
        std::string error;
        pf_ = platform::make_platform(o, error);
        if (!pf_) throw std::runtime_error(error);
        manifest_ = nlohmann::json::parse(std::ifstream(folder + "/pictures.json"));
        for (const auto& file : manifest_["atlases"]) {
            engine::Image page;
            if (!pf_->load_image(folder + "/" + file.get<std::string>(), page, error)) throw std::runtime_error(error);
            pages_.push_back(std::move(page));
        }
    }
    engine::Image get(const std::string& name) const {
        const auto& e = manifest_["pictures"].at(name);
        const engine::Image& page = pages_.at(e["atlas"].get<size_t>());
        engine::Image out(e["w"].get<int>(), e["h"].get<int>());
        const int x0 = e["x"].get<int>(), y0 = e["y"].get<int>();
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) std::copy_n(page.pixel(x0 + x, y0 + y), 4, out.pixel(x, y));
        return out;
    }

private:
    std::unique_ptr<engine::Platform> pf_;
    nlohmann::json manifest_;
    std::vector<engine::Image> pages_;
};

const BakedPictures& baked() {
    static const BakedPictures b;
    return b;
}

enum class Side { Left, Right, Top, Bottom };

// Along the cut side, line by line, how far the opaque body reaches: lines that reach the cut end
// on one column (or row); a torn or zigzag cut leaves many lines just short of it.
struct CutEdge {
    int at = 0, short_of = 0;
};
CutEdge cut_edge(const engine::Image& img, Side cut) {
    const bool rows = cut == Side::Left || cut == Side::Right;
    const int lines = rows ? img.height : img.width, depth = rows ? img.width : img.height;
    std::vector<int> reach;
    for (int l = 0; l < lines; ++l) {
        int best = -1;
        for (int d = 0; d < depth; ++d) {
            // d counts from the side opposite the cut towards it.
            const int along = (cut == Side::Right || cut == Side::Bottom) ? d : depth - 1 - d;
            const int x = rows ? along : l, y = rows ? l : along;
            if (img.alpha(x, y) > kOpaque) best = d;
        }
        reach.push_back(best);
    }
    const int edge = *std::max_element(reach.begin(), reach.end());
    CutEdge e;
    for (int r : reach) {
        if (r < 0) continue;
        if (r >= edge - 1)
            ++e.at;
        else if (r >= edge - 6)
            ++e.short_of;
    }
    return e;
}

TEST(BakedScenePieces, SplitHalvesEndInOneStraightCut) {
    struct Case {
        const char* picture;
        const char* what;
        Side cut;
    };
    // The workshop's split round: the gear's halves side by side, the bulb's one over the other.
    const Case cases[] = {
        {"level5_r5_item_0", "left half of the gear", Side::Right},
        {"level5_r5_item_5", "right half of the gear", Side::Left},
        {"level5_r5_item_3", "top half of the bulb", Side::Bottom},
        {"level5_r5_item_8", "bottom half of the bulb", Side::Top},
    };
    for (const Case& c : cases) {
        const CutEdge e = cut_edge(baked().get(c.picture), c.cut);
        EXPECT_GE(e.at, 20) << c.what << ": the cut should run across the body";
        EXPECT_LE(e.short_of * 10, e.at) << c.what << ": " << e.short_of << " lines stop just short of the cut, "
                                         << e.at << " reach it";
    }
}

struct Coverage {
    int any = 0, solid = 0;
};
Coverage coverage(const engine::Image& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            c.any += img.alpha(x, y) > 0;
            c.solid += img.alpha(x, y) > kOpaque;
        }
    return c;
}

TEST(BakedScenePieces, SilhouetteKeepsTheOutlineAndTheLinesBetweenParts) {
    // The same axe in the bar of a silhouette round and of a plain round of another scene.
    const engine::Image sil = baked().get("level5_r11_inv_4"), plain = baked().get("level6_r9_inv_4");
    ASSERT_EQ(sil.width, plain.width);
    ASSERT_EQ(sil.height, plain.height);
    const Coverage s = coverage(sil), p = coverage(plain);
    EXPECT_NEAR(s.any, p.any, p.any / 100) << "the outline stays the object's own";
    EXPECT_LT(s.solid * 100, p.solid * 95) << "the lines between the head and the handle are thinned";
    EXPECT_GT(s.solid * 100, p.solid * 70) << "only lines are thinned, not the body";
}

}  // namespace
