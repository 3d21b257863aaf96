/*
 * Opens the game's window on a real display through SDL and runs the frame loop in it: SDL events
 * become engine input, the engine steps, and the renderer's picture is presented when one was
 * drawn. Pointer positions depend on the window size in points and the output size in pixels, so
 * FollowWindowSize keeps both current, on size events and once per frame. On X11 the size comes
 * from the X server, because SDL's own figure can be wrong during full-screen changes.
 * CatchStopSignals belongs before Open, as SDL looks at its hint while starting; HandleEvent needs
 * the engine that Run stores.
 */
#include "platform/Window.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Web.h"

// Last: Xlib's macros (None, Bool, Status, ...) must not reach the headers above.
#include <SDL_syswm.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace lumo {
namespace {

// Frames SDL's idea of the window size may lag behind the real one (a window
// manager at work) before SDL is set right.
constexpr int kSizeSettleFrames = 15;

#if defined(SDL_VIDEO_DRIVER_X11)
// The few Xlib calls SDL does not offer, taken from the copy SDL loaded, so
// the game links no X11 of its own.
struct Xlib {
    // The pointers stay null until Get() has loaded them, so they are to be reached only through
    // the pointer Get() returns.
    Status (*getWindowAttributes)(Display*, ::Window, XWindowAttributes*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    ::Window (*defaultRootWindow)(Display*) = nullptr;
    int (*free)(void*) = nullptr;

    // Loads the library once, on the first call, and hands out the same table afterwards. It is
    // all or nothing: if one function is missing the result is null, so callers need one null
    // check and not one per function.
    static const Xlib* Get() {
        static const Xlib lib = [] {
            Xlib x;
            void* so = SDL_LoadObject("libX11.so.6");
            if (!so) return x;
            // Taking fn by reference lets the cast pick up each member's own function pointer
            // type, so the declarations above are the only place where the signatures are written.
            auto load = [so](auto& fn, const char* name) { fn = reinterpret_cast<std::decay_t<decltype(fn)>>(SDL_LoadFunction(so, name)); };
            load(x.getWindowAttributes, "XGetWindowAttributes");
            load(x.internAtom, "XInternAtom");
            load(x.getWindowProperty, "XGetWindowProperty");
            load(x.defaultRootWindow, "XDefaultRootWindow");
            load(x.free, "XFree");
            return x;
        }();
        const bool whole = lib.getWindowAttributes && lib.internAtom && lib.getWindowProperty && lib.defaultRootWindow && lib.free;
        return whole ? &lib : nullptr;
    }
};

// The window's X11 connection and id; false on other windowing systems.
bool X11Window(SDL_Window* window, Display*& display, ::Window& id) {
    // SDL compares this version with its own before it fills the struct, so it has to be set
    // before the query. The subsystem field has a meaning only after the query succeeded, hence
    // the order of the conditions.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return true;
}
#endif

// Whether someone sizes the window for full screen. On X11 that is a
// window manager, which announces itself on the root window; without one
// SDL reports the screen's size for a window that keeps its own.
bool HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window id = 0;
    const Xlib* x = Xlib::Get();
    // When X11 cannot be asked, or the window is not an X11 one, the answer is yes, which leaves
    // full screen to SDL's normal way.
    if (!x || !X11Window(window, display, id)) return true;
    // True means "only if it exists": the atom is not created by asking. Zero therefore says that
    // no client of this X server has ever used the name, so no window manager has announced
    // itself.
    const Atom check = x->internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads at most one item of type window from the root window's property. A missing property
    // still returns Success but with a count of 0, which is why the result below tests both.
    const int rc = x->getWindowProperty(display, x->defaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
    // Xlib allocates this buffer and it must go back through XFree, whatever the count says.
    if (data) x->free(data);
    return rc == Success && count > 0;
#else
    (void)window;
    return true;
#endif
}

bool IsSet(const char* value) { return value && *value; }

// SDL's video start and its first present keep a few allocations of the
// system's libraries for the whole run (D-Bus, the X11 extensions, which SDL
// unloads at the end, so they have no name in a report); sanitised builds
// must not count them against us.
struct SystemAllocations {
#if defined(__SANITIZE_ADDRESS__)
    // Leak checking is switched off by a per-thread counter, so the object has to be destroyed on
    // the thread that made it; as a local variable it also covers each early return.
    SystemAllocations() { __lsan_disable(); }
    ~SystemAllocations() { __lsan_enable(); }
#endif
};

// Written by the signal handler and read by normal code: sig_atomic_t makes the store indivisible,
// and volatile makes each read go to memory. Zero means no signal so far; a later signal replaces
// an earlier one.
volatile sig_atomic_t g_stopSignal = 0;

// Only stores the number, since logging, allocating or calling SDL is not allowed inside a signal
// handler. The loop has to notice the value by itself.
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

}  // namespace

// Replaces the default action, which would end the process at once without running destructors.
// Run does not look at the stored signal, so its quit callback is the place to test StopSignal().
void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    // Keeps SDL from installing handlers of its own for SIGINT and SIGTERM, which would turn them
    // into SDL_QUIT events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

int StopSignal() { return g_stopSignal; }

const char* StopSignalName() {
    switch (g_stopSignal) {
        case 0: return "nothing";
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

// Compares without regard to case, so "Dummy" is refused like "dummy". An empty name counts as
// showing no window, which DisplayDrivers relies on for empty list entries.
bool ShowsAWindow(const std::string& driver) {
    std::string d;
    for (char c : driver) d += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !d.empty() && d != "offscreen" && d != "dummy" && d != "evdev";
}

// Returns the comma-separated drivers SDL may try, in order, or an empty string with the reason in
// error. A forced list is returned unchanged, but only if each of its entries shows a window;
// otherwise X11 comes before Wayland, so with both set the result is "x11,wayland".
std::string DisplayDrivers(const char* forced, const char* x11Display, const char* waylandDisplay,
                           std::string& error) {
    if (IsSet(forced)) {
        const std::string list = forced;
        // The <= lets the loop see an empty entry after a trailing comma. "x11," gives "x11"
        // first, then from is 4, equal to the size, and the empty rest is refused. For "x11,dummy"
        // the second pass takes "dummy" from position 4 and fails there.
        for (size_t from = 0; from <= list.size();) {
            const size_t comma = std::min(list.find(',', from), list.size());
            if (!ShowsAWindow(list.substr(from, comma - from))) {
                error = "SDL_VIDEODRIVER=" + list + " names a video driver that shows no window";
                return "";
            }
            from = comma + 1;
        }
        return list;
    }
    std::string list;
    if (IsSet(x11Display)) list = "x11";
    if (IsSet(waylandDisplay)) list += list.empty() ? "wayland" : ",wayland";
    if (list.empty()) error = "neither X11 nor Wayland is available";
    return list;
}

// Converts points to output pixels, then to design units around the centre with y turned upwards.
// With a 360x640 window and a 720x1280 output, the top right corner (360, 0) becomes pixel (720,
// 0) and then (360 / s, 640 / s). The smaller ratio is used for s, so the whole design area fits
// and the longer axis reaches past it.
Vec2 WindowPointToScene(Vec2 point, Vec2 window, Vec2 output) {
    const float px = point.x * output.x / std::max(1.0f, window.x);
    const float py = point.y * output.y / std::max(1.0f, window.y);
    float s = std::min(output.x / Screen::kDesignWidth, output.y / Screen::kDesignHeight);
    // An output without width or height would otherwise lead to a division by zero.
    if (s <= 0) s = 1;
    return Vec2{(px - output.x / 2) / s, (output.y / 2 - py) / s};
}

// The order matters: m_renderer was built on m_sdl and goes before it, and the SDL renderer goes
// before its window. The last call balances the SDL_InitSubSystem in Open, which succeeds before a
// GameWindow is ever constructed.
GameWindow::~GameWindow() {
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns null with the reason in error when there is no display, window or renderer. whileOpening
// runs on a second thread while the window is being made and gets the window size; an exception
// from it is thrown again to the caller once the window is ready.
std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error,
                                             const std::function<void(int, int)>& whileOpening) {
    // Only real displays: when the one named does not answer, SDL would go
    // on to a driver that "succeeds" and shows nothing.
    const char* forced = SDL_getenv("SDL_VIDEODRIVER");
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string why;
    const std::string drivers = DisplayDrivers(forced, display, wayland, why);
    if (drivers.empty()) {
        error = "no display found (" + why + ")";
        return nullptr;
    }
    // A forced driver needs no hint, since SDL reads that environment variable itself.
    if (!IsSet(forced)) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // Allows outputs with more pixels than the window has points, which is why the two sizes are
    // kept apart in this code.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touches arrive as mouse events too, so HandleEvent gets by with the mouse cases alone. The
    // hint after it makes Android's back button arrive as the key SDLK_AC_BACK instead of leaving
    // the app.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    [[maybe_unused]] SystemAllocations systemAllocations;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Names the settings that led here, for example "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0
        // does not answer", so the player can tell which one to look at.
        std::string named;
        if (IsSet(forced)) named = std::string("SDL_VIDEODRIVER=") + forced;
        if (!IsSet(forced) && IsSet(display)) named = std::string("DISPLAY=") + display;
        if (!IsSet(forced) && IsSet(wayland)) named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
        error = "no display found (" + named + " does not answer: " + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !ShowsAWindow(driver)) {
        error = std::string("no display found (the video driver ") + (driver ? driver : "?") + " shows no window)";
        // No GameWindow exists yet whose destructor would do this, so the start is undone by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<GameWindow> w(new GameWindow());
    int width = options.width, height = options.height;
    // Without a given size the window takes 90% of the usable height, at least 480, in a 9:16
    // shape. A usable height of 1280 gives 1152 high and 648 wide. The rectangle's initial values
    // serve when SDL cannot tell the bounds.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 720, 1280};
        SDL_GetDisplayUsableBounds(0, &usable);
        height = std::max(480, static_cast<int>(usable.h * 0.9));
        width = height * 9 / 16;
    }
    // The helper touches only what the caller gave it; this thread touches
    // none of that until it has joined. Whatever it throws comes out here.
    std::exception_ptr helperFailed;
    std::thread helper;
    if (whileOpening) {
        try {
            helper = std::thread([&] {
                try {
                    whileOpening(width, height);
                } catch (...) {
                    // An exception leaving a thread's function would end the program, so it is
                    // carried over to the opening thread.
                    helperFailed = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // An exception thrown here goes straight to the caller, before any window exists.
            whileOpening(width, height);  // no thread to be had: first this, then the window
        }
    }
    // Covers the early returns below: destroying a thread that is still joinable ends the program.
    // Being declared last of these variables, it waits before the locals that the thread uses by
    // reference, and the window, are destroyed.
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) t.join();
        }
    } join{helper};
    // Full screen comes after, by the same way as F11.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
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
    // Reached both when software drawing was asked for, as m_sdl is then still null, and when the
    // hardware renderer could not be made.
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
    // Taken from the renderer actually obtained, not from what was requested; Run chooses its
    // frame pacing by it.
    w->m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    w->m_renderer = Renderer::CreateForWindow(w->m_sdl, error);
    if (!w->m_renderer) return nullptr;
    // A first, empty picture in the background colour: the window shows no
    // garbage meanwhile, and SDL sets up its presenting here (see above).
    const Color clear = Renderer::kDefaultClear;
    SDL_SetRenderDrawColor(w->m_sdl, static_cast<Uint8>(clear.r * 255), static_cast<Uint8>(clear.g * 255),
                           static_cast<Uint8>(clear.b * 255), 255);
    SDL_RenderClear(w->m_sdl);
    SDL_RenderPresent(w->m_sdl);
    // The join has to come before helperFailed is read, because nothing else orders the two
    // threads' access to it.
    if (helper.joinable()) helper.join();
    if (helperFailed) std::rethrow_exception(helperFailed);
    Screen::SetFullScreen(false);
    // Records the windowed size first, so that a full-screen start goes through the same steps as
    // a later F11 and has a window to return to.
    w->FollowWindowSize();
    if (options.fullScreen) w->SetFullScreen(true);
    Screen::SetFrameRate(60);
    // The size logged is the one the window was created with, even if it went full screen just
    // above.
    Log::Info("window " + std::to_string(width) + "x" + std::to_string(height) + " on " + driver + ", renderer " +
              w->m_rendererName + (w->m_vsync ? " with vsync" : ""));
    return w;
}

void GameWindow::SaveScreenshot() {
    // The picture on screen, into the player's data folder.
    std::error_code ec;
    std::filesystem::create_directories(Platform::DataDir(), ec);
    // Takes the first free number: with files 1 and 3 present the new one is 2. If all 9999 names
    // are taken nothing is saved. Errors of the file system calls are not reported here; a folder
    // that cannot be written shows up as the failed save logged below.
    for (int n = 1; n < 10000; ++n) {
        const auto file = Platform::DataDir() / ("screenshot-" + std::to_string(n) + ".png");
        if (std::filesystem::exists(file, ec)) continue;
        // Draws the current state afresh even if nothing changed. Before Run has set an engine,
        // the renderer's existing picture is saved.
        if (m_engine) m_renderer->Render(*m_engine, true);
        std::string error;
        if (m_renderer->SavePng(file, error))
            Log::Info("screenshot saved to " + file.string());
        else
            Log::Error("screenshot: " + error);
        return;
    }
}

// The size in window points, at least 1x1 so that it can be divided by. On X11 the server's answer
// replaces SDL's, and FollowWindowSize compares the two to find out when SDL is wrong.
Vec2 GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window id = 0;
    XWindowAttributes a{};
    if (const Xlib* x = Xlib::Get(); x && X11Window(m_window, display, id) && x->getWindowAttributes(display, id, &a)) {
        w = a.width;
        h = a.height;
    }
#endif
    return Vec2{static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
}

// Imitates full screen with a borderless window over the display's bounds. It does not remember
// the old position and size, so SetFullScreen must have stored them first.
void GameWindow::CoverScreen() {
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &bounds) != 0 || bounds.w <= 0) return;
    // Tells SetFullScreen that leaving means restoring border, size and position by hand. It is
    // set only once the bounds are known.
    m_coversScreen = true;
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_window, bounds.w, bounds.h);
}

