#pragma once
// The engine's log: information and error lines. The default sink writes to
// standard error; tests and tools may install their own sink.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Time.h"

namespace lumo {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Replaces the sink and returns the previous one; an empty sink restores
    // the default.
    static Sink SetSink(Sink sink);
    // Drops information lines from the default sink (errors still show).
    static void SetQuiet(bool quiet);
    // Also appends every line, with its time, to this file (the data
    // folder's log); an empty path stops it. False when it cannot be opened.
    static bool SetFile(const std::string& path);
};

// A failure that may recur on every frame (a store that cannot be written):
// the first report is logged as an error, repeats are only counted and
// logged once a minute with their count, and Clear() logs the end of the
// run. Minutes are read from the current engine's wall clock (tests move
// it), or from the system's when no engine runs.
class RepeatedError {
public:
    explicit RepeatedError(std::chrono::seconds every = std::chrono::minutes(1)) : m_every(every) {}

    void Report(std::string_view line);
    // The failure is over: logs `line` as information when one was reported.
    void Clear(std::string_view line);
    bool failing() const { return m_failing; }

private:
    std::chrono::seconds m_every;
    bool m_failing = false;
    long long m_total = 0;     // reports in this run
    long long m_unlogged = 0;  // reports since the last line
    SystemTime m_lastLine{};
};

// Captures every line logged while it lives; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& text() const { return m_text; }
    bool Contains(std::string_view part) const { return m_text.find(part) != std::string::npos; }

private:
    std::string m_text;
    Log::Sink m_previous;
};

}  // namespace lumo
