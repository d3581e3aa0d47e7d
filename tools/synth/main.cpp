// velmora_synth --out DIR: renders every sound and the music as WAV files, then DIR/sounds.json.

#include "effects.h"
#include "mastering.h"
#include "music.h"
#include "wav_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <system_error>
#include <vector>

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "velmora_synth: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            return fail("usage: velmora_synth --out DIR");
        }
    }
    if (out.empty()) return fail("usage: velmora_synth --out DIR");

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) return fail("cannot create " + out + ": " + ec.message());

    std::vector<synth::SoundDef> defs = synth::effect_list();
    defs.push_back({"loop_music", synth::loop_music, true, -6.0, 30.0, 60.0});

    // Every sound is independent (own seeds, no shared state), so they render side by side;
    // the output is the same whatever the order they finish in.
    std::vector<std::future<std::string>> jobs;
    for (const auto& def : defs) {
        jobs.push_back(std::async(std::launch::async, [&def, &out] {
            synth::Stereo s = def.render();
            std::string problem = synth::master(def, s);
            if (!problem.empty()) return def.name + ": " + problem;
            std::string path = (std::filesystem::path(out) / (def.name + ".wav")).string();
            if (!synth::write_wav(path, s)) return "cannot write " + path;
            return std::string();
        }));
    }
    std::vector<std::string> names;
    std::string first_problem;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        std::string problem = jobs[i].get();
        if (!problem.empty() && first_problem.empty()) first_problem = problem;
        names.push_back(defs[i].name);
    }
    if (!first_problem.empty()) return fail(first_problem);

    // Written last: the build treats it as the sign that every sound is in place.
    std::string json = "{\"sounds\": {";
    for (std::size_t i = 0; i < names.size(); ++i) {
        json += (i ? ", " : "") + std::string("\"") + names[i] + "\": \"" + names[i] + ".wav\"";
    }
    json += "}}\n";
    std::string path = (fs::path(out) / "sounds.json").string();
    std::ofstream f(path, std::ios::trunc);
    if (!f) return fail("cannot write " + path);
    f << json;
    f.close();
    if (f.fail()) return fail("cannot write " + path);
    return 0;
}
