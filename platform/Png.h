#pragma once
// Writing a picture of straight RGBA bytes (row by row, top row first) as a
// PNG file: encoded whole in memory, then written atomically.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumo {

// False with `error` naming the file and the cause when the picture cannot
// be encoded or written; `rgba` holds width * height * 4 bytes.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace lumo
