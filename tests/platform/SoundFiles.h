#pragma once
// Sound files made in memory for tests: little-endian fields and a PCM WAV
// of silence.
#include <cstdint>
#include <string>

namespace lumo::test {

inline void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// A PCM WAV of silence; `before` is a raw chunk placed ahead of "fmt ".
inline std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits, std::uint32_t frames,
                const std::string& before = {}) {
    const std::uint16_t block = static_cast<std::uint16_t>(channels * bits / 8);
    std::string body = "WAVE" + before + "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * block);
    Put16(body, block);
    Put16(body, bits);
    body += "data";
    Put32(body, frames * block);
    body += std::string(static_cast<size_t>(frames) * block, '\0');
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(body.size()));
    return out + body;
}

}  // namespace lumo::test
