#pragma once
// Heap allocations made so far in the benchmark's process (the global operator new counts them),
// to tell a screen that allocates on every frame.
#include <cstdint>

namespace bench {
uint64_t allocations();
}  // namespace bench
