/*
 * Turns drawn pictures into cropped, packed texture pages and the JSON manifest that locates them.
 * crop fixes each picture's pixels and registration point; write_atlases then places the pictures,
 * composes the pages on worker threads, and writes pages, hit masks and manifest in that order.
 * Placement must be settled before the workers start, because they share the placement tables and
 * only read them. Mask offsets come after the workers, because they depend on the length of each
 * mask. write_preview is a separate way out that draws the same cropped pictures as plain PNGs.
 */
#include "atlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include <lz4hc.h>

#include "masks.h"
#include "packer.h"

namespace baker {

namespace fs = std::filesystem;

// Works in whole pixels of the drawn surface: finds the visible box, moves its edges to suit the
// origin, copies that box to a new surface, then restates the registration point from the new
// top-left corner in stage units.
Baked crop(const std::string& name, Art art) {
    cairo_surface_t* s = art.surf.get();
    const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    // Alpha of 2/255 or less cannot be seen; cutting there keeps blurred edges from bloating the crop.
    PixelRect b = art.trim ? alpha_bounds(s, 2) : PixelRect{0, 0, sw, sh};
    const int ox = int(std::lround(art.ox)), oy = int(std::lround(art.oy));
    if (b.empty()) b = {ox - 1, oy - 1, 2, 2};  // an empty frame keeps a tiny clear picture
    int x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
    // A point origin may lie anywhere, so the box only grows until it contains the registration
    // pixel. The + 1 is there because x1 and y1 are exclusive.
    if (art.origin == Origin::Point) {
        x0 = std::min(x0, ox);
        x1 = std::max(x1, ox + 1);
        y0 = std::min(y0, oy);
        y1 = std::max(y1, oy + 1);
    } else if (art.origin == Origin::Centre || art.origin == Origin::TopCentre) {
        // The larger reach is used on both sides, so the registration column is the exact middle.
        // With ox = 50 and visible pixels from 30 to 60, half is max(20, 10) = 20 and the crop
        // runs from 30 to 70.
        int half = std::max(ox - x0, x1 - ox);
        x0 = ox - half;
        x1 = ox + half;
    } else {
        // The left edge is the registration column itself, so out.ox comes out as 0. The crop
        // stays at least one pixel wide.
        x0 = ox;
        x1 = std::max(x1, ox + 1);
    }
    if (art.origin == Origin::Centre) {
        int half = std::max(oy - y0, y1 - oy);
        y0 = oy - half;
        y1 = oy + half;
    } else if (art.origin != Origin::Point) {
        // Top-left and top-centre origins both put the top edge on the registration row, so out.oy
        // comes out as 0.
        y0 = oy;
        y1 = std::max(y1, oy + 1);
    }
    // Widening may pass the drawn surface; the outside is clear.
    Baked out;
    out.name = name;
    out.scale = art.scale;
    out.surf = make_surface(x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(out.surf.get());
    // SOURCE copies colour and alpha as they are instead of blending them, so soft edges arrive
    // unchanged.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, -x0, -y0);
    cairo_rectangle(cr, 0, 0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Pixels divided by scale give stage units: 20 px at scale 2 is 10 units. Since ox was rounded
    // to a pixel first, the point always falls on a pixel boundary of the crop.
    out.ox = double(ox - x0) / art.scale;
    out.oy = double(oy - y0) / art.scale;
    return out;
}

namespace {

// Workers draw indices from one shared counter, so a slow item does not hold up the rest. An
// exception that left a thread would end the process, so each is caught; the remaining items still
// run, and the first failure is rethrown to the caller after every thread has joined. The order of
// items is not fixed, so f must not depend on it.
void parallel_for(size_t n, int threads, const std::function<void(size_t)>& f) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    std::exception_ptr failure;
    std::mutex m;
    for (int t = 0; t < std::max(1, threads); ++t) {
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < n;) {
                try {
                    f(i);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(m);
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    }
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Whole scales stay integers in pictures.json, as they always were.
nlohmann::ordered_json scale_json(double s) {
    // Without the int, the JSON library would write 2.0 rather than 2. A scale of 1.5 is kept as
    // it is.
    if (s == std::floor(s)) return int(s);
    return s;
}

void write_png(cairo_surface_t* s, const std::string& path) {
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

// One pixel with alpha below 255 is enough to fail. RGB24 has no alpha channel and passes without
// a scan; other formats besides ARGB32 fail.
bool fully_opaque(cairo_surface_t* s) {
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w <= 0 || h <= 0) return false;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Shifts fix the byte order whatever the machine: 0x0102 is appended as 02 01 00 00.
void put_u32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// The surface must be ARGB32. An LZ4 block does not record its unpacked size, so a reader has to
// work it out from the header as width * height * 4.
std::string encode_page(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* o = rgba.data() + size_t(y) * size_t(w) * 4;
        for (int x = 0; x < w; ++x, o += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Straight colour, rounded as cairo's PNG writer rounds it.
            auto un = [a](uint32_t c) { return a == 0 ? uint8_t(0) : uint8_t((c * 255 + a / 2) / a); };
            // Undoing the premultiplication for c = 64 and a = 128 gives (16320 + 64) / 128 = 128.
            // The result stays within a byte because a premultiplied colour never exceeds its
            // alpha. Writing byte by byte fixes the order as R, G, B, A on any machine.
            o[0] = un((p >> 16) & 0xFF);
            o[1] = un((p >> 8) & 0xFF);
            o[2] = un(p & 0xFF);
            o[3] = uint8_t(a);
        }
    }
    std::string out = kPageMagic;
    put_u32(out, uint32_t(w));
    put_u32(out, uint32_t(h));
    const size_t head = out.size();
    // The bound is the worst case for data that does not compress, so the output cannot run out of
    // room. The string is cut back to the n bytes really used afterwards.
    const int bound = LZ4_compressBound(int(rgba.size()));
    out.resize(head + size_t(bound));
    const int n =
        LZ4_compress_HC(reinterpret_cast<const char*>(rgba.data()), out.data() + head, int(rgba.size()), bound, 9);
    if (n <= 0) throw std::runtime_error("cannot compress a " + std::to_string(w) + "x" + std::to_string(h) + " page");
    out.resize(head + size_t(n));
    return out;
}

Surface half_size(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    // Odd sizes round up so the last row or column is kept: a width of 5 becomes 3.
    Surface half = make_surface((w + 1) / 2, (h + 1) / 2);
    cairo_surface_t* hs = half.get();
    cairo_surface_flush(hs);
    const int hw = cairo_image_surface_get_width(hs), hh = cairo_image_surface_get_height(hs);
    const int hstride = cairo_image_surface_get_stride(hs);
    unsigned char* hdata = cairo_image_surface_get_data(hs);
    auto at = [&](int x, int y) -> uint32_t {
        if (x >= w || y >= h) return 0;  // past an odd edge: clear
        return reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x];
    };
    // Cairo's colour is premultiplied, so a plain mean of the four is the alpha-weighted mean:
    // a clear neighbour adds no colour, and soft edges keep their hue.
    for (int y = 0; y < hh; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(hdata + size_t(y) * size_t(hstride));
        for (int x = 0; x < hw; ++x) {
            const uint32_t q[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                   at(2 * x + 1, 2 * y + 1)};
            uint32_t p = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Each channel is summed on its own, then rounded to nearest: two opaque and two
                // clear pixels give (510 + 2) / 4 = 128. The greatest result is (1020 + 2) / 4 =
                // 255, so nothing spills into the next channel. All channels round alike, so no
                // colour ends up above its alpha.
                uint32_t sum = 0;
                for (uint32_t v : q) sum += (v >> shift) & 0xFF;
                p |= ((sum + 2) / 4) << shift;
            }
            row[x] = p;
        }
    }
    // Cairo must be told that the pixels were changed behind its back, or it may go on using older
    // contents.
    cairo_surface_mark_dirty(hs);
    return half;
}

// Sizes and packing are checked before the output directory is touched, so a picture that is too
// large or a packing that overlaps throws while the files of an earlier bake are still in place.
std::vector<PixelRect> write_atlases(const std::vector<Baked>& pics, const std::vector<Sequence>& seqs,
                                     const std::string& out, int threads, const PageGroups& groups) {
    std::vector<PixelRect> sizes;
    for (const Baked& b : pics) {
        sizes.push_back(
            {0, 0, cairo_image_surface_get_width(b.surf.get()), cairo_image_surface_get_height(b.surf.get())});
        if (sizes.back().w > kAtlasPage || sizes.back().h > kAtlasPage)
            throw std::runtime_error("picture \"" + b.name + "\" is " + std::to_string(sizes.back().w) + "x" +
                                     std::to_string(sizes.back().h) + " px, larger than an atlas page (" +
                                     std::to_string(kAtlasPage) + "x" + std::to_string(kAtlasPage) + ")");
    }
    // Packed at even sizes (the pad is even too), so every picture starts on an even pixel and
    // its rect on the half-size page is exactly its rect here halved, an odd edge taking half a
    // texel of the clear pad.
    std::vector<PixelRect> even = sizes;
    for (PixelRect& r : even) {
        // A width of 51 becomes 52. This cannot push a picture past the page limit, because the
        // limit of 2048 is itself even. The true sizes stay in `sizes` and are what gets drawn and
        // listed.
        r.w += r.w & 1;
        r.h += r.h & 1;
    }
    // Each group is packed on its own pages, numbered group after group. Within a group, pictures
    // of a pixel per unit or fewer would lose detail at half size: they go on pages of their own,
    // which serve both sets as they are, after the group's other pages.
    std::vector<std::string> group_names = groups.order;
    // Holds an index into group_names rather than an iterator, because the list can grow, and so
    // move in memory, while it is being filled.
    std::vector<size_t> group_of(pics.size());
    for (size_t i = 0; i < pics.size(); ++i) {
        const std::string g = groups.of ? groups.of(pics[i].name) : "all";
        auto it = std::find(group_names.begin(), group_names.end(), g);
        if (it == group_names.end()) it = group_names.insert(group_names.end(), g);
        group_of[i] = size_t(it - group_names.begin());
    }
    std::vector<Placement> places(pics.size());
    std::vector<std::string> page_groups;
    std::vector<bool> halved;  // per page: it has a half-size twin
    for (size_t g = 0; g < group_names.size(); ++g)
        for (int full = 0; full < 2; ++full) {
            // The first pass takes scales above 1 and the second the rest, so each picture is a
            // member exactly once and gets exactly one placement. A group or pass without pictures
            // takes up no page number.
            std::vector<size_t> members;
            std::vector<PixelRect> member_sizes;
            for (size_t i = 0; i < pics.size(); ++i)
                if (group_of[i] == g && (pics[i].scale <= 1) == bool(full)) {
                    members.push_back(i);
                    member_sizes.push_back(even[i]);
                }
            if (members.empty()) continue;
            const std::vector<Placement> placed = pack_tight(member_sizes, kAtlasPage, kAtlasPage, kAtlasPad);
            // The packer counts pages from 0 on each call, so its numbers are shifted past the
            // pages already made: with three pages in place, its page 1 becomes page 4.
            const int first_page = int(page_groups.size());
            int used = 0;
            for (size_t k = 0; k < members.size(); ++k) {
                places[members[k]] = {first_page + placed[k].page, placed[k].x, placed[k].y};
                used = std::max(used, placed[k].page + 1);
            }
            // page_groups and halved are both indexed by page number and must grow by the same
            // amount here.
            page_groups.insert(page_groups.end(), size_t(used), group_names[g]);
            halved.insert(halved.end(), size_t(used), !full);
        }
    // Tests the merged result of all the packing calls, with true sizes instead of the rounded
    // ones.
    if (!check_packing(sizes, places, kAtlasPage, kAtlasPage, kAtlasPad))
        throw std::runtime_error("atlas packing overlapped");
    const int pages = int(page_groups.size());
    // Each page is trimmed to what it holds.
    std::vector<PixelRect> page_size(size_t(pages), PixelRect{0, 0, 1, 1});
    // A picture 51 wide at x = 100 makes its page at least 151 wide, so page sizes can be odd even
    // though positions are even.
    for (size_t i = 0; i < pics.size(); ++i) {
        PixelRect& ps = page_size[size_t(places[i].page)];
        ps.w = std::max(ps.w, places[i].x + sizes[i].w);
        ps.h = std::max(ps.h, places[i].y + sizes[i].h);
    }

    fs::create_directories(out);
    // The old manifest goes first. If the bake then fails, no manifest is left pointing at missing
    // or mixed pages.
    fs::remove(fs::path(out) / "pictures.json");
    // A bake with fewer pages than the last would otherwise leave old numbered pages and masks
    // lying about. Other files in the directory are left alone.
    for (const auto& entry : fs::directory_iterator(out)) {
        std::string n = entry.path().filename().string();
        const auto ext = entry.path().extension();
        if (n.rfind("atlas_", 0) == 0 && (ext == ".png" || ext == ".lz4" || ext == ".mask")) fs::remove(entry.path());
    }

    // Each picture's hit mask, read back from its page: exactly the alpha the page holds.
    std::vector<std::string> masks(pics.size());

    // Every picture lies on one page, so no two workers draw from the same picture surface or
    // write the same slot of masks. The other tables they share are only read.
    parallel_for(size_t(pages), threads, [&](size_t page) {
        Surface s = make_surface(page_size[page].w, page_size[page].h);
        cairo_t* cr = cairo_create(s.get());
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (size_t i = 0; i < pics.size(); ++i) {
            if (size_t(places[i].page) != page) continue;
            cairo_set_source_surface(cr, pics[i].surf.get(), places[i].x, places[i].y);
            // The rectangle confines the copy to this picture. With SOURCE, filling any further
            // would clear neighbours already drawn, since a source is transparent outside its own
            // bounds.
            cairo_rectangle(cr, places[i].x, places[i].y, sizes[i].w, sizes[i].h);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        auto write_page = [&](cairo_surface_t* surface, const std::string& name) {
            const std::string path = (fs::path(out) / name).string();
            std::ofstream f(path, std::ios::binary);
            const std::string bytes = encode_page(surface);
            f.write(bytes.data(), std::streamsize(bytes.size()));
            if (!f) throw std::runtime_error("cannot write " + path);
        };
        write_page(s.get(), "atlas_" + std::to_string(page) + ".lz4");
        // Pages of pictures at scale 1 or less get no twin; the manifest names their full page in
        // both lists.
        if (halved[page]) write_page(half_size(s.get()).get(), "atlas_" + std::to_string(page) + "_1x.lz4");
        for (size_t i = 0; i < pics.size(); ++i)
            if (size_t(places[i].page) == page)
                masks[i] = encode_alpha(s.get(), {places[i].x, places[i].y, sizes[i].w, sizes[i].h});
    });

    // One mask file per page, its pictures in manifest order.
    std::vector<size_t> mask_offset(pics.size(), 0);
    // Runs on one thread after all masks exist, since each offset is the sum of the lengths before
    // it: masks of 40 and 25 bytes start at 0 and 40. Nothing separates them in the file, so the
    // manifest stores offset and length for each picture.
    for (int p = 0; p < pages; ++p) {
        const std::string path = (fs::path(out) / ("atlas_" + std::to_string(p) + ".mask")).string();
        std::ofstream f(path, std::ios::binary);
        size_t at = 0;
        for (size_t i = 0; i < pics.size(); ++i) {
            if (places[i].page != p) continue;
            mask_offset[i] = at;
            f.write(masks[i].data(), std::streamsize(masks[i].size()));
            at += masks[i].size();
        }
        if (!f) throw std::runtime_error("cannot write " + path);
    }

    // The ordered variant keeps keys as inserted, so pictures are listed in the order of pics.
    nlohmann::ordered_json j;
    j["atlases"] = nlohmann::ordered_json::array();
    for (int p = 0; p < pages; ++p) j["atlases"].push_back("atlas_" + std::to_string(p) + ".lz4");
    j["atlases_1x"] = nlohmann::ordered_json::array();
    // Entry p must describe page p in every per-page list, so a page without a twin repeats its
    // full-size name rather than being left out.
    for (int p = 0; p < pages; ++p)
        j["atlases_1x"].push_back("atlas_" + std::to_string(p) + (halved[size_t(p)] ? "_1x.lz4" : ".lz4"));
    j["masks"] = nlohmann::ordered_json::array();
    for (int p = 0; p < pages; ++p) j["masks"].push_back("atlas_" + std::to_string(p) + ".mask");
    j["page_groups"] = page_groups;
    nlohmann::ordered_json first = nlohmann::ordered_json::array();
    // A group that received no pictures has no page, so it is dropped rather than listed as one to
    // wait for.
    for (const std::string& g : groups.first)
        if (std::find(page_groups.begin(), page_groups.end(), g) != page_groups.end()) first.push_back(g);
    if (!groups.of) first.push_back("all");
    j["first_groups"] = first;
    nlohmann::ordered_json pj = nlohmann::ordered_json::object();
    for (size_t i = 0; i < pics.size(); ++i) {
        // Position and size are pixels on the full-size page, while ox and oy are stage units. The
        // mask entry is a pair: byte offset, then byte length.
        pj[pics[i].name] = {{"atlas", places[i].page}, {"x", places[i].x}, {"y", places[i].y},
                            {"w", sizes[i].w},         {"h", sizes[i].h},  {"scale", scale_json(pics[i].scale)},
                            {"ox", pics[i].ox},        {"oy", pics[i].oy}, {"mask", {mask_offset[i], masks[i].size()}}};
        // The game draws these without blending and leaves out what lies under them.
        if (fully_opaque(pics[i].surf.get())) pj[pics[i].name]["opaque"] = true;
    }
    j["pictures"] = pj;
    nlohmann::ordered_json sj = nlohmann::ordered_json::object();
    for (const Sequence& s : seqs) sj[s.name] = s.frames;
    j["sequences"] = sj;
    // Written last: the build takes this file as the sign that the bake is complete.
    const std::string tmp = (fs::path(out) / "pictures.json.tmp").string();
    {
        // The surrounding block closes the stream, which flushes it, before the rename below gives
        // the file its final name.
        std::ofstream f(tmp);
        f << j.dump(1) << "\n";
        if (!f) throw std::runtime_error("cannot write " + tmp);
    }
    fs::rename(tmp, fs::path(out) / "pictures.json");
    return page_size;
}

void write_preview(const std::vector<Baked>& pics, const std::string& dir) {
    fs::create_directories(dir);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    parallel_for(pics.size(), int(std::max(1u, std::thread::hardware_concurrency())),
                 [&](size_t i) { write_png(pics[i].surf.get(), (fs::path(dir) / (pics[i].name + ".png")).string()); });
    // Contact sheets: pictures smaller than a backdrop, laid in rows on a checkerboard.
    const int sheet_w = 2400, gap = 16;
    std::vector<const Baked*> small;
    for (const Baked& b : pics)
        if (cairo_image_surface_get_width(b.surf.get()) < 1700) small.push_back(&b);
    size_t i = 0;
    for (int sheet = 0; i < small.size(); ++sheet) {
        // Lay out first to know the height.
        struct Spot {
            const Baked* b;
            int x, y;
        };
        std::vector<Spot> spots;
        int x = gap, y = gap, row_h = 0;
        // Fills rows from left to right and stops when the next picture would pass the height
        // limit. That picture is not consumed, so it opens the next sheet. An empty sheet accepts
        // a picture of any height, which guarantees that the outer loop moves on.
        while (i < small.size()) {
            int w = cairo_image_surface_get_width(small[i]->surf.get()),
                h = cairo_image_surface_get_height(small[i]->surf.get());
            if (x + w + gap > sheet_w) {
                x = gap;
                y += row_h + gap;
                row_h = 0;
            }
            if (y + h + gap > 2400 && !spots.empty()) break;
            spots.push_back({small[i], x, y});
            x += w + gap;
            row_h = std::max(row_h, h);
            ++i;
        }
        int sheet_h = y + row_h + gap;
        Surface s = make_surface(sheet_w, sheet_h);
        cairo_t* cr = cairo_create(s.get());
        for (int cy = 0; cy < sheet_h; cy += 16)
            for (int cx = 0; cx < sheet_w; cx += 16) {
                // Neighbouring cells differ by one in either index, so the parity of the sum
                // alternates in both directions.
                bool dark = ((cx / 16) + (cy / 16)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.42 : 0.5, dark ? 0.44 : 0.52, dark ? 0.48 : 0.56);
                cairo_rectangle(cr, cx, cy, 16, 16);
                cairo_fill(cr);
            }
        for (const Spot& sp : spots) {
            cairo_set_source_surface(cr, sp.b->surf.get(), sp.x, sp.y);
            cairo_paint(cr);
            // Registration point.
            double rx = sp.x + sp.b->ox * sp.b->scale, ry = sp.y + sp.b->oy * sp.b->scale;
            // Multiplying by scale undoes the division in crop: 10 units at scale 2 is 20 px from
            // the picture's left edge.
            cairo_set_source_rgba(cr, 1, 0, 1, 0.8);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, rx - 5, ry);
            cairo_line_to(cr, rx + 5, ry);
            cairo_move_to(cr, rx, ry - 5);
            cairo_line_to(cr, rx, ry + 5);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        write_png(s.get(), (fs::path(dir) / ("sheet_" + std::to_string(sheet) + ".png")).string());
    }
}

}  // namespace baker
