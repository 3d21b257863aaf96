#pragma once
// The engine's shared random source. Seeded explicitly so that headless runs
// and tests can be reproduced; uniform draws with both bounds inclusive.
#include <cstdint>
#include <random>

namespace lumo {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [lo, hi], both inclusive.
    static int Range(int lo, int hi);
    // Uniform float in [0, 1).
    static float Value();
    // A uniform point inside the unit circle (x, y).
    static void InsideUnitCircle(float& x, float& y);
    static std::mt19937_64& Engine();
};

}  // namespace lumo
