#pragma once
// The asset registry: baked atlases and pictures (pictures.json) with their hit masks, frame
// sequences, fonts and sounds, found under one assets folder. Loading is done in steps so a
// loader can show progress. Pictures take their alpha from the baked masks where the bake wrote
// them, else from the decoded page. Where the platform asks for art at 1x, the half-size pages
// are loaded; pictures keep their full-size regions, scale and masks either way. Should the
// platform's scale change, the pages in use are loaded again at the new one as they stream, and
// the old ones draw until then.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/picture.h"
#include "engine/platform_api.h"

namespace engine {

class SoundLibrary;

class Assets {
public:
    // Reads the manifests; false with `error` set when the folder or a manifest is missing.
    bool open(const std::string& folder, Platform* platform, std::string& error);
    const std::string& folder() const { return folder_; }
    // The platform for run-time pictures before (or without) open(); the runtime sets it.
    void attach(Platform* platform) { platform_ = platform; }

    // Pages come in groups, one per screen or family of screens ("page_groups" of
    // pictures.json); the loader waits for the first groups alone ("first_groups"). A manifest
    // without groups puts every page in the first group.
    //
    // The loader's steps: each call does a bounded amount of work on the first groups.
    // Progress is 0..1 over their pages.
    bool load_step(SoundLibrary& sounds);  // true when the first groups are in
    // Loads at once, ahead of the steps, the atlas pages that hold these pictures: what must be
    // on screen while the rest loads. Unknown names are skipped.
    void load_pages_of(const std::vector<std::string>& picture_names);
    // Pictures whose pixels stay on the CPU, cut from their page as it loads: those the game
    // derives copies from or hands to the platform. Set before loading.
    void keep_pixels(std::function<bool(const std::string&)> wanted) { keep_ = std::move(wanted); }
    // A picture's straight RGBA pixels (empty when unknown or not loaded), at the size its page
    // holds it (half size from a half-size page); from the kept copy, else by decoding its page again.
    Image pixels(const std::string& name) const;
    double progress() const;
    bool loaded() const;                                                // the first groups are in
    const std::vector<std::string>& errors() const { return errors_; }  // missing files and the like
    // Every group and every sound, at once (tools and tests).
    void load_all(SoundLibrary& sounds);

    // Groups loaded on request: a requested group's pages decode on workers and become
    // textures a bounded number per stream_step, in the order asked. Its pictures draw nothing
    // until then and again after release_group; their hit masks stay valid throughout.
    const std::vector<std::string>& groups() const { return group_names_; }
    const std::vector<std::string>& first_groups() const { return first_groups_; }
    void request_group(const std::string& group);
    // Unknown groups are ready. When pages are settled on the spot (settle_on_ask), a
    // requested group whose files are there is finished before the answer.
    bool group_ready(const std::string& group);
    void release_group(const std::string& group);
    bool group_loaded(const std::string& group) const;       // every page has its texture, without waiting
    std::string group_of(const std::string& picture) const;  // the group of its page; "" when unknown
    // One frame's share of the streaming: pages of requested groups (and those in use, again,
    // when the platform's art scale changed), derived copies made again to match, then the sounds.
    void stream_step(SoundLibrary& sounds);
    // The scale pages load at now; run-time pictures are made at it too (at the platform's, with
    // no pages at all).
    int art_scale() const;
    // Starts decoding the first pages of the requested groups on workers, no texture made yet.
    void prefetch() { decode_ahead(); }
    bool sounds_loaded() const { return next_sound_ >= sounds_.size(); }
    // Pages decoded so far to make textures (a group loaded again after a release counts again;
    // a decode a release or a change of scale overtook counts too). Nothing else decodes a page
    // but pixels().
    size_t pages_decoded() const { return pages_decoded_; }
    bool all_loaded() const;  // every group and every sound
    // True (the default): asking whether a group is ready finishes it first, and a step waits
    // for the decoding it needs, so what a script or a test sees depends on frames alone. A
    // window sets it false and never stalls a frame on a worker.
    void settle_on_ask(bool on) { settle_ = on; }

    // Lookups. A missing picture is logged once and gives nullptr.
    PictureRef picture(const std::string& name) const;
    bool has_picture(const std::string& name) const { return pictures_.count(name) > 0; }
    std::vector<PictureRef> sequence(const std::string& name) const;  // frames of a baked animation
    std::string font_path(const std::string& font_file) const { return folder_ + "/fonts/" + font_file; }

