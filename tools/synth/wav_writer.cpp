#include "wav_writer.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace synth {

namespace {
// Byte by byte, so the file is little-endian whatever the host is.
unsigned char* put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>(v >> 8);
    return p + 2;
}
unsigned char* put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
    return p + 4;
}
unsigned char* put_tag(unsigned char* p, const char* tag) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(tag[i]);
    return p + 4;
}

std::uint16_t to_pcm(float v) {
    double x = v * 32767.0;
    x = x > 32767.0 ? 32767.0 : x < -32767.0 ? -32767.0 : x;
    long q = static_cast<long>(x < 0 ? x - 0.5 : x + 0.5);
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(q));
}
}  // namespace

bool write_wav(const std::string& path, const Stereo& s) {
    const std::uint32_t channels = 2, bits = 16;
    const std::uint32_t block = channels * bits / 8;
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(s.size()) * block;
    std::vector<unsigned char> bytes(44 + data_bytes);
    unsigned char* p = bytes.data();
    p = put_tag(p, "RIFF");
    p = put32(p, 36 + data_bytes);
    p = put_tag(p, "WAVE");
    p = put_tag(p, "fmt ");
    p = put32(p, 16);
    p = put16(p, 1);  // PCM
    p = put16(p, static_cast<std::uint16_t>(channels));
    p = put32(p, kRate);
    p = put32(p, kRate * block);
    p = put16(p, static_cast<std::uint16_t>(block));
    p = put16(p, static_cast<std::uint16_t>(bits));
    p = put_tag(p, "data");
    p = put32(p, data_bytes);
    const float* l = s.l.data();
    const float* r = s.r.data();
    for (std::size_t i = 0; i < s.size(); ++i) {
        p = put16(p, to_pcm(l[i]));
        p = put16(p, to_pcm(r[i]));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    return !f.fail();
}

}  // namespace synth
