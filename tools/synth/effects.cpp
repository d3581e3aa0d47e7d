/*
 * Builds the game's sound effects from code and lists them with their mastering limits. A typical
 * recipe allocates a stereo buffer, renders mono voices, mixes them in at a time, gain and pan,
 * then runs reverb last so one room covers the whole mix. Noise generators are created inside each
 * call with fixed seeds, so recipes can render on parallel threads. Gains only set the balance
 * within a sound, because mastering normalises the peak. Buffer lengths matter more: mastering
 * rejects a length outside the listed range, and a one-shot whose tail is not 30 dB below peak
 * just before the closing fade.
 */
#include "effects.h"

#include "voices.h"

#include <cmath>

namespace synth {

namespace {

// Pentatonic run used by sparkles, so every glimmer stays in the same key as the music.
constexpr int kPenta[] = {0, 2, 4, 7, 9};

// Splits the step into whole octaves of five notes plus a position in the scale: base 72 with step
// 7 gives 72 + 12 + 4 = 88. The step must not be negative, because the remainder would then index
// before the table.
double penta_note(int base, int step) {
    int octave = step / 5;
    return base + 12 * octave + kPenta[step % 5];
}

// The size only sets the decay time: the default 0.75 gives a 1.0 s tail, and 0.15 gives 0.4 s. A
// longer tail needs a longer buffer to die away in.
ReverbSettings room(double wet, double size = 0.75) {
    ReverbSettings r;
    r.wet = wet;
    r.decay = 0.25 + 1.0 * size;
    r.damp = 0.5;
    return r;
}

// A pinch of high glints scattered after `from` seconds; pitches from the pentatonic scale.
void sparkle(Stereo& out, Noise& rnd, double from, double to, int count, int base, double gain) {
    for (int i = 0; i < count; ++i) {
        // Runs from 0 at the first glint to 1 at the last; a single glint gets 0, which avoids
        // dividing by zero.
        double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The jitter can place a glint up to 15 ms before the requested start, so callers pass a
        // start later than that to keep the time positive.
        double t = from + (to - from) * u + rnd.range(-0.015, 0.015);
        int step = static_cast<int>(rnd.range(0.0, 6.99));  // about an octave and a half: bright, not shrill
        // The gain falls in a straight line to 40% at the last glint, so the scatter thins out.
        mix(out, glint(midi_hz(penta_note(base, step))), t, gain * (1.0 - 0.6 * u), rnd.range(-0.7, 0.7));
    }
}

// Extra damping laid over a voice: a hand on the bar.
Mono damped(Mono m, double tau) {
    // Multiplying by a constant factor per sample gives an exponential decay without calling exp()
    // in the loop: after tau seconds the gain has fallen to 1/e, about 0.37. This comes on top of
    // the voice's own decay, and tau must be above zero.
    double g = 1.0, k = std::exp(-1.0 / (tau * kRate));
    for (float& v : m) {
        v = static_cast<float>(v * g);
        g *= k;
    }
    return m;
}

// Short pitch-falling sine: the body of thumps and booms.
Mono thump(double from_hz, double to_hz, double tau, double length) {
    Mono m(samples(length), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Adding up frequency over sample rate keeps the phase continuous while the pitch moves;
        // computing it as frequency times time would bend the glide. The pitch settles twice as
        // fast as the loudness: for 170 to 75 Hz with tau 0.07, it is down to about 110 Hz after
        // 35 ms.
        phase += (to_hz + (from_hz - to_hz) * std::exp(-t / (tau * 0.5))) / kRate;
        m[i] = static_cast<float>(table_sin(phase) * std::exp(-t / tau));
    }
    shape_edges(m, 0.001, length * 0.3);
    return m;
}

// Bubble-like pop: a quick upward glide.
Mono pop(double from_hz, double to_hz, double length) {
    Mono m(samples(length), 0.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / length;
        // The glide is even in musical interval, and the square root puts most of it early: a
        // quarter of the way through, a pop from 500 to 900 Hz has covered half the interval and
        // is at about 671 Hz. Both frequencies must be above zero for the ratio and the power to
        // work.
        phase += from_hz * std::pow(to_hz / from_hz, std::sqrt(u)) / kRate;
        m[i] = static_cast<float>(table_sin(phase) * std::exp(-t / (length * 0.3)));
    }
    shape_edges(m, 0.001, length * 0.3);
    return m;
}

Stereo sound_button() {
    Stereo s(samples(0.3));
    Noise n(101);
    mix(s, wood(640.0, 0.12, n), 0.0, 1.0, 0.0);
    mix(s, pop(500.0, 900.0, 0.04), 0.0, 0.35, 0.0);
    reverb(s, room(0.05, 0.15));
    return s;
}

Stereo sound_popup_text() {
    Stereo s(samples(1.3));
    const double notes[] = {76, 79, 84};
    for (int i = 0; i < 3; ++i) {
        // Each note enters 70 ms after the previous one and moves from left to right, with a
        // marimba an octave below giving it body in the centre.
        mix(s, bell(midi_hz(notes[i]), 0.32, 0.6), 0.07 * i, 0.55, -0.3 + 0.3 * i);
        mix(s, marimba(midi_hz(notes[i] - 12), 0.6), 0.07 * i, 0.25, 0.0);
    }
    reverb(s, room(0.32));
    return s;
}

Stereo sound_popup_surprise() {
    Stereo s(samples(1.5));
    Noise n(303);
    // Nine steps climb from note 72 to 91 in 36 ms strides while the pan crosses from -0.6 to 0.6;
    // the last starts at 0.288 s, just ahead of the closing bell at 0.33 s.
    for (int i = 0; i < 9; ++i) {
        double t = 0.036 * i;
        mix(s, bell(midi_hz(penta_note(72, i)), 0.16 + 0.02 * i, 0.8), t, 0.35, -0.6 + 0.15 * i);
    }
    mix(s, bell(midi_hz(96), 0.35, 0.7), 0.33, 0.3, 0.2);
    mix(s, swish(n, 0.55, 1200.0, 7000.0, 1.4, 0.6), 0.0, 0.25, 0.0);
    sparkle(s, n, 0.32, 0.85, 7, 88, 0.16);
    // Echo comes before reverb so that the repeats sit in the same room as the notes that caused
    // them.
    echo(s, 0.11, 0.3, 0.25);
    reverb(s, room(0.3));
    return s;
}

Stereo sound_popup_score() {
    Stereo s(samples(1.5));
    // Short-short-long, the shape of a fanfare.
    mix(s, bell(midi_hz(79), 0.12, 1.1), 0.0, 0.45, -0.2);
    mix(s, bell(midi_hz(79), 0.12, 1.1), 0.11, 0.45, 0.2);
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        // The pan follows the pitch, from -0.5 for note 72 to 0.5 for note 84, and the top note is
        // louder so it leads the chord.
        mix(s, bell(midi_hz(note), 0.5, 1.1), 0.22, note == 84.0 ? 0.5 : 0.28, (note - 78.0) / 12.0);
        mix(s, pluck(midi_hz(note - 12), 0.35, 0.9), 0.22, 0.22, 0.0);
    }
    mix(s, bell(midi_hz(88), 0.4, 0.9), 0.30, 0.25, 0.3);
    Noise n(404);
    sparkle(s, n, 0.3, 0.9, 5, 91, 0.1);
    reverb(s, room(0.28));
    return s;
}

Stereo sound_level_locked() {
    Stereo s(samples(0.6));
    Noise n(505);
    mix(s, thump(170.0, 75.0, 0.07, 0.3), 0.0, 0.8, 0.0);
    mix(s, wood(210.0, 0.16, n), 0.0, 0.5, 0.0);
    // Falling minor third, muted: "not yet", without scolding.
    Mono a = damped(marimba(midi_hz(58), 0.4), 0.07), b = damped(marimba(midi_hz(55), 0.4), 0.1);
    mix(s, a, 0.0, 0.5, -0.1);
    mix(s, b, 0.13, 0.55, 0.1);
    // A filter remembers its past samples, so each side needs its own; sharing one would leak left
    // into right. The muffling happens before the reverb, so the room only hears the dulled sound.
    Biquad lpl = Biquad::lowpass(1100.0), lpr = Biquad::lowpass(1100.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s.l[i] = static_cast<float>(lpl.process(s.l[i]));
        s.r[i] = static_cast<float>(lpr.process(s.r[i]));
    }
    reverb(s, room(0.08, 0.2));
    return s;
}

Stereo sound_level_unlocked() {
    Stereo s(samples(1.4));
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        // The pan step of 0.27 spreads the four plucks almost evenly, from -0.4 to 0.41.
        mix(s, pluck(midi_hz(notes[i]), 0.32, 0.9), 0.075 * i, 0.45, -0.4 + 0.27 * i);
        mix(s, damped(marimba(midi_hz(notes[i] - 12), 0.5), 0.3), 0.075 * i, 0.2, 0.0);
    }
    mix(s, bell(midi_hz(88), 0.45, 0.8), 0.3, 0.4, 0.25);
    Noise n(606);
    sparkle(s, n, 0.35, 0.8, 4, 91, 0.1);
    reverb(s, room(0.3));
    return s;
}

