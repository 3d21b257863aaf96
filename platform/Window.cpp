#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Web.h"

namespace lumo {

GameWindow::~GameWindow() {
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error,
                                             const std::function<void(int, int)>& whileOpening) {
    // Only real displays: a console or a virtual frame-buffer driver would
    // "succeed" and show nothing.
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!forced && (!display || !*display) && (!wayland || !*wayland)) {
        error = "no display found (neither X11 nor Wayland is available)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display found (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    int width = options.width, height = options.height;
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        SDL_GetDisplayUsableBounds(0, &usable);
        height = std::max(480, static_cast<int>(usable.h * 0.9));
        width = height * 9 / 16;
    }
    std::thread helper;
    if (whileOpening) helper = std::thread(whileOpening, width, height);
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } join{helper};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags);
    if (!w->m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->m_window, 240, 320);
    if (!options.software)
        w->m_sdl = SDL_CreateRenderer(w->m_window, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!w->m_sdl) {
        if (!options.software) Log::Info(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
        w->m_sdl = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->m_sdl) {
        error = std::string("no renderer works: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->m_sdl, &info);
    w->m_rendererName = info.name ? info.name : "unknown";
    w->m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->m_renderer = Renderer::CreateForWindow(w->m_sdl, error);
    if (!w->m_renderer) return nullptr;
    if (helper.joinable()) helper.join();
    w->m_renderer->UpdateScreen();
    Screen::SetFullScreen(options.fullScreen);
    Screen::SetFrameRate(60);
    Log::Info("window " + std::to_string(width) + "x" + std::to_string(height) + ", renderer " + w->m_rendererName +
              (w->m_vsync ? " with vsync" : ""));
    return w;
}

void GameWindow::SaveScreenshot() {
    // The picture on screen, into the player's data folder.
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataDir(), ec);
    for (int n = 1; n < 10000; ++n) {
        const auto file = Platform::DataDir() / ("screenshot-" + std::to_string(n) + ".png");
        if (std::filesystem::exists(file, ec)) continue;
        if (m_engine) m_renderer->Render(*m_engine, true);
        std::string error;
        if (m_renderer->SavePng(file, error))
            Log::Info("screenshot saved to " + file.string());
        else
            Log::Error("screenshot: " + error);
        return;
    }
}

void GameWindow::SetFullScreen(bool on) {
    SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Screen::SetFullScreen(on);
}

LoopStats GameWindow::Run(Engine& engine, std::chrono::steady_clock::time_point launch,
                          const std::function<bool()>& quit) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / 60);
    m_engine = &engine;
    LoopStats stats;
    bool running = true, force = true, visible = true;
    int stillFrames = 0;
    auto last = Clock::now();
    Input& input = engine.input();
    // Window points -> scene units (the drawable may have more pixels than
    // the window has points on high-DPI screens).
    auto toScene = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(m_window, &ww, &wh);
        const float px = x * static_cast<float>(m_renderer->width()) / std::max(1, ww);
        const float py = y * static_cast<float>(m_renderer->height()) / std::max(1, wh);
        const float s = Screen::scale();
        return Vec2{(px - m_renderer->width() / 2.0f) / s, (m_renderer->height() / 2.0f - py) / s};
    };
    while (running) {
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        m_renderer->OutputResized();
                        m_renderer->UpdateScreen();
                    }
                    if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        visible = false;
                    if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                        e.window.event == SDL_WINDOWEVENT_EXPOSED)
                        visible = true;
                    force = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) input.InjectPress(toScene(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK) input.InjectMove(toScene(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) input.InjectRelease(toScene(e.button.x, e.button.y));
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        input.InjectKeyDown(Key::Escape);
                    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                        input.InjectKeyDown(Key::Enter);
                    else if (e.key.keysym.sym == SDLK_SPACE)
                        input.InjectKeyDown(Key::Space);
                    else if (e.key.keysym.sym == SDLK_BACKSPACE)
                        input.InjectKeyDown(Key::Backspace);
                    else if (e.key.keysym.sym == SDLK_F11)
                        SetFullScreen(!Screen::fullScreen());
                    else if (e.key.keysym.sym == SDLK_F12)
                        SaveScreenshot();
                    break;
                case SDL_TEXTINPUT:
                    input.InjectText(e.text.text);
                    break;
                default:
                    break;
            }
        }
        if (quit && quit()) running = false;
        if (!running) break;

        const double dt = std::min(0.1, std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        engine.Step(dt);
        Web::Poll();
        // The on-screen keyboard and IME follow the focused text field.
        if ((input.textFocus() != nullptr) != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (input.textFocus())
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        ++stats.frames;
        const bool drewThisFrame = visible && m_renderer->Render(engine, force);
        if (drewThisFrame) {
            SDL_RenderPresent(m_sdl);
            ++stats.drawn;
            force = false;
            if (stats.firstFrameMs < 0) {
                stats.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - launch).count();
                const RenderStats& r = m_renderer->stats();
                Log::Info("first frame drawn " + std::to_string(static_cast<int>(stats.firstFrameMs)) +
                          " ms after launch (drawing " + std::to_string(static_cast<int>(r.lastFrameMs)) +
                          " ms: art " + std::to_string(static_cast<int>(r.rasteriseImageMs)) + " ms for " +
                          std::to_string(r.rasterisedImages) + ", text " + std::to_string(static_cast<int>(r.rasteriseTextMs)) +
                          " ms for " + std::to_string(r.rasterisedTexts) + ")");
            }
        }
        // Never faster than 60 frames a second, whatever vsync does. With
        // vsync the present already waited for the display. A screen that has
        // been still for half a second steps only 20 times a second, waking
        // at once for input.
        stillFrames = drewThisFrame ? 0 : stillFrames + 1;
        if (stillFrames > 30) {
            SDL_Event waiting;
            if (SDL_WaitEventTimeout(&waiting, 50) == 1) SDL_PushEvent(&waiting);
            continue;
        }
        const auto next = frameStart + (m_vsync ? period * 15 / 16 : period);
        if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
    return stats;
}

}  // namespace lumo
