#pragma once
// What the scene baker tells the game about the six scenes (scenes.json in the assets folder):
// each scene's title and pictures, and for each of its rounds the mode and the ten items with
// their pictures, inventory pictures and places.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Assets;
}

namespace game {

struct scene_item_entry {
    std::string label;
    std::string picture;  // origin at the item's centre
    std::string inv;      // its inventory entry's picture
    float x = 0, y = 0;   // centre on the stage
    float w = 0, h = 0;
};

struct scene_round_entry {
    std::string module;
    std::vector<scene_item_entry> items;  // in item order
};

struct scene_entry {
    std::string title;
    std::string backdrop;
    std::string night;  // only scenes with a night round have one
    std::map<unsigned, scene_round_entry> rounds;
};

class scene_manifest {
public:
    static constexpr unsigned ITEMS = 10;
    static constexpr const char* FILE_NAME = "scenes.json";

    // Reads <folder>/scenes.json. A file that cannot be read or parsed gives an empty manifest
    // whose error() says why.
    static std::shared_ptr<const scene_manifest> load(const std::string& folder);
    static std::shared_ptr<const scene_manifest> parse(const nlohmann::json& doc, const std::string& source);

    const scene_entry* scene(const std::string& name) const;
    const std::string& error() const { return error_; }
    const std::string& source() const { return source_; }

    // The pictures of the night rounds' flashlight; the file may name others.
    std::string flashlight_dark = "flashlight_dark";
    std::string flashlight_cursor = "cursor_flashlight";

    // Everything a scene needs that is missing: from the file, or from the assets. Each line names
    // the scene, the round and the picture concerned.
    struct expected_round {
        unsigned round;
        std::string module;
    };
    std::vector<std::string> problems(const std::string& scene_name, const std::vector<expected_round>& rounds,
                                      const engine::Assets& assets) const;

private:
    std::map<std::string, scene_entry> scenes_;
    std::map<std::string, std::string> malformed_;  // scene name -> why it could not be read
    std::string error_;
    std::string source_;
};

}  // namespace game
