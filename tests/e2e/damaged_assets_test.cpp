// A run on a damaged copy of the built assets: the loader names the file, the game never leaves
// it, and the process fails at once after saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The binary beside a folder of links to the built assets; `damage` then replaces what it names.
// The game finds its assets beside its own file, so the binary is linked (or copied) in as well.
struct damaged_copy {
    // The process id in the name keeps test programs running side by side out of one another's
    // folders, and the tag does the same for cases within one program.
    fs::path dir;
    explicit damaged_copy(const std::string& tag) {
        const fs::path bin = VELMORA_BIN;
        dir = bin.parent_path() / ("damaged_" + tag + "_" + std::to_string(getpid()));
        // A folder left over under the same name would make the link calls below throw, since they
        // refuse a name that exists.
        fs::remove_all(dir);
        fs::create_directories(dir / "assets");
        std::error_code ec;
        // The error_code form reports a refused hard link, for instance across filesystems,
        // without throwing, so the plain copy on the next line can take over.
        fs::create_hard_link(bin, dir / "velmora", ec);
        if (ec) fs::copy_file(bin, dir / "velmora");
        const fs::path from = VELMORA_ASSETS_DIR;
        // These two are made as real folders holding links. Were the folders themselves linked,
        // replacing a font or sound in the copy would change the built assets.
        for (const char* sub : {"sounds", "fonts"}) {
            fs::create_directories(dir / "assets" / sub);
            for (auto& e : fs::directory_iterator(from / sub))
                fs::create_symlink(e.path(), dir / "assets" / sub / e.path().filename());
        }
        for (auto& e : fs::directory_iterator(from))
            if (!e.is_directory()) fs::create_symlink(e.path(), dir / "assets" / e.path().filename());
    }
    // remove_all deletes the links themselves and does not follow them, so the built assets stay
    // as they were.
    ~damaged_copy() { fs::remove_all(dir); }
    fs::path real(const std::string& name) const { return fs::path(VELMORA_ASSETS_DIR) / name; }
    // Replaces the link `name` with a file of `bytes`.
    void write(const std::string& name, const std::string& bytes) const {
        // The link has to go first: opening it for writing would follow it and overwrite the built
        // asset.
        fs::remove(dir / "assets" / name);
        std::ofstream(dir / "assets" / name, std::ios::binary) << bytes;
    }
    // Reads the built asset and not the copy, so damage starts from whole bytes. It also means a
    // second edit_json on one file would drop the first edit.
    std::string read_real(const std::string& name) const {
        std::ifstream in(real(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void edit_json(const std::string& name, const std::function<void(json&)>& fn) const {
        json doc = json::parse(read_real(name));
        fn(doc);
        write(name, doc.dump());
    }
};

// The status stays -1 when the process could not be started, so a failed start cannot pass for the
// exit status 1 that the test expects.
struct outcome {
    int status = -1;
    std::string out, err;
};

// Script and error text live in the copy's folder and are deleted with it. Standard output comes
// through the pipe while standard error goes to a file, which keeps the two apart and leaves one
// stream to drain before pclose collects the status.
outcome run(const damaged_copy& c, const std::string& script) {
    const std::string file = (c.dir / "script.txt").string(), err = (c.dir / "err.txt").string();
    std::ofstream(file) << script;
    const std::string cmd = (c.dir / "velmora").string() + " --headless --seed 3 --script " + file + " 2>" + err;
    outcome o;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return o;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) o.out.append(buf, n);
    const int st = pclose(p);
    o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(err);
    o.err.assign(std::istreambuf_iterator<char>(in), {});
    return o;
}

// One function both does the damage and returns the expected text, because some cases learn the
// name only while reading the assets.
struct damage_case {
    const char* what;
    std::function<std::string(const damaged_copy&)> damage;  // gives the text that must be named
};

TEST(DamagedAssets, TheLoaderNamesTheFileStopsAndTheRunFails) {
    const std::vector<damage_case> cases = {
        {"atlas page missing",
         [](const damaged_copy& c) {
             fs::remove(c.dir / "assets" / "atlas_3.lz4");
             return std::string("atlas_3.lz4");
         }},
        {"atlas page truncated",
         [](const damaged_copy& c) {
             c.write("atlas_5.lz4", c.read_real("atlas_5.lz4").substr(0, 300));
             return std::string("atlas_5.lz4");
         }},
        {"atlas page garbled",
         [](const damaged_copy& c) {
             std::string b = c.read_real("atlas_0.lz4");
             // The size and the first 64 bytes are kept, so the damage lies further in. XOR with a
             // nonzero value guarantees that the touched bytes really differ.
             for (size_t i = 64; i < b.size(); i += 7) b[i] = char(b[i] ^ 0x5a);
             c.write("atlas_0.lz4", b);
             return std::string("atlas_0.lz4");
         }},
        {"a page streamed behind the title garbled",
         [](const damaged_copy& c) {
             const json doc = json::parse(c.read_real("pictures.json"));
             std::string page;
             // Entry i of page_groups describes entry i of atlases. The loop stops at the first
             // page of the "map" group, which is read from the assets so that the test does not
             // depend on page numbering.
             for (size_t i = 0; i < doc["atlases"].size() && page.empty(); ++i)
                 if (doc["page_groups"][i] == "map") page = doc["atlases"][i].get<std::string>();
             std::string b = c.read_real(page);
             for (size_t i = 64; i < b.size(); i += 7) b[i] = char(b[i] ^ 0x5a);
             c.write(page, b);
             return page;
         }},
        {"sound garbled",
         [](const damaged_copy& c) {
             c.write("sounds/sound_button.wav", "RIFF\x10\x00\x00\x00WAVEnonsense");
             return std::string("sound_button.wav");
         }},
        {"font missing",
         [](const damaged_copy& c) {
             fs::remove(c.dir / "assets" / "fonts" / "Quicksand-Bold.ttf");
             return std::string("Quicksand-Bold.ttf");
         }},
        {"font garbled",
         [](const damaged_copy& c) {
             c.write("fonts/Quicksand-Bold.ttf", c.read_real("fonts/Quicksand-Bold.ttf").substr(0, 200));
             return std::string("Quicksand-Bold.ttf");
         }},
        {"scenes.json missing",
         [](const damaged_copy& c) {
             fs::remove(c.dir / "assets" / "scenes.json");
             return std::string("scenes.json");
         }},
        {"scenes.json truncated",
         [](const damaged_copy& c) {
             // The first 500 bytes of the document leave its outer braces open, so this is a parse
             // failure, unlike the edited cases below.
             c.write("scenes.json", c.read_real("scenes.json").substr(0, 500));
             return std::string("scenes.json");
         }},
        {"an item off the stage",
         [](const damaged_copy& c) {
             // The result is still well-formed JSON, so the bad value has to be caught by a check
             // on its meaning. The expected text gives the level, the round's key and the item's
             // index from zero.
             c.edit_json("scenes.json", [](json& d) { d["level2"]["rounds"]["2"]["items"][3]["x"] = 2000; });
             return std::string("level2 round 2 item 3");
         }},
        {"an item of a negative size",
         [](const damaged_copy& c) {
             c.edit_json("scenes.json", [](json& d) { d["level4"]["rounds"]["4"]["items"][0]["w"] = -30; });
             return std::string("level4 round 4 item 0");
         }},
        {"an item of a huge size",
         [](const damaged_copy& c) {
             // 1e300 is huge but finite, so it survives being dumped and parsed again; an infinity
             // would be written as null.
             c.edit_json("scenes.json", [](json& d) { d["level1"]["rounds"]["1"]["items"][9]["h"] = 1e300; });
             return std::string("level1 round 1 item 9");
         }},
        {"a picture outside its atlas page",
         [](const damaged_copy& c) {
             std::string name;
             c.edit_json("pictures.json", [&](json& d) {
                 for (auto& [n, p] : d["pictures"].items())
                     if (p["atlas"] == 2 && name.empty()) {
                         // The name is carried out through the reference capture, and once it is
                         // set the condition above no longer holds, so one picture is damaged.
                         name = n;
                         p["x"] = 5000;
                     }
             });
             return "picture '" + name + "'";
         }},
    };
    // The case's index makes the folder name, and c is destroyed at the end of the pass, so damage
    // does not carry over to the next case.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        damaged_copy c("case" + std::to_string(i));
        const std::string named = cases[i].damage(c);
        // A run that went on would give five answers to these five commands, so stopping in the
        // first wait shows in the number of output lines.
        const outcome o = run(c, "state\nwait 4000\nstate\nwait 4000\nstate\n");
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(named), std::string::npos) << o.err;
        // On the loader, then the wait in which it gave up, and nothing after it.
        EXPECT_NE(o.out.find("\"screen\":\"loader\""), std::string::npos) << o.out;
        EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2) << o.out;
    }
}

}  // namespace