void GameWindow::SetFullScreen(bool on) {
    // Window changes happen only on a real change of state, so asking for full screen twice does
    // not overwrite the stored windowed position with the full-screen one.
    if (on != m_fullScreen) {
        m_fullScreen = on;
        if (on) {
            SDL_GetWindowPosition(m_window, &m_windowedX, &m_windowedY);
            const Vec2 size = windowSize();
            m_windowedW = static_cast<int>(size.x);
            m_windowedH = static_cast<int>(size.y);
            if (HasWindowManager(m_window))
                SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
            else
                CoverScreen();
        } else if (m_coversScreen) {
            m_coversScreen = false;
            SDL_SetWindowBordered(m_window, SDL_TRUE);
            SDL_SetWindowSize(m_window, m_windowedW, m_windowedH);
            SDL_SetWindowPosition(m_window, m_windowedX, m_windowedY);
        } else {
            SDL_SetWindowFullscreen(m_window, 0);
        }
    }
    Screen::SetFullScreen(on);
    // Gives the window manager a full settling period for this change, whatever was counted
    // before.
    m_sizeMismatchFrames = 0;
    FollowWindowSize();
}

// Brings m_points, the renderer's output and Screen in line with the window as it really is. It is
// called every frame, since a disagreement between SDL and X11 raises no event and is only found
// by counting.
void GameWindow::FollowWindowSize() {
    Vec2 real = windowSize();
    int sdlW = 0, sdlH = 0;
    SDL_GetWindowSize(m_window, &sdlW, &sdlH);
    const bool differs = static_cast<int>(real.x) != sdlW || static_cast<int>(real.y) != sdlH;
    // Only disagreements in a row count; one matching call starts again from 0. With
    // kSizeSettleFrames at 15, the 16th mismatch in a row triggers the correction.
    m_sizeMismatchFrames = differs ? m_sizeMismatchFrames + 1 : 0;
    if (m_sizeMismatchFrames > kSizeSettleFrames) {
        // SDL draws for a size the window does not have.
        m_sizeMismatchFrames = 0;
        // SDL believes in a full screen that the window never got. m_fullScreen stays true, and
        // CoverScreen sets m_coversScreen, so the next F11 still returns to the stored windowed
        // size.
        if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) {
            Log::Info("full screen was not granted; the window covers the screen instead");
            SDL_SetWindowFullscreen(m_window, 0);
            CoverScreen();
        } else {
            // Asks for the size the window already has, which moves SDL's figure and not the
            // window.
            SDL_SetWindowSize(m_window, static_cast<int>(real.x), static_cast<int>(real.y));
        }
        real = windowSize();
    }
    m_points = real;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m_sdl, &outW, &outH);
    if (outW != m_renderer->width() || outH != m_renderer->height()) m_renderer->OutputResized();
    m_renderer->UpdateScreen();
}

