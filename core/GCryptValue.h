#pragma once
// Protected values: a number, flag or text that is never kept as plain bytes
// between two accesses. The value's bytes sit at the odd positions of a buffer
// of noise, and the whole buffer is XOR-masked with a key byte; every read and
// every write draws fresh noise and a fresh key. Noise and keys come from a
// source of their own: reading a score must not change the game's seeded
// random sequence (the boards that follow would differ).
#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace lumo {

// The ten element types a protected value may hold, told apart by byte form:
// bool, signed and unsigned 16-, 32- and 64-bit integers, float, double, text.
template <class T>
concept GCryptElement =
    std::same_as<T, bool> || std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string> ||
    (std::integral<T> && !std::same_as<T, char> && !std::same_as<T, signed char> &&
     !std::same_as<T, unsigned char> && !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
     !std::same_as<T, char32_t> && !std::same_as<T, wchar_t> && (sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));

// A uniform byte from 1 to 254 for masks and noise, drawn from a per-thread
// source seeded by the operating system, never from lumo::Random.
inline std::uint8_t GCryptMaskByte() {
    thread_local std::minstd_rand source{std::random_device{}()};
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 254)(source));
}

template <class T>
class GICryptValue {
public:
    virtual ~GICryptValue() = default;
    virtual T get() = 0;
    virtual void set(const T& value) = 0;

    const std::vector<std::uint8_t>& maskedBytes() const { return m_szValue; }
    std::uint8_t maskKey() const { return m_szKey; }

protected:
    static std::uint8_t RandomByte() { return GCryptMaskByte(); }

    // Noise at even positions, the value's bytes at odd positions. The
    // buffer is reused: a number keeps its size from one write to the next.
    void _SetValue(const std::uint8_t* bytes, size_t n) {
        m_szValue.resize(2 * n);
        for (size_t i = 0; i < m_szValue.size(); ++i) m_szValue[i] = (i % 2 == 0) ? RandomByte() : bytes[i / 2];
    }

    // Toggles the mask; writes the odd bytes after toggling (the plain value
    // when the buffer was masked) to out, which has room for half the buffer.
    void _SetXOR(std::uint8_t* out) {
        for (size_t i = 0; i < m_szValue.size(); ++i) {
            m_szValue[i] ^= m_szKey;
            if (i % 2 == 1) out[i / 2] = m_szValue[i];
        }
    }
    std::vector<std::uint8_t> _SetXOR() {
        std::vector<std::uint8_t> result(m_szValue.size() / 2);
        _SetXOR(result.data());
        return result;
    }

    void _Mask(const std::uint8_t* bytes, size_t n) {
        _SetValue(bytes, n);
        m_szKey = RandomByte();
        _SetXOR();
    }

    std::vector<std::uint8_t> m_szValue;
    std::uint8_t m_szKey = 0;
};

// Numbers and bools: a fixed little-endian byte form.
template <class T>
class GCryptValueNumber final : public GICryptValue<T> {
public:
    static constexpr size_t kSize = std::same_as<T, bool> ? 1 : sizeof(T);

    T get() override {
        std::uint8_t bytes[kSize]{};
        this->_SetXOR(bytes);  // the buffer always holds kSize value bytes
        T value = Decode(bytes);
        set(value);
        return value;
    }

    void set(const T& value) override {
        std::uint8_t bytes[kSize];
        Encode(value, bytes);
        this->_Mask(bytes, kSize);
    }

private:
    static void Encode(const T& value, std::uint8_t* out) {
        if constexpr (std::same_as<T, bool>) {
            out[0] = value ? 1 : 0;
        } else {
            std::memcpy(out, &value, kSize);
            if constexpr (std::endian::native == std::endian::big) std::reverse(out, out + kSize);
        }
    }
    static T Decode(std::uint8_t* in) {
        if constexpr (std::same_as<T, bool>) {
            return in[0] != 0;
        } else {
            if constexpr (std::endian::native == std::endian::big) std::reverse(in, in + kSize);
            T value;
            std::memcpy(&value, in, kSize);
            return value;
        }
    }
};

using GCryptValueBool = GCryptValueNumber<bool>;
using GCryptValueInt16 = GCryptValueNumber<std::int16_t>;
using GCryptValueInt32 = GCryptValueNumber<std::int32_t>;
using GCryptValueInt64 = GCryptValueNumber<std::int64_t>;
using GCryptValueUInt16 = GCryptValueNumber<std::uint16_t>;
using GCryptValueUInt32 = GCryptValueNumber<std::uint32_t>;
using GCryptValueUInt64 = GCryptValueNumber<std::uint64_t>;
using GCryptValueFloat = GCryptValueNumber<float>;
using GCryptValueDouble = GCryptValueNumber<double>;

// Text: its UTF-8 bytes; the empty text holds no buffer and key 0.
class GCryptValueString final : public GICryptValue<std::string> {
public:
    std::string get() override {
        if (m_szValue.empty()) return {};
        std::vector<std::uint8_t> bytes = _SetXOR();
        std::string value(bytes.begin(), bytes.end());
        set(value);
        return value;
    }

    void set(const std::string& value) override {
        if (value.empty()) {
            m_szValue.clear();
            m_szValue.shrink_to_fit();
            m_szKey = 0;
            return;
        }
        _Mask(reinterpret_cast<const std::uint8_t*>(value.data()), value.size());
    }
};

template <class T>
class GCryptValue {
    static_assert(GCryptElement<T>, "GCryptValue<T> supports bool, 16/32/64-bit integers, float, double and std::string");

public:
    GCryptValue() : GCryptValue(T{}) {}
    explicit GCryptValue(const T& value) : m_ICryptValue(_Init()) { m_ICryptValue->set(value); }

    GCryptValue(GCryptValue&&) noexcept = default;
    GCryptValue& operator=(GCryptValue&&) noexcept = default;
    GCryptValue(const GCryptValue&) = delete;
    GCryptValue& operator=(const GCryptValue&) = delete;

    // Reading re-masks the buffer, so it is not const.
    T value() { return m_ICryptValue->get(); }
    void setValue(const T& value) { m_ICryptValue->set(value); }

    const std::vector<std::uint8_t>& maskedBytes() const { return m_ICryptValue->maskedBytes(); }
    std::uint8_t maskKey() const { return m_ICryptValue->maskKey(); }

private:
    static std::unique_ptr<GICryptValue<T>> _Init() {
        if constexpr (std::same_as<T, std::string>) {
            return std::make_unique<GCryptValueString>();
        } else {
            return std::make_unique<GCryptValueNumber<T>>();
        }
    }

    std::unique_ptr<GICryptValue<T>> m_ICryptValue;
};

}  // namespace lumo
