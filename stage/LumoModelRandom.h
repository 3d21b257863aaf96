#pragma once
// The stage's own random source: small, copyable and the same on every
// platform (xoshiro256** seeded through splitmix64), so a copied stage draws
// exactly what the original would. Both bounds of a range are inclusive.
#include <cstdint>

#include "core/GCryptValue.h"

namespace lumo {

class LumoModelRandom {
public:
    explicit LumoModelRandom(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed) {
        for (auto& s : m_state) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            s = z ^ (z >> 31);
        }
    }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
        const std::uint64_t t = m_state[1] << 17;
        m_state[2] ^= m_state[0];
        m_state[3] ^= m_state[1];
        m_state[1] ^= m_state[2];
        m_state[0] ^= m_state[3];
        m_state[2] ^= t;
        m_state[3] = Rotl(m_state[3], 45);
        return result;
    }
    // Uniform in [lo, hi]; lo when hi < lo.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
        const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % span);  // no modulo bias
        std::uint64_t r;
        do r = Next();
        while (r >= limit);
        return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(r % span));
    }
    bool operator==(const LumoModelRandom&) const = default;

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t m_state[4]{};
};

// A protected number that can be copied: a copy is a fresh masked value.
template <class T>
class LumoProtected {
public:
    LumoProtected(T v = T{}) : m_value(v) {}
    LumoProtected(const LumoProtected& o) : m_value(o.get()) {}
    LumoProtected& operator=(const LumoProtected& o) {
        if (this != &o) m_value.setValue(o.get());
        return *this;
    }
    T get() const { return m_value.value(); }
    void set(T v) { m_value.setValue(v); }

private:
    mutable GCryptValue<T> m_value;
};

}  // namespace lumo