    // A copy of a picture with a colour transform baked in, made once and cached. A copy keeps
    // no pixels of its own: a copy of it is made from its source's pixels again.
    PictureRef transformed(const PictureRef& pic, const ColorTransform& ct, const std::string& cache_key);
    // A copy with a colour matrix (4x5, rows r g b a, applied to 0..255 values) baked in.
    PictureRef filtered(const PictureRef& pic, const float matrix[20], const std::string& cache_key);
    // A picture made at run time from an image (text, generated art). Its pixels are kept for
    // the derived copies made from it, unless `remake` gives them again on demand.
    PictureRef from_image(const std::string& name, Image img, float scale, float ox = 0, float oy = 0,
                          std::function<Image()> remake = {});
    // How a picture is painted for an art scale: its pixels, and their pixels per unit in `scale`.
    using Painter = std::function<Image(int art_scale, float& scale)>;
    // A run-time picture painted for the art's scale from `first` (painted for `painted_at`), or
    // painted now when `first` is empty. When the art's scale changes it is painted again for
    // the new one, a few a step, in place: whatever holds it draws it sharp at the new scale.
    PictureRef painted(const std::string& name, float ox, float oy, Painter paint, Image first = {}, float scale = 0,
                       int painted_at = 0);
    // Frees a run-time picture's texture when nothing holds it any more.
    void release(const PictureRef& pic);
    // Frees the textures of run-time pictures that nothing else holds now (the runtime calls it per frame).
    void collect();
    // The names of the run-time pictures alive, derived copies too, oldest first.
    std::vector<std::string> made_pictures() const;

