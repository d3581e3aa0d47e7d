#include "engine/assets.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/color_matrix.h"
#include "engine/runtime.h"
#include "engine/sound.h"
#include "engine/workers.h"

namespace engine {

namespace {
constexpr size_t SOUNDS_PER_STEP = 8;
// Pages come decoded from the workers; making their textures is a few milliseconds each, so a
// step takes several and a frame of the loader stays short.
// The loader's pages are few: one a step shows its progress and keeps each frame short (in a
// build without threads, where the game thread decodes, one page a frame).
constexpr size_t PAGES_PER_STEP = 1;
// Behind a running screen one texture a frame keeps every frame short.
constexpr size_t STREAM_PAGES_PER_STEP = 1;
constexpr const char* WHOLE_GROUP = "all";
// Derived copies made again after their page came at another scale: about a stage of 1x texels
// a step, a whole-stage copy at 2x alone.
constexpr size_t REMAKE_TEXELS_PER_STEP = size_t(1) << 20;

uint32_t u32_at(const char* b) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[i]);
    return v;
}

// A page file (.lz4) starts "VPG1", width, height; its pixels are one LZ4 block, which cannot be
// smaller than 1/255 of the raw bytes. Other files (PNG) are only looked for.
std::string page_fault(const std::string& path, int& width, int& height) {
    width = height = 0;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "missing atlas " + path;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".lz4") != 0) return "";
    std::ifstream in(path, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    if (in.gcount() != std::streamsize(sizeof head) || std::memcmp(head, "VPG1", 4) != 0)
        return "damaged atlas " + path + ": not a page";
    const uint64_t w = u32_at(head + 4), h = u32_at(head + 8);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return "damaged atlas " + path + ": a bad size in its header";
    if (uint64_t(size) < sizeof head + w * h * 4 / 255)
        return "damaged atlas " + path + ": " + std::to_string(size) + " bytes cannot hold a " + std::to_string(w) +
               "x" + std::to_string(h) + " page";
    width = int(w);
    height = int(h);
    return "";
}

bool read_json(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "missing file: " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        out = nlohmann::json::parse(ss.str());
    } catch (const std::exception& e) {
        error = "cannot read " + path + ": " + e.what();
        return false;
    }
    return true;
}

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A picture's region of its page (`half`: a half-size page, where the region is halved, an odd
// side rounded up), with the picture's mask as its alpha where the sizes agree: also where the
// platform's pixels are stand-ins, derived copies keep the shape that takes the pointer.
// A page's pixels where they lie: an image's, or a texture's own while it is filled.
struct PageView {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    PageView() = default;
    PageView(const uint8_t* p, int w, int h) : rgba(p), width(w), height(h) {}
    explicit PageView(const Image& img) : rgba(img.rgba.data()), width(img.width), height(img.height) {}
    bool empty() const { return !rgba || width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const { return rgba + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

Image cut(const PageView& atlas, const Picture& pic, bool half) {
    const int k = half ? 2 : 1;
    const int px = pic.px / k, py = pic.py / k, pw = (pic.pw + k - 1) / k, ph = (pic.ph + k - 1) / k;
    Image out(pw, ph);
    for (int y = 0; y < ph; ++y) {
        const int ay = py + y;
        if (ay < 0 || ay >= atlas.height) continue;
        const int x0 = std::max(0, -px), x1 = std::min(pw, atlas.width - px);
        if (x1 > x0) std::copy_n(atlas.pixel(px + x0, ay), size_t(x1 - x0) * 4, out.pixel(x0, y));
    }
    if (!half && pic.mask && pic.mask->width == pic.pw && pic.mask->height == pic.ph) {
        const std::vector<uint8_t> alpha = pic.mask->bytes();  // decoded for this copy alone
        for (int y = 0; y < pic.ph; ++y)
            for (int x = 0; x < pic.pw; ++x) out.pixel(x, y)[3] = alpha[size_t(y) * size_t(pic.pw) + size_t(x)];
    }
    return out;
}

uint8_t clamp_byte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

std::shared_ptr<AlphaMask> mask_of(const Image& img) {
    std::vector<uint8_t> alpha(size_t(img.width) * size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) alpha[size_t(y) * size_t(img.width) + size_t(x)] = img.alpha(x, y);
    return AlphaMask::of_bytes(img.width, img.height, alpha);
}

// A derived copy's mask, in its source's mask pixels. Where the copy's alpha depends on the
// source's alpha alone, it is mapped from the source's mask, the same at either art scale;
// otherwise it is the copy's own alpha, widened to the mask's size where the copy is half size.
std::shared_ptr<const AlphaMask> derived_mask(const Picture& source, const Image& img,
                                              const std::function<uint8_t(uint8_t)>* of_alpha) {
    if (source.mask && of_alpha) {
        std::array<uint8_t, 256> table;
        bool same = true;
        for (int a = 0; a < 256; ++a) same &= (table[size_t(a)] = (*of_alpha)(uint8_t(a))) == a;
        if (same) return source.mask;  // the copy's alpha is its source's: one mask serves both
        std::vector<uint8_t> alpha = source.mask->bytes();
        for (uint8_t& a : alpha) a = table[a];
        return AlphaMask::of_bytes(source.mask->width, source.mask->height, alpha);
    }
    if (img.width == source.pw && img.height == source.ph) return mask_of(img);
    std::vector<uint8_t> alpha(size_t(source.pw) * size_t(source.ph), 0);
    for (int y = 0; y < source.ph; ++y)
        for (int x = 0; x < source.pw; ++x) {
            const int ix = x * img.width / source.pw, iy = y * img.height / source.ph;
            alpha[size_t(y) * size_t(source.pw) + size_t(x)] = img.alpha(ix, iy);
        }
    return AlphaMask::of_bytes(source.pw, source.ph, alpha);
}

void apply_transform(Image& img, const ColorTransform& ct) {
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) {
        uint8_t* p = &img.rgba[i];
        p[0] = clamp_byte(p[0] * ct.rm + ct.ro);
        p[1] = clamp_byte(p[1] * ct.gm + ct.go);
        p[2] = clamp_byte(p[2] * ct.bm + ct.bo);
        p[3] = clamp_byte(p[3] * ct.am + ct.ao);
    }
}

void apply_matrix(Image& img, const float m[20]) { apply_color_matrix(img.rgba.data(), img.rgba.size() / 4, m); }

bool all_opaque(const Image& img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] != 255) return false;
    return !img.empty();
}
}  // namespace

