#pragma once
// The instruments: each renders one note as a mono buffer that starts and ends on silence.

#include "dsp.h"

namespace synth {

// Warm struck bell; `bright` scales the upper partials, `decay` the ring in seconds.
Mono bell(double hz, double decay, double bright = 1.0);
// Wooden bar with a soft mallet.
Mono marimba(double hz, double velocity = 1.0);
// Plucked string, harp-like; longer `decay` rings more.
Mono pluck(double hz, double decay, double bright = 1.0);
// Breathy, soft flute held for `held` seconds, then released.
Mono flute(double hz, double held, Noise& noise);
// Slow swelling pad voice for one chord tone; `detune` in cents gives width across the pair.
Mono pad(double hz, double held, double detune_cents);
// Round bass note.
Mono bass(double hz, double held);
// Soft, low kick.
Mono kick();
// Short shaker grain.
Mono shaker(Noise& noise, double velocity);
// Small wooden knock; `hz` sets how hollow it sounds.
Mono wood(double hz, double length, Noise& noise);
// Band of noise whose centre glides from `from_hz` to `to_hz`, swelling and fading.
Mono swish(Noise& noise, double length, double from_hz, double to_hz, double q, double peak_at);
// A tiny high glint, for sparkles.
Mono glint(double hz);
// Coin-like metallic ping.
Mono coin(double hz, Noise& noise);

}  // namespace synth
