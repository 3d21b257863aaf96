#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Screen.h"
#include "tests/TestSupport.h"

// Last: Xlib's macros must not reach the headers above.
#include <SDL_syswm.h>

extern char** environ;

namespace lumo {
namespace {

struct DriverCase {
    const char* name;
    const char* forced;
    const char* x11;
    const char* wayland;
    const char* drivers;  // "" when none may be tried
    const char* error;    // part of the reason then
};

class DisplayDriversTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DisplayDriversTest, OnlyDriversThatShowAWindowAreTried) {
    const DriverCase& c = GetParam();
    std::string error;
    EXPECT_EQ(DisplayDrivers(c.forced, c.x11, c.wayland, error), c.drivers);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Window, DisplayDriversTest,
    ::testing::Values(
        // A named X display is the only one tried: when it does not answer,
        // SDL must not fall back to a driver that shows nothing.
        DriverCase{"X11", nullptr, ":97", nullptr, "x11", ""},
        DriverCase{"Wayland", nullptr, nullptr, "wayland-0", "wayland", ""},
        DriverCase{"Both", nullptr, ":0", "wayland-0", "x11,wayland", ""},
        DriverCase{"EmptyValuesAreUnset", "", "", "", "", "neither X11 nor Wayland"},
        DriverCase{"Nothing", nullptr, nullptr, nullptr, "", "neither X11 nor Wayland"},
        DriverCase{"ForcedRealDriver", "kmsdrm", nullptr, nullptr, "kmsdrm", ""},
        DriverCase{"ForcedOffscreen", "offscreen", ":0", nullptr, "", "SDL_VIDEODRIVER=offscreen names a video driver"},
        DriverCase{"ForcedDummyInAList", "x11,Dummy", ":0", nullptr, "", "shows no window"},
        DriverCase{"ForcedEvdev", "evdev", nullptr, nullptr, "", "shows no window"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointCase {
    const char* name;
    Vec2 window, output, point, scene;
};

class WindowPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(WindowPointTest, WindowPointsMapToTheSceneAsItIsDrawn) {
    const PointCase& c = GetParam();
    const Vec2 got = WindowPointToScene(c.point, c.window, c.output);
    EXPECT_NEAR(got.x, c.scene.x, 0.01f);
    EXPECT_NEAR(got.y, c.scene.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowPointTest,
    ::testing::Values(
        PointCase{"CentreIsTheOrigin", {360, 640}, {360, 640}, {180, 320}, {0, 0}},
        PointCase{"TopLeftCorner", {360, 640}, {360, 640}, {0, 0}, {-360, 640}},
        PointCase{"BottomRightCorner", {1080, 1920}, {1080, 1920}, {1080, 1920}, {360, -640}},
        // Twice the pixels of the points (high DPI): the same scene point.
        PointCase{"HighDensity", {360, 640}, {720, 1280}, {270, 160}, {180, 320}},
        // Wider than the design: the design height fits, the sides show more.
        PointCase{"WideWindowShowsMoreSideways", {1280, 1280}, {1280, 1280}, {1280, 640}, {640, 0}},
        PointCase{"TallWindowShowsMoreAboveAndBelow", {720, 1600}, {720, 1600}, {360, 0}, {0, 800}}),
    [](const auto& info) { return std::string(info.param.name); });

// A virtual X server without a window manager, on a display number it
// picks itself.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    static bool Installed() {
        const char* path = std::getenv("PATH");
        for (std::string dirs = path ? path : ""; !dirs.empty();) {
            const size_t colon = dirs.find(':');
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::path(dirs.substr(0, colon)) / "Xvfb", ec)) return true;
            dirs = colon == std::string::npos ? "" : dirs.substr(colon + 1);
        }
        return false;
    }
    // The display's name (":N"), or nothing when the server did not start.
    std::optional<std::string> Start(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return std::nullopt;
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) m_pid = 0;
        // Xvfb writes the display number once it takes connections.
        std::string number;
        char c;
        while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return std::nullopt;
        return ":" + number;
    }

private:
    pid_t m_pid = 0;
};

