/*
 * Holds the process-wide screen values that the window back end sets and the game reads, and
 * answers questions about language and build. Until Set is called, the visible size is the design
 * area at scale 1.
 */
#include "platform/Screen.h"

#include <cstdlib>
#include <cstring>

#include "LumoBuildConfig.h"

namespace lumo {
namespace {
Vec2 g_visible{Screen::kDesignWidth, Screen::kDesignHeight};
float g_scale = 1;
Screen::Insets g_safe;
int g_fps = 60;
bool g_full = false;
}  // namespace

Vec2 Screen::visibleSize() { return g_visible; }
Screen::Insets Screen::safeArea() { return g_safe; }
float Screen::scale() { return g_scale; }
int Screen::frameRate() { return g_fps; }
bool Screen::fullScreen() { return g_full; }

// Replaces all three values together; leaving out the insets resets them to zero.
void Screen::Set(Vec2 visible, float pixelsPerUnit, Insets safe) {
    g_visible = visible;
    g_scale = pixelsPerUnit;
    g_safe = safe;
}
void Screen::SetFrameRate(int fps) { g_fps = fps; }
void Screen::SetFullScreen(bool on) { g_full = on; }

std::string Screen::systemLanguage() {
    // The first non-empty variable decides, even if its language is not listed: LC_ALL=C gives
    // "EN" although LANG is ko_KR.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        if (std::strncmp(v, "ko", 2) == 0) return "KO";
        if (std::strncmp(v, "ja", 2) == 0) return "JA";
        if (std::strncmp(v, "th", 2) == 0) return "TH";
        return "EN";
    }
    return "EN";
}

std::string Screen::applicationVersion() { return LUMO_VERSION; }

bool Screen::isDeveloperBuild() { return LUMO_DEVELOPER_BUILD != 0; }

}  // namespace lumo
