#include "mastering.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace synth {

namespace {
// Closing fade: long enough to sound like a natural end, short enough to leave the sound alone.
double end_fade(double secs) { return std::clamp(secs * 0.1, 0.02, 0.12); }

double rms(const Stereo& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += s.l[i] * s.l[i] + s.r[i] * s.r[i];
    return to > from ? std::sqrt(sum / (2.0 * static_cast<double>(to - from))) : 0.0;
}

bool finite(const Stereo& s) {
    for (const Mono* ch : {&s.l, &s.r})
        for (const float *p = ch->data(), *end = p + ch->size(); p < end; ++p)
            if (!std::isfinite(*p)) return false;
    return true;
}

// How far one sample moves to the next, typically: the yardstick for a jump at a loop's seam.
double step_rms(const Mono& m) {
    double sum = 0.0;
    for (const float *p = m.data() + 1, *end = m.data() + m.size(); p < end; ++p)
        sum += (p[0] - p[-1]) * (p[0] - p[-1]);
    return std::sqrt(sum / static_cast<double>(m.size() - 1));
}

double mean(const Mono& m) {
    double sum = 0.0;
    for (const float *p = m.data(), *end = p + m.size(); p < end; ++p) sum += *p;
    return sum / static_cast<double>(m.size());
}
}  // namespace

std::string master(const SoundDef& def, Stereo& s) {
    std::ostringstream err;
    double secs = static_cast<double>(s.size()) / kRate;
    if (secs < def.min_s || secs > def.max_s) {
        err << "length " << secs << " s is outside " << def.min_s << ".." << def.max_s << " s";
        return err.str();
    }
    if (!finite(s)) return "rendered a non-finite sample";
    double raw_peak = peak(s);
    if (raw_peak < 1e-4) return "rendered silence";

    if (def.loop) {
        remove_mean(s);
    } else {
        highpass_dc(s);
        // The closing fade only tidies a tail that has already died away; a sound still ringing
        // when it starts would be audibly cut off.
        double fade = end_fade(secs);
        std::size_t fade_at = s.size() - std::min(s.size(), samples(fade));
        std::size_t probe = std::min(fade_at, samples(0.02));
        double tail_db = 20.0 * std::log10(std::max(rms(s, fade_at - probe, fade_at), 1e-12) / peak(s));
        if (tail_db > -30.0) {
            err << "still sounding at its end (" << tail_db << " dB below peak); make the buffer longer";
            return err.str();
        }
        fade_in(s, 0.0005);
        fade_out(s, fade);
    }
    normalise(s, def.peak_db);

    for (const Mono* ch : {&s.l, &s.r}) {
        double dc = mean(*ch);
        if (std::fabs(dc) > 0.002) {
            err << "DC offset " << dc;
            return err.str();
        }
        if (def.loop) {
            double jump = std::fabs(ch->back() - ch->front());
            double limit = 4.0 * step_rms(*ch) + 1e-3;
            if (jump > limit) {
                err << "loop seam jumps by " << jump << " (typical step " << step_rms(*ch) << ")";
                return err.str();
            }
        }
    }
    return {};
}

}  // namespace synth
