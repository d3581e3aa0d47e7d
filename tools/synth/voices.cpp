#include "voices.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
struct Partial {
    double ratio, amp, tau_scale;
};
}  // namespace

Mono bell(double hz, double decay, double bright) {
    // Mostly harmonic with a few stretched partials: a bell, but a soft one.
    const Partial parts[] = {
        {0.5, 0.10, 1.1},
        {1.0, 1.0, 1.0},
        {2.0, 0.40, 0.5},
        {2.76, 0.20 * bright, 0.33},
        {4.07, 0.11 * bright, 0.22},
        {5.43, 0.06 * bright, 0.16},
        {6.79, 0.03 * bright, 0.12},
    };
    Mono m(samples(decay * 4.5), 0.0f);
    for (const auto& p : parts) add_partial(m, 0, hz * p.ratio, p.amp, decay * p.tau_scale);
    // A twin a hair sharp beats slowly against the fundamental: the shimmer of a real bell.
    add_partial(m, 0, hz + 1.3, 0.3, decay * 0.9);
    shape_edges(m, 0.003, decay * 1.5);
    return m;
}

Mono marimba(double hz, double velocity) {
    double tau = std::clamp(0.45 * std::sqrt(220.0 / hz), 0.12, 0.9);
    Mono m(samples(tau * 6.0), 0.0f);
    add_partial(m, 0, hz, 1.0, tau);
    add_partial(m, 0, hz * 4.0, 0.22 * velocity, tau * 0.22);
    add_partial(m, 0, hz * 9.9, 0.05 * velocity, tau * 0.08);
    shape_edges(m, 0.0018, tau * 1.5);
    return m;
}

Mono pluck(double hz, double decay, double bright) {
    Mono m(samples(decay * 4.5), 0.0f);
    const double pos = 0.22;  // where the string is plucked: sets which harmonics sound
    for (int n = 1; n <= 10; ++n) {
        double f = hz * n * (1.0 + 0.0003 * n * n);
        if (f > 12000.0) break;
        double amp = std::fabs(std::sin(n * kPi * pos)) / std::pow(n, 1.4) * std::pow(bright, n - 1);
        add_partial(m, 0, f, amp / 0.64, decay / (1.0 + 0.45 * (n - 1)));
    }
    shape_edges(m, 0.002, decay * 1.2);
    return m;
}

Mono flute(double hz, double held, Noise& noise) {
    const double release = 0.18;
    Mono m(samples(held + release), 0.0f);
    Biquad breath = Biquad::bandpass(std::min(hz * 2.0, 9000.0), 1.5);
    double phase = 0.0, chiff = 0.12;
    const double chiff_fall = std::exp(-1.0 / (0.03 * kRate));
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib_depth = 0.0035 * ramp(t - 0.15, 0.35);
        double f = hz * (1.0 + vib_depth * table_sin(5.2 * t));
        phase += f / kRate;
        if (phase >= 1.0) phase -= 1.0;
        // Upper harmonics from the fundamental's sine and cosine: two lookups instead of four.
        double sn = table_sin(phase), cs = table_sin(phase + 0.25);
        double s2 = 2.0 * sn * cs, c2 = 1.0 - 2.0 * sn * sn;
        double s3 = sn * (3.0 - 4.0 * sn * sn), s4 = 2.0 * s2 * c2;
        double tone = sn + 0.22 * s2 + 0.08 * s3 + 0.03 * s4;
        chiff *= chiff_fall;
        double air = breath.process(noise.next()) * (0.05 + chiff);
        double env = ramp(t, 0.07) * (1.0 - 0.12 * std::min(1.0, t / 2.0));
        if (t > held) env *= 1.0 - ramp(t - held, release);
        m[i] = static_cast<float>((tone + air * 4.0) * env);
    }
    shape_edges(m, 0.002, 0.01);
    return m;
}

