// Long sounds (the music) are streamed by the SDL backend: one stream at a time, its handle as
// strict as a channel's, its volume and its pauses those of the sound it plays.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/platform_factory.h"
#include "platform/sdl/sdl_audio.h"

namespace {

// A 16-bit stereo WAV at 44.1 kHz of `seconds` of a quiet square wave.
void write_wav(const std::string& path, double seconds) {
    const uint32_t frames = uint32_t(seconds * 44100), bytes = frames * 4;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4);
    u16(4), u16(16), f.write("data", 4), u32(bytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const int16_t s = (i / 50) % 2 ? 2000 : -2000;
        f.write(reinterpret_cast<const char*>(&s), 2);
        f.write(reinterpret_cast<const char*>(&s), 2);
    }
}

TEST(AudioStream, TheMusicStreamsWithAHandleOfItsOwn) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora_stream_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    write_wav((dir / "long.wav").string(), 8);     // over a megabyte: streamed
    write_wav((dir / "short.wav").string(), 0.2);  // held
    platform::PlatformOptions o;
    o.headless = true;
    std::string error;
    auto p = platform::make_platform(o, error);
    ASSERT_TRUE(p) << error;
    auto& audio = p->audio();
    ASSERT_TRUE(audio.load("music", (dir / "long.wav").string()));
    ASSERT_TRUE(audio.load("blip", (dir / "short.wav").string()));

    const int first = audio.play("music", -1, 0, 0.25f);
    ASSERT_GE(first, 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32) << "a quarter of the mixer's full volume";
    const int blip = audio.play("blip", 0, 0, 1);
    ASSERT_GE(blip, 0);
    EXPECT_NE(blip & 63, first & 63) << "the stream is on no mixer channel";

    audio.pause_all();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    audio.resume_all();
    EXPECT_EQ(Mix_PausedMusic(), 0);

    const int again = audio.play("music", -1, 1000, 0.25f);
    ASSERT_GE(again, 0);
    EXPECT_NE(again, first);
    audio.set_volume(first, 1);
    audio.stop(first);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "a handle of an earlier play stops nothing";
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio.set_volume(again, 0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio.stop(again);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    p.reset();
    std::filesystem::remove_all(dir);
}

// No sound device (a desktop without a sound card): the sounds are taken as loaded, so the
// loader goes on to the title, and nothing plays.
TEST(AudioStream, WithoutADeviceTheSoundsAreTakenAndNothingPlays) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const auto dir = std::filesystem::temp_directory_path() / ("velmora_nodevice_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    write_wav((dir / "short.wav").string(), 0.2);
    {
        platform::sdl::SdlAudio audio("no such device");
        EXPECT_TRUE(audio.load("blip", (dir / "short.wav").string()));
        EXPECT_LT(audio.play("blip", 0, 0, 1), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::filesystem::remove_all(dir);
}

}  // namespace