bool Assets::open(const std::string& folder, Platform* platform, std::string& error) {
    *this = Assets();
    folder_ = folder;
    platform_ = platform;
    nlohmann::json pics, snds;
    if (!read_json(folder + "/pictures.json", pics, error)) return false;
    if (!read_json(folder + "/sounds/sounds.json", snds, error)) return false;
    try {
        // Held in locals: items() of a temporary would outlive it.
        const auto atlas_list = pics.value("atlases", nlohmann::json::array());
        const auto mask_list = pics.value("masks", nlohmann::json::array());
        const auto picture_map = pics.value("pictures", nlohmann::json::object());
        const auto sequence_map = pics.value("sequences", nlohmann::json::object());
        const auto sound_map = snds.value("sounds", nlohmann::json::object());
        const auto group_list = pics.value("page_groups", nlohmann::json::array());
        const auto first_list = pics.value("first_groups", nlohmann::json::array());
        for (auto& a : atlas_list) {
            atlases_.emplace_back();
            atlases_.back().file = a.get<std::string>();
        }
        const bool grouped = !atlases_.empty() && group_list.size() == atlases_.size();
        if (!grouped && !group_list.empty())
            errors_.push_back("pictures.json names groups for " + std::to_string(group_list.size()) + " of " +
                              std::to_string(atlases_.size()) + " atlases");
        for (size_t i = 0; i < atlases_.size(); ++i) {
            atlases_[i].group = grouped ? group_list[i].get<std::string>() : WHOLE_GROUP;
            if (std::find(group_names_.begin(), group_names_.end(), atlases_[i].group) == group_names_.end())
                group_names_.push_back(atlases_[i].group);
        }
        if (grouped) {
            for (auto& f : first_list)
                if (std::find(group_names_.begin(), group_names_.end(), f.get<std::string>()) != group_names_.end())
                    first_groups_.push_back(f.get<std::string>());
        } else {
            first_groups_ = group_names_;
        }
        for (AtlasInfo& a : atlases_) a.file_2x = a.file;
        // The half-size pages, where the bake wrote them all; loaded where the platform asks for them.
        const auto half_list = pics.value("atlases_1x", nlohmann::json::array());
        have_half_ = half_list.size() == atlases_.size();
        if (have_half_)
            for (size_t i = 0; i < atlases_.size(); ++i) {
                // A page listed as itself holds pictures that are not halved (a pixel per unit).
                atlases_[i].file_1x = half_list[i].get<std::string>();
                atlases_[i].half_1x = atlases_[i].file_1x != atlases_[i].file_2x;
            }
        if (platform && platform->art_scale() == 1) {
            if (have_half_)
                use_scale(true);
            else
                Runtime::log("assets: no half-size pages in pictures.json; the full-size art is used");
        }
        if (mask_list.size() == atlases_.size())
            for (size_t i = 0; i < atlases_.size(); ++i) atlases_[i].mask_file = mask_list[i].get<std::string>();
        else if (!mask_list.empty())
            errors_.push_back("pictures.json lists " + std::to_string(mask_list.size()) + " mask files for " +
                              std::to_string(atlases_.size()) + " atlases; masks come from the pixels");
        for (auto& [name, p] : picture_map.items()) {
            PicInfo info{p.value("atlas", 0), p.value("x", 0),     p.value("y", 0),
                         p.value("w", 0),     p.value("h", 0),     p.value("scale", 2.0f),
                         p.value("ox", 0.0f), p.value("oy", 0.0f), nullptr};
            if (auto m = p.find("mask"); m != p.end() && m->is_array() && m->size() == 2) {
                info.mask_at = (*m)[0].get<size_t>();
                info.mask_size = (*m)[1].get<size_t>();
            }
            if (info.atlas < 0 || size_t(info.atlas) >= atlases_.size() || info.w <= 0 || info.h <= 0 ||
                info.scale <= 0) {
                errors_.push_back("picture '" + name + "' has a bad atlas or region");
                continue;
            }
            auto pic = std::make_shared<Picture>();
            pic->name = name;
            pic->px = info.x;
            pic->py = info.y;
            pic->pw = info.w;
            pic->ph = info.h;
            pic->scale = info.scale;
            pic->origin_x = info.ox;
            pic->origin_y = info.oy;
            pic->opaque = p.value("opaque", false);
            info.pic = pic;
            pictures_[name] = info;
        }
        for (auto& [name, list] : sequence_map.items())
            for (auto& f : list) sequences_[name].push_back(f.get<std::string>());
        for (auto& [name, file] : sound_map.items()) sounds_.emplace_back(name, file.get<std::string>());
    } catch (const std::exception& e) {
        error = "bad manifest in " + folder + ": " + e.what();
        return false;
    }
    for (const AtlasInfo& a : atlases_)
        first_total_ += std::count(first_groups_.begin(), first_groups_.end(), a.group) > 0;
    // What can be told without decoding is told now, so the loader names it.
    for (size_t i = 0; i < atlases_.size(); ++i) {
        if (page_file_ready(i)) check_page(i);
        AtlasInfo& a = atlases_[i];
        if (!a.masks_made && !a.mask_file.empty() && (!platform_ || platform_->file_ready(folder_ + "/" + a.mask_file)))
            make_masks(i, Image());
    }
    for (auto& [name, file] : sounds_) {
        const std::string path = folder_ + "/sounds/" + file;
        if ((!platform_ || platform_->file_ready(path)) && !std::filesystem::exists(path))
            errors_.push_back("missing sound " + path);
    }
    opened_ = true;
    return true;
}

