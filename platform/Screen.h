#pragma once
// The screen as the game sees it, in design units: the scene's origin is the
// centre of the screen, x grows to the right and y upwards, and the design
// area is 720 x 1280 units. On a window of another shape the design area is
// scaled to fit (letterboxed), and `visibleSize` is the whole window in design
// units. The safe area excludes notches and rounded corners (insets in units).
#include <string>

#include "platform/Math.h"

namespace lumo {

// Insets of the safe area from the visible edges, in design units.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

struct Screen {
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;

    // Whole drawable area in design units (at least the design area).
    static Vec2 visibleSize();
    using Insets = ScreenInsets;
    // Insets of the safe area from the visible edges, in design units.
    static Insets safeArea();
    // Pixels per design unit.
    static float scale();
    static int frameRate();
    static bool fullScreen();

    // Set by the window back end (or tests).
    static void Set(Vec2 visible, float pixelsPerUnit, Insets safe = {});
    static void SetFrameRate(int fps);
    static void SetFullScreen(bool on);

    // The system's language as one of "EN", "KO", "JA", "TH" ("EN" otherwise).
    static std::string systemLanguage();
    static std::string applicationVersion();
    // A developer build (CMake LUMO_DEVELOPER_BUILD): its test aids work.
    static bool isDeveloperBuild();
};

}  // namespace lumo