// Five dings climbing the pentatonic scale: a row of stars plays a little tune.
Stereo star(int index) {
    Stereo s(samples(1.3));
    // Indices 0 to 4 give notes 79, 81, 83, 86 and 88. The pan moves with them from -0.4 to 0.4,
    // and the faint octave above is placed on the opposite side.
    double note = penta_note(79, index);
    double pan = -0.4 + 0.2 * index;
    mix(s, bell(midi_hz(note), 0.42, 0.9), 0.0, 0.6, pan);
    mix(s, bell(midi_hz(note + 12), 0.2, 0.5), 0.0, 0.12, -pan);
    mix(s, marimba(midi_hz(note - 12), 0.5), 0.0, 0.2, 0.0);
    reverb(s, room(0.26));
    return s;
}
// The sound list stores plain function pointers that take no arguments, so each star index needs a
// function of its own.
Stereo sound_star_appears() { return star(0); }
Stereo sound_star_appears2() { return star(1); }
Stereo sound_star_appears3() { return star(2); }
Stereo sound_star_appears4() { return star(3); }
Stereo sound_star_appears5() { return star(4); }

Stereo sound_money_earned() {
    Stereo s(samples(1.0));
    Noise n(707);
    const double times[] = {0.0, 0.07, 0.13, 0.22};
    const double hz[] = {2100.0, 2500.0, 2300.0, 2800.0};
    const double pans[] = {-0.4, 0.35, -0.1, 0.45};
    for (int i = 0; i < 4; ++i) mix(s, coin(hz[i], n), times[i], 0.4, pans[i]);
    mix(s, bell(midi_hz(91), 0.3, 0.6), 0.24, 0.25, 0.0);
    reverb(s, room(0.18, 0.6));
    return s;
}

