/*
 * Builds and treats sound offline, in whole buffers: decaying sine partials and noise as sources,
 * two kinds of second-order filter, mixing into a stereo buffer, then effects and level work in
 * place on that buffer. Times come in as seconds and pass through one rounding conversion, so
 * equal times land on equal sample counts. Mono parts are panned and added into the stereo buffer,
 * either cut at its end or wrapped round a loop. The filters and the noise carry state from call
 * to call, so each independent signal needs its own object.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Rounds to the nearest sample. Zero and negative times give 0, so the cast to an unsigned count
// never sees a negative number.
std::size_t samples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles it, so 81 gives 880. Fractional
// notes work for detuning.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }

namespace {
constexpr int kTableSize = 4096;

// The table holds one entry more than a turn needs, so interpolation from the last step, 4095, can
// read its right neighbour without wrapping.
struct SineTable {
    double v[kTableSize + 1];
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i) v[i] = std::sin(kTwoPi * i / kTableSize);
    }
};
const SineTable kSine;
}  // namespace

double table_sin(double turns) {
    // The cast truncates towards zero, so a negative phase leaves a negative fraction: -1.25 gives
    // -0.25, which the next line lifts to 0.75.
    double f = turns - static_cast<double>(static_cast<long long>(turns));
    if (f < 0.0) f += 1.0;
    if (f >= 1.0) f = 0.0;  // a tiny negative phase rounds up to exactly one turn
    double p = f * kTableSize;
    int i = static_cast<int>(p);
    double a = kSine.v[i];
    return a + (kSine.v[i + 1] - a) * (p - i);
}

// Steps the state and scales it to the range -1 to 1. A state of zero would stay zero under these
// shifts, so the state must start non-zero.
double Noise::next() {
    // xorshift32: tiny, fast and the same on every platform.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

// A raised cosine from 0 to 1, level at both ends so fades have no corner: halfway, table_sin(0.5)
// is 0 and the result 0.5. The two early returns also keep a zero len from reaching the division.
double ramp(double t, double len) {
    if (t <= 0.0) return 0.0;
    if (t >= len) return 1.0;
    return 0.5 - 0.5 * table_sin(0.25 + 0.5 * t / len);
}

// Adds a sine by turning the point (re, im) through a fixed angle each sample and shrinking it by
// r, so the loop needs no sine calls. tau is the time in seconds to fall to 1/e; zero or less
// means a steady tone to the end of the buffer.
void add_partial(Mono& m, std::size_t start, double hz, double amp, double tau, double phase) {
    if (hz <= 0.0 || hz >= 0.45 * kRate || start >= m.size()) return;
    double w = kTwoPi * hz / kRate;
    double r = tau > 0.0 ? std::exp(-1.0 / (tau * kRate)) : 1.0;
    double c = std::cos(w) * r, s = std::sin(w) * r;
    double re = std::cos(phase) * amp, im = std::sin(phase) * amp;
    std::size_t end = m.size();
    if (tau > 0.0) {
        // Voices peak near 1, so once a partial is below -80 dB it adds nothing audible.
        double life = tau * std::log(std::max(std::fabs(amp), 1e-4) / 1e-4);
        // With amp 1 and tau 0.5 the life is 0.5 * ln(10000), about 4.6 s. At 1e-4 or below the
        // log is 0 and a single sample is written.
        end = std::min(end, start + samples(life) + 1);
    }
    for (float *p = m.data() + start, *stop = m.data() + end; p < stop; ++p) {
        *p += static_cast<float>(im);
        // The new real part waits in nre because the next line still needs the old one.
        double nre = re * c - im * s;
        im = re * s + im * c;
        re = nre;
    }
}

// The release is counted back from the last sample. In a buffer shorter than both times together
// the two ramps overlap and multiply.
void shape_edges(Mono& m, double attack, double release) {
    std::size_t n = m.size();
    std::size_t a = std::min(n, samples(attack));
    for (std::size_t i = 0; i < a; ++i) m[i] *= static_cast<float>(ramp(static_cast<double>(i) / kRate, attack));
    std::size_t rl = std::min(n, samples(release));
    for (std::size_t i = 0; i < rl; ++i) {
        double t = static_cast<double>(i) / kRate;
        m[n - 1 - i] *= static_cast<float>(ramp(t, release));
    }
}

// Dividing all coefficients by a0 here saves process the division. The gain is 1 at zero
// frequency; hz must lie between 0 and half the rate, and q above 0.
Biquad Biquad::lowpass(double hz, double q) {
    Biquad f;
    double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    f.b0_ = (1.0 - cw) / 2.0 / a0;
    f.b1_ = (1.0 - cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * cw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// The b coefficients sum to zero, so a constant input dies away, while the gain at half the rate
// is 1.
Biquad Biquad::highpass(double hz, double q) {
    Biquad f;
    double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    f.b0_ = (1.0 + cw) / 2.0 / a0;
    f.b1_ = -(1.0 + cw) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * cw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// The gain is 1 at hz whatever the q; a higher q only narrows the band.
Biquad Biquad::bandpass(double hz, double q) {
    Biquad f;
    double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    double a0 = 1.0 + alpha;
    f.b0_ = alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2.0 * cw / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

// Needs the last two inputs and outputs. The older value of each pair must be moved on before the
// newer one is overwritten.
double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The clamp keeps the tangent away from its pole at half the rate. The integrator states are left
// alone, so the cutoff can be changed in the middle of a signal; q must not be zero.
void Svf::set(double hz, double q) {
    hz = std::clamp(hz, 10.0, 0.45 * kRate);
    g_ = std::tan(kPi * hz / kRate);
    k_ = 1.0 / q;
}

void Svf::process(double x) {
    // Trapezoidal form: stays stable while the cutoff moves.
    double a1 = 1.0 / (1.0 + g_ * (g_ + k_));
    double v3 = x - ic2_;
    double v1 = a1 * ic1_ + g_ * a1 * v3;
    double v2 = ic2_ + g_ * v1;
    // The integrators step only after both outputs are solved from their old values. The high
    // output is what remains of x once low and k_ times band are taken away.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    band_ = v1;
    low_ = v2;
    high_ = x - k_ * v1 - v2;
}

namespace {
// Constant-power panning: the squares of the two gains sum to 2 * gain² at every position. The
// sqrt(2) makes the centre pass at plain gain on both sides; hard left gives 1.414 * gain and 0.
void pan_gains(double pan, double gain, double& gl, double& gr) {
    double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    gl = std::cos(a) * gain * std::sqrt(2.0);
    gr = std::sin(a) * gain * std::sqrt(2.0);
}
}  // namespace

void mix(Stereo& out, const Mono& m, double at_seconds, double gain, double pan) {
    double gl, gr;
    pan_gains(pan, gain, gl, gr);
    std::size_t at = samples(at_seconds);
    if (at >= out.size()) return;
    // The check above guarantees at is below the size, so this unsigned subtraction cannot wrap.
    // Whatever runs past the end is dropped.
    std::size_t run = std::min(m.size(), out.size() - at);
    float* l = out.l.data() + at;
    float* r = out.r.data() + at;
    const float* src = m.data();
    float fl = static_cast<float>(gl), fr = static_cast<float>(gr);
    for (std::size_t i = 0; i < run; ++i) {
        l[i] += src[i] * fl;
        r[i] += src[i] * fr;
    }
}

// For loops: what passes the end is added at the start, and a part longer than the loop goes round
// again over itself. out must not be empty, since at is reduced modulo its size.
void mix_wrap(Stereo& out, const Mono& m, std::size_t at, double gain, double pan) {
    double gl, gr;
    pan_gains(pan, gain, gl, gr);
    std::size_t n = out.size();
    const float* src = m.data();
    float fl = static_cast<float>(gl), fr = static_cast<float>(gr);
    // Copy in runs up to the end of the loop, then carry on from its start.
    std::size_t left = m.size(), j = at % n;
    // With a loop of 10, at 8 and 5 samples, the first run takes 2 and the second puts 3 at the
    // start.
    while (left > 0) {
        std::size_t run = std::min(left, n - j);
        float* l = out.l.data() + j;
        float* r = out.r.data() + j;
        for (std::size_t k = run; k > 0; --k) {
            float v = *src++;
            *l++ += v * fl;
            *r++ += v * fr;
        }
        left -= run;
        j = 0;
    }
}

void add(Stereo& out, const Stereo& in, double gain) {
    std::size_t n = std::min(out.size(), in.size());
    float g = static_cast<float>(gain);
    for (int ch = 0; ch < 2; ++ch) {
        float* o = (ch == 0 ? out.l : out.r).data();
        const float* x = (ch == 0 ? in.l : in.r).data();
        for (std::size_t k = n; k > 0; --k) *o++ += *x++ * g;
    }
}

namespace {
// Works in place on a circular buffer of len samples, which must not be zero. A single click of 1
// comes out as -1, then 1 after len samples, 0.5 after twice that, and so on by halves.
void allpass(float* x, std::size_t n, std::size_t len) {
    std::vector<float> buf(len, 0.0f);
    float* b = buf.data();
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float v = b[pos];
        b[pos] = x[i] + v * 0.5f;
        if (++pos == len) pos = 0;
        x[i] = v - x[i];
    }
}

constexpr int kLines = 8;
// Mutually prime lengths, 23 to 50 ms: dense echoes with no common period to ring at.
constexpr std::size_t kLineLen[kLines] = {1009, 1201, 1361, 1523, 1693, 1861, 2029, 2213};
constexpr std::size_t kLineSize = 4096;  // power of two above the longest line: wrap by mask
constexpr std::size_t kMask = kLineSize - 1;
}  // namespace

// Adds the wet signal on top of the dry one already in s. decay is the time in seconds for the
// tail to fall by 60 dB and must be above zero.
void reverb(Stereo& s, const ReverbSettings& set, bool circular) {
    std::size_t n = s.size();
    if (n == 0) return;
    // In a loop the last seconds run through first, so the tail at the seam is already there.
    std::size_t warm = circular ? samples(std::max(3.0, set.decay * 2.5)) : 0;
    std::vector<float> in(warm + n);
    for (std::size_t i = 0; i < warm + n; ++i) {
        // Lines the warm-up up so that i == warm reads sample 0. With n 10 and warm 25, i = 0
        // reads sample 5 and i = 25 reads sample 0.
        std::size_t j = (i + n - warm % n) % n;
        in[i] = (s.l[j] + s.r[j]) * 0.5f;
    }
    // Diffuse the input first so single clicks do not come back as a flutter.
    for (std::size_t len : {142u, 379u, 107u}) allpass(in.data(), in.size(), len);

    // Feedback delay network: eight lines mixed through an 8-point Hadamard matrix. Written out
    // longhand because this loop is much of the music's render time.
    std::vector<float> lines(kLines * kLineSize, 0.0f);
    float *b0 = lines.data(), *b1 = b0 + kLineSize, *b2 = b1 + kLineSize, *b3 = b2 + kLineSize;
    float *b4 = b3 + kLineSize, *b5 = b4 + kLineSize, *b6 = b5 + kLineSize, *b7 = b6 + kLineSize;
    // Each pass through a line costs 60 dB times its length over the decay, so long and short
    // lines die away together: a 50 ms line at a decay of 2 s loses 1.5 dB a pass.
    double g[kLines];
    for (int k = 0; k < kLines; ++k)
        // The decay loss, with the matrix's 1/sqrt(8) folded in.
        g[k] = std::pow(10.0, -3.0 * static_cast<double>(kLineLen[k]) / (set.decay * kRate)) * 0.35355339059327373;
    double z0 = 0, z1 = 0, z2 = 0, z3 = 0, z4 = 0, z5 = 0, z6 = 0, z7 = 0;
    // damp sets a one-pole lowpass in each line's feedback, so high tones fade faster than low
    // ones. The cap keeps e at 0.05 or more, so some signal still passes.
    const double d = std::clamp(set.damp, 0.0, 0.95), e = 1.0 - d;
    const double out_gain = set.wet * 0.6;
    float* l = s.l.data();
    float* r = s.r.data();
    for (std::size_t i = 0; i < warm + n; ++i) {
        std::size_t w = i & kMask;
        // Early on i is less than the line length and the subtraction wraps, but the mask still
        // finds the right slot: 0 - 1009 gives 3087, which still holds zero.
        double y0 = b0[(i - kLineLen[0]) & kMask], y1 = b1[(i - kLineLen[1]) & kMask];
        double y2 = b2[(i - kLineLen[2]) & kMask], y3 = b3[(i - kLineLen[3]) & kMask];
        double y4 = b4[(i - kLineLen[4]) & kMask], y5 = b5[(i - kLineLen[5]) & kMask];
        double y6 = b6[(i - kLineLen[6]) & kMask], y7 = b7[(i - kLineLen[7]) & kMask];
        // Warm-up output is thrown away and only fills the lines. Even lines feed the left and odd
        // lines the right, so the two sides differ.
        if (i >= warm) {
            l[i - warm] += static_cast<float>((y0 + y2 + y4 + y6) * out_gain);
            r[i - warm] += static_cast<float>((y1 + y3 + y5 + y7) * out_gain);
        }
        z0 = y0 * e + z0 * d;
        z1 = y1 * e + z1 * d;
        z2 = y2 * e + z2 * d;
        z3 = y3 * e + z3 * d;
        z4 = y4 * e + z4 * d;
        z5 = y5 * e + z5 * d;
        z6 = y6 * e + z6 * d;
        z7 = y7 * e + z7 * d;
        double a0 = z0 * g[0], a1 = z1 * g[1], a2 = z2 * g[2], a3 = z3 * g[3];
        double a4 = z4 * g[4], a5 = z5 * g[5], a6 = z6 * g[6], a7 = z7 * g[7];
        // Three rounds of sums and differences, the last in the writes below, do the matrix with
        // 24 additions instead of 64 products.
        double c0 = a0 + a1, c1 = a0 - a1, c2 = a2 + a3, c3 = a2 - a3;
        double c4 = a4 + a5, c5 = a4 - a5, c6 = a6 + a7, c7 = a6 - a7;
        double h0 = c0 + c2, h1 = c1 + c3, h2 = c0 - c2, h3 = c1 - c3;
        double h4 = c4 + c6, h5 = c5 + c7, h6 = c4 - c6, h7 = c5 - c7;
        double x = in[i];
        b0[w] = static_cast<float>(h0 + h4 - x);
        b1[w] = static_cast<float>(h1 + h5 + x);
        b2[w] = static_cast<float>(h2 + h6 + x);
        b3[w] = static_cast<float>(h3 + h7 - x);
        b4[w] = static_cast<float>(h0 - h4 + x);
        b5[w] = static_cast<float>(h1 - h5 + x);
        b6[w] = static_cast<float>(h2 - h6 - x);
        b7[w] = static_cast<float>(h3 - h7 + x);
    }
}

// The echoes alternate sides: the mono sum returns on the left after one delay, on the right after
// two at feedback, on the left after three at feedback squared. They die away only while feedback
// is below 1 in size.
void echo(Stereo& s, double delay_s, double feedback, double wet) {
    std::size_t d = std::max<std::size_t>(1, samples(delay_s));
    std::vector<float> bl(d, 0.0f), br(d, 0.0f);
    std::size_t pos = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double dl = bl[pos], dr = br[pos];
        // The input is read before the echo is added to it below, so repeats come back through
        // feedback alone.
        bl[pos] = static_cast<float>((s.l[i] + s.r[i]) * 0.5 + dr * feedback);
        br[pos] = static_cast<float>(dl * feedback);
        s.l[i] += static_cast<float>(dl * wet);
        s.r[i] += static_cast<float>(dr * wet);
        if (++pos == d) pos = 0;
    }
}

// A one-pole highpass with its corner near 15 Hz, starting from silence on each channel.
void highpass_dc(Stereo& s) {
    const double r = 1.0 - kTwoPi * 15.0 / kRate;
    for (Mono* ch : {&s.l, &s.r}) {
        double x1 = 0.0, y1 = 0.0;
        for (float *p = ch->data(), *end = p + ch->size(); p < end; ++p) {
            double y = *p - x1 + r * y1;
            // The input must be kept before the output overwrites it in place.
            x1 = *p;
            y1 = y;
            *p = static_cast<float>(y);
        }
    }
}

// Subtracts one constant per channel, so unlike a filter it has no start-up transient and leaves
// the step between a loop's end and start as it was.
void remove_mean(Stereo& s) {
    for (Mono* ch : {&s.l, &s.r}) {
        if (ch->empty()) continue;
        double sum = 0.0;
        float *begin = ch->data(), *end = begin + ch->size();
        for (const float* p = begin; p < end; ++p) sum += *p;
        float mean = static_cast<float>(sum / static_cast<double>(ch->size()));
        for (float* p = begin; p < end; ++p) *p -= mean;
    }
}

// If the buffer is shorter than the fade, the ramp still runs on the full time, so the first
// sample already starts below full gain.
void fade_out(Stereo& s, double seconds) {
    std::size_t n = s.size(), f = std::min(n, samples(seconds));
    for (std::size_t i = 0; i < f; ++i) {
        // The last sample lands exactly on zero.
        float g = static_cast<float>(ramp(static_cast<double>(i) / kRate, seconds));
        s.l[n - 1 - i] *= g;
        s.r[n - 1 - i] *= g;
    }
}

void fade_in(Stereo& s, double seconds) {
    std::size_t f = std::min(s.size(), samples(seconds));
    for (std::size_t i = 0; i < f; ++i) {
        float g = static_cast<float>(ramp(static_cast<double>(i) / kRate, seconds));
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

// The largest absolute sample over both channels, 0 for an empty buffer.
double peak(const Stereo& s) {
    float p = 0.0f;
    for (const Mono* ch : {&s.l, &s.r})
        for (const float *q = ch->data(), *end = q + ch->size(); q < end; ++q) {
            float a = *q < 0 ? -*q : *q;
            if (a > p) p = a;
        }
    return p;
}

// One gain for both channels keeps the stereo balance: a peak of 0.25 brought to 0 dB multiplies
// everything by 4. Silence is left as it is, since its peak of 0 cannot be divided by.
void normalise(Stereo& s, double peak_db) {
    double p = peak(s);
    if (p <= 0.0) return;
    float g = static_cast<float>(db_to_gain(peak_db) / p);
    for (Mono* ch : {&s.l, &s.r})
        for (float *q = ch->data(), *end = q + ch->size(); q < end; ++q) *q *= g;
}

}  // namespace synth
