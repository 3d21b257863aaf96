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

#include "platform/Renderer.h"

namespace lumo {

class Engine;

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

    void SetFullScreen(bool on);
    // F12: the picture on screen as DataDir/screenshot-N.png.
    void SaveScreenshot();

private:
    GameWindow() = default;
    struct SDL_Window* m_window = nullptr;
    struct SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    std::string m_rendererName;
    bool m_vsync = false;
    Engine* m_engine = nullptr;
};

}  // namespace lumo