Stereo sound_item_found() {
    Stereo s(samples(1.3));
    Noise n(808);
    mix(s, bell(midi_hz(88), 0.34, 1.0), 0.0, 0.55, -0.1);
    mix(s, bell(midi_hz(95), 0.3, 0.8), 0.06, 0.4, 0.15);
    mix(s, pop(700.0, 1600.0, 0.05), 0.0, 0.2, 0.0);
    sparkle(s, n, 0.09, 0.55, 7, 91, 0.14);
    reverb(s, room(0.3));
    return s;
}

Stereo sound_hint() {
    Stereo s(samples(1.5));
    Noise n(909);
    // The two sides use slightly different sweeps, and the right one starts 20 ms late; that
    // difference is what makes the swish wide instead of a single sound in the middle.
    Mono wl = swish(n, 0.9, 350.0, 3200.0, 1.1, 0.45);
    Mono wr = swish(n, 0.9, 330.0, 3400.0, 1.1, 0.5);
    mix(s, wl, 0.0, 0.7, -0.8);
    mix(s, wr, 0.02, 0.7, 0.8);
    for (int i = 0; i < 5; ++i)
        mix(s, bell(midi_hz(penta_note(93, i)), 0.18, 0.5), 0.22 + 0.08 * i, 0.16, -0.5 + 0.25 * i);
    sparkle(s, n, 0.4, 0.9, 4, 93, 0.08);
    reverb(s, room(0.38, 0.85));
    return s;
}