int Assets::art_scale() const {
    if (!opened_ && platform_) return platform_->art_scale() == 1 ? 1 : 2;
    return half_art_ ? 1 : 2;
}

void Assets::use_scale(bool half) {
    half_art_ = half;
    for (const Made& m : made_)
        if (m.paint && !m.released && std::find(remakes_.begin(), remakes_.end(), m.pic.get()) == remakes_.end())
            remakes_.push_back(m.pic.get());
    for (size_t i = 0; i < atlases_.size(); ++i) {
        AtlasInfo& a = atlases_[i];
        if (a.failed) continue;  // named already, and never loaded again
        const std::string& file = half ? a.file_1x : a.file_2x;
        if (file == a.file) continue;
        a.file = file;
        a.half = half && a.half_1x;
        a.checked = false;  // the other file is looked at before it is decoded
        a.page_w = a.page_h = 0;
        // In use: loaded again behind what was asked, drawing at the old scale until then.
        if (a.loaded && a.wanted && std::find(queue_.begin(), queue_.end(), i) == queue_.end()) queue_.push_back(i);
    }
}

void Assets::follow_scale() {
    if (!opened_ || !platform_ || !have_half_) return;
    const bool half = platform_->art_scale() == 1;
    if (half == half_art_) return;
    Runtime::log(std::string("assets: the art turns to ") + (half ? "1x" : "2x") + "; the pages in use load again");
    use_scale(half);
}

