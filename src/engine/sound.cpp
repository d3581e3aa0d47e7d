/*
 * Passes sounds to the audio device when one is attached, and without one still tracks what was
 * loaded and requested.
 */
#include "engine/sound.h"

#include "engine/runtime.h"

namespace engine {

// With a device, a name is recorded only after the device accepts it.
bool SoundLibrary::load(const std::string& name, const std::string& path) {
    if (device_ && !device_->load(name, path)) return false;
    loaded_[name] = path;
    return true;
}

int SoundLibrary::play(const std::string& name, int repeats, double start_ms, float volume) {
    played_.push_back(name);  // recorded even without a device: tests and the driver read it
    if (!device_) return -1;
    if (!has(name)) {
        Runtime::log("sound: '" + name + "' is not loaded");
        return -1;
    }
    return device_->play(name, repeats, start_ms, volume);
}

// The -1 from play is ignored, so callers need not check it.
void SoundLibrary::stop(int channel) {
    if (device_ && channel >= 0) device_->stop(channel);
}

void SoundLibrary::set_volume(int channel, float volume) {
    if (device_ && channel >= 0) device_->set_volume(channel, volume);
}

}  // namespace engine