Stereo sound_hint_flashlight() {
    Stereo s(samples(1.25));
    Noise n(1010);
    mix(s, wood(2300.0, 0.05, n), 0.0, 0.5, 0.0);
    mix(s, wood(420.0, 0.09, n), 0.005, 0.4, 0.0);
    // Mains-like hum that rises as it powers up, then settles.
    Mono hum(samples(1.0), 0.0f);
    Biquad lp = Biquad::lowpass(1400.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < hum.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += (92.0 + 28.0 * ramp(t, 0.3)) / kRate;
        // All five harmonics are multiples of one phase, so they stay locked together while the
        // pitch rises from 92 to 120 Hz.
        double x = table_sin(phase) + 0.5 * table_sin(2 * phase) + 0.25 * table_sin(3 * phase) +
                   0.12 * table_sin(4 * phase) + 0.06 * table_sin(5 * phase);
        // The second ramp starts at 0.45 s and is complete at 1.0 s, exactly the length of the
        // hum, so the hum ends at zero without further edge shaping. This relies on ramp giving 0
        // for times before its start.
        double env = ramp(t, 0.12) * (1.0 - ramp(t - 0.45, 0.55));
        hum[i] = static_cast<float>(lp.process(x) * env);
    }
    mix(s, hum, 0.03, 0.3, 0.0);
    // Taking every second scale step gives notes 96, 100, 105 and 110.
    for (int i = 0; i < 4; ++i) mix(s, glint(midi_hz(penta_note(96, i * 2))), 0.12 + 0.07 * i, 0.14, -0.45 + 0.3 * i);
    reverb(s, room(0.22));
    return s;
}

Stereo sound_wheel() {
    // The strip slows at a steady rate, so clicks spread out like a real wheel coming to rest.
    const double stop = 8.0, start_rate = 22.0;
    // With the speed falling evenly to zero, the number of clicks is the area of a triangle: 22
    // per second times 8 s, halved, is 88.
    int clicks = static_cast<int>(start_rate * stop / 2.0);
    // Solves the slowing motion for the moment click k passes. Click 0 falls at 0 s, click 44 at
    // about 2.34 s and click 87 at about 7.15 s. An index above 88 would take the square root of a
    // negative number.
    auto click_time = [&](int k) { return stop * (1.0 - std::sqrt(1.0 - 2.0 * k / (start_rate * stop))); };
    // The ding lands as the last notch settles, not when the motion's maths reaches zero.
    const double ding = click_time(clicks - 1) + 0.3;
    // The ding falls at about 7.45 s, so the buffer is about 8.75 s long. Changing the stop time
    // or rate moves this, and the list entry only accepts 7 to 10 s.
    Stereo s(samples(ding + 1.3));
    Noise n(1111);
    for (int k = 0; k < clicks; ++k) {
        double t = click_time(k);
        double slow = t / stop;
        double hz = 2300.0 + n.range(-120.0, 120.0) - 500.0 * slow;
        mix(s, wood(hz, 0.035, n), t, 0.35 + 0.25 * slow, n.range(-0.15, 0.15));
    }
    Mono whirr(samples(stop), 0.0f);
    Biquad bp = Biquad::bandpass(900.0, 0.8);
    for (std::size_t i = 0; i < whirr.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double speed = 1.0 - t / stop;
        // The squared speed reaches zero at the stop time, so the noise bed fades out by itself
        // along with the wheel.
        whirr[i] = static_cast<float>(bp.process(n.next()) * speed * speed * ramp(t, 0.15));
    }
    mix(s, whirr, 0.0, 0.12, 0.0);
    mix(s, bell(midi_hz(84), 0.3, 0.8), ding, 0.55, 0.0);
    mix(s, bell(midi_hz(91), 0.25, 0.6), ding + 0.05, 0.3, 0.2);
    reverb(s, room(0.15, 0.6));
    return s;
}

Stereo chain_shoot() {
    Stereo s(samples(0.28));
    Noise n(1212);
    mix(s, swish(n, 0.17, 2600.0, 450.0, 0.9, 0.12), 0.0, 0.9, 0.0);
    mix(s, thump(230.0, 90.0, 0.045, 0.2), 0.0, 0.6, 0.0);
    reverb(s, room(0.08, 0.4));
    return s;
}

Stereo chain_hit() {
    Stereo s(samples(0.16));
    Noise n(1313);
    Mono m(samples(0.16), 0.0f);
    // The frequencies are not multiples of one another, which gives a hard clack instead of a
    // note, and the higher partials die sooner, as they do in a struck object.
    add_partial(m, 0, 1900.0, 1.0, 0.012);
    add_partial(m, 0, 3150.0, 0.6, 0.008);
    add_partial(m, 0, 4700.0, 0.3, 0.005);
    add_partial(m, 0, 620.0, 0.4, 0.02);
    shape_edges(m, 0.0005, 0.04);
    mix(s, m, 0.0, 0.8, 0.0);
    mix(s, wood(1200.0, 0.05, n), 0.0, 0.3, 0.0);
    reverb(s, room(0.06, 0.3));
    return s;
}

