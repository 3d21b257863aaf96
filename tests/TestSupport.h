#pragma once
// Per-test platform: an in-memory store and in-memory resources, restored to
// fresh ones after each test.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace lumo::test {

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto settings = std::make_unique<MemoryStoredSettings>();
        m_settings = settings.get();
        Platform::SetSettings(std::move(settings));
        auto resources = std::make_unique<MemoryTextResources>();
        m_resources = resources.get();
        Platform::SetResources(std::move(resources));
    }
    void TearDown() override {
        Platform::SetSettings(nullptr);
        Platform::SetResources(nullptr);
    }

    MemoryStoredSettings* m_settings = nullptr;
    MemoryTextResources* m_resources = nullptr;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            m_path = base / ("lumo-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                             std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" + std::to_string(i));
            if (std::filesystem::create_directories(m_path)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The whole content of a file ("" when it cannot be read).
inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A word quoted for sh.
inline std::string ShellQuote(const std::string& word) {
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct CommandResult {
    int code = -1;  // the exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs `prefix` (a shell fragment: a cd, an env, ... or nothing) and then
// the program with its words; its standard error goes through `errFile`.
inline CommandResult RunProgram(const std::string& prefix, const std::string& program,
                                const std::vector<std::string>& args, const std::filesystem::path& errFile) {
    std::string command = prefix + ShellQuote(program);
    for (const auto& a : args) command += " " + ShellQuote(a);
    command += " 2>" + ShellQuote(errFile.string());
    CommandResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = FileBytes(errFile);
    return r;
}

}  // namespace lumo::test
