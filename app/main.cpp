// lumo: the game.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "LumoBuildConfig.h"
#include "app/ScriptRunner.h"
#include "core/GValueParse.h"
#include "platform/ArtCache.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/Web.h"
#include "platform/Window.h"
#include "profile/LumoProfileStore.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoMapData.h"
#include "stage/LumoReplayPlayer.h"
#include "screens/LumoChangeScene.h"
#include "audio/SoundComponents.h"
#include "screens/LumoScenes.h"
#include "stage/LumoStageManager.h"
#include "stage/LumoStagePlay.h"

namespace {

const char* kUsage =
    "usage: lumo [options]\n"
    "  --scene NAME          start in the scene NAME (default: the first scene of the game)\n"
    "  --stage N [--reward]  play stage N (with --reward: its reward stage)\n"
    "  --replay FILE         watch a game recorded with lumo-tool play --record: its taps are made\n"
    "                        as a person would; Escape ends it (the progress is not touched)\n"
    "  --language CODE       show texts in EN, KO, JA or TH (default: the system's language)\n"
    "  --resources DIR       lay DIR over the game's resources\n"
    "  --data-dir DIR        keep the progress and the log in DIR (default: the player's data folder;\n"
    "                        --screenshot and --script keep a log only in a DIR given here)\n"
    "  --screenshot FILE     render offscreen (no display needed) and write a PNG, then exit\n"
    "  --script FILE         play offscreen as FILE says, one command a line (wait N, tap X,Y,\n"
    "                        tap \"PATH\", key NAME, shot FILE.png, expect \"PATH\", expect-not \"PATH\",\n"
    "                        expect-quit, dump FILE.json), then exit; 1 at the first that fails\n"
    "  --frames N            with --screenshot: frames to run before the picture (default 60;\n"
    "                        with --replay: after the replay has ended)\n"
    "  --size WxH            with --screenshot or --script: picture size in pixels, 16x16 to 8192x8192\n"
    "                        (default 720x1280)\n"
    "  --seed N              with --screenshot or --script: seed of the random source (default 1)\n"
    "  --fullscreen          start in full screen (F11 toggles)\n"
    "  --software            draw without the graphics card\n"
    "  --verbose             also print the log's information lines (they always go to lumo.log)\n"
    "  --version             print the version\n"
    "  --help                print this help\n";

struct Options {
    std::optional<std::string> scene;
    std::optional<int> stage;
    bool reward = false;
    std::optional<std::string> language;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> scriptFile;
    std::optional<lumo::Script> script;
    std::optional<std::filesystem::path> replayFile;
    std::optional<lumo::LumoReplay> replay;
    int frames = 60;
    bool framesGiven = false;
    int width = 720, height = 1280;
    std::uint64_t seed = 1;
    bool fullScreen = false;
    bool software = false;
    bool verbose = false;
};

bool StopAsked() { return lumo::StopSignal() != 0; }

int Fail(const std::string& message) {
    std::cerr << "lumo: " << message << "\n";
    return 1;
}

// The first scene: the intro when the game has one, else the stage.
std::string DefaultScene() {
    for (const char* name : {"Intro", "SceneStage", "Sandbox"})
        if (lumo::Platform::Resources().Read(std::string("Scenes/") + name)) return name;
    return "Sandbox";
}

bool SceneExists(const std::string& name) { return lumo::Platform::Resources().Read("Scenes/" + name).has_value(); }

// One of the game's languages, in any letter case (as SetLanguage takes it).
bool KnownLanguage(const std::string& code) {
    const auto same = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
    for (std::string_view known : lumo::Localization::kLanguages)
        if (code.size() == known.size() && std::equal(code.begin(), code.end(), known.begin(), same)) return true;
    return false;
}

// Digits with an optional sign: a number, even one too large for a stage.
bool LooksLikeANumber(const std::string& text) {
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// Makes the data folder and starts the log in it; why it cannot hold them
// when it cannot (then neither the log nor the progress is kept there).
std::string UseDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return ec.message();
    const std::filesystem::path log = dir / "lumo.log";
    // Opened here first for the system's reason; the log keeps its own handle.
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!lumo::Log::SetFile(log.string())) return "cannot write " + log.string();
    return {};
}

// Opens the data folder's profile without the store's own line on the
// console: the caller says what went wrong, once (lumo.log still has it).
lumo::LumoProfileOpen OpenProfileSayingNothing(const std::filesystem::path& dir) {
    lumo::Log::Sink console = lumo::Log::SetSink([](lumo::LogLevel, std::string_view) {});
    lumo::LumoProfileOpen profile = lumo::OpenProfile(dir);
    lumo::Log::SetSink(std::move(console));
    return profile;
}