Stereo chain_match() {
    Stereo s(samples(0.85));
    mix(s, pop(400.0, 1200.0, 0.05), 0.0, 0.5, 0.0);
    mix(s, bell(midi_hz(91), 0.24, 0.8), 0.03, 0.45, 0.15);
    mix(s, bell(midi_hz(88), 0.24, 0.6), 0.03, 0.25, -0.15);
    reverb(s, room(0.24));
    return s;
}

Stereo chain_combo() {
    Stereo s(samples(1.05));
    Noise n(1414);
    mix(s, pop(450.0, 1500.0, 0.05), 0.0, 0.45, 0.0);
    mix(s, bell(midi_hz(84), 0.32, 1.1), 0.02, 0.4, -0.2);
    mix(s, bell(midi_hz(91), 0.32, 1.1), 0.02, 0.35, 0.2);
    mix(s, bell(midi_hz(100), 0.26, 0.8), 0.09, 0.3, 0.0);
    sparkle(s, n, 0.12, 0.5, 5, 93, 0.1);
    reverb(s, room(0.3));
    return s;
}

Stereo chain_roll() {
    // Rendered as a circle: every filter runs twice round and keeps only the second pass, and every
    // modulation has a whole number of cycles in the loop.
    const std::size_t len = samples(1.5);
    // Taken from the real sample count, so that whole numbers of cycles still fit if the length
    // was rounded.
    const double loop_s = static_cast<double>(len) / kRate;
    Stereo s(len);
    Noise n(1515);
    Mono white(len);
    // The noise is stored instead of drawn on the fly because both passes and both channels must
    // read the same samples; fresh noise in the second pass would break the seam.
    for (auto& v : white) v = static_cast<float>(n.next());
    for (int ch = 0; ch < 2; ++ch) {
        Mono& out = ch == 0 ? s.l : s.r;
        Biquad lp1 = Biquad::lowpass(180.0, 0.8), lp2 = Biquad::lowpass(180.0, 0.8);
        double brown = 0.0;
        // The first pass only warms up the running sum and the filters. The second then starts
        // from the state left by the end of the loop, so its first sample follows on from its
        // last. One pass is enough, since the sum forgets its past with a time constant of about
        // 200 samples against a loop of some 66,000.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < len; ++i) {
                // The right channel reads the same noise half a loop later: width without a second seed.
                std::size_t j = ch == 0 ? i : (i + len / 2) % len;
                brown = brown * 0.995 + white[j] * 0.1;
                double v = lp2.process(lp1.process(brown));
                if (pass == 1) out[i] = static_cast<float>(v);
            }
        }
    }
    for (std::size_t i = 0; i < len; ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / loop_s;
        // Six cycles per 1.5 s loop is a 4 Hz swell between 0.5 and 1.0. The hum's 82 and 164
        // cycles are about 55 and 109 Hz. Keep these counts whole, or the loop will jump at its
        // seam.
        double wobble = 0.75 + 0.25 * std::sin(kTwoPi * 6.0 * u);
        double hum = 0.35 * std::sin(kTwoPi * 82.0 * u) + 0.12 * std::sin(kTwoPi * 164.0 * u);
        s.l[i] = static_cast<float>((s.l[i] * 3.0 + hum) * wobble);
        s.r[i] = static_cast<float>((s.r[i] * 3.0 + hum) * wobble);
    }
    // Soft knocks as the balls roll over the track's joints.
    for (int k = 0; k < 12; ++k) {
        Mono knock = thump(140.0, 70.0, 0.03, 0.12);
        // Knocks fall every 0.125 s, delayed by 0, 10 or 20 ms in turn so they do not sound
        // mechanical. The last one starts close enough to the end that its tail runs over, which
        // is why it is mixed with wrapping.
        mix_wrap(s, knock, len * k / 12 + samples(0.01) * (k % 3), 0.25, k % 2 ? 0.3 : -0.3);
    }
    // No reverb is applied; one added here would have to run in circular mode to carry its tail
    // over the seam.
    return s;
}

