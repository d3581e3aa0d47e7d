/*
 * Places rectangles on as few pages as a greedy best-fit rule manages. The bigger areas are
 * handled first; each rectangle goes to the best spot found among the open pages, and a new page
 * is opened only when none has room. A page remembers its empty space as a list of free rectangles
 * that may overlap each other, and placing a picture cuts all of those it touches. The tight
 * variant runs the same packer again on the last page's pictures alone, trying smaller page sizes
 * in order of area. The checker shares none of this state and compares the finished places pair by
 * pair.
 */
#include "packer.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>

namespace baker {

namespace {

struct Free {
    int x, y, w, h;
};

class Page {
public:
    Page(int w, int h) { free_.push_back({0, 0, w, h}); }

    // Best short side fit; returns false when the rectangle fits nowhere.
    bool find(int w, int h, int& bx, int& by, long& score) const {
        score = LONG_MAX;
        bool found = false;
        for (const Free& f : free_) {
            if (w <= f.w && h <= f.h) {
                // The smaller leftover decides and the larger one only breaks ties, as long as it
                // stays below 100000. A 30x20 picture in a 50x25 gap leaves 20 and 5, which scores
                // 500020; lower is better.
                long s = std::min(f.w - w, f.h - h) * 100000L + std::max(f.w - w, f.h - h);
                if (s < score) {
                    score = s;
                    bx = f.x;
                    by = f.y;
                    found = true;
                }
            }
        }
        return found;
    }

    // Since free rectangles overlap, the new picture may cut several of them, not just the one
    // that find chose. Leaving one uncut would let a later picture land on this one.
    void place(int x, int y, int w, int h) {
        std::vector<Free> next;
        for (const Free& f : free_) {
            if (x >= f.x + f.w || x + w <= f.x || y >= f.y + f.h || y + h <= f.y) {
                next.push_back(f);
                continue;
            }
            // Up to four strips survive, each running the full height or width of the old
            // rectangle. A 30x20 picture at the corner of an empty 100x100 page leaves 70x100 on
            // the right and 100x80 below, which share an area of 70x80.
            if (x > f.x) next.push_back({f.x, f.y, x - f.x, f.h});
            if (x + w < f.x + f.w) next.push_back({x + w, f.y, f.x + f.w - x - w, f.h});
            if (y > f.y) next.push_back({f.x, f.y, f.w, y - f.y});
            if (y + h < f.y + f.h) next.push_back({f.x, y + h, f.w, f.y + f.h - y - h});
        }
        // Drop free rectangles held inside others.
        std::vector<Free> kept;
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                const Free &a = next[i], &b = next[j];
                bool contained = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
                bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
                // Of identical rectangles the first is kept. Without the index test each would
                // count as inside the other, and the space would be lost.
                if (contained && (!same || j < i)) inside = true;
            }
            if (!inside) kept.push_back(next[i]);
        }
        free_.swap(kept);
    }

private:
    std::vector<Free> free_;
};

}  // namespace

std::vector<Placement> pack(const std::vector<PixelRect>& sizes, int page_w, int page_h, int pad) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Indices are sorted rather than sizes, so the results can be written back in the caller's
    // order. Equal areas keep their input order, which makes the packing repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        long aa = long(sizes[a].w) * sizes[a].h, bb = long(sizes[b].w) * sizes[b].h;
        return aa > bb;
    });
    // Padding goes right and below; the page is widened by it so a picture may touch the far edge.
    std::vector<Page> pages;
    std::vector<Placement> out(sizes.size());
    for (size_t i : order) {
        // With pages of 256 and a pad of 2, a picture 256 wide takes 258 of the 258 units its page
        // starts with. That is why the size test below leaves the pad out.
        int w = sizes[i].w + pad, h = sizes[i].h + pad;
        if (sizes[i].w > page_w || sizes[i].h > page_h)
            throw std::runtime_error("a picture of " + std::to_string(sizes[i].w) + "x" + std::to_string(sizes[i].h) +
                                     " px does not fit on an atlas page");
        int best_page = -1, bx = 0, by = 0;
        long best = LONG_MAX;
        for (size_t p = 0; p < pages.size(); ++p) {
            int x = 0, y = 0;
            long s = 0;
            if (pages[p].find(w, h, x, y, s) && s < best) {
                best = s;
                best_page = int(p);
                bx = x;
                by = y;
            }
        }
        if (best_page < 0) {
            pages.emplace_back(page_w + pad, page_h + pad);
            best_page = int(pages.size() - 1);
            long s = 0;
            // The result needs no test: the size check above has made sure that the picture fits
            // an empty page.
            pages.back().find(w, h, bx, by, s);
        }
        pages[size_t(best_page)].place(bx, by, w, h);
        out[i] = {best_page, bx, by};
    }
    return out;
}

