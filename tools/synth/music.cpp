#include "music.h"

#include "voices.h"

#include <cstdint>
#include <future>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace synth {

namespace {

constexpr double kBpm = 100.0;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 24;  // A (8), A' (8), bridge (8)

enum class Section { A, A2, Bridge };

Section section_of(int bar) { return bar < 8 ? Section::A : bar < 16 ? Section::A2 : Section::Bridge; }

struct Chord {
    int root;   // pitch class, 0 = C
    int third;  // semitones above the root
    int top;    // fifth, or the seventh for dominant colour
    double beats;
};

// One entry per chord change; the bridge starts on IV so it lifts away from home.
const std::vector<std::vector<Chord>>& progression() {
    static const Chord C{0, 4, 7, 4}, Am{9, 3, 7, 4}, F{5, 4, 7, 4}, G{7, 4, 7, 4}, Dm{2, 3, 7, 4}, Em{4, 3, 7, 4},
        G7{7, 4, 10, 4};
    static const Chord Dm_half{2, 3, 7, 2}, G_half{7, 4, 7, 2};
    static const std::vector<std::vector<Chord>> bars = {
        {C}, {Am}, {F}, {G},  {C},  {Am}, {Dm}, {G}, {C},  {Am}, {F}, {G}, {C}, {Am}, {Dm_half, G_half},
        {C}, {F},  {G}, {Em}, {Am}, {Dm}, {G},  {C}, {G7},
    };
    return bars;
}

struct Note {
    int pitch;  // MIDI; negative for a rest
    double beats;
};

// The tune, bar by bar. The second A answers the first higher up; the bridge climbs by sequence.
const std::vector<std::vector<Note>>& melody() {
    static const std::vector<std::vector<Note>> bars = {
        {{67, .5}, {72, .5}, {76, 1}, {74, .5}, {76, .5}, {79, 1}},
        {{81, 1.5}, {79, .5}, {76, 1}, {72, 1}},
        {{77, 1}, {81, 1}, {79, .5}, {77, .5}, {76, 1}},
        {{74, 1.5}, {76, .5}, {74, 1}, {71, 1}},
        {{67, .5}, {72, .5}, {76, 1}, {74, .5}, {76, .5}, {79, 1}},
        {{84, 1.5}, {83, .5}, {81, 1}, {76, 1}},
        {{77, 1}, {81, .5}, {79, .5}, {77, 1}, {74, 1}},
        {{79, 1}, {77, .5}, {76, .5}, {74, 2}},

        {{84, 1}, {83, .5}, {84, .5}, {79, 1}, {76, 1}},
        {{81, 1}, {84, 1}, {83, .5}, {81, .5}, {76, 1}},
        {{77, .5}, {79, .5}, {81, 1}, {84, 1}, {81, 1}},
        {{83, 1.5}, {81, .5}, {79, 1}, {74, 1}},
        {{76, 1}, {79, .5}, {76, .5}, {72, 1}, {76, 1}},
        {{81, 1.5}, {79, .5}, {76, 1}, {72, 1}},
        {{77, 1}, {81, .5}, {79, .5}, {77, 1}, {74, 1}},
        {{72, 2.5}, {-1, .5}, {76, .5}, {79, .5}},

        {{81, 2}, {84, 1}, {81, 1}},
        {{83, 2}, {86, 1}, {83, 1}},
        {{79, 1.5}, {76, .5}, {83, 1}, {79, 1}},
        {{81, 2.5}, {79, .5}, {76, 1}},
        {{77, 1}, {76, .5}, {74, .5}, {77, 1}, {81, 1}},
        {{79, 1}, {77, .5}, {76, .5}, {74, 2}},
        {{76, 1}, {74, .5}, {72, .5}, {76, 1}, {79, 1}},
        {{77, 1.5}, {76, .5}, {74, 1}, {71, 1}},
    };
    return bars;
}

// Lowest instance of a pitch class at or above `floor`.
int place(int pitch_class, int floor) {
    int p = floor + ((pitch_class - floor) % 12 + 12) % 12;
    return p;
}

// The players: each renders its own part into its own buses, so they can all play at once.
enum class Part { Melody, Harp, Bed, Rhythm };

class Arranger {
public:
    Arranger(Part part, std::uint32_t seed)
        : part_(part),
          len_(samples(kBars * kBeatsPerBar * kBeat)),
          wet_(len_),
          dry_(len_),
          rnd_(seed),
          air_(seed * 7 + 1) {}

