#pragma once
// Reading and writing whole files safely: only regular files are read (a
// FIFO or a device would block or never end), and a written file appears
// whole under its name or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// The text of a regular file (links are followed). Nothing when the file is
// missing, is not a regular file or cannot be read; `error`, when given, then
// says why and names the file.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string* error = nullptr);

// Why `file` cannot be read as a regular file ("is a directory", "is a FIFO",
// "is a dangling link", "does not exist", ...); empty when it can be.
std::string NotARegularFile(const std::filesystem::path& file);

// Writes `bytes` to a temporary file beside `file`, flushes it to the disk
// and renames it over `file`. On any failure the temporary file is removed,
// `file` is left as it was, `error` names the file and the cause, and the
// result is false.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace lumo