    Platform* platform() const { return platform_; }

private:
    std::string folder_;
    Platform* platform_ = nullptr;
    struct AtlasInfo {
        std::string file;              // the page at the scale wanted now
        std::string file_2x, file_1x;  // file_1x empty: the bake wrote no half-size pages
        std::string mask_file;         // the baked hit masks of its pictures; empty: read from the pixels
        std::string group;
        TextureId texture = 0;
        Image pixels;          // only while loading
        bool loaded = false;   // made into a texture, or found missing or damaged
        bool decoded = false;  // the file was read; pixels_of can read it again
        bool checked = false;  // its file was looked at (present, header whole)
        bool failed = false;   // missing or damaged: never loaded again
        bool wanted = false;   // its group was requested and not released
        bool masks_made = false;
        bool half = false;            // a half-size page: its pictures' regions are halved on it
        bool half_1x = false;         // file_1x is a half-size page (not the full-size one listed again)
        std::string loaded_file;      // the file its texture came from, while loaded
        std::string ahead_file;       // the file being decoded ahead: the scale may change meanwhile
        uint8_t regions_checked = 0;  // per scale (1: half size, 2: full size)
        struct Decoded {
            bool ok = false;
            Image pixels;
            std::string error;
        };
        std::future<Decoded> ahead;  // decoding on a worker while earlier atlases load
        int page_w = 0, page_h = 0;  // a baked page's size, from its header when it was looked at
        TextureId filling = 0;       // a texture its decode writes into (the renderer's own memory)
        uint8_t* fill = nullptr;     // that texture's pixels
        bool awaited = false;        // a settling step waited for it; the next makes its texture
    };
    std::vector<AtlasInfo> atlases_;
    static constexpr size_t DECODE_AHEAD = 2;  // atlases decoded at once, beyond the one loading
    // The loader decodes ahead to be done soon; behind a running screen one page a frame is
    // made, which one decode at a time keeps up with (a 2048^2 page is a few ms), and each
    // decode ahead holds a whole page's pixels.
    size_t decodes_at_once() const { return first_in_ ? 1 : 1 + DECODE_AHEAD; }
    void decode_ahead();
    // In and at the scale wanted now (or failed: never loaded again).
    bool current(size_t page) const {
        const AtlasInfo& a = atlases_[page];
        return a.loaded && (a.failed || a.loaded_file == a.file);
    }
    bool half_art_ = false, have_half_ = false;
    // Turns to the platform's art scale, if it changed; use_scale turns to one: the pages in use
    // are queued to load again.
    void follow_scale();
    void use_scale(bool half);
    // Drops a decode of a file no longer wanted, once it has ended (or at once, `wait`).
    bool drop_stale_decode(size_t page, bool wait);
    // Ends a page's decode ahead, counting it and keeping its buffer for the next page.
    void take_back_decode(AtlasInfo& a);
    // Where the renderer lets it, a page decodes straight into the texture it becomes: the
    // texture's pixels to fill, or nullptr (decode into an image). end_in_place hands the
    // texture back to the renderer, to draw (`keep`) or to free.
    uint8_t* begin_in_place(AtlasInfo& a);
    void end_in_place(AtlasInfo& a, bool keep);
    size_t pages_waiting() const;  // queued pages not yet decoding
    // Derived copies whose source's page came at another scale, made again a few a step.
    std::vector<const Picture*> remakes_;
    void remake_step();
    std::vector<std::string> group_names_, first_groups_;
    std::vector<size_t> queue_;  // pages of requested groups, in the order asked
    size_t first_total_ = 0;     // pages of the first groups
    bool first_requested_ = false;
    bool first_in_ = false;
    size_t pages_decoded_ = 0;
    bool settle_ = true;
    size_t next_sound_ = 0;
    std::string path_of(size_t page) const { return folder_ + "/" + atlases_[page].file; }
    bool page_file_ready(size_t page) const;
    // Looks at a page's file once: present, its header whole and its size possible for the file.
    bool check_page(size_t page);
    // Makes textures of queued pages, at most `max_pages`; `wait` lets it wait for a worker, and
    // `split` leaves the texture of a page it waited for to the next call.
    void pump(size_t max_pages, bool wait, bool split = false);
    bool pages_in(const std::string& group) const;
    void unload_page(size_t page);
    void make_masks(size_t index, const Image& img);
    // Buffers of pages already made into textures, handed to the next decodes: a fresh 16 MB
    // buffer per page costs more in page faults than the decoding itself.
    std::vector<Image> spare_pages_;
    // Keeps no more spare buffers than queued pages wait for a decode: none once streaming is idle.
    void trim_spares();
    struct PicInfo {
        int atlas;
        int x, y, w, h;
        float scale, ox, oy;
        std::shared_ptr<Picture> pic;
        size_t mask_at = 0, mask_size = 0;  // its coded alpha in the atlas's mask file
        Image kept = Image();               // see keep_pixels
    };
    std::function<bool(const std::string&)> keep_;
    std::map<std::string, PicInfo> pictures_;
    std::map<std::string, std::vector<std::string>> sequences_;
    std::vector<std::pair<std::string, std::string>> sounds_;  // name, path
    std::map<std::string, PictureRef> derived_;
    // Pictures made at run time (from_image, transformed, filtered), so that derived copies can
    // be made from them: from_image's with their pixels, a derived copy with how to make them.
    struct Made {
        std::shared_ptr<Picture> pic;
        Image pixels;
        bool released = false;
        const Picture* source = nullptr;  // a derived copy's run-time source, to drop it with it
        std::string key;                  // its key in derived_
        std::function<Image()> remake;    // a derived copy's pixels, from its source's
        int base_atlas = -1;              // the page its pixels come from in the end; -1: none
        bool half = false;                // made from half-size pixels
        Painter paint;                    // a painted picture's painter
        int painted_at = 0;               // and the art scale it was painted for
    };
    std::vector<Made> made_;
    bool opened_ = false;
    Image pixels_of(const Picture& pic) const;
    // `mask`, where given, is the picture's (a derived copy's, in its source's pixels); else it is
    // read from `img`.
    PictureRef make_picture(const std::string& name, Image img, float scale, float ox, float oy,
                            std::shared_ptr<const AlphaMask> mask = nullptr);
    // A copy of `pic` made from `img` (its pixels changed), cached under `cache_key`; `of_alpha`,
    // where given, maps the source's alpha to the copy's.
    PictureRef make_derived(const PictureRef& pic, Image img, const std::string& cache_key,
                            const std::function<uint8_t(uint8_t)>* of_alpha);
    void load_atlas(size_t index);
    void repaint(Made& m);  // a painted picture, for the art's scale of now
    // Pictures of page `index` that reach beyond its `w` x `h` pixels are refused by name.
    void check_regions(size_t index, int w, int h);
    std::vector<std::string> errors_;
    mutable std::map<std::string, bool> warned_;
};

}  // namespace engine
