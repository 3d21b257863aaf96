/*
 * Sends each line to an optional file and to a replaceable sink, and condenses recurring errors.
 * Info and Error hold one lock while they write the time-stamped file copy and then call the sink,
 * so the file also gets lines that a quiet or replaced sink does not show. RepeatedError decides
 * which reports reach the log, and LogCapture swaps the sink for as long as it lives.
 */
#include "platform/Log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <utility>

#include "platform/Engine.h"

namespace lumo {
namespace {

bool g_quiet = false;
std::ofstream g_file;
// Lines come from the main thread and from helpers (art prepared while the
// window opens, the audio and web threads): one line at a time.
std::recursive_mutex g_lock;

void WriteFile(LogLevel level, std::string_view line) {
    if (!g_file.is_open()) return;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    g_file << stamp << (level == LogLevel::Error ? " error: " : " ") << line << '\n';
    // Flushed line by line, so what was logged before a crash is already out of the process.
    g_file.flush();
}

void DefaultSink(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info && g_quiet) return;
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view line) {
    std::lock_guard lock(g_lock);
    WriteFile(LogLevel::Info, line);
    // The sink runs under the lock; as the mutex is recursive, a sink may itself log from this
    // thread.
    CurrentSink()(LogLevel::Info, line);
}

void Log::Error(std::string_view line) {
    std::lock_guard lock(g_lock);
    WriteFile(LogLevel::Error, line);
    CurrentSink()(LogLevel::Error, line);
}

bool Log::SetFile(const std::string& path) {
    std::lock_guard lock(g_lock);
    // Opening a stream that is already open would fail.
    if (g_file.is_open()) g_file.close();
    if (path.empty()) return true;
    g_file.open(path, std::ios::app);
    return g_file.is_open();
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(g_lock);
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

namespace {

SystemTime RepeatClockNow() {
    return Engine::HasCurrent() ? Engine::Current().clock().UtcNow() : SystemClock().UtcNow();
}

}  // namespace

// With the default minute, reports at 0, 20, 40 and 60 seconds log the first line at 0 and, at 60,
// the line with "(3 more times since it was last logged)".
void RepeatedError::Report(std::string_view line) {
    const SystemTime now = RepeatClockNow();
    if (!m_failing) {
        m_failing = true;
        m_total = 1;
        m_unlogged = 0;
        m_lastLine = now;
        Log::Error(line);
        return;
    }
    ++m_total;
    ++m_unlogged;
    // A clock set back also ends the wait, so a summary is never held back.
    if (now - m_lastLine < m_every && now >= m_lastLine) return;
    Log::Error(std::string(line) + " (" + std::to_string(m_unlogged) + " more time" + (m_unlogged == 1 ? "" : "s") +
               " since it was last logged)");
    m_unlogged = 0;
    m_lastLine = now;
}

void RepeatedError::Clear(std::string_view line) {
    // Without a failure on record this does nothing, so it can be called after every success.
    if (!m_failing) return;
    Log::Info(std::string(line) + " (after " + std::to_string(m_total) + " failed attempt" + (m_total == 1 ? "" : "s") +
              ")");
    m_failing = false;
    m_total = m_unlogged = 0;
}

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, std::string_view line) {
        m_text += level == LogLevel::Error ? "error: " : "info: ";
        m_text += line;
        m_text += '\n';
    });
}

// Puts back the sink it found, so nested captures must end in the reverse order of their creation.
LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

}  // namespace lumo
