#pragma once
// The game's window: SDL video, a portrait window scaled to fit, the frame
// loop with its pacing (at most 60 frames a second, also without vsync; a
// still screen is not redrawn, and after half a second of stillness the
// engine steps 20 times a second until something moves or input comes) and
// the translation of mouse, touch and keys into the engine's input.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace lumo {

class Engine;

// Makes SIGTERM, SIGINT and SIGHUP ask the program to stop instead of
// ending it at once, so it can save first: the handler only notes the
// signal, which the frame loop reads (pass StopSignal to Run's `quit`). SDL
// installs no handlers of its own then. Call before anything else starts.
void CatchStopSignals();
// The stop signal that came (0: none) and its name.
int StopSignal();
const char* StopSignalName();

// The SDL video drivers the game may open for these settings (the values of
// SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY, null when unset), as SDL's
// comma-separated list. Only drivers that show a window: empty, with
// `error` saying why, when there is no display to try.
std::string DisplayDrivers(const char* forced, const char* x11Display, const char* waylandDisplay,
                           std::string& error);
// False for SDL's video drivers that run without showing anything.
bool ShowsAWindow(const std::string& driver);

// Where a point of the window lands in the scene: `window` is the size the
// window really has in points, `output` its drawing surface in pixels (more
// than points on high-DPI screens); the design area fits the output as the
// renderer draws it.
Vec2 WindowPointToScene(Vec2 point, Vec2 window, Vec2 output);

struct WindowOptions {
    std::string title = "Lumo";
    int width = 0, height = 0;  // 0: fit the display in portrait
    bool fullScreen = false;
    bool software = false;  // skip the hardware renderer
};

struct LoopStats {
    std::uint64_t frames = 0;
    std::uint64_t drawn = 0;
    double firstFrameMs = -1;  // from `launch` to the first presented frame
};

class GameWindow {
public:
    ~GameWindow();
    // False with a reason when no display is there (no X11 or Wayland) or
    // no renderer works.
    // `whileOpening` (optional) runs on another thread while the window and
    // its renderer are made (the slow part), with the planned output size in
    // pixels; Open returns after it has finished.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error,
                                            const std::function<void(int width, int height)>& whileOpening = {});

    Renderer& renderer() { return *m_renderer; }
    const std::string& rendererName() const { return m_rendererName; }

    // Runs frames until the window closes or `quit` returns true.
    // `launch` is when the program started, for the first-frame figure.
    LoopStats Run(Engine& engine, std::chrono::steady_clock::time_point launch,
                  const std::function<bool()>& quit = {});

    // F11. Without a window manager (plain X11) no one would resize the
    // window, so it is then sized to cover the screen itself.
    void SetFullScreen(bool on);
    // F12: the picture on screen as DataDir/screenshot-N.png.
    void SaveScreenshot();

    // The size the window really has, in points, as the windowing system
    // reports it (SDL's own figure can be stale).
    Vec2 windowSize() const;
    SDL_Window* sdlWindow() const { return m_window; }

private:
    GameWindow() = default;
    bool HandleEvent(const SDL_Event& e, bool& force, bool& visible);
    // Brings the renderer, the Screen layout and the input mapping to the
    // window's real size, each frame. When SDL's figure stays wrong for a
    // while (no window manager granted full screen), SDL is set right.
    void FollowWindowSize();
    void CoverScreen();
    SDL_Window* m_window = nullptr;
    struct SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::string m_rendererName;
    bool m_vsync = false;
    Engine* m_engine = nullptr;
    bool m_fullScreen = false;
    bool m_coversScreen = false;   // full screen made by sizing the window
    int m_windowedX = 0, m_windowedY = 0, m_windowedW = 0, m_windowedH = 0;  // before full screen
    Vec2 m_points{1, 1};           // the window's real size when last followed
    int m_sizeMismatchFrames = 0;  // frames SDL's size has differed from the real one
};

}  // namespace lumo
