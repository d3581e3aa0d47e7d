#pragma once
// Named library sounds over the platform's audio device.
#include <map>
#include <string>

#include "engine/platform_api.h"

namespace engine {

class SoundLibrary {
public:
    void attach(AudioDevice* device) { device_ = device; }
    bool load(const std::string& name, const std::string& path);
    bool has(const std::string& name) const { return loaded_.count(name) > 0; }
    // Plays once, then `repeats` more times, from `start_ms`. Returns a channel or -1.
    int play(const std::string& name, int repeats = 0, double start_ms = 0, float volume = 1);
    void stop(int channel);
    void set_volume(int channel, float volume);
    void pause_all() {
        if (device_) device_->pause_all();
    }
    void resume_all() {
        if (device_) device_->resume_all();
    }
    // Every play request in order, for tests and the driver ("name").
    const std::vector<std::string>& played() const { return played_; }

private:
    AudioDevice* device_ = nullptr;
    std::map<std::string, std::string> loaded_;
    std::vector<std::string> played_;
};

}  // namespace engine