// The sides of an offscreen picture, in pixels.
constexpr int kSmallestSide = 16, kLargestSide = 8192;

// An hour of play: a replay still going then never ends.
constexpr long long kMostReplayFrames = 60LL * 60 * 60;

// The offscreen renderer of a picture or a script, silent (no sound device).
std::unique_ptr<lumo::Renderer> OffscreenRenderer(const Options& o, std::string& error) {
    using namespace lumo;
    Audio::SetBackend(Audio::MakeNullBackend());
    auto renderer = Renderer::CreateOffscreen(o.width, o.height, error);
    if (renderer) renderer->UpdateScreen();
    return renderer;
}

int Screenshot(const Options& o, const std::string& scene) {
    using namespace lumo;
    std::string error;
    auto renderer = OffscreenRenderer(o, error);
    if (!renderer) return Fail("cannot render offscreen: " + error);
    HeadlessRunner runner(o.seed);
    // A fresh first-run profile that saves nothing: the same options give
    // the same picture whatever the player's progress.
    OpenMemoryProfile();
    // A replay plays to its end at the game's own pace, then the frames run.
    LumoReplayPlayer* replay = o.replay ? LumoReplayPlayer::Start(runner.engine(), *o.replay) : nullptr;
    if (!replay) runner.engine().LoadScene(scene);
    for (long long i = 0; replay && !replay->finished(); ++i) {
        if (StopAsked()) {
            Web::Shutdown();
            return Fail(std::string("stopped by ") + StopSignalName() + " before the replay had ended");
        }
        if (i == kMostReplayFrames) {
            Web::Shutdown();
            return Fail("the replay " + o.replayFile->string() + " had not ended after an hour of play");
        }
        runner.Step();
        Web::Poll();
    }
    for (int i = 0; i < o.frames; ++i) {
        if (StopAsked()) {
            Web::Shutdown();
            return Fail(std::string("stopped by ") + StopSignalName() + " before the picture was made");
        }
        runner.Step();
        Web::Poll();
    }
    Web::Shutdown();
    renderer->Render(runner.engine(), true);
    if (!renderer->SavePng(*o.screenshot, error)) return Fail(error);
    std::cout << "wrote " << o.screenshot->string() << " (" << o.width << "x" << o.height << ", scene " << (runner.engine().sceneName().empty() ? scene : runner.engine().sceneName());
    if (replay) {
        const LumoStageManager* stage = LumoStageManager::IsValid() ? &LumoStageManager::Inst() : nullptr;
        const char* end = !stage || !stage->isFinished() ? "waits for the player" : stage->isSuccess() ? "won" : "lost";
        std::cout << ", replay " << o.replayFile->string() << ": " << replay->made() << " of " << o.replay->taps.size()
                  << " taps, the stage " << end << ", then " << o.frames << " frames)\n";
    } else {
        std::cout << ", " << o.frames << " frames)\n";
    }
    return 0;
}

