// Implements engine::AudioDevice with SDL_mixer: WAV sounds by name, played from an offset on one
// of 32 channels, looped, with a per-channel volume. Offsets share the loaded samples, no copy.
// Long files (the music) are streamed from the file instead, one at a time.
#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sdl {

SdlAudio::SdlAudio(const std::string& device) {
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, device.empty() ? nullptr : device.c_str(),
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        log_line(std::string("no audio device, sound is off: ") + Mix_GetError());
        return;
    }
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency_, &format, &channels_) == 0) {
        log_line(std::string("audio format unknown, sound is off: ") + Mix_GetError());
        Mix_CloseAudio();
        return;
    }
    bytes_per_frame_ = channels_ * int(SDL_AUDIO_BITSIZE(format) / 8);
    Mix_AllocateChannels(kChannels);
    plays_.assign(kChannels, 0);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, s] : sounds_) release(s);
    Mix_CloseAudio();
}

void SdlAudio::release(Sound& sound) {
    for (auto& [offset, chunk] : sound.from)
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == chunk.get()) Mix_HaltChannel(ch);
    sound.from.clear();
    if (sound.chunk) Mix_FreeChunk(sound.chunk);  // halts the channels playing it first
    sound.chunk = nullptr;
    if (sound.stream) {
        if (streaming_ == sound.stream) streaming_ = nullptr;
        Mix_FreeMusic(sound.stream);  // halts it first when it plays
    }
    sound.stream = nullptr;
}

int SdlAudio::handle(int channel) {
    play_count_ = (play_count_ + 1) & ((1u << (31 - kChannelBits)) - 1);
    if (channel == kStreamChannel)
        stream_play_ = play_count_;
    else
        plays_[size_t(channel)] = play_count_;
    return int((play_count_ << kChannelBits) | uint32_t(channel));
}

bool SdlAudio::load(const std::string& name, const std::string& path) {
    // A machine without sound plays on in silence: nothing is read, and nothing is wrong.
    if (!open_) return true;
    // Opened here so that a missing file is reported as such, not as the mixer's null source.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        log_line("cannot load the sound " + name + ": " + SDL_GetError());
        return false;
    }
    char magic[4] = {};
    const bool wav = SDL_RWread(file, magic, 1, 4) == 4 && std::memcmp(magic, "RIFF", 4) == 0;
    SDL_RWseek(file, 0, RW_SEEK_SET);
    if (SDL_RWsize(file) > (wav ? kStreamFrom : kStreamCompressedFrom)) {
        Mix_Music* m = Mix_LoadMUS_RW(file, 1);
        if (!m) {
            log_line("cannot load the sound " + name + " from " + path + ": " + Mix_GetError());
            return false;
        }
        Sound& s = sounds_[name];
        release(s);
        s.stream = m;
        return true;
    }
    Mix_Chunk* c = Mix_LoadWAV_RW(file, 1);
    if (!c) {
        log_line("cannot load the sound " + name + " from " + path + ": " + Mix_GetError());
        return false;
    }
    Sound& s = sounds_[name];
    release(s);
    s.chunk = c;
    return true;
}

int SdlAudio::play(const std::string& name, int repeats, double start_ms, float volume) {
    if (!open_) return -1;
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        log_("play: no sound named " + name);
        return -1;
    }
    Sound& s = it->second;
    if (s.stream) {
        // One stream: a new play takes it over. SDL_mixer counts plays, we count repeats.
        Mix_VolumeMusic(int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
        if (Mix_FadeInMusicPos(s.stream, repeats < 0 ? -1 : repeats + 1, 0, std::max(0.0, start_ms) / 1000.0) != 0) {
            log_line("play " + name + ": " + Mix_GetError());
            streaming_ = nullptr;
            return -1;
        }
        streaming_ = s.stream;
        return handle(kStreamChannel);
    }
    Mix_Chunk* chunk = s.chunk;
    double frames = std::max(0.0, std::round(start_ms * frequency_ / 1000.0));
    double offset = frames * bytes_per_frame_;
    if (offset >= double(chunk->alen)) return -1;  // starts past its end: nothing to hear
    if (offset > 0) {
        auto& derived = s.from[uint32_t(offset)];
        if (!derived) {
            derived = std::make_unique<Mix_Chunk>();
            derived->allocated = 0;  // the samples belong to the whole sound
            derived->abuf = chunk->abuf + uint32_t(offset);
            derived->alen = chunk->alen - uint32_t(offset);
            derived->volume = chunk->volume;
        }
        chunk = derived.get();
    }
    int channel = -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    if (channel < 0) {
        log_("play: all channels are busy; a sound was dropped");
        return -1;
    }
    // The volume goes on before the first sample so that a quiet sound never starts loud.
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, repeats < 0 ? -1 : repeats) < 0) {
        log_line("play " + name + ": " + Mix_GetError());
        return -1;
    }
    return handle(channel);
}

int SdlAudio::live_channel(int handle) const {
    if (!open_ || handle < 0) return -1;
    int ch = handle & ((1 << kChannelBits) - 1);
    if (ch == kStreamChannel)
        return stream_play_ == uint32_t(handle) >> kChannelBits && streaming_ && Mix_PlayingMusic() ? ch : -1;
    if (ch >= kChannels || plays_[size_t(ch)] != uint32_t(handle) >> kChannelBits) return -1;
    return ch;
}

void SdlAudio::stop(int channel) {
    int ch = live_channel(channel);
    if (ch == kStreamChannel) {
        Mix_HaltMusic();
        streaming_ = nullptr;
    } else if (ch >= 0) {
        Mix_HaltChannel(ch);
    }
}

void SdlAudio::set_volume(int channel, float volume) {
    int ch = live_channel(channel);
    const int v = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (ch == kStreamChannel)
        Mix_VolumeMusic(v);
    else if (ch >= 0)
        Mix_Volume(ch, v);
}

// Held and let go together: the channels and the stream.
void SdlAudio::pause_all() {
    if (!open_) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resume_all() {
    if (!open_) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace platform::sdl
