#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace lumo {
namespace {

bool g_quiet = false;

void DefaultSink(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info && g_quiet) return;
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Info(std::string_view line) { CurrentSink()(LogLevel::Info, line); }
void Log::Error(std::string_view line) { CurrentSink()(LogLevel::Error, line); }

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

LogCapture::LogCapture() {
    m_previous = Log::SetSink([this](LogLevel level, std::string_view line) {
        m_text += level == LogLevel::Error ? "error: " : "info: ";
        m_text += line;
        m_text += '\n';
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

}  // namespace lumo