bool check_packing(const std::vector<PixelRect>& sizes, const std::vector<Placement>& places, int page_w, int page_h,
                   int pad) {
    if (sizes.size() != places.size()) return false;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Placement& p = places[i];
        if (p.page < 0 || p.x < 0 || p.y < 0 || p.x + sizes[i].w > page_w || p.y + sizes[i].h > page_h) return false;
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            const Placement& q = places[j];
            if (q.page != p.page) continue;
            // A gap on one axis is enough. With a pad of 2, a picture 10 wide at x 0 needs its
            // neighbour at x 12 or beyond, unless they are clear of each other vertically.
            bool apart = p.x + sizes[i].w + pad <= q.x || q.x + sizes[j].w + pad <= p.x ||
                         p.y + sizes[i].h + pad <= q.y || q.y + sizes[j].h + pad <= p.y;
            if (!apart) return false;
        }
    }
    return true;
}

std::vector<Placement> pack_tight(const std::vector<PixelRect>& sizes, int page_w, int page_h, int pad) {
    std::vector<Placement> out = pack(sizes, page_w, page_h, pad);
    int last = -1;
    for (const Placement& p : out) last = std::max(last, p.page);
    // Empty input has no last page to pack again.
    if (last < 0) return out;
    std::vector<size_t> members;
    std::vector<PixelRect> member_sizes;
    long need = 0;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (out[i].page == last) {
            members.push_back(i);
            member_sizes.push_back(sizes[i]);
            need += long(sizes[i].w + pad) * (sizes[i].h + pad);
        }
    // The last page is what a group leaves over: packed again into the smallest page that holds
    // it, as the best-fit rule spreads a few pictures over a whole page. A page is trimmed to its
    // pictures afterwards, so the area it keeps is what counts.
    constexpr int STEP = 64;
    std::vector<std::pair<int, int>> tries;
    // Only multiples of STEP are tried, and those whose padded area could not hold the pictures
    // are left out. A page smaller than STEP gives no tries, so the first packing stands.
    for (int w = STEP; w <= page_w; w += STEP)
        for (int h = STEP; h <= page_h; h += STEP)
            if (long(w + pad) * (h + pad) >= need) tries.emplace_back(w, h);
    std::stable_sort(tries.begin(), tries.end(),
                     [](auto a, auto b) { return long(a.first) * a.second < long(b.first) * b.second; });
    auto bounds = [&](const std::vector<Placement>& places) {
        long w = 0, h = 0;
        for (size_t k = 0; k < places.size(); ++k) {
            w = std::max(w, long(places[k].x + member_sizes[k].w));
            h = std::max(h, long(places[k].y + member_sizes[k].h));
        }
        return w * h;
    };
    std::vector<Placement> now(members.size());
    for (size_t k = 0; k < members.size(); ++k) now[k] = {0, out[members[k]].x, out[members[k]].y};
    const long before = bounds(now);
    for (auto [w, h] : tries) {
        // Tries grow in area, so once one is no smaller than the box already in use, the rest
        // cannot help either.
        if (long(w) * h >= before) break;
        bool fits = true;
        // pack throws on a picture larger than its page, so such tries are passed over before
        // calling it.
        for (const PixelRect& r : member_sizes) fits = fits && r.w <= w && r.h <= h;
        if (!fits) continue;
        std::vector<Placement> again = pack(member_sizes, w, h, pad);
        if (std::any_of(again.begin(), again.end(), [](const Placement& p) { return p.page != 0; })) continue;
        if (bounds(again) >= before) continue;
        // The new places follow the order of members, which leads back to the caller's indices;
        // the page number stays the last one.
        for (size_t k = 0; k < members.size(); ++k) out[members[k]] = {last, again[k].x, again[k].y};
        break;
    }
    return out;
}

}  // namespace baker