    // The reverb send and the dry bus (bass and kick stay out of the room).
    std::pair<Stereo, Stereo> render() {
        for (int bar = 0; bar < kBars; ++bar) {
            if (part_ == Part::Melody) play_melody(bar);
            double beat = 0.0;
            for (const Chord& c : progression()[bar]) {
                if (part_ == Part::Harp) play_harp(bar, beat, c);
                if (part_ == Part::Bed) play_bed(bar, beat, c);
                beat += c.beats;
            }
            if (part_ == Part::Rhythm) play_drums(bar);
        }
        if (part_ == Part::Rhythm) {
            // A soft swell of air into the bridge, and one over the seam back to the top.
            mix_wrap(wet_, swish(air_, 1.2, 2500.0, 7000.0, 0.9, 0.85), at(15, 3.0) - samples(0.6), 0.05, 0.0);
            mix_wrap(wet_, swish(air_, 1.2, 2500.0, 7000.0, 0.9, 0.85), at(23, 3.0) - samples(0.6), 0.05, 0.0);
        }
        return {std::move(wet_), std::move(dry_)};
    }

private:
    // Repeated notes are rendered once: the same pitch on the same instrument is the same sound.
    template <class Make>
    const Mono& note(char kind, int pitch, double param, Make make) {
        auto key = std::make_tuple(kind, pitch, static_cast<long>(param * 1000.0));
        auto it = cache_.find(key);
        if (it == cache_.end()) it = cache_.emplace(key, make()).first;
        return it->second;
    }

    std::size_t at(int bar, double beat) const { return samples((bar * kBeatsPerBar + beat) * kBeat); }

    // A few milliseconds of looseness keeps the parts from sounding machine-stamped.
    std::size_t human(int bar, double beat) {
        long long s = static_cast<long long>(at(bar, beat)) + static_cast<long long>(rnd_.range(-150.0, 150.0));
        long long n = static_cast<long long>(len_);
        return static_cast<std::size_t>(((s % n) + n) % n);
    }

    void play_melody(int bar) {
        Section sec = section_of(bar);
        double beat = 0.0;
        for (const Note& n : melody()[bar]) {
            if (n.pitch >= 0) {
                double hz = midi_hz(n.pitch);
                double vel = (beat == 0.0 || beat == 2.0 ? 1.0 : 0.85) * rnd_.range(0.92, 1.0);
                std::size_t t = human(bar, beat);
                if (sec == Section::A2) {
                    mix_wrap(wet_, note('m', n.pitch, 0, [&] { return marimba(hz); }), t, 0.55 * vel, 0.1);
                    mix_wrap(wet_, note('b', n.pitch, 0, [&] { return bell(hz * 2.0, 0.25, 0.4); }), t, 0.06 * vel,
                             -0.2);
                } else {
                    double held = n.beats * kBeat * 0.9;
                    mix_wrap(wet_, note('f', n.pitch, held, [&] { return flute(hz, held, air_); }), t, 0.4 * vel, 0.05);
                }
            }
            beat += n.beats;
        }
    }

    // Harp: flowing eighths in the A sections, strummed chords in the bridge.
    void play_harp(int bar, double beat, const Chord& c) {
        Section sec = section_of(bar);
        int root = place(c.root, 53);
        int third = root + c.third, top = root + c.top;
        if (sec == Section::Bridge) {
            for (double strum : {0.0, 2.0}) {
                if (strum >= c.beats) break;
                const int tones[] = {root, top, root + 12, third + 12};
                for (int i = 0; i < 4; ++i)
                    mix_wrap(wet_, note('P', tones[i], 0, [&] { return pluck(midi_hz(tones[i]), 0.6, 0.85); }),
                             human(bar, beat + strum) + samples(0.028 * i), (strum == 0.0 ? 0.16 : 0.12),
                             -0.5 + 0.33 * i);
            }
            const int pickup[] = {top, root + 12};
            for (int i = 0; i < 2; ++i)
                if (c.beats >= 4)
                    mix_wrap(wet_, note('q', pickup[i], 0, [&] { return pluck(midi_hz(pickup[i]), 0.35, 0.8); }),
                             human(bar, beat + 3.0 + 0.5 * i), 0.09, 0.3);
        } else {
            const int pattern[] = {root, top, root + 12, third + 12, root + 12, top, third, top};
            int steps = static_cast<int>(c.beats * 2);
            for (int i = 0; i < steps; ++i) {
                double vel = i % 2 == 0 ? 1.0 : 0.8;
                mix_wrap(wet_, note('p', pattern[i], 0, [&] { return pluck(midi_hz(pattern[i]), 0.45, 0.85); }),
                         human(bar, beat + 0.5 * i), (sec == Section::A ? 0.15 : 0.12) * vel, i % 4 < 2 ? -0.35 : 0.35);
            }
        }
    }