bool Assets::drop_stale_decode(size_t page, bool wait) {
    AtlasInfo& a = atlases_[page];
    if (!a.ahead.valid() || a.ahead_file == a.file) return false;
    if (!wait && a.ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    take_back_decode(a);
    return true;
}

uint8_t* Assets::begin_in_place(AtlasInfo& a) {
    // Masks from the page's pixels need an image of them; a baked page's size is in its header.
    if (!platform_ || !a.masks_made || a.page_w <= 0 || a.page_h <= 0 || a.filling) return nullptr;
    uint8_t* target = platform_->renderer().begin_texture(a.filling, a.page_w, a.page_h);
    if (!target) a.filling = 0;
    a.fill = target;
    return target;
}

void Assets::end_in_place(AtlasInfo& a, bool keep) {
    if (!a.filling) return;
    if (keep)
        platform_->renderer().end_texture(a.filling);
    else
        platform_->renderer().destroy_texture(a.filling);
    a.filling = 0;
    a.fill = nullptr;
}

void Assets::take_back_decode(AtlasInfo& a) {
    a.awaited = false;
    AtlasInfo::Decoded d = a.ahead.get();
    end_in_place(a, false);  // its texture was never shown
    pages_decoded_ += d.ok;
    // Its buffer serves the next page instead.
    if (!d.pixels.empty() && spare_pages_.size() < decodes_at_once()) spare_pages_.push_back(std::move(d.pixels));
}

size_t Assets::pages_waiting() const {
    size_t waiting = 0;
    for (size_t i : queue_) waiting += !current(i) && !atlases_[i].ahead.valid();
    return waiting;
}

bool Assets::page_file_ready(size_t page) const { return !platform_ || platform_->file_ready(path_of(page)); }

bool Assets::check_page(size_t page) {
    AtlasInfo& a = atlases_[page];
    if (a.checked) return !a.failed;
    a.checked = true;
    const std::string fault = page_fault(path_of(page), a.page_w, a.page_h);
    if (fault.empty()) return true;
    a.failed = true;
    errors_.push_back(fault);
    load_atlas(page);  // nothing will come but the masks: its group does not wait for it
    return false;
}

// Decoding a page is most of the loader's time; the texture and masks must be made here on the
// game thread, but the decoding of the next few pages can run meanwhile.
void Assets::decode_ahead() {
    // A build without threads (the browser's) decodes each page when it is wanted.
    if (!HAS_WORKERS || !platform_) return;
    size_t pages = 0;
    for (size_t k = 0; k < queue_.size() && pages < decodes_at_once(); ++k) {
        const size_t i = queue_[k];
        AtlasInfo& a = atlases_[i];
        if (current(i) || !page_file_ready(i) || !check_page(i)) continue;
        ++pages;
        if (a.ahead.valid()) continue;
        a.ahead_file = a.file;
        if (uint8_t* target = begin_in_place(a)) {
            a.ahead = std::async(std::launch::async,
                                 [pf = platform_, path = path_of(i), target, w = a.page_w, h = a.page_h]() {
                                     AtlasInfo::Decoded d;
                                     d.ok = pf->load_page_into(path, target, w, h, d.error);
                                     return d;
                                 });
            continue;
        }
        Image buffer;
        if (!spare_pages_.empty()) {
            buffer = std::move(spare_pages_.back());
            spare_pages_.pop_back();
        }
        a.ahead =
            std::async(std::launch::async, [pf = platform_, path = path_of(i), buffer = std::move(buffer)]() mutable {
                AtlasInfo::Decoded d;
                d.pixels = std::move(buffer);
                d.ok = pf->load_image(path, d.pixels, d.error);
                return d;
            });
    }
}

void Assets::check_regions(size_t index, int w, int h) {
    const std::string& file = atlases_[index].file;
    for (auto& [name, p] : pictures_) {
        if (size_t(p.atlas) != index || (p.x >= 0 && p.y >= 0 && p.w <= w - p.x && p.h <= h - p.y)) continue;
        errors_.push_back("pictures.json: picture '" + name + "' (" + std::to_string(p.x) + "," + std::to_string(p.y) +
                          " " + std::to_string(p.w) + "x" + std::to_string(p.h) + ") lies outside its atlas page " +
                          file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    }
}

// The baked masks are the page's alpha, ready to use: hit tests need no decoded page, so they
// are made as soon as the mask file is there, loaded page or not. Without a mask file they come
// from `img`; without either, the whole region takes the pointer, so logic still runs.
void Assets::make_masks(size_t index, const Image& img) {
    AtlasInfo& atlas = atlases_[index];
    atlas.masks_made = true;
    const int k = atlas.half ? 2 : 1;  // region pixels per page pixel
    // Read whole to check each coding once; a mask reads its own bytes again when it is asked.
    std::string masks;
    const auto mask_path = std::make_shared<const std::string>(folder_ + "/" + atlas.mask_file);
    bool have_masks = !atlas.mask_file.empty() && read_file(*mask_path, masks);
    if (!atlas.mask_file.empty() && !have_masks) errors_.push_back("missing masks " + folder_ + "/" + atlas.mask_file);
    for (auto& [name, info] : pictures_) {
        if (size_t(info.atlas) != index) continue;
        const size_t count = size_t(info.w) * size_t(info.h);
        bool masked = have_masks && decode_alpha(masks, info.mask_at, info.mask_size, count, nullptr);
        std::shared_ptr<AlphaMask> m;
        if (masked) {
            m = std::make_shared<AlphaMask>();
            m->width = info.w;
            m->height = info.h;
            m->coded_file = mask_path;
            m->file_at = info.mask_at;
            m->coded_size = info.mask_size;
        } else {
            if (have_masks) errors_.push_back("picture '" + name + "' has a bad mask; it comes from the pixels");
            std::vector<uint8_t> alpha(count, img.empty() ? 255 : 0);
            if (!img.empty())
                for (int y = 0; y < info.h; ++y)
                    for (int x = 0; x < info.w; ++x) {
                        int ax = (info.x + x) / k, ay = (info.y + y) / k;
                        if (ax >= 0 && ay >= 0 && ax < img.width && ay < img.height)
                            alpha[size_t(y) * size_t(info.w) + size_t(x)] = img.alpha(ax, ay);
                    }
            m = AlphaMask::of_bytes(info.w, info.h, alpha);
        }
        info.pic->mask = m;
    }
}

void Assets::load_atlas(size_t index) {
    AtlasInfo& atlas = atlases_[index];
    const int k = atlas.half ? 2 : 1;  // region pixels per page pixel
    std::string path = folder_ + "/" + atlas.file;
    PageView view;  // the decoded pixels: the image's, or the new texture's own until it is ended
    if (atlas.failed) {
        // Found missing or damaged already (and said so): only the masks below.
    } else if (platform_) {
        std::string err;
        bool ok = false;
        drop_stale_decode(index, true);  // the other scale's pixels are of no use here
        if (atlas.ahead.valid()) {
            atlas.awaited = false;
            AtlasInfo::Decoded d = atlas.ahead.get();
            ok = d.ok;
            atlas.pixels = std::move(d.pixels);
            err = std::move(d.error);
        } else if (uint8_t* target = begin_in_place(atlas)) {
            ok = platform_->load_page_into(path, target, atlas.page_w, atlas.page_h, err);
        } else {
            if (!spare_pages_.empty()) {
                atlas.pixels = std::move(spare_pages_.back());
                spare_pages_.pop_back();
            }
            ok = platform_->load_image(path, atlas.pixels, err);
        }
        if (ok && atlas.filling) view = PageView(atlas.fill, atlas.page_w, atlas.page_h);
        if (ok && !atlas.filling) view = PageView(atlas.pixels);
        if (ok) {
            ++pages_decoded_;
            if (const uint8_t scale_bit = atlas.half ? 1 : 2; !(atlas.regions_checked & scale_bit)) {
                atlas.regions_checked |= scale_bit;
                check_regions(index, view.width * k, view.height * k);
            }
            // Loaded again at another scale, the page drew its old texture until now.
            const TextureId old = atlas.texture;
            atlas.texture = atlas.filling ? atlas.filling : platform_->renderer().create_texture(atlas.pixels);
            if (old) platform_->renderer().destroy_texture(old);
        } else {
            end_in_place(atlas, false);
            atlas.pixels = Image();
            atlas.failed = true;
            errors_.push_back("missing atlas " + path + (err.empty() ? "" : ": " + err));
        }
    } else if (!std::filesystem::exists(path)) {
        errors_.push_back("missing atlas " + path);
    }
    atlas.loaded = true;
    atlas.loaded_file = atlas.file;
    if (!atlas.masks_made) make_masks(index, atlas.pixels);  // never so for a page decoded in place
    for (auto& [name, info] : pictures_) {
        if (size_t(info.atlas) != index) continue;
        // Kept at the size this page holds it, so copies made from it match the page.
        const bool kept_fits = info.kept.width == (info.w + k - 1) / k && info.kept.height == (info.h + k - 1) / k;
        if (keep_ && !view.empty() && !kept_fits && keep_(name)) info.kept = cut(view, *info.pic, atlas.half);
        info.pic->texture = atlas.texture;
        if (!view.empty()) {
            info.pic->tex_w = view.width * k;
            info.pic->tex_h = view.height * k;
        }
    }
    end_in_place(atlas, true);  // its pixels are the texture's alone from here
    const bool decoded_now = !view.empty();
    const Image& img = atlas.pixels;
    if (decoded_now)
        for (const Made& m : made_)
            if (m.remake && m.base_atlas == int(index) && m.half != atlas.half &&
                std::find(remakes_.begin(), remakes_.end(), m.pic.get()) == remakes_.end())
                remakes_.push_back(m.pic.get());
    // The texture, the masks and the kept pixels are all the rest of the run needs.
    atlas.decoded = atlas.decoded || decoded_now;
    // Kept only for a page still to be decoded, so that none is held once all are under way.
    if (!img.empty() && spare_pages_.size() < std::min(pages_waiting(), decodes_at_once()))
        spare_pages_.push_back(std::move(atlas.pixels));
    atlas.pixels = Image();
}

void Assets::load_pages_of(const std::vector<std::string>& picture_names) {
    for (const auto& name : picture_names) {
        auto it = pictures_.find(name);
        if (it == pictures_.end()) continue;
        const auto index = size_t(it->second.atlas);
        AtlasInfo& a = atlases_[index];
        if (a.loaded) continue;
        a.wanted = true;
        if (std::find(queue_.begin(), queue_.end(), index) == queue_.end()) queue_.push_back(index);
        if (page_file_ready(index) && check_page(index)) load_atlas(index);
    }
}

void Assets::request_group(const std::string& group) {
    for (size_t i = 0; i < atlases_.size(); ++i) {
        AtlasInfo& a = atlases_[i];
        if (a.group != group || a.wanted) continue;
        a.wanted = true;
        if (!a.loaded) queue_.push_back(i);
    }
}

bool Assets::pages_in(const std::string& group) const {
    for (const AtlasInfo& a : atlases_)
        if (a.group == group && (!a.wanted || !a.loaded)) return false;
    return true;
}

std::string Assets::group_of(const std::string& picture) const {
    auto it = pictures_.find(picture);
    if (it == pictures_.end() || it->second.atlas < 0 || size_t(it->second.atlas) >= atlases_.size()) return "";
    return atlases_[size_t(it->second.atlas)].group;
}

bool Assets::group_loaded(const std::string& group) const {
    return std::find(group_names_.begin(), group_names_.end(), group) == group_names_.end() || pages_in(group);
}

bool Assets::group_ready(const std::string& group) {
    if (std::find(group_names_.begin(), group_names_.end(), group) == group_names_.end()) return true;
    if (!settle_) {
        // Someone waits for it: its pages go ahead of those asked for earlier.
        std::stable_partition(queue_.begin(), queue_.end(), [&](size_t i) { return atlases_[i].group == group; });
    } else {
        request_group(group);
        // Its own pages first, ahead of whatever was asked before it.
        for (size_t i = 0; i < atlases_.size(); ++i) {
            AtlasInfo& a = atlases_[i];
            if (a.group != group || a.loaded || !page_file_ready(i) || !check_page(i)) continue;
            load_atlas(i);
        }
        queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [this](size_t i) { return current(i); }),
                     queue_.end());
        trim_spares();
    }
    return pages_in(group);
}