Stereo chain_lose() {
    Stereo s(samples(1.5));
    Noise n(1616);
    const double notes[] = {67, 65, 63, 60};
    for (int i = 0; i < 4; ++i) {
        // The final note is held longer and starts at 0.6 s, the same moment as the low minor
        // chord plucked below.
        double held = i == 3 ? 0.4 : 0.16;
        mix(s, flute(midi_hz(notes[i]), held, n), 0.2 * i, 0.5, 0.0);
        mix(s, damped(marimba(midi_hz(notes[i] - 12), 0.5), 0.2), 0.2 * i, 0.2, 0.0);
    }
    for (double note : {48.0, 55.0, 63.0}) mix(s, pluck(midi_hz(note), 0.22, 0.7), 0.6, 0.2, (note - 55.0) / 20.0);
    reverb(s, room(0.25, 0.45));
    return s;
}

Stereo chain_win() {
    Stereo s(samples(1.5));
    Noise n(1717);
    const double run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        mix(s, bell(midi_hz(run[i]), 0.14, 1.0), 0.09 * i, 0.45, -0.3 + 0.3 * i);
        mix(s, pluck(midi_hz(run[i] - 12), 0.2, 0.9), 0.09 * i, 0.25, 0.0);
    }
    for (double note : {72.0, 76.0, 79.0, 84.0, 88.0}) {
        // The chord lands at 0.27 s, the next beat of the 90 ms run before it. Pan follows pitch
        // from about -0.67 to 0.67, and the two highest notes are louder.
        mix(s, bell(midi_hz(note), 0.5, 1.0), 0.27, note >= 84.0 ? 0.4 : 0.25, (note - 80.0) / 12.0);
        mix(s, pluck(midi_hz(note - 12), 0.45, 0.9), 0.27, 0.18, 0.0);
    }
    sparkle(s, n, 0.35, 1.0, 8, 91, 0.12);
    echo(s, 0.13, 0.25, 0.2);
    reverb(s, room(0.3));
    return s;
}

Stereo chain_explosion() {
    Stereo s(samples(1.4));
    Noise n(1818);
    Mono boom(samples(1.0), 0.0f);
    Svf f;
    for (std::size_t i = 0; i < boom.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The cutoff is set before each sample is processed, sliding from 1250 Hz towards 150 Hz;
        // after 80 ms it is at about 555 Hz. It closes faster than the loudness decays, so the
        // bright crack gives way to a dark rumble.
        f.set(150.0 + 1100.0 * std::exp(-t / 0.08), 0.7);
        f.process(n.next());
        boom[i] = static_cast<float>(f.low() * ramp(t, 0.006) * std::exp(-t / 0.22));
    }
    shape_edges(boom, 0.001, 0.3);
    mix(s, boom, 0.0, 1.0, 0.0);
    mix(s, thump(90.0, 42.0, 0.25, 0.9), 0.0, 0.7, 0.0);
    // The glints draw from the same generator as the boom, so changing the boom's length also
    // changes where they fall.
    sparkle(s, n, 0.08, 0.7, 9, 91, 0.12);
    reverb(s, room(0.3));
    return s;
}

// The final bonus plays its clears and contacts from 100 ms into the sound: each keeps a quiet
// breath in front so the strike itself lands on the start.
constexpr double kLeadIn = 0.1;

Stereo chain_collision() {
    // The lead-in is added to the length, leaving the full 0.45 s for the strike and its tail.
    Stereo s(samples(kLeadIn + 0.45));
    Noise n(1919);
    mix(s, wood(1500.0, 0.04, n), kLeadIn, 0.5, 0.0);
    mix(s, thump(320.0, 160.0, 0.02, 0.08), kLeadIn, 0.45, 0.0);
    reverb(s, room(0.12, 0.3));
    return s;
}

// Clears by combo count: each step of a chain reaction rings a tone higher.
template <int N>
Stereo chain_clear() {
    Stereo s(samples(kLeadIn + 0.9));
    // Counts 1 to 5 give notes 77, 80, 83, 86 and 89, each with a fifth above it, and the pop's
    // range rises too. The count is a template parameter so that each version is a plain function
    // the list can point to.
    const double note = 74 + 3 * N;
    mix(s, pop(380.0 + 60.0 * N, 1100.0 + 150.0 * N, 0.04), kLeadIn, 0.45, 0.0);
    mix(s, bell(midi_hz(note), 0.2, 0.8), kLeadIn + 0.01, 0.4, -0.15);
    mix(s, bell(midi_hz(note + 7), 0.16, 0.6), kLeadIn + 0.01, 0.2, 0.15);
    reverb(s, room(0.22));
    return s;
}

