/*
 * Draws all values from one process-wide generator, seeded from the system on first use until
 * Seed() restarts its sequence.
 */
#include "platform/Random.h"

namespace lumo {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int lo, int hi) {
    // The distribution requires lo <= hi.
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(Engine());
}

float Random::Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Engine()); }

void Random::InsideUnitCircle(float& x, float& y) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    // Redraws points in the square's corners, which keeps the rest uniform over the disc.
    do {
        x = d(Engine());
        y = d(Engine());
    } while (x * x + y * y > 1.0f);
}

}  // namespace lumo