void Assets::unload_page(size_t page) {
    AtlasInfo& a = atlases_[page];
    if (a.ahead.valid()) take_back_decode(a);
    a.wanted = false;
    if (!a.loaded) return;
    // A failed page holds a texture only from another scale, before its file there was found missing.
    if (platform_ && a.texture) platform_->renderer().destroy_texture(a.texture);
    a.texture = 0;
    for (auto& [name, info] : pictures_)
        if (size_t(info.atlas) == page) {
            info.pic->texture = 0;  // draws nothing; its mask stays
            info.kept = Image();    // cut again when the page comes back
        }
    if (a.failed) return;  // nothing more will come for it: its group does not wait
    a.loaded = false;
    a.loaded_file.clear();
}

void Assets::release_group(const std::string& group) {
    for (size_t i = 0; i < atlases_.size(); ++i)
        if (atlases_[i].group == group) unload_page(i);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [this](size_t i) { return !atlases_[i].wanted; }),
                 queue_.end());
    trim_spares();
}

void Assets::trim_spares() {
    const size_t waiting = pages_waiting();
    if (spare_pages_.size() > waiting) spare_pages_.resize(waiting);
}

void Assets::pump(size_t max_pages, bool wait, bool split) {
    size_t made = 0;
    for (size_t k = 0; k < queue_.size() && made < max_pages;) {
        const size_t i = queue_[k];
        AtlasInfo& a = atlases_[i];
        if (current(i) || !page_file_ready(i) || !check_page(i)) {
            ++k;
            continue;
        }
        drop_stale_decode(i, false);
        decode_ahead();
        // Without workers a page is decoded here, one a step.
        const bool may = !HAS_WORKERS || wait ||
                         (a.ahead.valid() && a.ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
        if (!may) {
            ++k;
            continue;
        }
        if (split && HAS_WORKERS && a.ahead.valid() && !a.awaited) {
            // Its texture comes on the next step: a frame that waits for a decode and then
            // makes a 16 MB texture as well runs long.
            a.ahead.wait();
            a.awaited = true;
            break;
        }
        load_atlas(i);
        ++made;
        ++k;
    }
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [this](size_t i) { return current(i); }), queue_.end());
    // Decodes of a scale turned back from, for pages no longer queued: their buffers go back.
    for (size_t i = 0; i < atlases_.size(); ++i) drop_stale_decode(i, false);
    trim_spares();
}

