#pragma once
// The asset registry: baked atlases and pictures (pictures.json) with their hit masks, frame
// sequences, fonts and sounds, found under one assets folder. Loading is done in steps so a
// loader can show progress. Pictures take their alpha from the baked masks where the bake wrote
// them, else from the decoded page. Where the platform asks for art at 1x, the half-size pages
// are loaded; pictures keep their full-size regions, scale and masks either way.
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

    // Loading in steps: each call does a bounded amount of work. Progress is 0..1.
    bool load_step(SoundLibrary& sounds);  // true when everything is loaded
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
    bool loaded() const { return done_ == total_ && total_ > 0; }
    const std::vector<std::string>& errors() const { return errors_; }  // missing files and the like
    void load_all(SoundLibrary& sounds) {
        while (!load_step(sounds)) {}
    }

    // Lookups. A missing picture is logged once and gives nullptr.
    PictureRef picture(const std::string& name) const;
    bool has_picture(const std::string& name) const { return pictures_.count(name) > 0; }
    std::vector<PictureRef> sequence(const std::string& name) const;  // frames of a baked animation
    std::string font_path(const std::string& font_file) const { return folder_ + "/fonts/" + font_file; }

    // A copy of a picture with a colour transform baked in, made once and cached.
    PictureRef transformed(const PictureRef& pic, const ColorTransform& ct, const std::string& cache_key);
    // A copy with a colour matrix (4x5, rows r g b a, applied to 0..255 values) baked in.
    PictureRef filtered(const PictureRef& pic, const float matrix[20], const std::string& cache_key);
    // A picture made at run time from an image (text, generated art).
    PictureRef from_image(const std::string& name, const Image& img, float scale, float ox = 0, float oy = 0);
    // Frees a run-time picture's texture when nothing holds it any more.
    void release(const PictureRef& pic);
    // Frees the textures of released pictures that nothing holds now (the runtime calls it per frame).
    void collect();

    Platform* platform() const { return platform_; }

private:
    std::string folder_;
    Platform* platform_ = nullptr;
    struct AtlasInfo {
        std::string file;
        std::string mask_file;  // the baked hit masks of its pictures; empty: read from the pixels
        TextureId texture = 0;
        Image pixels;  // only while loading
        bool loaded = false;
        bool decoded = false;  // the file was read; pixels_of can read it again
        bool half = false;     // a half-size page: its pictures' regions are halved on it
        struct Decoded {
            bool ok = false;
            Image pixels;
            std::string error;
        };
        std::future<Decoded> ahead;  // decoding on a worker while earlier atlases load
    };
    std::vector<AtlasInfo> atlases_;
    static constexpr size_t DECODE_AHEAD = 2;  // atlases decoded at once, beyond the one loading
    void decode_ahead();
    // Buffers of pages already made into textures, handed to the next decodes: a fresh 16 MB
    // buffer per page costs more in page faults than the decoding itself. Freed once all is loaded.
    std::vector<Image> spare_pages_;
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
    // Pictures made at run time (from_image, transformed, filtered), with their pixels so that
    // derived copies can be made from them.
    struct Made {
        std::shared_ptr<Picture> pic;
        Image pixels;
        bool released = false;
        const Picture* source = nullptr;  // a derived copy's run-time source, to drop it with it
        std::string key;                  // its key in derived_
    };
    std::vector<Made> made_;
    bool opened_ = false;
    Image pixels_of(const Picture& pic) const;
    PictureRef make_picture(const std::string& name, Image img, float scale, float ox, float oy);
    // A copy of `pic` made from `img` (its pixels changed), cached under `cache_key`; `of_alpha`,
    // where given, maps the source's alpha to the copy's.
    PictureRef make_derived(const PictureRef& pic, Image img, const std::string& cache_key,
                            const std::function<uint8_t(uint8_t)>* of_alpha);
    void load_atlas(size_t index);
    // Pictures of page `index` that reach beyond its `w` x `h` pixels are refused by name.
    void check_regions(size_t index, int w, int h);
    size_t total_ = 0, done_ = 0;
    size_t next_atlas_ = 0;  // the steps' next page; pages loaded ahead of it are skipped
    size_t advance_next_atlas();
    std::vector<std::string> errors_;
    mutable std::map<std::string, bool> warned_;
};

}  // namespace engine