// The size the X server gives the window, asked without the game's help.
Vec2 XWindowSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    static void* xlib = SDL_LoadObject("libX11.so.6");
    using GetAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);
    auto get = reinterpret_cast<GetAttributes>(xlib ? SDL_LoadFunction(xlib, "XGetWindowAttributes") : nullptr);
    XWindowAttributes a{};
    if (!get || !get(info.info.x11.display, info.info.x11.window, &a)) return {};
    return Vec2{static_cast<float>(a.width), static_cast<float>(a.height)};
}

// A window on a virtual screen with no window manager, as on a bare X
// server or a kiosk.
class GameWindowTest : public test::PlatformFixture {
protected:
    static constexpr int kScreenW = 1080, kScreenH = 1920;
    void SetUp() override {
        PlatformFixture::SetUp();
        if (!VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        const auto display = m_server.Start(kScreenW, kScreenH);
        ASSERT_TRUE(display) << "Xvfb did not start";
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
            if (const char* v = std::getenv(name)) m_saved.emplace_back(name, v);
        setenv("DISPLAY", display->c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        // A button where the HUD sits, at the top right of the design area.
        GameObject* go = engine.CreateObject("Button");
        go->localPosition(Vec3{250, 540, 0});
        go->AddComponent<BoxCollider2D>()->m_vSize = Vec2{80, 80};
        TapListener::Get(go)->onClick = [this](GameObject*) { ++taps; };
    }
    void TearDown() override {
        window.reset();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
        for (const auto& [name, value] : m_saved) setenv(name.c_str(), value.c_str(), 1);
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);
        Screen::SetFullScreen(false);
        PlatformFixture::TearDown();
    }
    void Frames(int n) {
        int left = n;
        window->Run(engine, std::chrono::steady_clock::now(), [&] { return left-- <= 0; });
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void PressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->sdlWindow());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        Push(e);
    }
    // A click where the button is seen in a window of that size.
    void ClickTheButton(Vec2 window) {
        const float s = std::min(window.x / Screen::kDesignWidth, window.y / Screen::kDesignHeight);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = SDL_GetWindowID(this->window->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(std::lround(window.x / 2 + 250 * s));
        e.button.y = static_cast<int>(std::lround(window.y / 2 - 540 * s));
        Push(e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        Push(e);
    }

    Engine engine;
    std::unique_ptr<GameWindow> window;
    int taps = 0;

private:
    VirtualDisplay m_server;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

TEST_F(GameWindowTest, FullScreenCoversTheScreenAndDrawingAndTapsFollowTheRealSize) {
    WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.software = true;  // the same sizes with either renderer; this one loads no GL driver
    std::string error;
    window = GameWindow::Open(options, error);
    ASSERT_NE(window, nullptr) << error;
    Frames(3);
    struct Step {
        const char* name;
        bool pressF11;
        Vec2 size;
        bool fullScreen;
    };
    const Step steps[] = {{"windowed", false, {360, 640}, false},
                          {"full screen", true, {kScreenW, kScreenH}, true},
                          {"windowed again", true, {360, 640}, false}};
    int expectedTaps = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.pressF11) PressF11();
        Frames(10);
        const Vec2 real = XWindowSize(window->sdlWindow());
        EXPECT_EQ(real.x, step.size.x);
        EXPECT_EQ(real.y, step.size.y);
        EXPECT_EQ(Screen::fullScreen(), step.fullScreen);
        // The picture is made for the window there is (no high DPI on X11)...
        EXPECT_EQ(window->renderer().width(), static_cast<int>(real.x));
        EXPECT_EQ(window->renderer().height(), static_cast<int>(real.y));
        EXPECT_NEAR(Screen::visibleSize().x * Screen::scale(), real.x, 0.5f);
        EXPECT_NEAR(Screen::visibleSize().y * Screen::scale(), real.y, 0.5f);
        // ...and a tap lands where the button is seen.
        ClickTheButton(real);
        Frames(3);
        EXPECT_EQ(taps, ++expectedTaps);
    }
}

}  // namespace
}  // namespace lumo
