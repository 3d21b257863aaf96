#pragma once
// The engine's log: information and error lines. The default sink writes to
// standard error; tests and tools may install their own sink.
#include <functional>
#include <string>
#include <string_view>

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
