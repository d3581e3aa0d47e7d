#pragma once
// The one random generator. Seeded from the clock by default, or by --seed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed) {
        gen_.seed(seed);
        seed_ = seed;
    }
    uint64_t seed() const { return seed_; }
    // Uniform in [0, 1), the same on every platform for the same seed.
    double next() { return double(gen_() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform whole number in [lo, hi].
    int64_t range(int64_t lo, int64_t hi) { return lo + int64_t(next() * double(hi - lo + 1)); }

private:
    std::mt19937_64 gen_;
    uint64_t seed_ = 1;
};

}  // namespace engine