bool Assets::load_step(SoundLibrary&) {
    follow_scale();
    if (!first_requested_) {
        first_requested_ = true;
        for (const std::string& g : first_groups_) request_group(g);
    }
    if (!loaded()) pump(PAGES_PER_STEP, true);
    first_in_ = loaded();  // stays so when the loader's own pages go later
    return first_in_;
}

bool Assets::loaded() const {
    if (!opened_ || first_in_ || atlases_.empty()) return opened_;
    for (const std::string& g : first_groups_)
        if (!pages_in(g)) return false;
    return true;
}

void Assets::remake_step() {
    size_t budget = REMAKE_TEXELS_PER_STEP;
    while (!remakes_.empty()) {
        const Picture* pic = remakes_.front();
        auto m = std::find_if(made_.begin(), made_.end(), [pic](const Made& x) { return x.pic.get() == pic; });
        if (m == made_.end() || m->released) {  // gone meanwhile
            remakes_.erase(remakes_.begin());
            continue;
        }
        const size_t cost = size_t(pic->pw) * size_t(pic->ph);
        if (cost > budget && budget < REMAKE_TEXELS_PER_STEP) break;  // one at least, however large
        budget -= std::min(cost, budget);
        remakes_.erase(remakes_.begin());
        if (m->paint) {
            repaint(*m);
            continue;
        }
        Image img = m->remake();
        if (img.empty()) continue;
        // The copy keeps its region numbers and its mask; only its texture changes size.
        Picture& out = *m->pic;
        m->half = img.width != out.pw || img.height != out.ph;
        const int k = m->half ? 2 : 1;
        const TextureId old = out.texture;
        out.texture = platform_ ? platform_->renderer().create_texture(img) : 0;
        if (platform_ && old) platform_->renderer().destroy_texture(old);
        out.tex_w = img.width * k;
        out.tex_h = img.height * k;
    }
}

void Assets::repaint(Made& m) {
    const int now = art_scale();
    if (m.painted_at == now) return;
    float scale = 0;
    Image img = m.paint(now, scale);
    if (img.empty()) return;
    // A new size of pixels over the same units: its mask is read from them again.
    Picture& out = *m.pic;
    const TextureId old = out.texture;
    out.texture = platform_ ? platform_->renderer().create_texture(img) : 0;
    if (platform_ && old) platform_->renderer().destroy_texture(old);
    out.tex_w = out.pw = img.width;
    out.tex_h = out.ph = img.height;
    out.scale = scale > 0 ? scale : 1;
    out.mask = mask_of(img);
    out.opaque = all_opaque(img);
    m.painted_at = now;
}