// The scene played offscreen as the script says: on the data folder's
// profile when --data-dir names one (the progress is kept), else on a fresh
// one in memory as a screenshot is.
int RunScript(const Options& o, const std::string& scene) {
    using namespace lumo;
    std::string error;
    auto renderer = OffscreenRenderer(o, error);
    if (!renderer) return Fail("cannot render offscreen: " + error);
    HeadlessRunner runner(o.seed);
    // A script asked to keep its progress is not played on a stand-in.
    const LumoProfileOpen profile = o.dataDir ? OpenProfileSayingNothing(Platform::DataDir()) : OpenMemoryProfile();
    if (o.dataDir && !profile.fromFile)
        return Fail("cannot keep the progress in " + profile.file.string() + ": " + profile.problem);
    if (profile.fromFile) Log::Info("progress kept in " + profile.file.string());
    runner.engine().LoadScene(scene);
    ScriptRunner script(runner, *renderer);
    script.stopReason = [] { return StopAsked() ? std::string("stopped by ") + StopSignalName() : std::string(); };
    const bool ran = script.Run(*o.script, error);
    const bool saved = !o.dataDir || CloseProfile();
    Web::Shutdown();
    if (!ran) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!saved) return Fail("the progress of this run could not be saved (see lumo.log)");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumo;
    Platform::KeepLargeBlocksApart();
    const auto launch = std::chrono::steady_clock::now();
    CatchStopSignals();
    RegisterGameComponents();
    InstallSoundLinks();  // every cue the game names plays through the sound manager
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--version") {
            std::cout << "Lumo " << LUMO_VERSION << "\n";
            return 0;
        } else if (a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--resources" && hasValue) {
            std::string error;
            if (!Platform::UseResourceOverlay(args[++i], error)) return Fail(error);
        } else if (a == "--data-dir" && hasValue) {
            o.dataDir = args[++i];
            if (o.dataDir->empty()) return Fail("--data-dir needs a folder");
        } else if (a == "--stage" && hasValue) {
            const std::string& text = args[++i];
            o.stage = GValueParse::TryInteger<int>(text);
            if (!o.stage && LooksLikeANumber(text))
                return Fail("--stage " + text + " is out of range; " + LumoMapData::StagesWithMapsText(false));
            if (!o.stage) return Fail("--stage needs a stage number");
        } else if (a == "--reward") {
            o.reward = true;
        } else if (a == "--scene" && hasValue) {
            o.scene = args[++i];
        } else if (a == "--language" && hasValue) {
            o.language = args[++i];
            if (!KnownLanguage(*o.language)) return Fail("unknown language " + *o.language + " (use EN, KO, JA or TH)");
        } else if (a == "--replay" && hasValue) {
            o.replayFile = args[++i];
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = args[++i];
        } else if (a == "--script" && hasValue) {
            o.scriptFile = args[++i];
        } else if (a == "--frames" && hasValue) {
            auto n = GValueParse::TryInteger<int>(args[++i]);
            if (!n || *n < 0 || *n > 100000) return Fail("--frames needs a number of frames (0 to 100000)");
            o.frames = *n;
            o.framesGiven = true;
        } else if (a == "--size" && hasValue) {
            const std::string& s = args[++i];
            const auto x = s.find('x');
            auto w = x == std::string::npos ? std::nullopt : GValueParse::TryInteger<int>(s.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : GValueParse::TryInteger<int>(s.substr(x + 1));
            if (!w || !h || *w < kSmallestSide || *h < kSmallestSide || *w > kLargestSide || *h > kLargestSide)
                return Fail("--size needs WIDTHxHEIGHT in pixels, from " + std::to_string(kSmallestSide) + "x" +
                            std::to_string(kSmallestSide) + " to " + std::to_string(kLargestSide) + "x" +
                            std::to_string(kLargestSide) + ", for example 720x1280 (not " + s + ")");
            o.width = *w;
            o.height = *h;
        } else if (a == "--seed" && hasValue) {
            auto n = GValueParse::TryInteger<std::uint64_t>(args[++i]);
            if (!n) return Fail("--seed needs a non-negative number");
            o.seed = static_cast<std::uint64_t>(*n);
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else {
            std::cerr << "lumo: unknown or incomplete argument " << a << "\n" << kUsage;
            return 1;
        }
    }

    // A replay that cannot be played is refused before anything opens.
    if (o.replayFile) {
        if (o.stage || o.reward || o.scene)
            return Fail("--replay plays the stage it recorded: leave out --stage, --reward and --scene");
        std::string error;
        auto text = ReadTextFile(*o.replayFile, &error);
        if (!text) return Fail("cannot read the replay " + error);
        o.replay = LumoReplay::FromJson(*text, &error);
        if (!o.replay) return Fail(o.replayFile->string() + ": " + error);
        o.stage = o.replay->stage;  // checked and shown as --stage would be
        o.reward = o.replay->reward;
    }

    // So is a script with a line that is no command.
    if (o.scriptFile) {
        if (o.screenshot || o.replayFile || o.framesGiven)
            return Fail("--script runs its own frames and pictures: leave out --screenshot, --replay and --frames");
        std::string error;
        auto text = ReadTextFile(*o.scriptFile, &error);
        if (!text) return Fail("cannot read the script " + error);
        o.script = Script::Parse(*text, o.scriptFile->string(), &error);
        if (!o.script) {
            std::cerr << error << "\n";
            return 1;
        }
    }

    if (o.dataDir) Platform::SetDataDir(*o.dataDir);
    // Offscreen runs are the developer's, not the player's: they log only in
    // a folder given with --data-dir, else nowhere (errors still show).
    const bool offscreen = o.screenshot || o.script;
    bool dataDirUsable = false;
    if (o.dataDir || !offscreen) {
        const std::string why = UseDataDir(Platform::DataDir());
        dataDirUsable = why.empty();
        if (!dataDirUsable && o.script)
            return Fail("cannot keep the progress in " + Platform::DataDir().string() + ": " + why);
        if (!dataDirUsable)
            std::cerr << "lumo: cannot use the data folder " << Platform::DataDir().string() << " (" << why
                      << "): this run keeps no log" << (offscreen ? "" : " and saves no progress") << "\n";
    }
    Log::SetQuiet(!o.verbose);
    Log::Info("Lumo " LUMO_VERSION " started");

    if (o.language) Localization::SetLanguage(*o.language);  // a known code, checked above
    if (o.language) LumoSceneIntro::g_strLanguageOverride = *o.language;
    if (o.stage) {
        LumoMapError error;
        auto maps = LumoMapData::LoadMap(*o.stage, o.reward, &error);
        if (maps.empty()) return Fail("cannot load stage " + std::to_string(*o.stage) + ": " + error.ToString());
        if (maps[0].width() == 0) return Fail(LumoMapData::NoMapMessage(*o.stage, o.reward));
        std::cout << "Stage " << *o.stage << (o.reward ? " (reward)" : "") << ": " << maps.size() << " map"
                  << (maps.size() == 1 ? "" : "s") << ", first board " << maps[0].width() << "x" << maps[0].height()
                  << "\n";
        // The stage scene plays it, after the loading screen when there is one
        // (a replay loads the stage scene itself).
        LumoStageManager::g_nStageID = *o.stage;
        LumoStageManager::g_IsRewardMap = o.reward;
        LumoStageManager::g_IsWorldMap = true;
        const std::string loading = LumoChangeScene::LoadingSceneFor(*o.stage, false);
        if (!o.scene && !o.replay && SceneExists(loading)) {
            LumoSceneLoading::type = LumoSceneLoading::E_TYPE::InGame;
            o.scene = loading;
        }
        if (!o.scene) o.scene = "SceneStage";
    }
    const std::string scene = o.scene ? *o.scene : DefaultScene();
    if (!SceneExists(scene)) return Fail("no scene named \"" + scene + "\" (Scenes/" + scene + ".json)");

    if (o.screenshot) return Screenshot(o, scene);
    if (o.script) return RunScript(o, scene);

    WindowOptions wo;
    wo.fullScreen = o.fullScreen;
    wo.software = o.software;
    std::string error;
    Engine engine;
    // Until the game has its intro screen, its start does the intro's part:
    // the profile is loaded from the data folder and the saver enabled. A
    // replay is watched, not played: it takes no heart and keeps no score,
    // on a fresh profile in memory.
    // A store that cannot be used said so itself when it opened, once.
    const LumoProfileOpen profile =
        o.replay || !dataDirUsable ? OpenMemoryProfile() : OpenProfile(Platform::DataDir());
    if (profile.fromFile) Log::Info("progress kept in " + profile.file.string());
    if (o.replay) Log::Info("a replay: nothing of it is saved");
    // Art drawn once is read back on later starts (offscreen runs above
    // stay without it: they must not write the data folder).
    std::shared_ptr<ArtCache> artCache;
    if (dataDirUsable) {
        artCache = std::make_shared<ArtCache>(Platform::DataDir() / "cache" / "art");
        Renderer::UseArtCache(artCache);
    }
    std::unique_ptr<PreparedFrame> prepared;
    WeakRef<LumoReplayPlayer> replay;
    // The scene's first frame and its art are made while the window opens.
    auto window = GameWindow::Open(wo, error, [&](int width, int height) {
        Renderer::PlanScreen(width, height);
        if (o.replay)
            replay = LumoReplayPlayer::Start(engine, *o.replay);
        else
            engine.LoadScene(scene);
        engine.Step(0);
        prepared = Renderer::Prepare(engine, width, height);
    });
    if (!window) {
        std::cerr << "lumo: " << error << "; to render without a display use --screenshot FILE\n";
        return 2;
    }
    window->renderer().Adopt(std::move(prepared));
    if (!Audio::OpenDevice()) Log::Info("no audio device; the game runs silent");
    auto replayStopped = [&] { return replay && replay->stopAsked(); };
    const LoopStats stats = window->Run(engine, launch,
                                          [&] { return StopAsked() || replayStopped() || engine.quitRequested(); });
    if (StopAsked()) Log::Info(std::string("stopping on ") + StopSignalName());
    if (const std::string failed = artCache ? artCache->Flush() : std::string(); !failed.empty())
        Log::Info(failed + " (that art is drawn again on the next start)");
    if (replayStopped()) Log::Info("the replay was stopped with Escape");
    Log::Info("frames " + std::to_string(stats.frames) + ", drawn " + std::to_string(stats.drawn));
    if (!CloseProfile() && !Platform::Settings().savesNothing())
        Log::Error("progress of this run could not be saved (see the store errors above)");
    Web::Shutdown();
    Audio::CloseDevice();
    return 0;
}