// Returns false when the loop should end. It sets force when the next picture must be drawn even
// if nothing changed, and visible to whether the window can be seen; otherwise it leaves both as
// they were.
bool GameWindow::HandleEvent(const SDL_Event& e, bool& force, bool& visible) {
    Input& input = m_engine->input();
    auto toScene = [&](int x, int y) {
        return WindowPointToScene(Vec2{static_cast<float>(x), static_cast<float>(y)}, m_points,
                                  Vec2{static_cast<float>(m_renderer->width()), static_cast<float>(m_renderer->height())});
    };
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            // Done at once and not at the next frame, so pointer events later in the same batch
            // are converted with the new size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowWindowSize();
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) visible = false;
            if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_EXPOSED)
                visible = true;
            force = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) input.InjectPress(toScene(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the left button is held; plain hovering is not passed on.
            if (e.motion.state & SDL_BUTTON_LMASK) input.InjectMove(toScene(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) input.InjectRelease(toScene(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
            // A held key counts once, so keeping F11 down does not flip full screen back and
            // forth.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                input.InjectKeyDown(Key::Escape);
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                input.InjectKeyDown(Key::Enter);
            else if (e.key.keysym.sym == SDLK_SPACE)
                input.InjectKeyDown(Key::Space);
            else if (e.key.keysym.sym == SDLK_BACKSPACE)
                input.InjectKeyDown(Key::Backspace);
            else if (e.key.keysym.sym == SDLK_1)
                input.InjectKeyDown(Key::Num1);
            else if (e.key.keysym.sym == SDLK_a)
                input.InjectKeyDown(Key::A);
            else if (e.key.keysym.sym == SDLK_s)
                input.InjectKeyDown(Key::S);
            else if (e.key.keysym.sym == SDLK_d)
                input.InjectKeyDown(Key::D);
            else if (e.key.keysym.sym == SDLK_f)
                input.InjectKeyDown(Key::F);
            else if (e.key.keysym.sym == SDLK_F11) {
                SetFullScreen(!m_fullScreen);
                force = true;
            } else if (e.key.keysym.sym == SDLK_F12)
                SaveScreenshot();
            break;
        case SDL_TEXTINPUT:
            input.InjectText(e.text.text);
            break;
        default:
            break;
    }
    return true;
}

// Runs until a quit event arrives or quit returns true, and returns the counts of frames stepped
// and drawn. launch is the starting point for the first-frame time only.
LoopStats GameWindow::Run(Engine& engine, std::chrono::steady_clock::time_point launch,
                          const std::function<bool()>& quit) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / 60);
    m_engine = &engine;
    LoopStats stats;
    bool running = true, force = true, visible = true;
    auto last = Clock::now();
    auto lastDrawn = last;
    Input& input = engine.input();
    while (running) {
        const auto frameStart = Clock::now();
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) running = HandleEvent(e, force, visible);
        if (quit && quit()) running = false;
        // Leaves before the step, so the engine does not advance after a request to stop.
        if (!running) break;
        FollowWindowSize();

        // A long stall is not replayed as one huge step: after 3 seconds of standstill the engine
        // advances by 0.1 seconds.
        const double dt = std::min(0.1, std::chrono::duration<double>(frameStart - last).count());
        last = frameStart;
        engine.Step(dt);
        Web::Poll();
        // The on-screen keyboard and IME follow the focused text field.
        if ((input.textFocus() != nullptr) != (SDL_IsTextInputActive() == SDL_TRUE)) {
            // Reached only when focus and SDL's text input state disagree, so each change of focus
            // starts or stops the input once.
            if (input.textFocus())
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        ++stats.frames;
        // A hidden window skips Render altogether. force is cleared only after a present, so a
        // redraw requested meanwhile is still due when the window shows again.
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
                          std::to_string(r.rasterisedImages) +
                          (r.imagesFromCache ? " (" + std::to_string(r.imagesFromCache) + " from the cache)" : std::string()) +
                          ", text " + std::to_string(static_cast<int>(r.rasteriseTextMs)) +
                          " ms for " + std::to_string(r.rasterisedTexts) + ")");
            }
        }
        // Never faster than 60 frames a second, whatever vsync does. With
        // vsync the present already waited for the display. A screen that has
        // been still for half a second steps only 20 times a second, one still
        // for two seconds 10 times (a clock on it is a tenth of a second late
        // at most), waking at once for input.
        if (drewThisFrame) lastDrawn = frameStart;
        // Zero on a frame that was drawn. A hidden window draws nothing and so also falls into the
        // slower steps below.
        const auto still = frameStart - lastDrawn;
        if (still > std::chrono::milliseconds(500)) {
            // The event the wait took is handled here: pushed back, it would
            // queue behind SDL's end-of-poll marker, the next poll would stop
            // before it and the next wait take it again, for ever.
            SDL_Event waiting;
            const int wait = still > std::chrono::seconds(2) ? 100 : 50;
            // On a timeout running keeps its value and the loop simply steps again. An event ends
            // the wait early, and the continue skips the frame sleep, so its effect is stepped and
            // drawn without further delay.
            if (SDL_WaitEventTimeout(&waiting, wait) == 1) running = HandleEvent(waiting, force, visible);
            continue;
        }
        // With vsync the target is about 15.6 ms instead of 16.7, which leaves room before the
        // next refresh; sleeping the full period could wake too late and miss it. The sleep still
        // limits the rate when a present returns without waiting.
        const auto next = frameStart + (m_vsync ? period * 15 / 16 : period);
        if (Clock::now() < next) std::this_thread::sleep_until(next);
    }
    return stats;
}

}  // namespace lumo