void Assets::stream_step(SoundLibrary& sounds) {
    follow_scale();
    pump(STREAM_PAGES_PER_STEP, settle_, settle_);
    remake_step();
    for (size_t n = 0; n < SOUNDS_PER_STEP && next_sound_ < sounds_.size(); ++n) {
        auto& [name, file] = sounds_[next_sound_];
        std::string path = folder_ + "/sounds/" + file;
        if (platform_ && !platform_->file_ready(path)) break;  // in order: the rest waits for it
        ++next_sound_;
        if (!std::filesystem::exists(path)) {
            const std::string e = "missing sound " + path;
            if (std::find(errors_.begin(), errors_.end(), e) == errors_.end()) errors_.push_back(e);
        } else if (!sounds.load(name, path)) {
            errors_.push_back("cannot load sound " + path);
        }
    }
}

bool Assets::all_loaded() const {
    if (!sounds_loaded()) return false;
    for (const AtlasInfo& a : atlases_)
        if (!a.loaded) return false;
    return true;
}

void Assets::load_all(SoundLibrary& sounds) {
    while (!load_step(sounds)) {}
    for (const std::string& g : group_names_) request_group(g);
    const bool settle = settle_;
    settle_ = true;
    while (!all_loaded()) {
        const size_t before = next_sound_ + queue_.size();
        stream_step(sounds);
        if (next_sound_ + queue_.size() == before && !queue_.empty() && !page_file_ready(queue_.front())) break;
        if (queue_.empty() && next_sound_ >= sounds_.size()) break;
    }
    settle_ = settle;
}

double Assets::progress() const {
    if (first_total_ == 0) return opened_ ? 1.0 : 0.0;
    size_t done = 0;
    for (const AtlasInfo& a : atlases_)
        done += a.loaded && std::count(first_groups_.begin(), first_groups_.end(), a.group) > 0;
    return double(done) / double(first_total_);
}

PictureRef Assets::picture(const std::string& name) const {
    auto it = pictures_.find(name);
    if (it != pictures_.end()) return it->second.pic;
    if (!warned_[name]) {
        warned_[name] = true;
        Runtime::log("assets: no picture '" + name + "'");
    }
    return nullptr;
}

std::vector<PictureRef> Assets::sequence(const std::string& name) const {
    std::vector<PictureRef> out;
    auto it = sequences_.find(name);
    if (it == sequences_.end()) {
        if (!warned_["sequence:" + name]) {
            warned_["sequence:" + name] = true;
            Runtime::log("assets: no sequence '" + name + "'");
        }
        return out;
    }
    for (auto& n : it->second)
        if (auto p = picture(n)) out.push_back(p);
    return out;
}

Image Assets::pixels_of(const Picture& pic) const {
    for (auto& m : made_)
        if (m.pic.get() == &pic) {
            // A painted picture is painted again at the scale it stands at.
            float ignored = 0;
            if (m.paint) return m.paint(m.painted_at, ignored);
            return m.remake ? m.remake() : m.pixels;
        }
    auto it = pictures_.find(pic.name);
    if (it == pictures_.end() || it->second.pic.get() != &pic) return {};
    if (!it->second.kept.empty()) return it->second.kept;
    const AtlasInfo& info = atlases_[size_t(it->second.atlas)];
    if (!info.decoded || !platform_) return {};
    // Costly (a whole page for one picture): the game names what it derives from in keep_pixels.
    if (!warned_["decode:" + pic.name]) {
        warned_["decode:" + pic.name] = true;
        Runtime::log("assets: '" + pic.name + "' was not kept; its page is decoded again");
    }
    Image atlas;
    std::string err;
    if (!platform_->load_image(folder_ + "/" + info.file, atlas, err)) return {};
    return cut(PageView(atlas), pic, info.half);
}

Image Assets::pixels(const std::string& name) const {
    auto it = pictures_.find(name);
    if (it == pictures_.end() || !it->second.pic->mask) return {};
    return pixels_of(*it->second.pic);
}

PictureRef Assets::make_picture(const std::string& name, Image img, float scale, float ox, float oy,
                                std::shared_ptr<const AlphaMask> mask) {
    auto pic = std::make_shared<Picture>();
    pic->name = name;
    pic->texture = platform_ && !img.empty() ? platform_->renderer().create_texture(img) : 0;
    pic->tex_w = pic->pw = img.width;
    pic->tex_h = pic->ph = img.height;
    pic->scale = scale > 0 ? scale : 1;
    pic->origin_x = ox;
    pic->origin_y = oy;
    pic->mask = mask ? std::move(mask) : mask_of(img);
    pic->opaque = all_opaque(img);
    made_.push_back({pic, std::move(img), false, nullptr, {}, {}, -1, false, {}, 0});
    return pic;
}

PictureRef Assets::from_image(const std::string& name, Image img, float scale, float ox, float oy,
                              std::function<Image()> remake) {
    auto pic = make_picture(name, std::move(img), scale, ox, oy);
    if (remake) {
        made_.back().pixels = Image();
        made_.back().remake = std::move(remake);
    }
    return pic;
}

