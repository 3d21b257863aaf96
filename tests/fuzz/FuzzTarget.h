#pragma once
// Each fuzz target defines LLVMFuzzerTestOneInput. Built with libFuzzer
// (LUMO_FUZZ=ON) it is a fuzzer; otherwise FuzzReplay.cpp gives it a main
// that runs it over the files of its corpus, so the test run replays every
// input that once crashed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// Millions of runs must not print millions of expected error lines.
inline void DropLogLines() {
    lumo::Log::SetSink([](lumo::LogLevel, std::string_view) {});
}

// A broken promise of the code under test: fails the run loudly, also in a
// build without sanitizers.
#define FUZZ_CHECK(cond)                                                              \
    do {                                                                              \
        if (!(cond)) {                                                                \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                             \
        }                                                                             \
    } while (0)
