#pragma once
// Signal building blocks shared by the voices, the effects and the music.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
    Stereo() = default;
    explicit Stereo(std::size_t n) : l(n, 0.0f), r(n, 0.0f) {}
    std::size_t size() const { return l.size(); }
};

std::size_t samples(double seconds);
double midi_hz(double note);
double db_to_gain(double db);

// Cheap sine from a table; phase in turns (1.0 = one cycle).
double table_sin(double turns);

// Deterministic white noise in [-1, 1]; every sound owns its seed so output never changes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    double next();
    double range(double lo, double hi) { return lo + (hi - lo) * (0.5 + 0.5 * next()); }

private:
    std::uint32_t state_;
};

// Raised-cosine ramp from 0 to 1 over `len` seconds: no corner, so no click.
double ramp(double t, double len);

// Exponentially decaying sine added from `start`; a rotating phasor, so no per-sample sin().
void add_partial(Mono& m, std::size_t start, double hz, double amp, double tau, double phase = 0.0);

// Multiplies in a smooth attack at the start and a smooth fade over the last `release` seconds.
void shape_edges(Mono& m, double attack, double release);

// Second-order filter (RBJ cookbook); fixed coefficients.
class Biquad {
public:
    static Biquad lowpass(double hz, double q = 0.707);
    static Biquad highpass(double hz, double q = 0.707);
    static Biquad bandpass(double hz, double q);
    double process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// State-variable filter whose cutoff may move every sample (for swishes and sweeps).
class Svf {
public:
    void set(double hz, double q);
    double low() const { return low_; }
    double band() const { return band_; }
    double high() const { return high_; }
    void process(double x);

private:
    double g_ = 0, k_ = 1, ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0, high_ = 0;
};

// Equal-power pan: -1 left, 0 centre, 1 right.
void mix(Stereo& out, const Mono& m, double at_seconds, double gain, double pan);
// The same into a loop: whatever runs past the end comes back in at the start.
void mix_wrap(Stereo& out, const Mono& m, std::size_t at, double gain, double pan);
void add(Stereo& out, const Stereo& in, double gain);

struct ReverbSettings {
    double decay = 1.2;  // seconds for the tail to fall 60 dB
    double damp = 0.4;   // high-frequency loss in the tail, 0..1
    double wet = 0.25;
};
// A small room. In circular mode the end of the buffer feeds the start first, so a loop's
// tail flows over its seam.
void reverb(Stereo& s, const ReverbSettings& set, bool circular = false);

// Feedback echo with the repeats alternating sides.
void echo(Stereo& s, double delay_s, double feedback, double wet);

void highpass_dc(Stereo& s);  // one-shots: gentle high-pass at ~15 Hz
void remove_mean(Stereo& s);  // loops: a periodic signal's DC is exactly its mean
void fade_out(Stereo& s, double seconds);
void fade_in(Stereo& s, double seconds);
double peak(const Stereo& s);
void normalise(Stereo& s, double peak_db);

}  // namespace synth