PictureRef Assets::transformed(const PictureRef& pic, const ColorTransform& ct, const std::string& cache_key) {
    if (!pic) return nullptr;
    if (auto it = derived_.find(cache_key); it != derived_.end()) return it->second;
    Image img = pixels_of(*pic);
    if (img.empty()) return pic;  // nothing to bake from (no platform): draw it as it is
    apply_transform(img, ct);
    const std::function<uint8_t(uint8_t)> of_alpha = [&ct](uint8_t a) { return clamp_byte(a * ct.am + ct.ao); };
    auto out = make_derived(pic, std::move(img), cache_key, &of_alpha);
    made_.back().remake = [this, source = std::weak_ptr<const Picture>(pic), ct]() {
        auto src = source.lock();
        Image again = src ? pixels_of(*src) : Image();
        apply_transform(again, ct);
        return again;
    };
    return out;
}

PictureRef Assets::filtered(const PictureRef& pic, const float m[20], const std::string& cache_key) {
    if (!pic) return nullptr;
    if (auto it = derived_.find(cache_key); it != derived_.end()) return it->second;
    Image img = pixels_of(*pic);
    if (img.empty()) return pic;
    apply_matrix(img, m);
    // Written as apply_color_matrix computes it, so the mask's alpha is the copy's to the bit.
    const float* ka = m + 15;
    const std::function<uint8_t(uint8_t)> of_alpha = [ka](uint8_t a) {
        return clamp_byte(ka[0] * 0.f + ka[1] * 0.f + ka[2] * 0.f + ka[3] * float(a) + ka[4]);
    };
    const bool alpha_alone = ka[0] == 0 && ka[1] == 0 && ka[2] == 0;
    auto out = make_derived(pic, std::move(img), cache_key, alpha_alone ? &of_alpha : nullptr);
    std::array<float, 20> matrix;
    std::copy_n(m, 20, matrix.begin());
    made_.back().remake = [this, source = std::weak_ptr<const Picture>(pic), matrix]() {
        auto src = source.lock();
        Image again = src ? pixels_of(*src) : Image();
        apply_matrix(again, matrix.data());
        return again;
    };
    return out;
}

PictureRef Assets::make_derived(const PictureRef& pic, Image img, const std::string& cache_key,
                                const std::function<uint8_t(uint8_t)>* of_alpha) {
    // The copy keeps its source's region numbers and mask pixels; its texture may be half size.
    auto mask = derived_mask(*pic, img, of_alpha);
    // The source's own page, or the page its own source came from.
    auto made_from = std::find_if(made_.begin(), made_.end(), [&](const Made& x) { return x.pic.get() == pic.get(); });
    const bool from_made = made_from != made_.end();
    int base_atlas = from_made ? made_from->base_atlas : -1;
    if (auto it = pictures_.find(pic->name); !from_made && it != pictures_.end() && it->second.pic == pic)
        base_atlas = it->second.atlas;
    make_picture(cache_key, std::move(img), pic->scale, pic->origin_x, pic->origin_y, std::move(mask));
    const std::shared_ptr<Picture> out = made_.back().pic;
    const bool half = out->pw != pic->pw || out->ph != pic->ph;
    if (half) {  // cut from a half-size page
        out->tex_w = out->pw * 2;
        out->tex_h = out->ph * 2;
        out->pw = pic->pw;
        out->ph = pic->ph;
    }
    // Its texture is all it needs at hand: a copy of it (a tint drawn over a tinted face) is
    // made from the source again, and a whole-stage copy (the map's hues) held twice is 8 MB.
    made_.back().pixels = Image();
    made_.back().source = from_made ? pic.get() : nullptr;
    made_.back().key = cache_key;
    made_.back().half = half;
    made_.back().base_atlas = base_atlas;
    derived_[cache_key] = out;
    return out;
}

std::vector<std::string> Assets::made_pictures() const {
    std::vector<std::string> out;
    for (const Made& m : made_) out.push_back(m.pic->name);
    return out;
}

PictureRef Assets::painted(const std::string& name, float ox, float oy, Painter paint, Image first, float scale,
                           int painted_at) {
    if (first.empty() || painted_at != art_scale()) {
        painted_at = art_scale();
        first = paint(painted_at, scale);
    }
    auto pic = make_picture(name, std::move(first), scale, ox, oy);
    Made& m = made_.back();
    m.pixels = Image();
    m.paint = std::move(paint);
    m.painted_at = painted_at;
    return pic;
}

void Assets::release(const PictureRef& pic) {
    if (!pic) return;
    for (auto& m : made_)
        if (m.pic.get() == pic.get()) m.released = true;
    collect();
}

void Assets::collect() {
    // The caller's reference (if any) is still counted; a picture goes when only we hold it,
    // released or not: nobody can ask for a run-time picture by name again, and a screen made
    // again makes its own. The cache of derived copies holds its own.
    bool again = true;
    while (again) {
        again = false;
        for (size_t i = made_.size(); i-- > 0;) {
            Made& m = made_[i];
            if (m.pic.use_count() > 1) continue;
            const Picture* gone = m.pic.get();
            for (auto& d : made_)
                if (d.source == gone && !d.released) {
                    derived_.erase(d.key);
                    d.released = true;
                    d.source = nullptr;
                    again = true;
                }
            if (platform_ && m.pic->texture) platform_->renderer().destroy_texture(m.pic->texture);
            made_.erase(made_.begin() + std::ptrdiff_t(i));
        }
    }
}

}  // namespace engine