// One flare of the victory run: short and bright, so a run of them every 80 ms stays clean.
Stereo chain_end_flare() {
    Stereo s(samples(0.6));
    Noise n(2020);
    mix(s, pop(700.0, 2200.0, 0.03), 0.0, 0.35, 0.0);
    // The pan is drawn from a fixed seed, so it is one constant position, not a new one at each
    // playback.
    mix(s, glint(midi_hz(96)), 0.0, 0.25, n.range(-0.4, 0.4));
    reverb(s, room(0.15, 0.4));
    return s;
}

}  // namespace

// Each row gives the output name, the recipe, whether it loops, the target peak in dB, and the
// shortest and longest accepted length in seconds. Names become file names and must be unique,
// because the sounds are written in parallel. A recipe may appear under several names; it is then
// rendered once for each, which allows different peaks.
const std::vector<SoundDef>& effect_list() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<SoundDef> list = {
        {"sound_button", sound_button, false, -3.0, 0.1, 1.5},
        {"sound_popup_text", sound_popup_text, false, -3.0, 0.1, 1.5},
        {"sound_popup_surprise", sound_popup_surprise, false, -3.0, 0.1, 1.5},
        {"sound_popup_score", sound_popup_score, false, -3.0, 0.1, 1.5},
        {"sound_level_locked", sound_level_locked, false, -3.0, 0.1, 1.5},
        {"sound_level_unlocked", sound_level_unlocked, false, -3.0, 0.1, 1.5},
        {"sound_star_appears", sound_star_appears, false, -3.0, 0.1, 1.5},
        {"sound_star_appears2", sound_star_appears2, false, -3.0, 0.1, 1.5},
        {"sound_star_appears3", sound_star_appears3, false, -3.0, 0.1, 1.5},
        {"sound_star_appears4", sound_star_appears4, false, -3.0, 0.1, 1.5},
        {"sound_star_appears5", sound_star_appears5, false, -3.0, 0.1, 1.5},
        {"sound_money_earned", sound_money_earned, false, -3.0, 0.1, 1.5},
        {"sound_item_found", sound_item_found, false, -3.0, 0.1, 1.5},
        {"sound_hint", sound_hint, false, -3.0, 0.1, 1.5},
        {"sound_hint_flashlight", sound_hint_flashlight, false, -3.0, 0.1, 1.5},
        {"sound_wheel", sound_wheel, false, -3.0, 7.0, 10.0},
        {"chain_shoot", chain_shoot, false, -3.0, 0.1, 1.5},
        {"chain_hit", chain_hit, false, -3.0, 0.1, 1.5},
        {"chain_match", chain_match, false, -3.0, 0.1, 1.5},
        {"chain_combo", chain_combo, false, -3.0, 0.1, 1.5},
        // A bed under the whole chain game, so it sits lower than the one-shots.
        {"chain_roll", chain_roll, true, -6.0, 1.4, 1.6},
        {"chain_lose", chain_lose, false, -3.0, 0.1, 1.5},
        {"chain_win", chain_win, false, -3.0, 0.1, 1.5},
        {"chain_explosion", chain_explosion, false, -3.0, 0.1, 1.5},
        // Under the names the final bonus asks for.
        {"collisionSound", chain_collision, false, -4.0, 0.1, 1.5},
        {"shootSound", chain_shoot, false, -4.0, 0.1, 1.5},
        {"endExplosionSound", chain_end_flare, false, -8.0, 0.1, 1.5},
        {"ballExplosionSound", chain_combo, false, -4.0, 0.1, 1.5},
        {"popSound", chain_lose, false, -3.0, 0.1, 1.5},
        {"rollingSound", chain_roll, true, -8.0, 1.4, 1.6},
        {"c1", chain_clear<1>, false, -4.0, 0.1, 1.5},
        {"c2", chain_clear<2>, false, -4.0, 0.1, 1.5},
        {"c3", chain_clear<3>, false, -4.0, 0.1, 1.5},
        {"c4", chain_clear<4>, false, -4.0, 0.1, 1.5},
        {"c5", chain_clear<5>, false, -4.0, 0.1, 1.5},
    };
    return list;
}

}  // namespace synth
