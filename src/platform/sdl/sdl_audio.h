#pragma once
// engine::AudioDevice on SDL_mixer.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/platform_api.h"
#include "platform/sdl/sdl_log.h"

namespace platform::sdl {

class SdlAudio final : public engine::AudioDevice {
public:
    static constexpr int kChannels = 32;

    // Opens the mixer on SDL's audio driver, on `device` when given (the disk driver takes a file
    // name there); without a device it stays silent.
    explicit SdlAudio(const std::string& device = {});
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool load(const std::string& name, const std::string& path) override;
    // The answer is a handle: the mixer channel in its low bits and a count of plays above them,
    // so a handle kept after its sound ended never stops or fades a later sound on that channel.
    int play(const std::string& name, int repeats, double start_ms, float volume) override;
    void stop(int channel) override;
    void set_volume(int channel, float volume) override;
    void pause_all() override;
    void resume_all() override;

    bool open() const { return open_; }

private:
    static constexpr int kChannelBits = 6;  // room for 64 channels
    // Longer files than this are streamed from the file, one at a time, as SDL_mixer's music:
    // the loop music would be ten megabytes of samples held for the whole run.
    // A compressed file (the page's Ogg) holds about ten times its size in samples.
    static constexpr Sint64 kStreamFrom = 1 << 20;
    static constexpr Sint64 kStreamCompressedFrom = kStreamFrom / 8;
    static constexpr int kStreamChannel = kChannels;  // the handle's channel for the stream
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* stream = nullptr;
        // Chunks that start part way in, sharing the sound's samples, by byte offset.
        std::map<uint32_t, std::unique_ptr<Mix_Chunk>> from;
    };
    void release(Sound& sound);
    int live_channel(int handle) const;  // the channel when the handle is its current play, else -1

    bool open_ = false;
    int frequency_ = 0, channels_ = 0, bytes_per_frame_ = 0;
    std::map<std::string, Sound> sounds_;
    std::vector<uint32_t> plays_;  // per channel, the count its current play was given
    uint32_t play_count_ = 0;
    uint32_t stream_play_ = 0;              // the count the stream's current play was given
    const Mix_Music* streaming_ = nullptr;  // what the stream plays, while it does
    int handle(int channel);
    LogOnce log_;
};

}  // namespace platform::sdl