    void play_bed(int bar, double beat, const Chord& c) {
        Section sec = section_of(bar);
        // Bass: root on the beat, the fifth halfway; the bridge adds a push before beat three.
        int low = place(c.root, 41);
        dry_bass(bar, beat, low, c.beats >= 4 ? 1.9 : 0.9);
        if (c.beats >= 4) {
            if (sec == Section::Bridge) dry_bass(bar, beat + 1.5, low, 0.4);
            dry_bass(bar, beat + 2.0, low + 7 > 52 ? low - 5 : low + 7, 1.9);
        }

        // Pad under the second A and the bridge: two detuned voices a side for a soft, wide bed.
        if (sec != Section::A) {
            double held = c.beats * kBeat;
            for (int tone : {place(c.root, 55), place((c.root + c.third) % 12, 55), place((c.root + c.top) % 12, 55)}) {
                mix_wrap(wet_, note('l', tone, held, [&] { return pad(midi_hz(tone), held, -6.0); }), at(bar, beat),
                         0.045, -0.7);
                mix_wrap(wet_, note('r', tone, held, [&] { return pad(midi_hz(tone), held, 6.0); }), at(bar, beat),
                         0.045, 0.7);
            }
        }
    }

    void dry_bass(int bar, double beat, int pitch, double beats) {
        mix_wrap(dry_, note('B', pitch, beats, [&] { return bass(midi_hz(pitch), beats * kBeat); }), at(bar, beat),
                 0.38, 0.0);
    }

    void play_drums(int bar) {
        Section sec = section_of(bar);
        const Mono& kick_note = note('k', 0, 0, [] { return kick(); });
        mix_wrap(dry_, kick_note, at(bar, 0.0), 0.32, 0.0);
        if (sec != Section::A) mix_wrap(dry_, kick_note, at(bar, 2.0), 0.24, 0.0);

        for (int e = 0; e < 8; ++e) {
            bool off = e % 2 == 1;
            if (sec == Section::A && !off) continue;
            double vel = (off ? 1.0 : 0.55) * rnd_.range(0.8, 1.0);
            // Four grains in turn: enough variety that the pattern does not sound stamped.
            mix_wrap(wet_, note('s', e % 4, 0, [&] { return shaker(air_, 1.0); }), human(bar, 0.5 * e), 0.07 * vel,
                     0.25);
        }
        if (sec != Section::A) {
            for (double b : {1.0, 3.0})
                mix_wrap(wet_, note('w', static_cast<int>(b), 0, [&] { return wood(880.0, 0.08, air_); }),
                         human(bar, b), 0.06, -0.25);
        }
    }

    Part part_;
    std::size_t len_;
    Stereo wet_, dry_;
    Noise rnd_, air_;
    std::map<std::tuple<char, int, long>, Mono> cache_;
};

}  // namespace

Stereo loop_music() {
    auto play = [](Part part, std::uint32_t seed) {
        return std::async(std::launch::async, [=] { return Arranger(part, seed).render(); });
    };
    auto melody = play(Part::Melody, 2024), harp = play(Part::Harp, 4711), bed = play(Part::Bed, 99),
         rhythm = play(Part::Rhythm, 1234);
    auto [wet, dry] = harp.get();
    for (auto* part : {&melody, &bed, &rhythm}) {
        auto [w, d] = part->get();
        add(wet, w, 1.0);
        add(dry, d, 1.0);
    }
    ReverbSettings hall;
    hall.decay = 2.2;
    hall.damp = 0.5;
    hall.wet = 0.28;
    reverb(wet, hall, true);
    add(wet, dry, 1.0);
    return wet;
}

}  // namespace synth