Mono pad(double hz, double held, double detune_cents) {
    const double attack = 0.4, release = 0.9;
    Mono m(samples(held + release), 0.0f);
    double f = hz * std::pow(2.0, detune_cents / 1200.0);
    const double amps[] = {1.0, 0.28, 0.1};
    for (int h = 0; h < 3; ++h) add_partial(m, 0, f * (h + 1), amps[h], 0.0);
    std::size_t hs = samples(held);
    // Only the swell and the fade need a gain; the held part is left as rendered.
    for (std::size_t i = 0, a = std::min(m.size(), samples(attack)); i < a; ++i)
        m[i] *= static_cast<float>(ramp(static_cast<double>(i) / kRate, attack));
    for (std::size_t i = hs; i < m.size(); ++i)
        m[i] *= static_cast<float>(1.0 - ramp(static_cast<double>(i - hs) / kRate, release));
    return m;
}

Mono bass(double hz, double held) {
    const double release = 0.12;
    Mono m(samples(held + release), 0.0f);
    add_partial(m, 0, hz, 1.0, 1.1);
    add_partial(m, 0, hz * 2.0, 0.3, 0.45);
    add_partial(m, 0, hz * 3.0, 0.1, 0.25);
    std::size_t h = samples(held);
    for (std::size_t i = h; i < m.size(); ++i)
        m[i] *= static_cast<float>(1.0 - ramp(static_cast<double>(i - h) / kRate, release));
    shape_edges(m, 0.006, 0.005);
    return m;
}

Mono kick() {
    Mono m(samples(0.4), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += (48.0 + 75.0 * std::exp(-t / 0.025)) / kRate;
        m[i] = static_cast<float>(table_sin(phase) * std::exp(-t / 0.16));
    }
    shape_edges(m, 0.001, 0.05);
    return m;
}

Mono shaker(Noise& noise, double velocity) {
    Mono m(samples(0.09), 0.0f);
    Biquad hp = Biquad::highpass(6000.0, 0.7);
    Biquad lp = Biquad::lowpass(12000.0, 0.7);
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = ramp(t, 0.006) * std::exp(-t / 0.022);
        m[i] = static_cast<float>(lp.process(hp.process(noise.next())) * env * velocity);
    }
    shape_edges(m, 0.001, 0.02);
    return m;
}

Mono wood(double hz, double length, Noise& noise) {
    Mono m(samples(length), 0.0f);
    double tau = length / 5.0;
    add_partial(m, 0, hz, 1.0, tau);
    add_partial(m, 0, hz * 2.71, 0.4, tau * 0.35);
    add_partial(m, 0, hz * 4.9, 0.12, tau * 0.18);
    Biquad bp = Biquad::bandpass(std::min(hz * 3.0, 9000.0), 1.5);
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        m[i] += static_cast<float>(bp.process(noise.next()) * 0.5 * std::exp(-t / 0.003));
    }
    shape_edges(m, 0.0007, length * 0.3);
    return m;
}

Mono swish(Noise& noise, double length, double from_hz, double to_hz, double q, double peak_at) {
    Mono m(samples(length), 0.0f);
    Svf f;
    double rise = length * peak_at, fall = length - rise;
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / length;
        f.set(from_hz * std::pow(to_hz / from_hz, u), q);
        f.process(noise.next());
        double env = t < rise ? ramp(t, rise) : 1.0 - ramp(t - rise, fall);
        m[i] = static_cast<float>(f.band() * env);
    }
    return m;
}

Mono glint(double hz) {
    Mono m(samples(0.5), 0.0f);
    add_partial(m, 0, hz, 1.0, 0.09);
    add_partial(m, 0, hz * 2.01, 0.25, 0.04);
    shape_edges(m, 0.001, 0.15);
    return m;
}

Mono coin(double hz, Noise& noise) {
    // A struck disc: a handful of inharmonic modes that die away at different rates.
    const Partial parts[] = {
        {1.0, 1.0, 1.0}, {1.59, 0.55, 0.75}, {2.14, 0.35, 0.5}, {2.65, 0.2, 0.38}, {3.23, 0.1, 0.28}};
    Mono m(samples(0.6), 0.0f);
    for (const auto& p : parts) add_partial(m, 0, hz * p.ratio, p.amp, 0.22 * p.tau_scale);
    Biquad bp = Biquad::bandpass(7000.0, 1.2);
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        m[i] += static_cast<float>(bp.process(noise.next()) * 0.6 * std::exp(-t / 0.002));
    }
    shape_edges(m, 0.0006, 0.2);
    return m;
}

}  // namespace synth
